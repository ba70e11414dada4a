#include "effect/dsp/crossfade_block.h"

#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{

void CrossfadeBlock::init()
{
    targetWeight = 1.0f;
    currentWeight = 1.0f;
}

void CrossfadeBlock::process(float** destination, float** source, int32_t n)
{
    float* dl = destination[0];
    float* dr = destination[1];
    const float* sl = source[0];
    const float* sr = source[1];
    const bool gliding = static_cast<double>(std::fabs(targetWeight - currentWeight)) >= 1e-6;
    for (int32_t i = 0; i < n; ++i)
    {
        if (gliding)
            currentWeight = GlideStep(currentWeight, targetWeight);
        const float c = gliding ? currentWeight : targetWeight;
        const float keep = 1.0f - c;
        dl[i] = sl[i] * keep + dl[i] * c;
        dr[i] = sr[i] * keep + dr[i] * c;
    }
}

} // namespace DSP
