/*
 * Turns a normalised pitch into the wavetables to read and a phase step. SelectTables runs once
 * per pitch, and VoiceIncrement then applies each voice's detune to its result. Pitches below the
 * table set belowRange, which switches the step from the table's increment to a power law.
 */
#include "synth/modules/table_selection.h"

#include "synth/modules/phase_format.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{

namespace
{

bool HasJumps(int32_t waveform)
{
    return waveform == 1 || waveform == 3 || waveform == 4 || waveform == 5 || waveform == 6;
}

// Needs k >= 0. The biased value lies in 1 .. 2, so its exponent is fixed and the top 15 mantissa
// bits are the whole part of k: 100.5 gives 100, while 99.999 rounds up to 100.
int32_t EntryIndex(float k)
{
    if (k >= static_cast<float>(kPitchTableSize - 1))
        return kPitchTableSize - 1;
    const float biased = 1.0f + k * 3.0517578e-5f; // 2^-15
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    return static_cast<int32_t>((bits & 0x7FFFFFu) >> 8);
}

} // namespace

TableChoice SelectTables(const WaveTableSet& waves, const PitchTable& pitchTable, float pitchOffset, float p,
                         int32_t waveform)
{
    TableChoice choice;
    const float k = p * kPitchRange + pitchOffset;
    if (k < 0.0f)
    {
        choice.belowRange = true;
        choice.mainTable = waves.Table(waveform, 0);
        choice.secondTable = choice.mainTable;
        choice.hardEdge = HasJumps(waveform);
        return choice;
    }
    const PitchTableEntry& entry = pitchTable.entries[EntryIndex(k)];
    // The sine has no harmonics to limit, so it stays on table 0 without a crossfade.
    if (waveform != 0)
        return ChooseEntryTables(waves, entry, waveform, HasJumps(waveform));
    choice.increment = entry.increment;
    choice.mainTable = waves.Table(0, 0);
    choice.secondTable = choice.mainTable;
    return choice;
}

uint32_t VoiceIncrement(const TableChoice& choice, float p, float detune, float incrementScale)
{
    if (!choice.belowRange)
        return PhaseFromCycles(choice.increment * detune);
    // p = 0.1 gives 27.5 Hz before detune.
    const float steps = std::pow(2.0f, 10.0f * p) * 13.75f * detune * incrementScale;
    // Through 64 bits, so a step of a cycle or more wraps as the phase does; a factor that is not a
    // number gives no step rather than an undefined conversion.
    if (!(steps >= 0.0f && steps < 9.2e18f))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(steps));
}

} // namespace OSVEL
