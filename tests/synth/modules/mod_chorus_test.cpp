// The chorus: ring lengths, LFO rates and start phases, the gains and depth limit of the
// parameter step and when it reads its inputs, the bypass, the two-tap feedback, and the tail
// that plays out and leaves the module idle.

#include "synth/modules/effect_math.h"
#include "synth/modules/mod_chorus.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::SourceModule;
using synthtest::Stereo;
using synthtest::TestNoise;

// Sets up one chorus that is switched on with known controls; a test overrides what it needs
// before it renders. The input lambdas capture the bench by reference for its noise, so it must
// outlive every render.
struct ChorusBench
{
    explicit ChorusBench(int32_t modeValue = 0, float rate = 44100.0f) : bench(rate)
    {
        chorus = bench.Create<CModChorus>();
        bench.SetInt("OnOff", 1);
        bench.SetInt("Mode", modeValue);
        bench.SetAll({{"Delay", 1.0f},
                      {"Amp", 0.5f},
                      {"Freq", -0.5f},
                      {"Feedback", 0.5f},
                      {"Stereo", 0.5f},
                      {"DryWet", 0.5f}});
    }
    EffectRig bench;
    CModChorus* chorus = nullptr;
    TestNoise noise;
};

TEST(ModChorus, RingHoldsTheLongestTapAtTwiceTheRate)
{
    // Each length is the next power of two above the longest tap: at 44100 that tap needs about
    // 8776 slots, giving 16384, and at 1000 it needs 199, giving 256.
    const std::pair<float, int32_t> cases[] = {
        {44100.0f, 16384}, {48000.0f, 16384}, {96000.0f, 32768}, {192000.0f, 65536}, {1000.0f, 256}};
    for (const auto& [rate, length] : cases)
    {
        ChorusBench b(0, rate);
        EXPECT_EQ(length, b.chorus->delayLength) << rate;
        // With a power of two, the mask wraps a position by a plain AND.
        EXPECT_EQ(length - 1, b.chorus->mask) << rate;
        // Index bits and fraction bits add up to 23: 14 + 9 for a ring of 16384, 8 + 15 for one of
        // 256.
        EXPECT_EQ(23 - static_cast<int32_t>(std::log2(length)), b.chorus->fractionShift) << rate;
        // The longest tap, 1.5 x 40 ms plus 39.5 ms of depth, at twice the rate.
        EXPECT_LT(0.0995f * 2.0f * rate, static_cast<float>(length)) << rate;
    }
}

TEST(ModChorus, RateInputSetsTheLfoRateAndTheDepthFactor)
{
    struct Case
    {
        float freq;
        // The cases follow 13.75 * 2^(10 * freq), one octave per 0.1: -0.5 is five octaves down,
        // 13.75 / 32 = 0.4296875.
        float hertz;
        // Follows 1 - 3 * freq, so slower rates sweep deeper: -0.5 gives 2.5 and 0.1 gives 0.7.
        float depthFactor;
    };
    // A rate input of exactly 0 too, the value the rate starts from.
    const Case cases[] = {
        {0.1f, 27.5f, 0.7f}, {-1.0f, 0.013427734f, 4.0f}, {-0.5f, 0.4296875f, 2.5f}, {0.0f, 13.75f, 1.0f}};
    for (const Case& c : cases)
    {
        ChorusBench b;
        b.bench.Set("Freq", c.freq);
        b.bench.PlayNoise();
        b.bench.Render(44100);
        const ChorusLfo& lfo = *b.chorus->lfos[0];
        EXPECT_NEAR(c.depthFactor, b.chorus->depthRateFactor, 1e-6f) << c.freq;
        // The increment for one sample is cut to a whole number before it is multiplied by the 8
        // samples of a step. The order matters: 10.9 gives 80 this way, but 87 if cut last.
        const uint32_t k = static_cast<uint32_t>(c.hertz * lfo.incrementPerHz);
        EXPECT_NEAR(8.0 * k, lfo.stepIncrement, 8.0 * k * 1e-6) << c.freq;
        for (const auto& other : b.chorus->lfos)
            EXPECT_EQ(lfo.stepIncrement, other->stepIncrement) << c.freq;
    }
}

TEST(ModChorus, LfoRunsAtTheRate)
{
    ChorusBench b;
    b.bench.Set("Freq", 0.1f); // 27.5 Hz
    b.bench.PlayNoise();
    int32_t crossings = 0;
    float previous = 0.0f;
    for (int32_t n = 0; n < 44100; ++n)
    {
        b.bench.Render(1);
        const float value = b.chorus->lfos[0]->value;
        // Two sign changes per cycle make 55 in a second at 27.5 Hz. The comparison starts from 0,
        // so a first value below zero adds one, which the tolerance of 1 absorbs.
        crossings += (previous < 0.0f) != (value < 0.0f);
        previous = value;
    }
    EXPECT_NEAR(55, crossings, 1);
}

TEST(ModChorus, StartPhasesAreSpreadFromOneRandomDraw)
{
    ChorusBench b(1);
    b.bench.rig.m_NoiseState.FixSeed(12345);
    // Drawn when the input starts, and again for the mode that arrives at the same sample.
    OSVEL::NoiseState expected;
    expected.FixSeed(12345);
    expected.Next();
    // The second draw is the one that counts. Next returns the value that state() reports
    // afterwards, so the comparison below also shows that the module drew exactly twice.
    const uint32_t r = expected.Next();
    b.bench.PlayNoise();
    b.bench.Render(1);
    EXPECT_EQ(r, b.bench.rig.m_NoiseState.state());
    EXPECT_TRUE(b.chorus->lfoPhasesSet);
    // Maps the draw to an angle, with 2^24 as the full circle: a draw of 4194304 is 90 degrees.
    const float base = static_cast<float>(r) / 16777216.0f * 360.0f;
    const float degrees[] = {base, base + 90.0f, base + 135.0f, base + 45.0f};
    for (int32_t k = 0; k < CModChorus::kLfoCount; ++k)
    {
        const ChorusLfo& lfo = *b.chorus->lfos[k];
        // One subtraction is enough because no offset exceeds 135. With a base of 300 the phases
        // are 300, 30, 75 and 345.
        const float d = k > 0 && degrees[k] >= 360.0f ? degrees[k] - 360.0f : degrees[k];
        // Each stepped once since.
        EXPECT_EQ(lfo.PhaseOfDegrees(d) + lfo.stepIncrement, lfo.phase) << k;
    }
}

TEST(ModChorus, PhaseOfAnAngleWrapsAtAWholeCycle)
{
    ChorusLfo lfo(44100.0f);
    EXPECT_EQ(0u, lfo.PhaseOfDegrees(0.0f));
    EXPECT_EQ(1u << 30, lfo.PhaseOfDegrees(90.0f));
    EXPECT_EQ(1u << 29, lfo.PhaseOfDegrees(45.0f));
    // A cycle is 2^32 phase units, one more than 32 bits can hold, so 360 degrees has to come out
    // as 0 and not as an overflowing conversion.
    EXPECT_EQ(0u, lfo.PhaseOfDegrees(360.0f));
}

TEST(ModChorus, ModeChangeRedrawsThePhases)
{
    ChorusBench b;
    b.bench.PlayNoise();
    b.bench.Render(100);
    const uint32_t drawn = b.bench.rig.m_NoiseState.state();
    b.bench.Set("Amp", 0.6f);
    b.bench.Render(100);
    EXPECT_EQ(drawn, b.bench.rig.m_NoiseState.state()); // another control draws nothing
    b.bench.SetInt("Mode", 1);
    // One sample is enough: the new mode and its phases take effect at the very next sample.
    b.bench.Render(1);
    EXPECT_NE(drawn, b.bench.rig.m_NoiseState.state());
    EXPECT_EQ(CModChorus::kRunTwoTaps, b.chorus->runState);
}

TEST(ModChorus, FullyDryGivesTheDryInputAtItsCurveValue)
{
    ChorusBench b;
    b.bench.Set("DryWet", 0.0f);
    b.bench.PlayNoise();
    b.bench.Render(2000);
    // The curve does not reach 1 at its end, so even a fully dry chorus lowers the input slightly.
    // Comparing with the unscaled input would fail.
    const float dry = CrossfadePower(1.0f);
    EXPECT_NEAR(0.999569f, dry, 1e-6f);
    EXPECT_EQ(b.bench.PlayedLeft(dry), b.bench.left);
    EXPECT_EQ(b.bench.PlayedRight(dry), b.bench.right);
}

TEST(ModChorus, WidthSplitsOrSharesTheWetSignal)
{
    for (const float stereo : {1.0f, 0.0f})
    {
        ChorusBench b;
        // Fully wet, because dry noise on the left alone would make the sides differ at width 0.
        b.bench.SetAll({{"Stereo", stereo}, {"DryWet", 1.0f}, {"Feedback", 0.0f}});
        b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), 0.0f}; });
        b.bench.Render(4096);
        for (size_t i = 0; i < b.bench.left.size(); ++i)
        {
            if (stereo == 1.0f)
                ASSERT_LT(std::fabs(b.bench.right[i]), 1e-12f) << i;
            else
                ASSERT_EQ(b.bench.left[i], b.bench.right[i]) << i;
        }
    }
}

TEST(ModChorus, DepthIsLimitedByTheDelayInUnitsOf10ms)
{
    struct Case
    {
        float delay, amp, freq;
        // In units of 10 ms. The ceiling is the delay less 0.05, which keeps the sweep 0.5 ms
        // short of zero delay: a delay of 4 allows 3.95, and the second case stays below its
        // ceiling.
        float depthUnits;
    };
    const Case cases[] = {{0.1f, 1.0f, 0.0f, 0.1f - 0.05f},
                          {4.0f, 0.5f, 0.0f, 0.0625f},
                          {4.0f, 1.0f, -1.0f, 3.95f},
                          {1.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        ChorusBench b;
        b.bench.SetAll({{"Delay", c.delay}, {"Amp", c.amp}, {"Freq", c.freq}});
        b.bench.PlayNoise();
        b.bench.Render(64);
        // Ring samples in 10 ms at twice the rate, 882 here, so a delay of 4 is 3528.
        const float unit = 44100.0f * 0.02f;
        EXPECT_FLOAT_EQ(c.depthUnits * unit, b.chorus->depth) << c.delay << " " << c.amp;
        EXPECT_FLOAT_EQ(c.delay * unit, b.chorus->delay) << c.delay;
    }
}

TEST(ModChorus, ParameterStepsReadEveryEighthSampleOfTheCall)
{
    ChorusBench b;
    SourceModule* dryWet = b.bench.Control("DryWet");
    SourceModule* freq = b.bench.Control("Freq");
    // Both ramps change at every sample, so the value the chorus holds tells which sample it read.
    // Multiples of 1/128 are exact in a float, which allows the equality checks on lastFreq.
    for (int32_t i = 0; i < 128; ++i)
    {
        dryWet->signal[i] = static_cast<float>(i) / 128.0f;
        freq->signal[i] = -1.0f + static_cast<float>(i) / 128.0f;
    }
    dryWet->SendSignal(0, kActivityRunning);
    b.bench.PlayNoise();
    // Freq idle: read once by the update, never by the steps.
    b.bench.Render(20);
    // Steps fall on samples 0, 8 and 16, so the last one read a DryWet of 16 / 128 = 0.125.
    EXPECT_FLOAT_EQ(CrossfadePower(1.0f - dryWet->signal[16]), b.chorus->dryGain);
    EXPECT_EQ(freq->signal[0], b.chorus->lastFreq);
    // Freq running: its steps read it too, also from the call's first sample in steps of 8.
    b.bench.Set("Feedback", 0.5f);
    freq->SendSignal(b.bench.Now(), kActivityRunning);
    b.bench.Render(20);
    EXPECT_TRUE(b.chorus->freqRunning);
    // The countdown carried over: steps at samples 24, 32 of the block, reading 20 and 28.
    EXPECT_EQ(freq->signal[28], b.chorus->lastFreq);
    EXPECT_FLOAT_EQ(CrossfadePower(1.0f - dryWet->signal[28]), b.chorus->dryGain);
}

TEST(ModChorus, TwoTapsStayBoundedAtFullFeedback)
{
    ChorusBench b(1);
    b.bench.Set("Feedback", 0.9999f);
    b.bench.Set("DryWet", 1.0f);
    b.bench.PlayNoise();
    // Ten seconds give a loop gain above 1 time to build up far past the limit checked below.
    b.bench.Render(10 * 44100);
    float peak = 0.0f;
    for (float x : b.bench.left)
        peak = std::max(peak, std::fabs(x));
    EXPECT_LT(peak, 50.0f);
}

TEST(ModChorus, TailPlaysOutThenDrainsAndIdles)
{
    ChorusBench b;
    b.bench.Set("Feedback", 0.9f);
    b.bench.PlayNoise();
    b.bench.Render(4410);
    // Drops what was recorded so far, so that the checks below see the tail alone.
    b.bench.Forget();
    b.bench.Silence();
    b.bench.Render(128);
    EXPECT_EQ(CModChorus::kRunTail, b.chorus->runState);
    // The fed-back signal goes on sounding after the input stopped.
    EXPECT_TRUE(
        std::any_of(b.bench.left.begin(), b.bench.left.end(), [](float x) { return std::fabs(x) > 1e-3f; }));
    int64_t rendered = 0;
    // The limit of 20 seconds turns a tail that never ends into a failed check instead of a
    // hanging test.
    while (b.chorus->runState != kRunIdle && rendered < 20 * 44100)
    {
        b.bench.Render(128);
        rendered += 128;
    }
    EXPECT_EQ(kRunIdle, b.chorus->runState);
    EXPECT_FALSE(b.chorus->active);
    // With the flag cleared, the next input start draws new phases.
    EXPECT_FALSE(b.chorus->lfoPhasesSet);
    EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
    // A block of zeros before it went idle.
    for (size_t i = b.bench.left.size() - 128; i < b.bench.left.size(); ++i)
        ASSERT_EQ(0.0f, b.bench.left[i]);
}

TEST(ModChorus, ResetClearsTheLinesAndMayDrain)
{
    ChorusBench b;
    b.bench.PlayNoise();
    // Long enough for signal to fill the lines and filters; on a fresh chorus the zero checks
    // would prove nothing.
    b.bench.Render(2000);
    // With false the memories are cleared but the chorus keeps running in its mode.
    b.chorus->ResetChorus(false);
    EXPECT_EQ(CModChorus::kRunOneTap, b.chorus->runState);
    EXPECT_TRUE(std::all_of(b.chorus->delayLineL.get(), b.chorus->delayLineL.get() + b.chorus->delayLength,
                            [](float x) { return x == 0.0f; }));
    EXPECT_EQ(0.0f, b.chorus->feedbackSampleR);
    EXPECT_EQ(0.0f, b.chorus->highpassL.y1);
    b.chorus->ResetChorus(true);
    EXPECT_EQ(kRunDraining, b.chorus->runState);
    EXPECT_EQ(128, b.chorus->drain);
    // Listeners hear of the idle state at once, while the countdown of 128 samples has yet to run.
    EXPECT_EQ(kActivityIdle, b.bench.probeR->received().back().activity);
}

} // namespace
