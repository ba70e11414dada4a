/*
 * Builds the LFO wave tables on first use: the sine is written directly, while the other waveforms
 * go through the shared builder, which takes RawShape for the cycle and LfoKeptHarmonic for the
 * band limits.
 */
#include "synth/modules/lfo_wave_tables.h"

#include "synth/modules/naive_shapes.h"

#include <cmath>
#include <mutex>

namespace OSVEL
{

namespace
{

constexpr int32_t N = kWaveTableLength;

void RawShape(int32_t waveform, float* shape)
{
    switch (waveform)
    {
    case 1: // Saw
        FallingSawCycle(shape);
        break;
    case 2: // Ramp
        RisingSawCycle(shape);
        break;
    case 3: // Triangle
        TriangleCycle(shape);
        break;
    case 4: // Pulse, HPulse, QPulse: +1 for the first half, quarter, eighth
    case 5:
    case 6:
        // The shift gives 128, 64 and 32 high samples of 256 for waveforms 4, 5 and 6.
        StepCycle(shape, N >> (waveform - 3), 1.0f, -1.0f);
        break;
    default: // TriSaw
        TriSawCycle(shape);
        break;
    }
}

void Build(LfoWaveTables& set)
{
    const double pi = std::acos(-1.0);
    WaveTable& sine = set.Sine();
    for (int32_t i = 0; i < N; ++i)
        sine.samples[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * pi * i / N));
    // The extra entry lets interpolation read one past the last sample without wrapping the index.
    sine.samples[N] = sine.samples[0];

    BuildShapeTables(set, LfoKeptHarmonic, 1.0f, RawShape);
}

} // namespace

int32_t LfoKeptHarmonic(int32_t k)
{
    const float octaves = static_cast<float>(12 * k) / 24.0f;
    // For k = 2 this is 256 / 2 * 0.125 = 16; k = 1 gives 22.6, rounded to 23.
    return RoundHalfUp(static_cast<float>(N) / std::pow(2.0f, octaves) * 0.125f);
}

const LfoWaveTables& SharedLfoWaveTables()
{
    static LfoWaveTables tables;
    static std::once_flag built;
    // Threads that arrive during the first call wait here until the tables are complete.
    std::call_once(built, [] { Build(tables); });
    return tables;
}

} // namespace OSVEL
