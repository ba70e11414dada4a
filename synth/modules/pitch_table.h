#pragma once
// The oscillators' pitch table: for every pitch index k (1/2048 of an octave, 0 .. 32767) the phase
// increment, the band-limited table that suits the pitch and a crossfade position towards its
// neighbour, so that a pitch change in the audio path costs one lookup. Entry k describes
// f(k) = sr * 2^(k/2048 - 17), from sr/131072 up to just under sr/2. Every pitch below sr/256 plays
// table 0; from there the index starts at 1 and grows by one every 1024 entries (half an octave),
// each step with a crossfade over the 256 entries centred on it, up to table 14.
//
// One immutable table per integer sample rate, shared by every instance at that rate (see
// RateTableRegistry): acquire it while the graph is built and keep the pointer.

#include "synth/modules/band_limited_set.h"
#include "synth/modules/rate_table_registry.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

constexpr int32_t kPitchTableSize = 32768;
// The fade of an entry that plays its table alone.
constexpr uint8_t kNoCrossfade = 255;

struct PitchTableEntry
{
    float increment;    // cycles per sample
    uint8_t tableIndex; // the band-limited table for this pitch
    uint8_t fade;       // kNoCrossfade, or the crossfade position towards the neighbour, 254 .. 0
};

struct PitchTable
{
    int32_t sampleRate = 0;
    PitchTableEntry entries[kPitchTableSize] = {};
};

// The pitch index of normalised pitch 0 (13.75 Hz) at `sampleRate`: 2048 * (17 - log2(sampleRate / 13.75)),
// in single precision; k = p * 20480 + PitchOffset.
float PitchOffset(float sampleRate);

// 2^32 / sampleRate in single precision: hertz to phase steps of the 32-bit phase format.
float IncrementScale(int32_t sampleRate);

// Lays out the table indices and crossfades of a set of `tableCount` tables over the 32768 entries
// for `sampleRate` and gives each entry the increment step(f, sampleRate) of its frequency f.
void FillPitchEntries(PitchTableEntry* entries, int32_t sampleRate, int32_t tableCount,
                      float (*step)(float frequency, int32_t sampleRate));

// The table (a sampleRate and kPitchTableSize entries) for `sampleRate` from `registry`, laid out for
// a set of band-limited tables, with step(f, sampleRate) as each entry's increment.
template <class Table>
std::shared_ptr<const Table> AcquireBandStepTable(RateTableRegistry<Table>& registry, int32_t sampleRate,
                                                  float (*step)(float frequency, int32_t sampleRate))
{
    return registry.Acquire(sampleRate,
                            [step](Table& table, double rate)
                            {
                                table.sampleRate = static_cast<int32_t>(rate);
                                FillPitchEntries(table.entries, table.sampleRate, kBandLimitedTables, step);
                            });
}

// The table for a positive integer sample rate; built on first demand, so call it while a graph is built.
std::shared_ptr<const PitchTable> AcquirePitchTable(int32_t sampleRate);

} // namespace OSVEL
