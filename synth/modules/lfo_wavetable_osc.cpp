/*
 * Plays an LFO waveform from a 32-bit phase: the bits above the fraction pick the table sample and
 * the fraction interpolates to the next. Init acquires the tables that the other methods read.
 * ChooseTables selects tables for a pitch and returns the phase step without storing it, while
 * Next advances by whatever increment holds.
 */
#include "synth/modules/lfo_wavetable_osc.h"

#include "synth/modules/phase_format.h"
#include "synth/modules/pitch_table.h"
#include "synth/modules/table_selection.h"

#include <cmath>

namespace OSVEL
{

namespace
{

constexpr uint32_t kFractionMask = (1u << LfoWavetableOsc::kFractionBits) - 1u;
constexpr float kFractionScale = 5.9604645e-8f; // 2^-24

} // namespace

void LfoWavetableOsc::Init(int32_t sampleRate)
{
    tables_ = &SharedLfoWaveTables();
    pitchTable_ = AcquireLfoPitchTable(sampleRate);
    incrementScale = IncrementScale(sampleRate);
    waveform = 0;
    tableIndex = 0;
    mainTable = tables_->Table(0, 0);
    secondTable = mainTable;
    weight = 0.0f;
    crossfade = false;
    hardEdge = false;
    phase = 0;
    increment = 0;
}

bool LfoWavetableOsc::SetWaveform(int32_t w)
{
    const bool changed = w != waveform;
    waveform = w;
    // A waveform with a single table has no band-limited versions, so an index or crossfade left
    // from the previous waveform must not survive.
    if (tables_->TableCount(w) == 1)
    {
        tableIndex = 0;
        crossfade = false;
    }
    hardEdge = tableIndex == 0 && HasJumps(w);
    mainTable = tables_->Table(w, tableIndex);
    return changed;
}

uint32_t LfoWavetableOsc::StepsFor(float hertz) const
{
    const float steps = hertz * incrementScale;
    // Negative steps and not a number give 0. Going through 64 bits drops whole cycles from steps
    // of 2^32 or more, where a direct conversion to 32 bits would be undefined.
    if (!(steps >= 0.0f && steps < 9.2e18f))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(steps));
}

uint32_t LfoWavetableOsc::ChooseTables(float p, bool hertz, float pitchRange, float pitchOffset)
{
    const auto plain = [this]
    {
        tableIndex = 0;
        mainTable = tables_->Table(waveform, 0);
        secondTable = mainTable;
        weight = 0.0f;
        crossfade = false;
        hardEdge = HasJumps(waveform);
    };
    if (hertz)
    {
        // In this mode p is a frequency in hertz, and the raw shape plays however high it is.
        plain();
        return StepsFor(p);
    }
    // Truncated towards zero: from -1 on the index is 0.
    const float k = p * pitchRange + pitchOffset;
    // Negated so that a p that is not a number also lands here, where StepsFor turns it into a
    // step of 0.
    if (!(k > -1.0f))
    {
        // Below the table (about 0.34 Hz at 44.1 kHz).
        plain();
        // Each 0.1 of p is an octave around 13.75 Hz at p = 0, so p = -0.6 gives about 0.21 Hz.
        return StepsFor(13.75f * std::pow(2.0f, 10.0f * p));
    }
    // The comparison comes before the cast because a huge k would not fit an int32_t; pitches
    // beyond the table stay at its last entry.
    const int32_t i =
        k >= static_cast<float>(kPitchTableSize - 1) ? kPitchTableSize - 1 : static_cast<int32_t>(k);
    const PitchTableEntry& entry = pitchTable_->entries[i];
    if (tables_->TableCount(waveform) == 1)
    {
        // With a single table, the entry supplies only the phase step.
        plain();
    }
    else
    {
        const TableChoice choice = ChooseEntryTables(*tables_, entry, waveform, HasJumps(waveform));
        tableIndex = choice.tableIndex;
        mainTable = choice.mainTable;
        secondTable = choice.secondTable;
        weight = choice.weight;
        crossfade = choice.crossfade;
        hardEdge = choice.hardEdge;
    }
    return PhaseFromFraction(entry.increment);
}

float LfoWavetableOsc::Next()
{
    // The phase moves before the read, and its unsigned overflow is the wrap to the next cycle.
    phase += increment;
    const uint32_t idx = phase >> kFractionBits;
    // A hard edge plays the naive shape's entries where it jumps: everywhere for the pulses,
    // at the middle of Ramp and TriSaw, at the end of Saw and TriSaw.
    if (hardEdge && ((waveform >= 4 && waveform <= 6) || idx == kTableLength / 2 - 1 ||
                     ((waveform == 1 || waveform == 7) && idx == kTableLength - 1)))
        return mainTable[idx];
    const float f = static_cast<float>(phase & kFractionMask) * kFractionScale;
    const float a = mainTable[idx] + (mainTable[idx + 1] - mainTable[idx]) * f;
    if (!crossfade)
        return a;
    const float b = secondTable[idx] + (secondTable[idx + 1] - secondTable[idx]) * f;
    // A weight of 1 gives the main table alone and 0 the second one.
    return b + (a - b) * weight;
}

} // namespace OSVEL
