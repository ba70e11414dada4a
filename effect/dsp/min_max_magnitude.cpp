#include "effect/dsp/min_max_magnitude.h"

#include <cmath>

namespace DSP
{

void MinMaxMagnitude(const float* values, int32_t count, MinMaxRange* range)
{
    float minimum = 1.0f;
    float maximum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float m = std::fabs(values[i]);
        if (m > maximum)
            maximum = m;
        if (m < minimum)
            minimum = m;
    }
    range->minimum = minimum;
    range->maximum = maximum;
}

} // namespace DSP
