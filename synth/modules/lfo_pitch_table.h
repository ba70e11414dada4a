#pragma once
// The LFOs' own pitch table (apart from the oscillators'): for each pitch index i (1/2048 of an
// octave) the step in cycles per sample of f = 2^(i/2048) * S / 131072 Hz, the LFO wave table for
// it and a crossfade byte, laid out as the oscillators' table is.
//
// One immutable table per integer sample rate, shared by every LFO at that rate (see
// RateTableRegistry): acquire it while the graph is built and keep the pointer.

#include "synth/modules/pitch_table.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

struct LfoPitchTable
{
    int32_t sampleRate = 0;
    PitchTableEntry entries[kPitchTableSize] = {};
};

// The table for a positive integer sample rate; built on first demand, so call it while a graph is built.
std::shared_ptr<const LfoPitchTable> AcquireLfoPitchTable(int32_t sampleRate);

} // namespace OSVEL
