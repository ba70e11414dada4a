#include "effect/dsp/fx_functions.h"

#include "effect/dsp/numeric_helpers.h"
#include "effect/dsp/peak_follower.h"
#include "effect/filter/biquad_filter.h"

#include <cmath>

namespace DSP
{

namespace
{

const double kLn2 = 0.6931471805599453;

// The time in samples, or 0 for a time that has none (zero, negative or NaN).
double TimeInSamples(float ms, float sampleRate)
{
    const double n = static_cast<double>(ms) * 0.001 * static_cast<double>(sampleRate);
    return n > 0.0 ? n : 0.0;
}

} // namespace

float ReachCoefficient(float ms, float sampleRate)
{
    const double n = TimeInSamples(ms, sampleRate);
    if (n == 0.0)
        return 1.0f;
    const double c = 1.0 - std::pow(0.01, 1.0 / n);
    return static_cast<float>(c < 1.0 ? c : 1.0);
}

float HalfLifeAttackCoefficient(float ms, float sampleRate)
{
    const double n = TimeInSamples(ms, sampleRate);
    if (n == 0.0)
        return 1.0f;
    return static_cast<float>(1.0 - std::exp(-kLn2 / n));
}

float HalfLifeReleaseMultiplier(float ms, float sampleRate)
{
    const double n = TimeInSamples(ms, sampleRate);
    if (n == 0.0)
        return 1.0f;
    return static_cast<float>(std::exp(-kLn2 / n));
}

float ProgramReleaseMs(float gain, float rangeDb, float longestMs, float bend)
{
    const float reduction = ClampToUnit(GainToDecibels(gain) * (-1.0f / rangeDb));
    const float t = longestMs * BendCurve(reduction, bend);
    return static_cast<float>(static_cast<double>(t) + 0.1) + 1.0f;
}

float ProgramReleaseMultiplier(PeakFollower& follower, float previous, float gain, float rangeDb,
                               float longestMs, float bend, float sampleRate)
{
    if (gain == 0.0f)
        return previous;
    return HalfLifeReleaseMultiplier(follower.step(ProgramReleaseMs(gain, rangeDb, longestMs, bend)),
                                     sampleRate);
}

float EnvelopeStep(float envelope, float level, float attack, float releaseMultiplier)
{
    const float moved = level > envelope ? envelope + (level - envelope) * attack
                                         : level + (envelope - level) * releaseMultiplier;
    return static_cast<float>(static_cast<double>(moved) + 1e-19);
}

float CurveGain(float envelope, float threshold, float exponent, float fullScaleGain)
{
    return envelope > threshold ? std::pow(envelope, exponent - 1.0f) * fullScaleGain : 1.0f;
}

float GainToDecibels(float x)
{
    return static_cast<float>(static_cast<double>(std::log(x)) * 8.685889638065037);
}

float StoredGainToDecibels(const float* value)
{
    return 20.0f * std::log10(*value);
}

float StoredDecibelsToGain(const float* value)
{
    return DecibelsToGain(*value);
}

float StoredMagnitude(const float* value)
{
    return std::fabs(*value);
}

void StoreValue(float* field, float value)
{
    *field = value;
}

float LogBase102(float x)
{
    return std::log(x) / std::log(1.02f);
}

float SoftSaturationCurve(float x)
{
    const float a = std::fabs(x);
    return x * (a + 3.0f) / (a * (a + 3.0f) + 6.0f);
}

float BlackmanWindow2048(float x, int32_t n)
{
    const double c = std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(n) * (1.0 / 2047.0));
    return static_cast<float>(static_cast<double>(x) * (0.34 + c * (0.16 * c - 0.5)));
}

void SetBiquadSampleRate(BiquadFilter& filter, int32_t hz)
{
    filter.sampleRate = static_cast<float>(hz);
    filter.update();
}

} // namespace DSP
