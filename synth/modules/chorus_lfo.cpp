/*
 * Splits a 32-bit phase into table index and fraction, and aims a linear ramp at each interpolated
 * sine value. Each Step needs eight Ramp calls after it for value to reach the target.
 */
#include "synth/modules/chorus_lfo.h"

#include "synth/modules/chorus_sine_table.h"

#include <cmath>

namespace OSVEL
{

ChorusLfo::ChorusLfo(float sampleRate)
    : incrementPerHz(static_cast<float>(kChorusSineLength) / sampleRate * 16777216.0f),
      tableLength(kChorusSineLength), table(ChorusSineTable())
{
    // The added 0.5 keeps a quotient just under 8 from truncating to 7.
    const int32_t bits =
        static_cast<int32_t>(std::log(static_cast<float>(tableLength)) / std::log(2.0f) + 0.5f);
    shift = 32 - bits;
    fractionMask = (1u << shift) - 1u;
    fractionScale = 1.0f / static_cast<float>(1u << shift);
}

uint32_t ChorusLfo::PhaseOfDegrees(float degrees) const
{
    const float units =
        static_cast<float>(1u << shift) * static_cast<float>(tableLength) * degrees * 0.0027777778f;
    return static_cast<uint32_t>(static_cast<uint64_t>(units));
}

void ChorusLfo::Step()
{
    phase += stepIncrement;
    const uint32_t index = phase >> shift;
    const float fraction = static_cast<float>(phase & fractionMask) * fractionScale;
    const float target = table[index] + fraction * (table[index + 1] - table[index]);
    // Measured from the value actually reached, so rounding errors of earlier ramps do not
    // accumulate.
    slope = (target - value) * slopeScale;
}

} // namespace OSVEL
