#pragma once
// The oscillators' 32-bit phase format: 2^32 is one cycle; the top 8 bits index a 256-sample table
// and the low 24 bits are the interpolation fraction.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace OSVEL
{

// A fraction 0 <= x < 1 of a cycle as a phase: the mantissa of x + 1.0 in the top bits, so x
// converts with exactly its float bits (to 2^-23 of a cycle).
inline uint32_t PhaseFromFraction(float fraction)
{
    const float biased = fraction + 1.0f;
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    return bits << 9;
}

// A phase or phase step in cycles, taken modulo one cycle. Whole cycles go first, so values of 1
// or more keep their fraction instead of losing their exponent; a negative value is the exact
// negative of its magnitude (the mantissa of 1 - d alone would be 1 - 2d, a doubled step), so a
// symmetric phase modulation brings the phase back to where it started.
inline uint32_t PhaseFromCycles(float cycles)
{
    if (cycles >= 0.0f)
        return PhaseFromFraction(cycles - std::floor(cycles));
    const float magnitude = -cycles;
    return 0u - PhaseFromFraction(magnitude - std::floor(magnitude));
}

} // namespace OSVEL
