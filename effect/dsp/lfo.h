#pragma once
// Low-frequency oscillator: one generator chosen by a shape index (0 sine, 1 triangle, 2 saw,
// 3 double sine, 4 double abs sine), driven at a free rate in Hz or at a rate locked to the
// tempo by one of 24 note divisions (1..8 straight, 9..16 triplet, 17..24 dotted; note values
// 16, 12, 8, 4, 2, 1, 1/2 and 1/4 beats). Tempo-locked, it restarts the generator at a
// scheduled tick with the phase the song position implies, so the waveform stays on the
// bars. The shift (cycles) is handed to the generator at every restart and shape change.
//
// A sample rate that is not a positive finite number, and a rate that is NaN or minus
// infinity, are ignored as the generators ignore them. A tempo of 0, below 0 or not finite
// counts as 120 beats per minute; a nonzero division outside 1..24 counts as the nearest of
// them; cycle lengths and song positions are whole 64-bit sample counts that saturate instead
// of overflowing.
//
// The five generators live inside the LFO, so changing the shape never allocates and may be
// done on the audio thread. One owner, one thread; no lock.

#include "effect/dsp/double_sine_osc.h"
#include "effect/dsp/generator_base.h"
#include "effect/dsp/saw_osc.h"
#include "effect/dsp/sine_osc.h"
#include "effect/dsp/triangle_osc.h"

#include <cstdint>

namespace DSP
{
namespace Generators
{

class LFO
{
public:
    static constexpr int32_t kDivisionCount = 24;
    static constexpr double kFallbackTempo = 120.0;

    LFO();
    virtual ~LFO() = default;
    LFO(const LFO&) = delete;
    LFO& operator=(const LFO&) = delete;

    void setSampleRate(double hz);
    double getSampleRate() const { return sampleRate; }
    void setShift(float cycles);
    void setRate(double hz);
    // Stores the tempo when it differs and, tempo-locked, recalculates the rate.
    void setTempo(double beatsPerMinute);
    void setFreeRunning();
    // A new generator for the shape in its construction state (the sine for an index
    // outside 1..4, recorded as 0); the same shape as before changes nothing.
    void setWaveform(int32_t shape);
    // Hands the free or the tempo-locked rate to the generator; a tempo-locked rate also
    // replaces the stored free rate.
    void recalculateRate();
    // Length of one cycle of the division in samples at the current tempo and rate.
    double beatLengthSamples(int32_t division) const;
    // Schedules a restart after offset ticks with the phase of song position position + offset.
    void setSongPosition(int32_t offset, double position);
    // 0 when free running, else the phase (0 .. 1) of the position within the cycle.
    double phaseAtPosition(double position) const;
    void restart();
    float tick();
    void fillFloatBlock(float* out, int32_t n);
    void fillDoubleBlock(double* out, int32_t n);
    // The generator's double sample without the restart check; 0 without a generator.
    double tickDoubleNoSync();
    void releaseGenerator();

    int32_t getWaveform() const { return waveform; }
    double getRate() const { return rate; }
    double getTempo() const { return tempo; }
    double getSyncPhase() const { return syncPhase; }
    float getShift() const { return shift; }
    // Null once released.
    GeneratorBase* getGenerator() const { return generator; }

    // 0 free running, 1..24 tempo division; the owner writes it and calls recalculateRate.
    int32_t syncDivision = 0;

private:
    // The division in use: 0, or syncDivision limited to 1..24.
    int32_t tableDivision() const;
    double phaseOf(double position) const;
    // The restart check and countdown step of one tick.
    void advanceCountdown();
    // n ticks of one precision; zeros without a generator, and then the countdown stays.
    template <typename Sample> void fillBlock(Sample* out, int32_t n, Sample (GeneratorBase::*tickOf)());

    // Ticks until the scheduled restart, which happens at the tick that finds it at 0; it
    // stops at -1 so that it can never wrap.
    int32_t restartCountdown = 0;
    double sampleRate = 44100.0;
    double rate = 10.0;
    int32_t waveform = -1;
    double tempo = 10.0;
    double syncPhase = 0.0;
    GeneratorBase* generator = nullptr;
    float shift = 0.0f;

    CSineOSC sineStore;
    CTriangleOSC triangleStore;
    CSawOSC sawStore;
    CDoubleSineOSC doubleSineStore;
    CDoubleAbsSineOSC doubleAbsSineStore;
};

} // namespace Generators
} // namespace DSP
