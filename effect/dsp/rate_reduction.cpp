#include "effect/dsp/rate_reduction.h"

#include "effect/dsp/fx_functions.h"
#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{
namespace FX
{

namespace
{

float ControlValue(float x)
{
    return std::isnan(x) ? 1.0f : ClampToUnit(x);
}

} // namespace

void CRateReduction::reset()
{
    heldLeft = 0.0f;
    heldRight = 0.0f;
    holdPhase = 0.0f;
}

float CRateReduction::Levels(float amount)
{
    return BendCurve(ControlValue(amount), 500.0f) * 16000.0f + 2.0f;
}

float CRateReduction::HoldIncrement(float rate)
{
    return BendCurve(ControlValue(rate), 14.0f) * 0.99f + 0.01f;
}

void CRateReduction::processStereo(float** channels, int32_t n)
{
    const bool quantise = ControlValue(amount) < 1.0f;
    const float q = Levels(amount);
    const float step = 1.0f / q;
    const float increment = HoldIncrement(rate);

    float* left = channels[0];
    float* right = channels[1];
    for (int32_t i = 0; i < n; ++i)
    {
        float y[2] = {left[i], right[i]};
        if (quantise)
        {
            for (float& v : y)
            {
                const float scaled = v * q;
                // Toward zero: floor above 0, ceiling below.
                v = v > 0.0f ? FastFloorF(scaled) * step
                             : static_cast<float>(std::ceil(static_cast<double>(scaled))) * step;
            }
        }
        holdPhase = holdPhase + increment;
        if (holdPhase >= 1.0f)
        {
            holdPhase = holdPhase - FastFloorF(holdPhase);
            heldLeft = y[0];
            heldRight = y[1];
        }
        left[i] = heldLeft;
        right[i] = heldRight;
    }
}

} // namespace FX
} // namespace DSP
