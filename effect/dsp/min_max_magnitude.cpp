#include "effect/dsp/min_max_magnitude.h"

#include <cmath>

namespace DSP
{

void MinMaxMagnitude(const float* values, int32_t count, MinMaxPair* result)
{
    float minimum = 1.0f;
    float maximum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float magnitude = std::fabs(values[i]);
        if (magnitude > maximum)
            maximum = magnitude;
        if (magnitude < minimum)
            minimum = magnitude;
    }
    result->minimum = minimum;
    result->maximum = maximum;
}

} // namespace DSP
