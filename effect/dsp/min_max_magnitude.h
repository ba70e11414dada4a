#pragma once
// The smallest and the largest magnitude of a float array, as the level meters read them.
// No state; any thread.

#include <cstdint>

namespace DSP
{

struct MinMaxPair
{
    float minimum;
    float maximum;
};

// The minimum starts at 1.0 and the maximum at 0.0, and every magnitude (the value with its
// sign bit cleared) is tested against both; the results are written at the end, so a count
// of 0 or less writes 1.0 and 0.0.
void MinMaxMagnitude(const float* values, int32_t count, MinMaxPair* result);

} // namespace DSP
