#include "effect/dsp/peak_follower.h"

#include <cmath>

namespace DSP
{

namespace
{

void StoreCoefficient(float* field, float coefficient)
{
    if (std::isnan(coefficient))
        return;
    *field = coefficient > 1.0f ? 1.0f : (coefficient < 0.0f ? 0.0f : coefficient);
}

} // namespace

void PeakFollower::setRise(float coefficient)
{
    StoreCoefficient(&rise, coefficient);
}

void PeakFollower::setFall(float coefficient)
{
    StoreCoefficient(&fall, coefficient);
}

} // namespace DSP
