#pragma once
// The delay-line all-pass of the reverb and of the echo's smearing. The 1e-20 taken off every
// read keeps a decaying line away from denormal numbers.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace OSVEL
{

struct DiffuserAllpass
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
        if (index >= length)
            index = 0;
        const float v = buffer[index] - 1e-20f;
        const float output = v - input;
        buffer[index] = v * feedback + input;
        ++index;
        return output;
    }
    void Clear() { std::fill(buffer.get(), buffer.get() + length, 0.0f); }

    float feedback = 0.5f;
    std::unique_ptr<float[]> buffer;
    int32_t length = 0;
    int32_t index = 0;
};

} // namespace OSVEL
