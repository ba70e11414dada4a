#pragma once
// The LFOs' own wave tables (apart from the oscillators'): waveforms 0 Sine, 1 Saw, 2 Ramp,
// 3 Triangle, 4 Pulse, 5 HPulse, 6 QPulse, 7 TriSaw, each a cycle of 256 samples. The sine has one
// table; the others have 24, table 0 the raw shape and table k the shape without its harmonics
// above 32 / 2^(k/2), so the LFO stays clean up to audio rates. Not scaled.
//
// Built once per process by the first SharedLfoWaveTables() call, which runs while a graph is
// built; never rewritten afterwards, so every thread reads them without a lock.

#include "synth/modules/band_limited_set.h"

#include <cstdint>

namespace OSVEL
{

using LfoWaveTables = BandLimitedWaveforms<8>;

// The highest harmonic that LFO table k (k >= 1) keeps: 256 / 2^(12k/24) * 0.125, halves rounded up
// (23, 16, 11, 8, 6, 4, 3, 2, 1, 1, 1, 1, then 0).
int32_t LfoKeptHarmonic(int32_t k);

const LfoWaveTables& SharedLfoWaveTables();

} // namespace OSVEL
