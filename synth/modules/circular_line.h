#pragma once
// The sample line of the reverb's combs and of the all-pass diffusers: a buffer of a fixed
// length read and written at one index that wraps.

#include <algorithm>
#include <cstdint>
#include <memory>

namespace OSVEL
{

struct CircularLine
{
    // A line of length samples (at least 1), zeroed.
    void Allocate(int32_t samples)
    {
        length = std::max(samples, 1);
        buffer.reset(new float[static_cast<size_t>(length)]());
        index = 0;
    }
    void ClearLine() { std::fill(buffer.get(), buffer.get() + length, 0.0f); }

    std::unique_ptr<float[]> buffer;
    int32_t length = 0;
    int32_t index = 0;
};

} // namespace OSVEL
