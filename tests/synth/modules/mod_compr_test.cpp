// The compressor and master volume: unity at slope 1, the make-up law, the gain it settles on,
// the RMS detector over both channels, attack and release, the envelope's restart, the gain
// that applies when it is off, and draining on silence or a master volume held at 0.

#include "synth/modules/mod_compr.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::Stereo;
using synthtest::TestNoise;

// Controls as the knobs deliver them: slope and threshold in tenths, times in tens of ms.
struct ComprBench
{
    ComprBench(float slope, float thresholdDb, float volume = 1.0f)
    {
        compr = bench.Create<CModCompr>();
        bench.SetInt("OnOff", 1);
        bench.SetAll({{"Ratio", slope / 10.0f},
                      {"Threshold", thresholdDb / 10.0f},
                      {"Attack", 0.001f},
                      {"Release", 0.1f},
                      {"Gain", volume}});
    }
    EffectRig bench;
    CModCompr* compr = nullptr;
    TestNoise noise;
};

TEST(ModCompr, SlopeOneIsUnity)
{
    for (const float volume : {1.0f, 0.5f, 2.0f})
    {
        ComprBench b(1.0f, -30.0f, volume);
        b.bench.PlayNoise();
        b.bench.Render(2000);
        EXPECT_EQ(kRunRunning, b.compr->runState);
        EXPECT_EQ(1.0f, b.compr->makeup);
        EXPECT_EQ(b.bench.PlayedLeft(volume), b.bench.left);
        EXPECT_EQ(b.bench.PlayedRight(volume), b.bench.right);
    }
}

TEST(ModCompr, MakeUpGainLaw)
{
    struct Case
    {
        float slope, thresholdDb, makeup;
    };
    const Case cases[] = {
        {0.01f, -30.0f, 3.646f}, {0.5f, -20.0f, 1.3f}, {0.01f, 0.0f, 1.0f}, {1.0f, -30.0f, 1.0f}};
    for (const Case& c : cases)
    {
        ComprBench b(c.slope, c.thresholdDb);
        b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), 0.0f}; });
        b.bench.Render(1);
        EXPECT_NEAR(c.makeup, b.compr->makeup, 2e-3f) << c.slope << " " << c.thresholdDb;
        EXPECT_NEAR(c.slope, b.compr->compressor->getRatio(), 1e-6) << c.slope;
        EXPECT_NEAR(c.thresholdDb, b.compr->compressor->getThresh(), 1e-5) << c.thresholdDb;
    }
}

TEST(ModCompr, SettlesOnTheGainOfItsSlope)
{
    // A constant on both channels: RMS of the pair sqrt(2 * 0.25), 17 dB over the threshold,
    // reduced by half of that.
    const float slope = 0.5f, thresholdDb = -20.0f;
    ComprBench b(slope, thresholdDb);
    b.bench.Play([](int64_t) { return Stereo{0.5f, 0.5f}; });
    b.bench.Render(44100);
    const double over = 20.0 * std::log10(std::sqrt(0.5)) - thresholdDb;
    const double expected = 0.5 * std::pow(10.0, (slope - 1.0) * over / 20.0) * 1.3;
    EXPECT_NEAR(expected, b.bench.left.back(), 1e-4);
    EXPECT_NEAR(expected, b.bench.right.back(), 1e-4);
    EXPECT_NEAR(over, b.compr->compressor->envelope(), 1e-3);
}

TEST(SimpleCompRms, BothChannelsReadThreeDecibelsAboveOne)
{
    chunkware_simple::SimpleCompRms one, both;
    for (auto* c : {&one, &both})
    {
        c->setSampleRate(44100.0);
        c->initRuntime();
    }
    double levelOne = 0.0, levelBoth = 0.0;
    for (int i = 0; i < 44100; ++i)
    {
        levelOne = one.rmsLevel(0.3, 0.0);
        levelBoth = both.rmsLevel(0.3, 0.3);
    }
    EXPECT_NEAR(0.3, levelOne, 1e-9);
    EXPECT_NEAR(10.0 * std::log10(2.0), 20.0 * std::log10(levelBoth / levelOne), 1e-6);
    EXPECT_NEAR(3.0, one.getWindow(), 0.0);
}

TEST(SimpleCompRms, DefaultsAndLimits)
{
    chunkware_simple::SimpleCompRms c;
    EXPECT_EQ(44100.0, c.getSampleRate());
    EXPECT_EQ(10.0, c.getAttack());
    EXPECT_EQ(100.0, c.getRelease());
    EXPECT_EQ(0.0, c.getThresh());
    EXPECT_EQ(1.0, c.getRatio());
    EXPECT_EQ(1e-25, c.envelope());
    EXPECT_EQ(1e-25, c.meanSquares());
    c.setAttack(0.0);
    c.setRelease(-4.0);
    c.setRatio(-1.0);
    EXPECT_EQ(0.001, c.getAttack());
    EXPECT_EQ(0.001, c.getRelease());
    EXPECT_EQ(0.0, c.getRatio());
}

TEST(ModCompr, FastAttackAndSlowRelease)
{
    ComprBench b(0.5f, -20.0f);
    b.bench.Set("Attack", 0.001f); // 0.01 ms
    b.bench.Set("Release", 50.0f); // 500 ms
    b.bench.Play([](int64_t n) { return Stereo{n < 44100 ? 0.5f : 0.05f, n < 44100 ? 0.5f : 0.05f}; });
    b.bench.Render(2);
    const double over = 20.0 * std::log10(std::sqrt(0.5)) + 20.0;
    // The RMS window still fills, but the envelope is on the key at once.
    EXPECT_GT(b.compr->compressor->envelope(), 0.0);
    b.bench.Render(44100 - 2);
    EXPECT_NEAR(over, b.compr->compressor->envelope(), 1e-3);
    // The key drops below the threshold; 100 ms later the envelope has fallen by e^-0.2 (a little
    // less: the RMS window takes its 3 ms to follow).
    b.bench.Render(4410);
    EXPECT_NEAR(over * std::exp(-0.2), b.compr->compressor->envelope(), 0.25);
}

TEST(ModCompr, EnvelopeRestartsWhenTheInputComesBack)
{
    ComprBench b(0.5f, -20.0f);
    b.bench.Set("Attack", 30.0f); // 300 ms
    b.bench.Play([](int64_t) { return Stereo{0.5f, 0.5f}; });
    b.bench.Render(5 * 44100);
    ASSERT_GT(b.compr->compressor->envelope(), 10.0);
    b.bench.Silence();
    b.bench.Render(256);
    ASSERT_EQ(kRunIdle, b.compr->runState);
    b.bench.Play([](int64_t) { return Stereo{0.5f, 0.5f}; });
    b.bench.Render(1);
    EXPECT_LT(b.compr->compressor->envelope(), 0.01);
}

TEST(ModCompr, SwitchedOffAppliesOnlyTheMasterVolume)
{
    ComprBench b(0.01f, -30.0f, 0.7f);
    b.bench.SetInt("OnOff", 0);
    b.bench.PlayNoise();
    b.bench.Render(1000);
    EXPECT_EQ(kRunBypass, b.compr->runState);
    EXPECT_EQ(b.bench.PlayedLeft(0.7f), b.bench.left);
    EXPECT_EQ(b.bench.PlayedRight(0.7f), b.bench.right);
}

TEST(ModCompr, DrainsOnSilenceOrAVolumeHeldAtZero)
{
    enum Stop
    {
        kSilence,
        kVolumeZero
    };
    for (const Stop stop : {kSilence, kVolumeZero})
    {
        for (const int32_t onOff : {1, 0})
        {
            ComprBench b(0.5f, -20.0f);
            b.bench.SetInt("OnOff", onOff);
            b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
            b.bench.Render(300);
            b.bench.Forget();
            if (stop == kSilence)
                b.bench.Silence();
            else
                b.bench.Set("Gain", 0.0f);
            b.bench.Render(128);
            EXPECT_EQ(kRunDraining, b.compr->runState) << stop << onOff;
            for (float x : b.bench.left)
                ASSERT_EQ(0.0f, x);
            b.bench.Render(1);
            EXPECT_EQ(kRunIdle, b.compr->runState) << stop << onOff;
            EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
        }
    }
    // A volume passing through 0 while it moves is no reason to stop.
    ComprBench b(0.5f, -20.0f);
    b.bench.Set("Gain", 0.0f, kActivityRunning);
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
    b.bench.Render(300);
    EXPECT_EQ(kRunRunning, b.compr->runState);
}

} // namespace
