#pragma once
// One damped comb filter of the reverb: the line's output passes a one-pole lowpass (damp1,
// damp2) before it is fed back. The 1e-20 added to every read keeps a decaying line away from
// denormal numbers.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace OSVEL
{

struct ReverbComb
{
    // A line of length samples (at least 1), zeroed.
    void Allocate(int32_t samples)
    {
        length = std::max(samples, 1);
        buffer.reset(new float[static_cast<size_t>(length)]());
        index = 0;
    }
    float Step(float input)
    {
        const float out = buffer[index] + 1e-20f;
        filterStore = out * damp2 + filterStore * damp1;
        buffer[index] = filterStore * feedback + input;
        if (++index >= length)
            index = 0;
        return out;
    }
    void Clear()
    {
        filterStore = 0.0f;
        std::fill(buffer.get(), buffer.get() + length, 0.0f);
    }

    float feedback = 0.0f;
    float filterStore = 0.0f;
    float damp1 = 0.0f;
    float damp2 = 0.0f;
    std::unique_ptr<float[]> buffer;
    int32_t length = 0;
    int32_t index = 0;
};

} // namespace OSVEL
