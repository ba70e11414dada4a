#pragma once
// Small numeric helpers of the DSP code, in single precision unless stated. They depend on
// the exact order of float operations: the tree is built without contraction or fast math.

#include <cmath>
#include <cstdint>

namespace DSP
{

// True for a sample rate that something can run at: a positive finite number. Setters ignore
// any other rate, so no time constant, length or increment is derived from it.
inline bool IsUsableRate(double hz)
{
    return hz > 0.0 && std::isfinite(hz);
}

// x truncated toward zero; out-of-range values saturate and NaN gives 0, so no computed
// length can make the conversion undefined.
inline int32_t TruncateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0)
        return INT32_MAX;
    if (x <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

inline int64_t TruncateToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775808.0)
        return INT64_MAX;
    if (x < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

// ms * sampleRate in single precision, then * 0.001 in double, truncated toward zero (saturating).
inline int32_t MsToSamples(float ms, float sampleRate)
{
    return TruncateToInt32(static_cast<double>(ms * sampleRate) * 0.001);
}

inline float SamplesToMs(int32_t samples, float sampleRate)
{
    return static_cast<float>(samples) / sampleRate * 1000.0f;
}

// floor(x) without going through an integer or touching the rounding mode: adding and taking
// away 2^23 rounds x to an integer (ties to even), and a result above x steps down by one.
// From 2^23 on every float is an integer already.
inline float FastFloorF(float x)
{
    const float s = std::copysign(std::fabs(x) < 8388608.0f ? 8388608.0f : 0.0f, x);
    const float shifted = x + s;
    float r = shifted - s;
    if (r - x > 0.0f)
        r = r - 1.0f;
    return r;
}

inline bool IsGliding(float current, float target)
{
    return std::fabs(static_cast<double>(current) - static_cast<double>(target)) >= 1e-6;
}

inline bool IsGlidingCoarse(float current, float target)
{
    return std::fabs(static_cast<double>(current) - (static_cast<double>(target) + 1e-19)) >= 0.0001;
}

// One per-sample step of the gain stage and crossfade glides: 0.005 of the remaining
// distance, the distance in single precision, the step in double, stored as float.
inline float GlideStep(float current, float target)
{
    const float distance = target - current;
    return static_cast<float>(static_cast<double>(current) + static_cast<double>(distance) * 0.005);
}

// sum + step with compensation: what the rounding of the sum drops is kept in lost and taken
// off the next step, so a long run of small steps adds up as it would exactly.
inline void CompensatedAdd(float& sum, float& lost, float step)
{
    const float corrected = step - lost;
    const float next = sum + corrected;
    lost = (next - sum) - corrected;
    sum = next;
}

// Bends the unit interval, keeping 0 and 1 in place: k < 0 bends above the diagonal,
// k > 0 below it, k = 0 is the identity.
inline float BendCurve(float x, float k)
{
    if (k < 0.0f)
    {
        const float a = -k;
        return (1.0f + a) * x / (1.0f + a * x);
    }
    return (x - 1.0f) * (k + 1.0f) / ((1.0f - x) * k + 1.0f) + 1.0f;
}

inline float Lerp(float t, float a, float b)
{
    return (1.0f - t) * a + t * b;
}

inline void KeepMaximum(float& stored, float x)
{
    if (x > stored)
        stored = x;
}

// 10^(dB * 0.05): the product in single precision, the power in double, rounded to single.
inline float DecibelsToGain(float dB)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(dB * 0.05f)));
}

// Polynomial sine and cosine (Abramowitz and Stegun 4.3.97 and 4.3.99), Horner's rule on x^2.
// Accurate for |x| up to pi/2; they drift beyond it.
inline float PolySin(float x)
{
    const float x2 = x * x;
    return x * (1.0f + x2 * (-0.16666667f + x2 * (0.008333332f + x2 * (-0.000198409f +
                                                                       x2 * (2.7526e-6f + x2 * -2.39e-8f)))));
}

inline float PolyCos(float x)
{
    const float x2 = x * x;
    return 1.0f +
           x2 * (-0.5f + x2 * (0.04166664f + x2 * (-0.0013888397f + x2 * (2.47609e-5f + x2 * -2.605e-7f))));
}

inline void PolySinCos(float x, float* sine, float* cosine)
{
    *sine = PolySin(x);
    *cosine = PolyCos(x);
}

} // namespace DSP
