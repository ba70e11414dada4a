// Two engines at different rates build their graphs at the same moment on two threads: each takes
// the process-wide tables and its own rate's tables while the other does the same, then renders
// from them. Neither may see a table half built or rewritten under it.

#include "synth/modules/chorus_sine_table.h"
#include "synth/modules/cutoff_pole_table.h"
#include "synth/modules/envelope_curve_table.h"
#include "synth/modules/lfo_pitch_table.h"
#include "synth/modules/lfo_wave_tables.h"
#include "synth/modules/table_selection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace OSVEL;

// What one graph takes from the tables: the table pointers and a few values read from them.
struct Reading
{
    const PitchTable* pitch = nullptr;
    const LfoPitchTable* lfoPitch = nullptr;
    const float* poles = nullptr;
    const float* waves = nullptr;
    const float* lfoWaves = nullptr;
    const float* curve = nullptr;
    const float* chorus = nullptr;
    std::vector<uint32_t> steps;
    std::vector<float> samples;

    bool operator==(const Reading& o) const
    {
        return pitch == o.pitch && lfoPitch == o.lfoPitch && poles == o.poles && waves == o.waves &&
               lfoWaves == o.lfoWaves && curve == o.curve && chorus == o.chorus && steps == o.steps &&
               samples == o.samples;
    }
};

struct Holder
{
    std::shared_ptr<const PitchTable> pitch;
    std::shared_ptr<const LfoPitchTable> lfoPitch;
    PoleTableInfo poles;
};

Reading BuildAndRead(int32_t rate, Holder& holder)
{
    Reading r;
    holder.pitch = AcquirePitchTable(rate);
    holder.lfoPitch = AcquireLfoPitchTable(rate);
    InitPoleTableInfo(holder.poles, 2.0f * static_cast<float>(rate));
    const WaveTableSet& waves = SharedWaveTables();
    const LfoWaveTables& lfoWaves = SharedLfoWaveTables();
    r.pitch = holder.pitch.get();
    r.lfoPitch = holder.lfoPitch.get();
    r.poles = holder.poles.poles;
    r.waves = waves.Table(1, 5);
    r.lfoWaves = lfoWaves.Table(3, 2);
    r.curve = EnvelopeCurveTable();
    r.chorus = ChorusSineTable();

    const float offset = PitchOffset(static_cast<float>(rate));
    for (float p = -0.1f; p < 1.2f; p += 0.01f)
    {
        const TableChoice c = SelectTables(waves, *holder.pitch, offset, p, 1);
        r.steps.push_back(VoiceIncrement(c, p, 1.0f, IncrementScale(rate)));
        r.samples.push_back(c.mainTable[17] * c.weight + c.secondTable[17] * (1.0f - c.weight));
        r.samples.push_back(LookupPole(holder.poles, p));
    }
    for (int i = 0; i < kPitchTableSize; i += 97)
        r.samples.push_back(holder.lfoPitch->entries[i].increment);
    for (int i = 0; i <= kWaveTableLength; i += 5)
        r.samples.push_back(lfoWaves.Table(7, 9)[i]);
    for (int i = 0; i <= kEnvelopeCurvePoints; i += 3)
        r.samples.push_back(r.curve[i]);
    for (int i = 0; i <= kChorusSineLength; i += 3)
        r.samples.push_back(r.chorus[i]);
    return r;
}

TEST(SharedTablesThreads, TwoRatesBuildAndReadAtOnce)
{
    const int32_t rates[2] = {44100, 48000};
    // The second round builds the per-rate tables again at once, after the first round let them go.
    for (int round = 0; round < 2; ++round)
    {
        Reading readings[2][2];
        Holder holders[2][2];
        std::atomic<int> ready{0};
        auto run = [&](int t)
        {
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
            // Each thread takes its own rate first, then the other's, so both rates are contended.
            readings[t][0] = BuildAndRead(rates[t], holders[t][0]);
            readings[t][1] = BuildAndRead(rates[1 - t], holders[t][1]);
        };
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();

        EXPECT_TRUE(readings[0][0] == readings[1][1])
            << "round " << round << ": 44.1 kHz differs between threads";
        EXPECT_TRUE(readings[0][1] == readings[1][0])
            << "round " << round << ": 48 kHz differs between threads";
        EXPECT_NE(readings[0][0].pitch, readings[0][1].pitch);
        EXPECT_NE(readings[0][0].poles, readings[0][1].poles);
        EXPECT_EQ(readings[0][0].pitch->sampleRate, 44100);
        EXPECT_EQ(readings[0][1].pitch->sampleRate, 48000);

        // Read again on this thread, from the same tables: nothing changed underneath.
        Holder again;
        EXPECT_TRUE(BuildAndRead(rates[0], again) == readings[0][0]) << "round " << round;
    }
}

} // namespace
