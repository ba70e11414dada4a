#pragma once
// The smallest and the largest magnitude of a float array, as the level meters and the
// GUI library's displays read them. The minimum starts at 1.0 and the maximum at 0.0, so
// the minimum never exceeds 1.0 and the maximum is never below 0; an empty array gives
// exactly those. No state; any thread.

#include <cstdint>

namespace DSP
{

struct MinMaxRange
{
    float minimum;
    float maximum;
};

// Both results are written once, at the end; a count of 0 or less reads nothing.
void MinMaxMagnitude(const float* values, int32_t count, MinMaxRange* range);

} // namespace DSP
