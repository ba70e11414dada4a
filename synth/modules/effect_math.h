#pragma once
// The small formulas the effects of the chain share: the equal-power crossfade curve, the map
// from normalised pitch to hertz, and the test that ends their tails.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace OSVEL
{

// The crossfade polynomial: P(0) = 0, P(0.5) ~ 0.7084, P(1) = 0.999569, so that dry and wet
// shares of P(1 - t) and P(t) keep the power of the mix nearly constant.
inline float CrossfadePower(float t)
{
    return ((-0.4413f * t - 0.17255f) * t + 1.613419f) * t;
}

// Normalised pitch to hertz: 0.5 is 440 Hz, one unit is ten octaves. Far beyond the audible
// range the result overflows to infinity, which the one-pole filters take as a pole at 0.
inline float FrequencyOf(float pitch)
{
    return 440.0f * std::pow(2.0f, 10.0f * pitch - 5.0f);
}

// A sample counts as silent when its exponent field is at most 95, that is |x| < 2^-31, whatever
// the sign; the tails end on it.
inline bool IsSilentSample(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 23) & 0xFFu) <= 95u;
}

// A control value limited to 0 ... 1; one that is not >= 0 (NaN among them) counts as 0.
inline float ClampUnit(float x)
{
    return x >= 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

} // namespace OSVEL
