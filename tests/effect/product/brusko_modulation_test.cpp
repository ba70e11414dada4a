// The modulation and effects section: neutral at its defaults, and each stage doing what its
// parameters say once it is turned up.

#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{

using namespace brusko_test;
using namespace Tovrik;

class ModulationTest : public ::testing::Test
{
protected:
    std::unique_ptr<CBrusko> product = MakeProduct();

    void Set(int32_t row, float value) { SetRow(*product, row, value); }

    // Runs seconds of a sine in host blocks and collects the low-pass cutoff the per-block
    // update used after each block.
    std::vector<float> LowCutoffsWhileRunning(double seconds, float amplitude, double frequency = 1000.0,
                                              const Transport& start = Transport())
    {
        std::vector<float> cutoffs;
        Transport transport = start;
        StereoBuffer in(512), out(512);
        const int32_t blocks = static_cast<int32_t>(seconds * 44100.0 / 512.0);
        for (int32_t b = 0; b < blocks; ++b)
        {
            for (int32_t i = 0; i < 512; ++i)
            {
                const float v = static_cast<float>(
                    amplitude * std::sin(2.0 * M_PI * frequency * (b * 512 + i) / 44100.0));
                in.left[static_cast<size_t>(i)] = v;
                in.right[static_cast<size_t>(i)] = v;
            }
            RunBlock(*product, in.channels, out.channels, 512, 88, transport);
            transport.samplePosition += 512;
            cutoffs.push_back(product->getLowCutoffApplied());
        }
        return cutoffs;
    }

    // Number of upward crossings of the geometric middle of a cutoff run.
    static int32_t Cycles(const std::vector<float>& cutoffs, float middle)
    {
        int32_t count = 0;
        for (size_t i = 1; i < cutoffs.size(); ++i)
            count += cutoffs[i - 1] < middle && cutoffs[i] >= middle ? 1 : 0;
        return count;
    }

    std::vector<float> Output(double frequency, float amplitude, int32_t frames)
    {
        StereoBuffer in(frames), out(frames);
        FillSine(in, frequency, 44100.0, amplitude);
        RunBuffer(*product, in, out);
        return out.left;
    }
};

TEST_F(ModulationTest, NeutralStagesLeaveTheChainAsItIs)
{
    auto reference = MakeProduct();
    // Everything but the strengths, the drive, the rate reduction and the ring modulator's mix.
    Set(kRowLpAttack, 3.0f);
    Set(kRowLpRelease, 700.0f);
    Set(kRowHpAttack, 200.0f);
    Set(kRowMeasurePoint, 800.0f);
    Set(kRowEnvBoost, 12.0f);
    Set(kRowLfoRate, 7.0f);
    Set(kRowLfoShape, 2.0f);
    Set(kRowLfoSync, 0.0f);
    Set(kRowLfoShift, 0.5f);
    Set(kRowDistPrePost, 1.0f);
    Set(kRowRateLpLink, 0.0f);
    Set(kRowRatePrePost, 0.0f);
    Set(kRowRingModFreq, 3000.0f);
    Set(kRowRingModLinkAmount, 0.8f);
    Set(kRowLimitRelease, 500.0f);
    Set(kRowLimiterBypass, 1.0f);
    for (CBrusko* p : {product.get(), reference.get()})
    {
        SetRow(*p, kRowLowPassFreq, 2000.0f);
        SetRow(*p, kRowLowPassQ, 0.6f);
        SetRow(*p, kRowHighPassFreq, 100.0f);
    }
    StereoBuffer in(30000), a(30000), b(30000);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.7f, 0.7f);
    for (int32_t i = 0; i < in.frames(); ++i)
        in.left[static_cast<size_t>(i)] = in.right[static_cast<size_t>(i)] = noise(random);
    RunBuffer(*product, in, a);
    RunBuffer(*reference, in, b);
    EXPECT_EQ(0, std::memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(float)));
    EXPECT_EQ(0, product->getLatency());
}

TEST_F(ModulationTest, EnvelopeOpensOrClosesTheLowPassWithTheInputLevel)
{
    Set(kRowLowPassFreq, 500.0f);
    Set(kRowMeasurePoint, 100.0f); // the whole band
    Set(kRowLpAttack, 10.0f);
    Set(kRowLpRelease, 150.0f);
    Set(kRowLpStrength, 0.7f);
    product->reset();
    std::vector<float> loud = LowCutoffsWhileRunning(0.5, 0.8f);
    EXPECT_GT(loud.back(), 500.0f * std::exp2(0.7f * 0.4f * 5.0f));
    EXPECT_GT(product->getLowEnvelopeValue(), 0.4f);
    EXPECT_LT(product->getHighEnvelopeValue(), 0.8f);
    // Silence: the follower falls back and the cutoff returns to its setting.
    std::vector<float> quiet = LowCutoffsWhileRunning(2.0, 0.0f);
    EXPECT_NEAR(500.0f, quiet.back(), 1.0f);

    Set(kRowLpStrength, -0.6f);
    std::vector<float> closed = LowCutoffsWhileRunning(0.5, 0.8f);
    EXPECT_LT(closed.back(), 500.0f * std::exp2(-0.6f * 0.4f * 5.0f));
    EXPECT_GE(closed.back(), 40.0f);
    // The reset clears the followers.
    product->reset();
    EXPECT_EQ(0.0f, product->getLowEnvelopeValue());
}

TEST_F(ModulationTest, EnvelopeListensToTheMeasureBandWithItsBoost)
{
    auto level = [this](float measurePoint, float boost)
    {
        product = MakeProduct();
        Set(kRowMeasurePoint, measurePoint);
        Set(kRowEnvBoost, boost);
        LowCutoffsWhileRunning(0.3, 0.5f, 4000.0);
        return product->getLowEnvelopeValue();
    };
    const float inBand = level(4000.0f, 0.0f);
    const float outOfBand = level(500.0f, 0.0f);
    const float whole = level(100.0f, 0.0f);
    EXPECT_GT(inBand, 0.2f);
    EXPECT_LT(outOfBand, inBand * 0.1f);
    EXPECT_GT(whole, 0.2f);
    EXPECT_NEAR(inBand * 4.0f, level(4000.0f, 12.0f), inBand * 0.1f);
}

TEST_F(ModulationTest, FreeLfoSweepsTheCutoffAroundItsSetting)
{
    Set(kRowLowPassFreq, 1000.0f);
    Set(kRowLowPassSlope, 1.0f); // the fast glide follows the LFO closely
    Set(kRowLfoSync, 0.0f);
    Set(kRowLfoRate, 2.0f);
    Set(kRowLpStrengthLfo, 0.5f);
    product->reset();
    const std::vector<float> cutoffs = LowCutoffsWhileRunning(2.0, 0.0f);
    const auto range = std::minmax_element(cutoffs.begin(), cutoffs.end());
    EXPECT_NEAR(1000.0f * std::exp2(1.5f), *range.second, 60.0f);
    EXPECT_NEAR(1000.0f * std::exp2(-1.5f), *range.first, 10.0f);
    EXPECT_NEAR(4, Cycles(cutoffs, 1000.0f), 1);
    // The high-pass side has its own strength; at 0 it stays.
    EXPECT_EQ(0.001f, product->getHighCutoffApplied());
}

TEST_F(ModulationTest, SyncedLfoFollowsTheHostTempoOrItsOwn)
{
    Set(kRowLowPassFreq, 1000.0f);
    Set(kRowLfoSync, 1.0f);
    Set(kRowLfoRate, 0.2463f); // 1/4: one cycle per beat
    Set(kRowLpStrengthLfo, 0.5f);
    product->reset();
    Transport transport;
    transport.tempo = 120.0f;
    transport.playing = true;
    EXPECT_NEAR(8, Cycles(LowCutoffsWhileRunning(4.0, 0.0f, 1000.0, transport), 1000.0f), 1);
    // "LFO BPM" from 30 overrides the host.
    Set(kRowLfoBpm, 60.0f);
    EXPECT_NEAR(4, Cycles(LowCutoffsWhileRunning(4.0, 0.0f, 1000.0, transport), 1000.0f), 1);
}

TEST_F(ModulationTest, DriveShapesBeforeOrAfterTheFilters)
{
    const std::vector<float> clean = Output(500.0, 0.8f, 22050);
    Set(kRowDistLevel, 1.0f);
    for (float prePost : {0.0f, 1.0f})
    {
        Set(kRowDistPrePost, prePost);
        product->reset();
        const std::vector<float> driven = Output(500.0, 0.8f, 22050);
        EXPECT_LT(BinDb(clean, 11025, 22050, 1500.0, 44100.0), -100.0);
        EXPECT_GT(BinDb(driven, 11025, 22050, 1500.0, 44100.0), -40.0) << prePost;
    }
    // Post-filter drive is not filtered away: its harmonics above a low-pass remain.
    Set(kRowLowPassFreq, 700.0f);
    Set(kRowLowPassSlope, 4.0f);
    Set(kRowDistPrePost, 0.0f);
    product->reset();
    const double pre = BinDb(Output(500.0, 0.8f, 22050), 11025, 22050, 2500.0, 44100.0);
    Set(kRowDistPrePost, 1.0f);
    product->reset();
    const double post = BinDb(Output(500.0, 0.8f, 22050), 11025, 22050, 2500.0, 44100.0);
    EXPECT_GT(post, pre + 40.0);
}

// Frames in which the output repeats the previous sample: the rate reduction's holds.
int32_t Holds(const std::vector<float>& samples)
{
    int32_t count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        count += samples[i] == samples[i - 1] ? 1 : 0;
    return count;
}

TEST_F(ModulationTest, RateReductionHoldsSamplesAndCanFollowTheLowPass)
{
    EXPECT_LT(Holds(Output(440.0, 0.5f, 8192)), 10);
    // Level 0.9 holds each sample for about 2.6 frames.
    Set(kRowRateReduceLevel, 0.9f);
    const int32_t reduced = Holds(Output(440.0, 0.5f, 8192));
    EXPECT_NEAR(8192 * (1.0 - 1.0 / 2.62), reduced, 300);

    // Linked, a closed low-pass lowers the hold rate further.
    Set(kRowRateLpLink, 1.0f);
    Set(kRowLowPassFreq, 22050.0f);
    product->reset();
    const int32_t open = Holds(Output(440.0, 0.5f, 8192));
    EXPECT_NEAR(reduced, open, 200);
    Set(kRowLowPassFreq, 400.0f);
    product->reset();
    EXPECT_GT(Holds(Output(200.0, 0.5f, 8192)), open + 1000);
    // Before the filters the steps are smoothed away by them.
    Set(kRowRatePrePost, 0.0f);
    product->reset();
    EXPECT_LT(Holds(Output(200.0, 0.5f, 8192)), 100);
}

// Switched off and on again, or after a reset, the rate reduction starts from the signal in
// front of it, never from a sample it held before.
TEST_F(ModulationTest, RateReductionStartsAgainFromTheSignal)
{
    Set(kRowRateReduceLevel, 0.3f);
    Output(440.0, 0.5f, 512);
    Set(kRowRateReduceLevel, 1.0f);
    Output(440.0, 0.0f, 44100);
    Set(kRowRateReduceLevel, 0.3f);
    // Silence in: only the filters' last traces come out, not a held sample of the sine.
    for (float v : Output(440.0, 0.0f, 512))
        ASSERT_LT(std::fabs(v), 1e-6f);

    // After a reset the first sample is taken at once instead of holding silence.
    product->reset();
    StereoBuffer in(256), out(256);
    std::fill(in.left.begin(), in.left.end(), 0.25f);
    std::fill(in.right.begin(), in.right.end(), 0.25f);
    RunBuffer(*product, in, out);
    EXPECT_NE(0.0f, out.left[0]);
}

TEST_F(ModulationTest, RingModulatorMakesSidebandsAndCanFollowTheCutoff)
{
    Set(kRowRingModFreq, 400.0f);
    Set(kRowRingModLinkFreq, 0.0f);
    Set(kRowRingModStrength, 1.0f);
    product->reset();
    const std::vector<float> out = Output(1000.0, 0.5f, 44100);
    EXPECT_GT(BinDb(out, 22050, 44100, 600.0, 44100.0), -20.0);
    EXPECT_GT(BinDb(out, 22050, 44100, 1400.0, 44100.0), -20.0);
    EXPECT_EQ(400.0f, product->getRingModFrequency());

    // Linked with amount 1 the carrier sits at the low-pass cutoff; at 0.5 half way there.
    Set(kRowRingModLinkFreq, 1.0f);
    Set(kRowRingModLinkAmount, 1.0f);
    Set(kRowLowPassFreq, 5000.0f);
    product->reset();
    Output(1000.0, 0.5f, 512);
    EXPECT_EQ(5000.0f, product->getRingModFrequency());
    Set(kRowRingModLinkAmount, 0.5f);
    Output(1000.0, 0.5f, 512);
    EXPECT_EQ(2700.0f, product->getRingModFrequency());

    // Mixed out again, the modulator fades and then stays out of the signal.
    Set(kRowRingModStrength, 0.0f);
    Output(1000.0, 0.5f, 44100);
    const std::vector<float> after = Output(1000.0, 0.5f, 44100);
    EXPECT_LT(BinDb(after, 22050, 44100, 600.0, 44100.0), -100.0);
}

TEST_F(ModulationTest, LimiterStaysOutAndTheLatencyAtZero)
{
    Set(kRowLimiterBypass, 1.0f);
    Set(kRowLimiterOutGain, -1.0f);
    product->setSampleRate(96000.0f);
    product->reset();
    // A full-scale tone passes unlimited and undelayed.
    StereoBuffer in(4096), out(4096);
    FillSine(in, 1000.0, 96000.0, 1.0f);
    RunBuffer(*product, in, out);
    EXPECT_NEAR(
        0.0, BinDb(out.left, 2048, 4096, 1000.0, 96000.0) - BinDb(in.left, 2048, 4096, 1000.0, 96000.0), 0.1);
    EXPECT_EQ(0, product->getLatency());
    EXPECT_EQ(1.0f, product->getLimiterMeterGain());
}

} // namespace
