#pragma once
// Small computations shared by the FX modules: time constants, decibel conversions, the soft
// saturation curve and the analysis window. Single precision unless stated. No state; any
// thread.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace DSP
{

class BiquadFilter;
struct PeakFollower;

// Time constants of a time in ms at a sample rate; N = ms x 0.001 x rate (in double) samples.
// A time of 0 samples or less (a zero or negative time or rate) or a NaN acts at once: the
// coefficients are 1 and the release multiplier is 1, so no setting divides by zero.

// min(1, 1 - 0.01^(1/N)): a one-pole step with it covers 99 % of a jump in N samples.
float ReachCoefficient(float ms, float sampleRate);
// 1 - exp(-ln 2 / N).
float HalfLifeAttackCoefficient(float ms, float sampleRate);
// exp(-ln 2 / N), used as level = target + (level - target) x multiplier: the distance to the
// target halves every N samples.
float HalfLifeReleaseMultiplier(float ms, float sampleRate);

// The release time in ms that follows a gain reduction: with r = the reduction of gain in dB
// over rangeDb, limited to 0 .. 1, longestMs x BendCurve(r, bend) + 0.1 (in double) + 1; so
// 1.1 ms without reduction up to longestMs + 1.1 at rangeDb of reduction.
float ProgramReleaseMs(float gain, float rangeDb, float longestMs, float bend);
// The release multiplier of that time after the follower has stepped toward it; a gain of 0
// leaves the multiplier as it was.
float ProgramReleaseMultiplier(PeakFollower& follower, float previous, float gain, float rangeDb,
                               float longestMs, float bend, float sampleRate);

// One step of a peak envelope: by attack x the distance toward a larger level, otherwise to
// level + (envelope - level) x releaseMultiplier; then 1e-19 (in double) against denormals.
float EnvelopeStep(float envelope, float level, float attack, float releaseMultiplier);
// The gain of the compression curve: envelope^(exponent - 1) x fullScaleGain above the
// threshold, that is (envelope / threshold)^(exponent - 1); 1 at or below it.
float CurveGain(float envelope, float threshold, float exponent, float fullScaleGain);

// The larger magnitude of a frame's two samples, as the limiters' detectors take it. A frame
// with a sample that is not finite counts as silence: otherwise one such sample would stay in
// a detector's state for good.
inline float FrameLevel(float left, float right)
{
    if (!std::isfinite(left) || !std::isfinite(right))
        return 0.0f;
    return std::max(std::fabs(left), std::fabs(right));
}

// x limited to 0 .. 1; NaN gives 0.
inline float ClampToUnit(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// 20 log10 x as ln(x) x 8.685889638065037, the multiplication in double.
float GainToDecibels(float x);
// 20 log10 of the stored value.
float StoredGainToDecibels(const float* value);
// DecibelsToGain of the stored value.
float StoredDecibelsToGain(const float* value);
float StoredMagnitude(const float* value);
void StoreValue(float* field, float value);
// ln(x) / ln(1.02).
float LogBase102(float x);
// x(|x| + 3) / (|x|(|x| + 3) + 6): slope 0.5 at 0, tending to -1 and +1.
float SoftSaturationCurve(float x);
// x times the Blackman window of a 2048-point frame at point n (the cosine in double).
float BlackmanWindow2048(float x, int32_t n);
// Stores the rate (a whole number of Hz) as float and recomputes the coefficients.
void SetBiquadSampleRate(BiquadFilter& filter, int32_t hz);

} // namespace DSP
