#include "effect/dsp/fx_simple_limiter.h"

#include "effect/dsp/fx_functions.h"
#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{

CFXSimpleLimiter::CFXSimpleLimiter()
{
    firstStage.value = 0.0f;
    secondStage.value = 0.0f;
    secondStage.setRise(1.0f);
    releaseFollower.value = 0.0f;
    releaseFollower.setRise(1.0f);
    recomputeCoefficients();
}

CFXSimpleLimiter::~CFXSimpleLimiter() = default;

void CFXSimpleLimiter::setSampleRate(float hz)
{
    if (IsUsableRate(hz))
        sampleRate = hz;
    recomputeCoefficients();
}

void CFXSimpleLimiter::reset()
{
    firstStage.value = 1.0f;
    secondStage.value = 0.0f;
    divisor = 1.0f;
    meterLevel = divisor;
}

void CFXSimpleLimiter::setParameter(int32_t index, float value)
{
    if (index == ReleaseParameter)
        releaseMs = value > 0.0f ? value : 0.0f;
    setSampleRate(sampleRate);
}

void CFXSimpleLimiter::recomputeCoefficients()
{
    firstStage.setRise(ReachCoefficient(0.05f, sampleRate));
    firstStage.setFall(ReachCoefficient(releaseMs, sampleRate));
    secondStage.setFall(ReachCoefficient(500.0f, sampleRate));
    releaseFollower.setFall(ReachCoefficient(50.0f, sampleRate));
}

void CFXSimpleLimiter::process(float* left, float* right, int32_t n)
{
    const bool programRelease = releaseMs <= 1.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const float p = FrameLevel(left[i], right[i]);
        if (programRelease)
        {
            // 10^1.2: 24 dB of reduction gives the longest release, 671 ms; none gives 21 ms.
            const float r = ClampToUnit(divisor / 15.848932f);
            const float t = 650.0f * BendCurve(r, 4.0f) + 20.0f + 1.0f;
            firstStage.setFall(ReachCoefficient(releaseFollower.step(t), sampleRate));
        }

        const float v = firstStage.step(p);
        divisor = v;
        if (v > 1.0f)
        {
            left[i] /= v;
            right[i] /= v;
        }

        const float q = FrameLevel(left[i], right[i]);
        const float u = secondStage.step(q);
        if (u > 1.0f)
        {
            const float inverse = 1.0f / u;
            left[i] *= inverse;
            right[i] *= inverse;
        }
        meterLevel = divisor;
    }
}

} // namespace DSP
