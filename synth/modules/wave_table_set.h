#pragma once
// The oscillators' wave tables: one cycle of 256 samples per table, read with linear interpolation.
// The sine has one table; every other tone waveform has 24, table 0 the naive shape and table j the
// shape without the harmonics above a limit that halves every two tables (one table per half octave),
// so a high note can play a table that holds nothing above the Nyquist frequency. Every table is
// scaled by 0.5.
//
// Built once per process by the first SharedWaveTables() call, which runs while a graph is built;
// after that the tables never change, so every instance on every thread reads them without a lock.

#include "synth/modules/band_limited_set.h"

#include <cstdint>

namespace OSVEL
{

// Tone waveforms with tables: 0 "Sine", 1 "Saw", 2 "Triangle", 3 "Pulse", 4 "HPulse", 5 "QPulse",
// 6 "TriSaw". Waveform 7, "Noise", has none.
using WaveTableSet = BandLimitedWaveforms<7>;

// The highest harmonic that table j (j >= 1) of a set of `count` tables keeps: 256 / 2^(j / (count / 12))
// / 2, halves rounded up (91, 64, 45, ... for 24 tables).
int32_t OscillatorKeptHarmonic(int32_t j, int32_t count);

const WaveTableSet& SharedWaveTables();

} // namespace OSVEL
