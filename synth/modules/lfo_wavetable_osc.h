#pragma once
// The LFOs' wavetable oscillator: a 32-bit phase over the LFO wave tables, a table and a
// crossfade partner picked by pitch so that the LFO stays clean up to audio rates, and hard
// edges for the naive shapes' jumps where the pitch is low enough to play them unfiltered.
//
// Threads: Init acquires the tables while the graph is built; everything else runs on the
// audio thread without allocating.

#include "synth/modules/lfo_pitch_table.h"
#include "synth/modules/lfo_wave_tables.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

class LfoWavetableOsc
{
public:
    static constexpr int32_t kTableLength = kWaveTableLength;
    static constexpr int32_t kFractionBits = 24;

    // Sets the oscillator up for an integer sample rate: the shared wave tables and the pitch
    // table of that rate, the sine at phase 0.
    void Init(int32_t sampleRate);

    // Sine 0, Saw 1, Ramp 2, Triangle 3, Pulse 4, HPulse 5, QPulse 6, TriSaw 7. Keeps the table
    // index; true when the waveform changed (its tables must be chosen again).
    bool SetWaveform(int32_t w);
    // Chooses the tables for pitch p, a normalised pitch (or hertz with `hertz`), and returns the
    // phase step that goes with the choice: from the pitch table inside its range, from the rate
    // law below it or in hertz.
    uint32_t ChooseTables(float p, bool hertz, float pitchRange, float pitchOffset);
    // One sample: the phase advances, then the tables are read.
    float Next();

    // Whether the naive shape of waveform w jumps (all but the sine and the triangle).
    static bool HasJumps(int32_t w) { return w == 1 || w == 2 || (w >= 4 && w <= 7); }
    // Hertz as a phase step: trunc(hertz x 2^32 / sample rate), wrapping as the phase does; not
    // a number or beyond the range gives 0 rather than an undefined conversion.
    uint32_t StepsFor(float hertz) const;

    float incrementScale = 0.0f; // 2^32 / sample rate
    int32_t tableIndex = 0;
    int32_t waveform = 0;
    const float* mainTable = nullptr;
    const float* secondTable = nullptr;
    float weight = 0.0f; // of the main table in a crossfade
    bool crossfade = false;
    bool hardEdge = false;
    uint32_t phase = 0;
    uint32_t increment = 0;

private:
    const LfoWaveTables* tables_ = nullptr;
    std::shared_ptr<const LfoPitchTable> pitchTable_;
};

} // namespace OSVEL
