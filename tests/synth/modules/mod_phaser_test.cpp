// The phaser: its bypass, where its stages sit, how the gains follow the controls, when moving
// controls are read, and how its tail fades, ends, restarts and leaves the module idle.

#include "synth/modules/effect_math.h"
#include "synth/modules/mod_phaser.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::SourceModule;
using synthtest::Stereo;
using synthtest::TestNoise;

struct PhaserBench
{
    explicit PhaserBench(float feedbackValue = 0.5f)
    {
        phaser = bench.Create<CModPhaser>();
        bench.SetInt("OnOff", 1);
        bench.SetAll({{"CenterFreq", 1.5f},
                      {"LROffset", 0.0f},
                      {"Spread", 0.1f},
                      {"Feedback", feedbackValue},
                      {"Depth", 1.0f},
                      {"StereoWidth", 0.5f}});
    }
    EffectRig bench;
    CModPhaser* phaser = nullptr;
    TestNoise noise;
};

TEST(ModPhaser, StagesSitAroundTheCentreAndTheOffsetMovesTheRight)
{
    struct Case
    {
        float center; // the input, centre pitch + 1
        float offset;
        float spread;
        float left[3];
        float right[3];
    };
    const Case cases[] = {
        {1.5f, 0.0f, 0.2f, {0.3f, 0.5f, 0.7f}, {0.3f, 0.5f, 0.7f}},
        {1.5f, 0.1f, 0.2f, {0.3f, 0.5f, 0.7f}, {0.4f, 0.6f, 0.8f}},
        // Below pitch 0 (13.75 Hz) a stage stays at 0.
        {1.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {1.1f, -0.3f, 0.2f, {0.0f, 0.1f, 0.3f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        PhaserBench b;
        b.bench.SetAll({{"CenterFreq", c.center}, {"LROffset", c.offset}, {"Spread", c.spread}});
        b.bench.PlayNoise();
        b.bench.Render(16);
        const PhaserCore& core = *b.phaser->core;
        for (int32_t j = 0; j < 3; ++j)
        {
            EXPECT_NEAR(c.left[j], core.stages[j].cutoffL, 1e-6f) << c.center << " " << j;
            EXPECT_NEAR(c.right[j], core.stages[j].cutoffR, 1e-6f) << c.center << " " << j;
            const float poleL = std::exp(-2.0f * 3.1415927f * FrequencyOf(c.left[j]) / 88200.0f);
            EXPECT_NEAR(poleL, core.stages[j].poleL, 1e-4f) << j;
            // Lanes 0 and 2 carry the right channel, 1 and 3 the left.
            EXPECT_EQ(core.stages[j].poleR, core.stages[j].sectionA.coef.Lane(0));
            EXPECT_EQ(core.stages[j].poleL, core.stages[j].sectionB.coef.Lane(3));
        }
    }
}

TEST(ModPhaser, GainsFollowFeedbackDepthAndWidth)
{
    struct Case
    {
        float feedback, depth, width;
        float feedbackComp, depthComp, direct, cross;
    };
    const Case cases[] = {
        {0.9f, 1.0f, 1.0f, 0.55f, 0.5f, 1.0f, 0.0f},
        {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f},
        {0.45f, 0.5f, 0.5f, 0.775f, 0.75f, 0.375f, 0.125f},
        // Width beyond its range counts as its end; depth and feedback are used as they come.
        {0.0f, 2.0f, -3.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        PhaserBench b;
        b.bench.SetAll({{"Feedback", c.feedback}, {"Depth", c.depth}, {"StereoWidth", c.width}});
        b.bench.PlayNoise();
        b.bench.Render(8);
        const PhaserCore& core = *b.phaser->core;
        EXPECT_FLOAT_EQ(c.feedback, core.feedback.Lane(2));
        EXPECT_FLOAT_EQ(c.feedbackComp, core.feedbackComp.Lane(0));
        EXPECT_FLOAT_EQ(c.depthComp, core.depthComp.Lane(1));
        EXPECT_FLOAT_EQ(c.feedbackComp * c.depthComp, core.outGain.Lane(3));
        EXPECT_FLOAT_EQ(c.direct, core.directGain.Lane(0));
        EXPECT_FLOAT_EQ(c.cross, core.crossGain.Lane(0));
    }
}

TEST(ModPhaser, FullWidthKeepsTheChannelsApart)
{
    // With the right input silent and no cross share, the right output carries nothing of the
    // left; at width 0 it carries the left's wet share.
    for (const float width : {1.0f, 0.0f})
    {
        PhaserBench b;
        b.bench.Set("StereoWidth", width);
        b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), 0.0f}; });
        b.bench.Render(4096);
        double energy = 0.0;
        for (float x : b.bench.right)
            energy += static_cast<double>(x) * x;
        if (width == 1.0f)
            EXPECT_LT(energy, 1e-12) << width;
        else
            EXPECT_GT(energy, 10.0) << width;
    }
}

TEST(ModPhaser, MovingControlsAreReadBeforeEveryEighthSample)
{
    PhaserBench b;
    SourceModule* center = b.bench.Control("CenterFreq");
    for (int32_t i = 0; i < 128; ++i)
        center->signal[i] = 1.0f + 0.01f * static_cast<float>(i);
    center->SendSignal(0, kActivityRunning);
    b.bench.PlayNoise();
    // The update sets the centre from sample 0; a 7-sample call changes nothing after it.
    b.bench.Render(7);
    EXPECT_EQ(kRunModulated, b.phaser->runState);
    EXPECT_FLOAT_EQ(0.0f, b.phaser->core->centerL);
    // A 16-sample call reads samples 0 and 8 of the call, before its 8th and 16th samples.
    b.bench.Render(16);
    EXPECT_FLOAT_EQ(center->signal[7 + 8] - 1.0f, b.phaser->core->centerL);
    EXPECT_FLOAT_EQ(center->signal[7 + 8] - 1.0f, b.phaser->core->stages[1].cutoffL);
}

// Renders until the phaser is idle or limit samples have passed; the samples rendered.
int64_t RenderUntilIdle(PhaserBench& b, int64_t limit)
{
    int64_t rendered = 0;
    while (b.phaser->runState != kRunIdle && rendered < limit)
    {
        b.bench.Render(64);
        rendered += 64;
    }
    return rendered;
}

TEST(ModPhaser, TailFadesOutWithinASecond)
{
    // Stages at 13.75 Hz delay the lows long enough for the feedback to ring for seconds.
    PhaserBench b(0.9f);
    b.bench.Set("CenterFreq", 1.0f);
    b.bench.Set("Spread", 0.0f);
    b.bench.PlayNoise();
    b.bench.Render(4410);
    b.bench.Forget();
    b.bench.Silence();
    b.bench.Render(64);
    EXPECT_EQ(CModPhaser::kRunTail, b.phaser->runState);
    RenderUntilIdle(b, 3 * 44100);
    EXPECT_EQ(kRunIdle, b.phaser->runState);
    EXPECT_FALSE(b.phaser->active);
    EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
    // Audible no later than one second, then a block of zeros.
    size_t last = 0;
    for (size_t i = 0; i < b.bench.left.size(); ++i)
        if (b.bench.left[i] != 0.0f || b.bench.right[i] != 0.0f)
            last = i;
    EXPECT_LE(last, 44100u);
    EXPECT_GE(b.bench.left.size() - last, 129u);
    // The fade, not the sound, ended it.
    EXPECT_FALSE(b.phaser->tailActive);
    EXPECT_EQ(0.0f, b.phaser->tailGain);
    EXPECT_GT(last, 44100u - 1024u);
}

TEST(ModPhaser, TailEndsAtTheFirstSilentSegment)
{
    // A small input and no feedback die away long before the fade is over.
    PhaserBench b(0.0f);
    b.bench.Play([&b](int64_t) { return Stereo{1e-6f * b.noise.Next(), 0.0f}; });
    b.bench.Render(1024);
    b.bench.Silence();
    const int64_t rendered = RenderUntilIdle(b, 44100);
    EXPECT_EQ(kRunIdle, b.phaser->runState);
    EXPECT_LT(rendered, 44100 / 2);
    EXPECT_TRUE(b.phaser->tailActive);
}

TEST(ModPhaser, AControlChangeRestartsTheFade)
{
    PhaserBench b(0.9f);
    b.bench.PlayNoise();
    b.bench.Render(1024);
    b.bench.Silence();
    b.bench.Render(22050);
    ASSERT_EQ(CModPhaser::kRunTail, b.phaser->runState);
    EXPECT_NEAR(0.5f, b.phaser->tailGain, 0.01f);
    b.bench.Set("Spread", 0.3f);
    b.bench.Render(1);
    EXPECT_NEAR(1.0f - 1.0f / 44100.0f, b.phaser->tailGain, 1e-6f);
    EXPECT_EQ(44100 - 1, b.phaser->tailCount);
}

TEST(ModPhaser, ResetClearsMemoriesButKeepsPolesAndGains)
{
    PhaserBench b(0.7f);
    b.bench.PlayNoise();
    b.bench.Render(2000);
    PhaserCore& core = *b.phaser->core;
    const float pole = core.stages[2].poleL;
    const float gain = core.outGain.Lane(0);
    core.ClearMemories();
    for (const PhaserStage& stage : core.stages)
    {
        for (const AllPassSection* section : {&stage.sectionA, &stage.sectionB})
        {
            for (int32_t lane = 0; lane < 4; ++lane)
            {
                EXPECT_EQ(0.0f, section->coef.Lane(lane));
                EXPECT_EQ(0.0f, section->x1.Lane(lane));
                EXPECT_EQ(0.0f, section->y1.Lane(lane));
            }
        }
    }
    EXPECT_EQ(0.0f, core.dcBlocker.y1.Lane(3));
    EXPECT_EQ(0.0f, core.feedbackStore.Lane(1));
    EXPECT_EQ(0.0f, core.outputStore.Lane(2));
    EXPECT_EQ(pole, core.stages[2].poleL);
    EXPECT_EQ(gain, core.outGain.Lane(0));
    // The next pole computation brings the coefficients back.
    b.bench.Set("Spread", 0.1f);
    b.bench.Render(1);
    EXPECT_EQ(pole, core.stages[2].sectionA.coef.Lane(1));
}

} // namespace
