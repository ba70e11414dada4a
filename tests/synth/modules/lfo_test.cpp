// The LFO: its rate law, the fade at audio rates, the shapes and their numbering, hard edges,
// the noise periods, the Lorenz cap, sleeping and waking, and what restarts the wave.

#include "synth/modules/mod_lfo.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/tone_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

struct LfoRig
{
    explicit LfoRig(float rate = 44100.0f, int32_t blockLength = 128)
        : rig(blockLength, rate), lfos(rig.MakeContainer<CModLFO>("LFO", 1)),
          pitch(rig.Make<SourceModule>("Pitch", 0)), volume(rig.Make<SourceModule>("Volume", 0)),
          offset(rig.Make<SourceModule>("Offset", 0)), probe(rig.Make<ProbeModule>("Probe", 0))
    {
        lfo = lfos->GetModule(0);
        ConnectByName(pitch.get(), "Signal", lfo, "Pitch");
        ConnectByName(volume.get(), "Signal", lfo, "Volume");
        ConnectByName(offset.get(), "Signal", lfo, "Offset");
        ConnectByName(lfo, "Output", probe.get(), "Signal");
    }
    // Switched on with waveform w at pitch p, volume 1, no offset, from sample 0.
    void Start(int32_t w, float p, int32_t hertz = 0)
    {
        lfo->hertzRate = hertz;
        Set(CModLFO::kWaveform, w);
        Set(CModLFO::kOnOff, 1);
        pitch->Fill(p);
        pitch->SendSignal(0, kActivityIdle);
        volume->Fill(1.0f);
        volume->SendSignal(0, kActivityIdle);
    }
    void Set(int32_t port, int32_t value, int32_t time = 0)
    {
        lfo->ScheduleEvent(time, kActivityIdle, value, 0.0f, port);
    }
    std::vector<float> Render(int64_t samples)
    {
        std::vector<float> out;
        const int32_t bl = rig.m_BlockLength;
        for (int64_t done = 0; done < samples; done += bl)
        {
            lfos->ProcessActive(0, bl);
            out.insert(out.end(), lfo->output, lfo->output + bl);
        }
        out.resize(static_cast<size_t>(samples));
        return out;
    }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModLFO>> lfos;
    CModLFO* lfo;
    std::unique_ptr<SourceModule> pitch, volume, offset;
    std::unique_ptr<ProbeModule> probe;
};

// The frequency of a wave from its rising zero crossings, interpolated between samples.
double CrossingFrequency(const std::vector<float>& y, double rate)
{
    double first = -1.0, last = -1.0;
    int32_t crossings = 0;
    for (size_t k = 1; k < y.size(); ++k)
    {
        if (!(y[k - 1] < 0.0f && y[k] >= 0.0f))
            continue;
        const double at = static_cast<double>(k - 1) + y[k - 1] / (y[k - 1] - y[k]);
        if (first < 0.0)
            first = at;
        last = at;
        ++crossings;
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

TEST(ModLFO, RateFollowsTheNormalisedPitch)
{
    struct Case
    {
        float p;
        int32_t hertz;
        double expected;
        bool running; // a running pitch takes its step from the pitch table
    } cases[] = {
        {0.0f, 0, 13.75, false}, // a first pitch of exactly 0 still gets its step
        {-0.3f, 0, 13.75 * std::pow(2.0, -3.0), false},
        {0.2f, 0, 55.0, false},
        {0.5f, 0, 440.0, false},
        {0.73f, 0, 13.75 * std::pow(2.0, 7.3), false},
        {0.2f, 0, 55.0, true},
        {0.5f, 0, 440.0, true},
        {2.5f, 1, 2.5, false}, // the phaser's LFO counts in hertz
        {180.0f, 1, 180.0, true},
    };
    for (const Case& c : cases)
    {
        LfoRig m;
        m.Start(0, c.p, c.hertz);
        if (c.running)
            m.pitch->SendSignal(0, kActivityRunning);
        const std::vector<float> out =
            m.Render(static_cast<int64_t>(44100 * std::max(1.0, 4.0 / c.expected)));
        EXPECT_NEAR(c.expected, CrossingFrequency(out, 44100.0), c.expected * 0.002) << c.p;
        EXPECT_EQ(c.running ? CModLFO::kRunModulated : kRunRunning, m.lfo->runState) << c.p;
    }
}

TEST(ModLFO, WavetablesFadeOutAtAudioRatesButNoiseDoesNot)
{
    struct Case
    {
        int32_t w;
        float p;
        double amplitude; // of the sine, or the largest sample of the others
    } cases[] = {
        {0, 0.85f, 1.0},
        {0, 0.9f, 0.4},
        {0, 0.95f, 0.0},
        {CModLFO::kSmpHold, 0.95f, 0.9}, // at least
        {CModLFO::kRandom, 0.95f, 0.9},
    };
    for (const Case& c : cases)
    {
        LfoRig m;
        m.Start(c.w, c.p);
        const std::vector<float> out = m.Render(44100 / 4);
        if (c.w == 0)
        {
            const double f = 13.75 * std::pow(2.0, 10.0 * c.p);
            EXPECT_NEAR(c.amplitude, synthtest::ToneAmplitude(out, f, 44100.0, 0), 0.01) << c.p;
        }
        else
        {
            float largest = 0.0f;
            for (float v : out)
                largest = std::max(largest, std::fabs(v));
            EXPECT_GT(largest, c.amplitude) << c.w;
            EXPECT_LE(largest, 1.0f) << c.w;
        }
    }
}

TEST(ModLFO, ShapesInTheirNumbering)
{
    // 100 Hz at 25.6 kHz in hertz: one table entry per sample, so sample j plays entry j + 1 of
    // the naive shape.
    struct Case
    {
        int32_t w;
        int32_t entry[4];
        float value[4];
    } cases[] = {
        {0, {64, 128, 192, 32}, {1.0f, 0.0f, -1.0f, 0.70710677f}},  // Sine
        {1, {64, 128, 192, 255}, {0.5f, 0.0f, -0.5f, -0.9921875f}}, // Saw
        {2, {64, 127, 128, 192}, {0.5f, 0.9921875f, -1.0f, -0.5f}}, // Ramp
        {3, {32, 64, 128, 192}, {0.5f, 1.0f, 0.0f, -1.0f}},         // Triangle
        {4, {1, 127, 128, 255}, {1.0f, 1.0f, -1.0f, -1.0f}},        // Pulse
        {5, {1, 63, 64, 200}, {1.0f, 1.0f, -1.0f, -1.0f}},          // HPulse
        {6, {1, 31, 32, 100}, {1.0f, 1.0f, -1.0f, -1.0f}},          // QPulse
        {7, {64, 127, 128, 192}, {0.5f, 0.0078125f, -1.0f, -0.5f}}, // TriSaw
    };
    for (const Case& c : cases)
    {
        LfoRig m(25600.0f);
        m.Start(c.w, 100.0f, 1);
        const std::vector<float> out = m.Render(256);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_NEAR(c.value[i], out[static_cast<size_t>(c.entry[i] - 1)], 1e-6f)
                << "waveform " << c.w << ", entry " << c.entry[i];
    }
}

TEST(ModLFO, SlowShapesKeepTheirJumpsSharp)
{
    // 1 Hz plays the naive tables: each jump of a shape takes one sample. Over 1.2 cycles: Saw
    // at the end of the cycle, Ramp in its middle, the pulses at their edge and the end (QPulse
    // once more), TriSaw in the middle and at the end.
    struct Case
    {
        int32_t w;
        int32_t jumps;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 2}, {5, 2}, {6, 3}, {7, 2}};
    for (const Case& c : cases)
    {
        LfoRig m;
        m.Start(c.w, static_cast<float>(std::log2(1.0 / 13.75) / 10.0));
        const std::vector<float> out = m.Render(52920);
        EXPECT_TRUE(m.lfo->osc.hardEdge == LfoWavetableOsc::HasJumps(c.w)) << c.w;
        int32_t jumps = 0;
        for (size_t k = 1; k < out.size(); ++k)
            jumps += std::fabs(out[k] - out[k - 1]) > 1.0f ? 1 : 0;
        EXPECT_EQ(c.jumps, jumps) << c.w;
        if (c.w >= 4 && c.w <= 6)
        {
            for (float v : out)
                ASSERT_TRUE(v == 1.0f || v == -1.0f) << c.w << ": " << v;
        }
    }
}

TEST(ModLFO, TheSineHasOneTableAtEveryRate)
{
    LfoRig m;
    const float* sine = SharedLfoWaveTables().Table(0, 0);
    for (float p : {-0.7f, 0.0f, 0.3f, 0.55f, 0.8f, 0.91f})
    {
        m.Start(0, p);
        m.Render(128);
        EXPECT_EQ(sine, m.lfo->osc.mainTable) << p;
        EXPECT_FALSE(m.lfo->osc.crossfade) << p;
        EXPECT_EQ(0, m.lfo->osc.tableIndex) << p;
    }
}

TEST(ModLFO, ANewWaveformAtTheSamePitchPlaysItsOwnTables)
{
    // A pitch where the tables cross-fade: after a switch from Saw the Triangle must not keep
    // the Saw's fade partner, and after a Sine it must not stay on table 0.
    const float offset = PitchOffset(44100.0f);
    const std::shared_ptr<const LfoPitchTable> table = AcquireLfoPitchTable(44100);
    int32_t at = -1;
    for (int32_t i = 0; i < kPitchTableSize && at < 0; ++i)
        if (table->entries[i].tableIndex >= 3 && table->entries[i].fade > 50 && table->entries[i].fade < 200)
            at = i;
    ASSERT_GE(at, 0);
    const float p = (static_cast<float>(at) + 0.5f - offset) / 20480.0f;
    for (int32_t before : {1, 0})
    {
        LfoRig switched, fresh;
        switched.Start(before, p);
        fresh.Start(3, p);
        switched.Render(1000);
        fresh.Render(1000);
        switched.Set(CModLFO::kWaveform, 3);
        fresh.Set(CModLFO::kWaveform, 3);
        EXPECT_EQ(fresh.Render(1000), switched.Render(1000)) << "after " << before;
        EXPECT_TRUE(switched.lfo->osc.crossfade) << "after " << before;
    }
}

TEST(ModLFO, NoiseDrawsEveryPeriodAndTheRandomRampArrivesOnTime)
{
    // 0.5 Hz gives a period of 44100 samples at 44.1 kHz; 2756.25 Hz gives 8.
    struct Case
    {
        int32_t w;
        float hertz;
        int32_t period;
    } cases[] = {
        {CModLFO::kSmpHold, 0.5f, 44100},
        {CModLFO::kRandom, 0.5f, 44100},
        {CModLFO::kSmpHold, 2756.25f, 8},
        {CModLFO::kRandom, 2756.25f, 8},
    };
    for (const Case& c : cases)
    {
        LfoRig m;
        m.Start(c.w, c.hertz, 1);
        m.rig.m_NoiseState.FixSeed(0x5A5A5Au); // the same draws in every run
        NoiseState noise = m.rig.m_NoiseState; // the draws to come
        const std::vector<float> out = m.Render(3 * c.period + 10);
        EXPECT_EQ(c.period, m.lfo->sampleHold.period) << c.w;
        for (int32_t draw = 0; draw < 3; ++draw)
        {
            const float u = static_cast<float>(noise.Next()) * 1.1920929e-7f - 1.0f;
            // A new value from sample 0 on, one each period; the ramp reaches it at the period's end.
            const size_t at =
                static_cast<size_t>(draw * c.period + (c.w == CModLFO::kSmpHold ? 0 : c.period - 1));
            // The ramp adds its slope period times, each addition rounding by up to an ulp.
            EXPECT_NEAR(u, out[at], std::max(1e-6f, static_cast<float>(c.period) * 2.4e-7f))
                << c.w << ", draw " << draw;
        }
        if (c.w == CModLFO::kSmpHold)
        {
            EXPECT_EQ(out[1], out[static_cast<size_t>(c.period - 1)]);
        }
    }
}

TEST(ModLFO, LorenzRatesAreCapped)
{
    struct Case
    {
        float rate;
        float sampleRate;
        float h;
    } cases[] = {
        {100.0f, 44100.0f, 100.0f / 44100.0f},
        {2000.0f, 44100.0f, 500.0f / 44100.0f},
        {2000.0f, 96000.0f, 96000.0f * 0.011337869f / 96000.0f},
    };
    for (const Case& c : cases)
    {
        LfoRig m(c.sampleRate);
        m.Start(CModLFO::kLorenz, c.rate, 1);
        const std::vector<float> out = m.Render(static_cast<int64_t>(c.sampleRate));
        EXPECT_FLOAT_EQ(c.h, m.lfo->lorenz.h) << c.rate;
        for (float v : out)
            ASSERT_LT(std::fabs(v), 5.0f) << c.rate;
    }
}

TEST(ModLFO, AConstantVolumeOfZeroSleepsAndWakingRestartsTheWave)
{
    LfoRig m, fresh;
    m.Start(0, 0.3f);
    m.Render(1000);
    m.volume->Fill(0.0f);
    m.volume->SendSignal(0, kActivityIdle);
    const std::vector<float> asleep = m.Render(256);
    EXPECT_EQ(std::vector<float>(256, 0.0f), asleep);
    EXPECT_EQ(0, m.lfos->activeCount);
    EXPECT_EQ(kActivityIdle, m.probe->received().back().activity);

    // Woken: the same wave as an LFO that starts now.
    m.volume->Fill(1.0f);
    m.volume->SendSignal(0, kActivityIdle);
    fresh.Start(0, 0.3f);
    EXPECT_EQ(fresh.Render(512), m.Render(512));
    EXPECT_EQ(kActivityRunning, m.probe->received().back().activity);

    // Switched off: the same block of zeros, then asleep.
    m.Set(CModLFO::kOnOff, 0, 10);
    const std::vector<float> off = m.Render(384);
    EXPECT_EQ(std::vector<float>(128, 0.0f), std::vector<float>(off.begin() + 10, off.begin() + 138));
    EXPECT_EQ(0, m.lfos->activeCount);
}

TEST(ModLFO, OnlyASyncOfOneOrMoreWithoutFreeRestarts)
{
    struct Case
    {
        int32_t sync, free;
        bool restarts;
    } cases[] = {{1, 0, true}, {2, 0, true}, {0, 0, false}, {1, 1, false}};
    for (int32_t w : {3, CModLFO::kSmpHold})
        for (const Case& c : cases)
        {
            LfoRig m, fresh;
            m.Start(w, 0.3f);
            m.Set(CModLFO::kFree, c.free);
            m.Render(700);
            m.Set(CModLFO::kSync, c.sync);
            fresh.Start(w, 0.3f);
            fresh.rig.m_NoiseState = m.rig.m_NoiseState;
            const std::vector<float> after = m.Render(512);
            EXPECT_EQ(c.restarts, fresh.Render(512) == after)
                << w << ": sync " << c.sync << ", free " << c.free;
        }
}

} // namespace
