#pragma once
// The effects' one-pole highpass record. The 1e-20 added at every step keeps a decaying state
// away from denormal numbers.

#include <cmath>

namespace OSVEL
{

struct OnePoleHighpass
{
    float w = 0.0f; // -2 pi / sample rate
    float a = 0.0f; // -e
    float b = 0.0f; // (1 + e) / 2
    float x1 = 0.0f;
    float y1 = 0.0f;

    void SetRate(float sampleRate) { w = -3.1415927f / (sampleRate * 0.5f); }
    void SetCutoff(float hertz)
    {
        const float e = std::exp(hertz * w);
        a = -e;
        b = (1.0f + e) * 0.5f;
    }
    float Step(float x)
    {
        const float y = b * (x - x1 + 1e-20f) - a * y1;
        x1 = x;
        y1 = y;
        return y;
    }
    void Clear()
    {
        x1 = 0.0f;
        y1 = 0.0f;
    }
};

} // namespace OSVEL
