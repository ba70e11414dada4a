#include "effect/dsp/distortion.h"

#include "effect/dsp/fx_functions.h"
#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{
namespace FX
{

// How much of the compensation a wet weight calls for: 6.5 a / (5.5 a + 1).
float CDistortion::ShapedGain(float a)
{
    return 6.5f * a / (5.5f * a + 1.0f);
}

void CDistortion::setDrive(float drive)
{
    if (std::isnan(drive))
        return;
    const float a = BendCurve(ClampToUnit(drive), 2.0f);
    const float s = ShapedGain(a);
    compensation = static_cast<float>(1.0 - (0.72 - 0.15 * static_cast<double>(modeFactor)) * s);
    wet = a;
    dry = 1.0f - a;
}

void CDistortion::resetShape()
{
    shape = 10.0f;
    modeFactor = 1.0f;
    compensation = 1.0f - 0.57f * ShapedGain(wet);
}

void CDistortion::Waveshape(float* sample)
{
    const float x = *sample;
    const float k = shape;
    const float square = x * x;
    const float magnitude = std::sqrt(square);
    const float shaped = (k + magnitude) * x / (square + (k - 1.0f) * magnitude + 1.0f);
    *sample = shaped * wet * compensation + dry * x;
}

void CDistortion::processStereo(float** channels, int32_t n)
{
    float* left = channels[0];
    float* right = channels[1];
    for (int32_t i = 0; i < n; ++i)
    {
        Waveshape(left + i);
        Waveshape(right + i);
    }
}

} // namespace FX
} // namespace DSP
