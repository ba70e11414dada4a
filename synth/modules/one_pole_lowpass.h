#pragma once
// The effects' one-pole lowpass record. The 1e-20 added at every step keeps a decaying state
// away from denormal numbers.

#include <cmath>

namespace OSVEL
{

struct OnePoleLowpass
{
    float w = 0.0f; // -2 pi / sample rate
    float a = 0.0f; // -e
    float b = 0.0f; // 1 - e
    float y1 = 0.0f;

    void SetRate(float sampleRate) { w = -3.1415927f / (sampleRate * 0.5f); }
    // e = exp(f w); a cutoff that overflows to infinity gives e = 0, a filter that passes all.
    void SetCutoff(float hertz)
    {
        const float e = std::exp(hertz * w);
        a = -e;
        b = 1.0f - e;
    }
    float Step(float x)
    {
        const float y = b * x - a * y1 + 1e-20f;
        y1 = y;
        return y;
    }
    void Clear() { y1 = 0.0f; }
};

} // namespace OSVEL
