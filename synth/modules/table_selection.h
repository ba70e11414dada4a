#pragma once
// What a wavetable voice takes from a pitch: the tables to read, how to mix them, the flag that
// keeps the naive shapes' jumps sharp, and the phase step. One pitch-table lookup, no power function
// except below the table's range: safe on the audio thread (no allocation, no lock).

#include "synth/modules/band_limited_set.h"
#include "synth/modules/pitch_table.h"
#include "synth/modules/wave_table_set.h"

#include <cstdint>

namespace OSVEL
{

struct TableChoice
{
    const float* mainTable = nullptr;
    const float* secondTable = nullptr; // the crossfade partner; mainTable when there is none
    float weight = 0.0f;                // of the main table: main * weight + second * (1 - weight)
    int32_t tableIndex = 0;
    bool crossfade = false;
    bool hardEdge = false;   // table 0 of a shape with jumps: read without interpolation there
    bool belowRange = false; // the pitch lies below the table: steps come from the power law
    float increment = 0.0f;  // the entry's cycles per sample (not used below the range)
};

// The tables that a pitch-table entry names for a waveform other than the sine of `tables` (the
// oscillators' or the LFOs' set); `hasJumps` says whether its naive shape has jumps.
template <int32_t Waveforms>
TableChoice ChooseEntryTables(const BandLimitedWaveforms<Waveforms>& tables, const PitchTableEntry& entry,
                              int32_t waveform, bool hasJumps)
{
    TableChoice choice;
    choice.increment = entry.increment;
    const int32_t t = entry.tableIndex;
    choice.tableIndex = t;
    choice.mainTable = tables.Table(waveform, t);
    choice.secondTable = choice.mainTable;
    if (t == 0 && hasJumps)
    {
        choice.hardEdge = true;
        return choice;
    }
    if (entry.fade == kNoCrossfade)
        return choice;
    // Below a step the entry names the lower table and fades towards the next one up; from the step
    // on it names the upper one and fades back, so the mix moves smoothly across the step.
    choice.crossfade = true;
    const float w = static_cast<float>(entry.fade) * 0.003921569f;
    if (w <= 0.5f)
    {
        choice.weight = 1.0f - w;
        choice.secondTable = tables.Table(waveform, t - 1);
    }
    else
    {
        choice.weight = w;
        choice.secondTable = tables.Table(waveform, t + 1);
    }
    return choice;
}

// Normalised pitch to pitch index: k = p * 20480 + pitchOffset.
constexpr float kPitchRange = 20480.0f;

// The oscillator's choice for pitch p and tone waveform 0 .. 6 (k >= 32767 reads entry 32767).
// The entry is found through 1 + k/32768, which rounds k to 1/256 before the whole part is taken.
TableChoice SelectTables(const WaveTableSet& waves, const PitchTable& pitchTable, float pitchOffset, float p,
                         int32_t waveform);

// The phase step of one unison voice with its detune factor: the entry's increment times the
// factor, or below the range 13.75 * 2^(10 p) * detune hertz truncated to phase steps.
uint32_t VoiceIncrement(const TableChoice& choice, float p, float detune, float incrementScale);

} // namespace OSVEL
