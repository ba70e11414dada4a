/*
 * Fills one process-wide set of oscillator tables and hands it out read-only. SharedWaveTables
 * runs Build on first use; Build writes the sine itself and passes NaiveCycle and
 * OscillatorKeptHarmonic to BuildShapeTables for the other waveforms.
 */
#include "synth/modules/wave_table_set.h"

#include "synth/modules/naive_shapes.h"

#include <cmath>
#include <mutex>

namespace OSVEL
{

namespace
{

constexpr int32_t N = kWaveTableLength;

void NaiveCycle(int32_t waveform, float* cycle)
{
    switch (waveform)
    {
    case 1: // Saw
        RisingSawCycle(cycle);
        break;
    case 2: // Triangle
        TriangleCycle(cycle);
        break;
    case 3: // Pulse
        StepCycle(cycle, N / 2, -1.0f, 1.0f);
        break;
    case 4: // HPulse: duty 1/4, zero mean
        // The levels balance: 64 samples of -1.5 and 192 of 0.5 add up to 0.
        StepCycle(cycle, N / 4, -1.5f, 0.5f);
        break;
    case 5: // QPulse: duty 1/8, zero mean
        StepCycle(cycle, N / 8, -1.75f, 0.25f);
        break;
    default: // TriSaw
        TriSawCycle(cycle);
        break;
    }
}

void Build(WaveTableSet& set)
{
    WaveTable& sine = set.Sine();
    for (int32_t i = 0; i < N; ++i)
        sine.samples[static_cast<size_t>(i)] = std::sin(static_cast<float>(i) * 6.2831855f / N) * 0.5f;
    // The extra sample repeats the first, so interpolation after sample 255 needs no wrap.
    sine.samples[N] = sine.samples[0];

    BuildShapeTables(
        set, [](int32_t j) { return OscillatorKeptHarmonic(j, kBandLimitedTables); }, 0.5f, NaiveCycle);
}

} // namespace

int32_t OscillatorKeptHarmonic(int32_t j, int32_t count)
{
    const float ratio = std::pow(2.0f, static_cast<float>(j) / (static_cast<float>(count) * 0.083333336f));
    return RoundHalfUp(static_cast<float>(N) / ratio * 0.5f);
}

const WaveTableSet& SharedWaveTables()
{
    static WaveTableSet tables;
    static std::once_flag built;
    // Threads that arrive during the first build wait here, so none gets half-filled tables.
    std::call_once(built, [] { Build(tables); });
    return tables;
}

} // namespace OSVEL
