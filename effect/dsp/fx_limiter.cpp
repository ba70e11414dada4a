#include "effect/dsp/fx_limiter.h"

#include "effect/dsp/fx_functions.h"
#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{

CFXLimiter::CFXLimiter()
{
    // 5 ms plus one frame at the construction rate; a later rate keeps it in time.
    bypassDelay.setDelaySamples(TruncateToInt32(sampleRate * 0.005f + 1.0f));
    releaseFollower.setRise(1.0f);
    releaseFollower.setFall(ReachCoefficient(50.0f, 44100.0f));
    recomputeCoefficients();
}

CFXLimiter::~CFXLimiter() = default;

void CFXLimiter::setSampleRate(float hz)
{
    if (!IsUsableRate(hz))
        return;
    sampleRate = hz;
    recomputeCoefficients();
    bypassDelay.setSampleRate(hz);
}

void CFXLimiter::reset()
{
    bypassDelay.reset();
    envelope = 1.0f;
    meterGain = 1.0f;
}

void CFXLimiter::setMaxBlockSize(int32_t) {}

void CFXLimiter::setParameter(int32_t index, float value)
{
    if (index == ReleaseParameter)
    {
        releaseMs = value > 0.0f ? value : 0.0f;
    }
    else if (index == BypassParameter)
    {
        bypass = value >= 0.5f;
        if (bypass)
            meterGain = 1.0f;
    }
    recomputeCoefficients();
}

void CFXLimiter::recomputeCoefficients()
{
    releaseMultiplier = HalfLifeReleaseMultiplier(releaseMs, sampleRate);
    fullScaleGain = std::pow(threshold, 1.0f - exponent);
    const float makeup = (1.0f / fullScaleGain + 1.0f) * 0.5f;
    outputFactor = makeup * outputGain;
}

void CFXLimiter::process(float* left, float* right, int32_t n)
{
    if (bypass)
    {
        for (int32_t i = 0; i < n; ++i)
            bypassDelay.processStereo(left + i, right + i);
        return;
    }
    const bool programRelease = releaseMs <= 1.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const float m = FrameLevel(left[i], right[i]);
        envelope = EnvelopeStep(envelope, m, attackCoefficient, releaseMultiplier);
        const float g = CurveGain(envelope, threshold, exponent, fullScaleGain);
        if (programRelease)
        {
            // 1.1 ms without reduction up to 651.1 ms at 24 dB.
            releaseMultiplier = ProgramReleaseMultiplier(releaseFollower, releaseMultiplier, g, 24.0f, 650.0f,
                                                         6.0f, sampleRate);
        }

        const float factor = g * outputFactor;
        left[i] *= factor;
        right[i] *= factor;
        meterGain = g;
    }
}

} // namespace DSP
