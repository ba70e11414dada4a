// The EQ: what passes unchanged, the shelf gains in one and two stages, coefficient updates on
// a mode change and while a control moves, draining on silent input, and the engine's reset.

#include "synth/modules/mod_eq.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::SourceModule;
using synthtest::Stereo;

// Runs the EQ on constants, alternating tones and noise, and compares its output and internal
// gains with values from the shelf formulas. EqBench fixes the corner frequencies and takes bass,
// treble and mode, so a test states only what it varies. The tests choose an input, render, and
// then read the module's stages, gains and run state. Mode 0 uses one filter stage, mode 1 two in
// series.
struct EqBench
{
    explicit EqBench(float bassValue = 0.0f, float trebleValue = 0.0f, int32_t modeValue = 0)
    {
        eq = bench.Create<CModEQ>();
        bench.SetInt("OnOff", 1);
        bench.SetInt("Mode", modeValue);
        bench.Set("Bass", bassValue);
        bench.Set("Treble", trebleValue);
        // These controls count ten octaves per unit from 13.75 Hz: 0.3 gives 13.75 * 2^3 = 110 and
        // 0.8 gives 13.75 * 2^8 = 3520.
        bench.Set("BassFreq", 0.6f * 0.5f);          // 110 Hz
        bench.Set("TrebleFreq", 0.5f + 0.6f * 0.5f); // 3520 Hz
    }
    EffectRig bench;
    CModEQ* eq = nullptr;
};

TEST(ModEQ, FlatSettingsPassTheInput)
{
    EqBench b;
    b.bench.PlayNoise();
    b.bench.Render(4096);
    // Both gains are 0 at flat settings, so the scale 1 / (1 + 0) is exactly 1, while the samples
    // are allowed a rounding error.
    EXPECT_EQ(1.0f, b.eq->outputScale);
    EXPECT_EQ(kRunRunning, b.eq->runState);
    const std::vector<float> played = b.bench.PlayedLeft();
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_NEAR(played[i], b.bench.left[i], 1e-6f) << i;
}

TEST(ModEQ, BassShelfRaisesTheLowsOnceOrTwice)
{
    // The control is halved before it becomes a power of ten, and the dry share of 1 is taken off:
    // 1.5 gives 10^0.75 - 1 = 4.62.
    const float gain = std::pow(10.0f, 0.75f) - 1.0f;
    EXPECT_NEAR(4.62f, gain, 5e-3f);
    struct Case
    {
        int32_t mode;
        float scale;
        // The scale works once per stage, so two stages square the whole quotient. Mode 0 gives
        // 5.62 / 1.925 = 2.92, mode 1 gives (5.62 / 2.387)^2 = 5.55.
        float dcGain;
    };
    const Case cases[] = {
        {0, 1.0f / (1.0f + 0.2f * gain), (1.0f + gain) / (1.0f + 0.2f * gain)},
        {1, 1.0f / (1.0f + 0.3f * gain), std::pow((1.0f + gain) / (1.0f + 0.3f * gain), 2.0f)},
    };
    for (const Case& c : cases)
    {
        EqBench b(1.5f, 0.0f, c.mode);
        // A constant passes the lowpass whole and the highpass not at all.
        b.bench.Play([](int64_t) { return Stereo{0.1f, -0.2f}; });
        // A full second lets the 110 Hz filters settle, so that the last sample shows the gain for
        // a constant.
        b.bench.Render(44100);
        EXPECT_FLOAT_EQ(gain, b.eq->bassGain) << c.mode;
        EXPECT_FLOAT_EQ(0.0f, b.eq->trebleGain) << c.mode;
        EXPECT_FLOAT_EQ(c.scale, b.eq->outputScale) << c.mode;
        EXPECT_NEAR(0.1f * c.dcGain, b.bench.left.back(), 1e-5f) << c.mode;
        EXPECT_NEAR(-0.2f * c.dcGain, b.bench.right.back(), 1e-5f) << c.mode;
    }
}

TEST(ModEQ, TrebleShelfRaisesTheHighs)
{
    EqBench b(0.0f, 1.5f, 0);
    const float gain = std::pow(10.0f, 0.75f) - 1.0f;
    // The Nyquist tone passes the highpass whole.
    b.bench.Play([](int64_t n) { return Stereo{n % 2 == 0 ? 0.1f : -0.1f, 0.0f}; });
    // The last sample has the odd index 8191 and is a negative half of the tone, hence the
    // absolute value below. The expected size is 0.1 * 2.92 = 0.292.
    b.bench.Render(8192);
    EXPECT_NEAR(0.1f * (1.0f + gain) / (1.0f + 0.2f * gain), std::fabs(b.bench.left.back()), 1e-4f);
}

TEST(ModEQ, ModeChangeRecomputesBothStages)
{
    EqBench b(1.5f, 1.0f, 0);
    b.bench.Play([](int64_t) { return Stereo{0.1f, 0.1f}; });
    b.bench.Render(256);
    // The second stage was never set in mode 0.
    EXPECT_NE(b.eq->stages[0][0].lowpass.a, b.eq->stages[1][0].lowpass.a);
    b.bench.SetInt("Mode", 1);
    // Only the mode changed and the frequencies stood still, so the second stage gets its
    // coefficients from the mode change alone.
    b.bench.Render(128);
    for (int32_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ(b.eq->stages[0][c].lowpass.a, b.eq->stages[1][c].lowpass.a) << c;
        EXPECT_EQ(b.eq->stages[0][c].highpass.a, b.eq->stages[1][c].highpass.a) << c;
        EXPECT_EQ(b.eq->stages[0][c].highpass.b, b.eq->stages[1][c].highpass.b) << c;
    }
    // Both gains enter the scale as a sum: 4.62 + 2.16 = 6.79, which gives 1 / (1 + 0.3 * 6.79) =
    // 0.33.
    EXPECT_FLOAT_EQ(1.0f / (1.0f + 0.3f * (b.eq->bassGain + b.eq->trebleGain)), b.eq->outputScale);
}

TEST(ModEQ, MovingControlIsFollowedEvery16Samples)
{
    EqBench b;
    SourceModule* bass = b.bench.Control("Bass");
    for (int32_t i = 0; i < 128; ++i)
        bass->signal[i] = 0.01f * static_cast<float>(i);
    bass->SendSignal(0, kActivityRunning);
    b.bench.Play([](int64_t) { return Stereo{0.1f, 0.1f}; });
    // 40 samples contain the reads at 0, 16 and 32 but not the one at 48, so the last value taken
    // is 0.32 and the gain 10^0.16 - 1 = 0.445.
    b.bench.Render(40);
    EXPECT_EQ(kRunModulated, b.eq->runState);
    EXPECT_EQ(bass->signal[32], b.eq->lastBass);
    EXPECT_FLOAT_EQ(std::pow(10.0f, bass->signal[32] * 0.5f) - 1.0f, b.eq->bassGain);
}

TEST(ModEQ, SilentInputDrainsOneBlockAndIdles)
{
    // Draining and idling must go the same way whether the module is on or bypassed; only the
    // state after the restart differs.
    for (int32_t onOff : {1, 0})
    {
        EqBench b(1.5f, 1.5f, 1);
        b.bench.SetInt("OnOff", onOff);
        b.bench.Play([](int64_t) { return Stereo{0.3f, 0.3f}; });
        b.bench.Render(300);
        ASSERT_EQ(kActivityRunning, b.bench.probeL->received().back().activity);
        // This has to come before the silent block, because the loop below expects zeros
        // throughout bench.left and the sound rendered so far would break that.
        b.bench.Forget();
        b.bench.Silence();
        // The very first silent block is zeros already: the filters' ringing is cut, not played
        // out.
        b.bench.Render(128);
        EXPECT_EQ(kRunDraining, b.eq->runState) << onOff;
        for (float x : b.bench.left)
            ASSERT_EQ(0.0f, x);
        b.bench.Render(20);
        EXPECT_EQ(kRunIdle, b.eq->runState) << onOff;
        EXPECT_FALSE(b.eq->active) << onOff;
        EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity) << onOff;
        EXPECT_EQ(kActivityIdle, b.bench.probeR->received().back().activity) << onOff;
        // Memories are gone with the tail.
        EXPECT_EQ(0.0f, b.eq->stages[0][0].lowpass.y1) << onOff;
        // The next live input starts it again.
        b.bench.Play([](int64_t) { return Stereo{0.3f, 0.3f}; });
        // One live sample is enough to leave idle and report running activity again.
        b.bench.Render(1);
        EXPECT_EQ(onOff != 0 ? kRunRunning : kRunBypass, b.eq->runState) << onOff;
        EXPECT_TRUE(b.eq->active) << onOff;
        EXPECT_EQ(kActivityRunning, b.bench.probeL->received().back().activity) << onOff;
    }
}

TEST(ModEQ, ResetClearsMemoriesButKeepsCoefficients)
{
    EqBench b(1.5f, 1.0f, 1);
    b.bench.Play([](int64_t n) { return Stereo{n % 3 == 0 ? 0.5f : -0.2f, 0.25f}; });
    b.bench.Render(500);
    // A copy, since the reset works on the stage in place. It is taken from the second stage,
    // which mode 1 has set.
    const CModEQ::Stage before = b.eq->stages[1][1];
    const float gain = b.eq->bassGain, scale = b.eq->outputScale;
    // No render follows, so nothing can recompute the coefficients and hide a loss. They are
    // compared bit for bit.
    b.eq->ClearMemories();
    for (const auto& stage : b.eq->stages)
    {
        for (const CModEQ::Stage& channel : stage)
        {
            EXPECT_EQ(0.0f, channel.lowpass.y1);
            EXPECT_EQ(0.0f, channel.highpass.x1);
            EXPECT_EQ(0.0f, channel.highpass.y1);
        }
    }
    EXPECT_EQ(before.lowpass.a, b.eq->stages[1][1].lowpass.a);
    EXPECT_EQ(before.highpass.b, b.eq->stages[1][1].highpass.b);
    EXPECT_EQ(gain, b.eq->bassGain);
    EXPECT_EQ(scale, b.eq->outputScale);
}

} // namespace
