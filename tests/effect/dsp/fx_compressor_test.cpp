#include "effect/dsp/fx_compressor.h"
#include "effect/dsp/numeric_helpers.h"

#include "tests/effect/dsp/fx_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;
using fxtest::Stereo;

// A compressor at a rate whose glides have settled on silence.
std::unique_ptr<CFXCompressor> Settled(float rate = 44100.0f)
{
    auto c = std::make_unique<CFXCompressor>();
    c->setSampleRate(rate);
    c->setMaxBlockSize(512);
    Stereo silence(static_cast<size_t>(rate));
    fxtest::RunBlocks(silence, 512, [&](float* l, float* r, int32_t n) { c->process(l, r, n); });
    return c;
}

void Compress(CFXCompressor& c, Stereo& s, int32_t block = 512)
{
    fxtest::RunBlocks(s, block, [&](float* l, float* r, int32_t n) { c.process(l, r, n); });
}

// The steady output of a constant input, after a second of it.
float SteadyOutput(CFXCompressor& c, float level)
{
    Stereo s(44100, level);
    Compress(c, s);
    return s.left.back();
}

// The envelope behind a gain of the default curve (threshold 1): g = envelope^(exponent - 1).
double EnvelopeOfGain(float g)
{
    return std::pow(static_cast<double>(g), 1.0 / (0.0001 - 1.0));
}

TEST(FXCompressor, Construction)
{
    CFXCompressor c;
    EXPECT_EQ(44100.0f, c.getSampleRate());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(88, c.lookAheadSamples());
    EXPECT_EQ(89, c.detectorWindowLength());
    EXPECT_EQ(4096, c.getBlockCapacity());
    EXPECT_EQ(1.0f, c.getMeterGain());
    c.setEnabled(true);
    EXPECT_TRUE(c.isEnabled());
}

TEST(FXCompressor, DefaultsLimitAtFullScaleWithMakeup)
{
    auto c = Settled();
    // Below the threshold: late by the look-ahead and scaled by the makeup of 0.8.
    Stereo quiet(1000, 0.5f, -0.5f);
    Compress(*c, quiet);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(0.0f, quiet.left[i]) << i;
    EXPECT_FLOAT_EQ(0.4f, quiet.left[88]);
    EXPECT_FLOAT_EQ(-0.4f, quiet.right[999]);
    EXPECT_EQ(1.0f, c->getMeterGain());

    // Above it: the envelope reaches 2.0, the gain about 0.5.
    EXPECT_NEAR(0.8, SteadyOutput(*c, 2.0f), 1e-3);
    EXPECT_NEAR(0.5, c->getMeterGain(), 1e-3);
}

TEST(FXCompressor, SingleSampleComesOutLateAndReduced)
{
    auto c = Settled();
    Stereo s(400);
    s.left[10] = s.right[10] = 2.0f;
    Compress(*c, s);
    // The 1 ms attack covers about three quarters of the step while the sample is in the delay.
    EXPECT_EQ(0.0f, fxtest::PeakOf(s.left, 0, 98));
    EXPECT_GT(s.left[98], 1.0f);
    EXPECT_LT(s.left[98], 1.1f);
    EXPECT_EQ(0.0f, fxtest::PeakOf(s.left, 99));
}

TEST(FXCompressor, StaticCurveHasSlopeOneOverRatio)
{
    struct Case
    {
        float threshold, ratio;
    };
    for (const Case k : {Case{0.25f, 4.0f}, Case{0.5f, 2.0f}, Case{0.1f, 10.0f}, Case{1.0f, 10000.0f}})
    {
        auto c = Settled();
        c->setParameter(CFXCompressor::ThresholdParameter, k.threshold);
        c->setParameter(CFXCompressor::RatioParameter, k.ratio);
        const double thresholdDb = fxtest::Decibels(k.threshold);
        double previousIn = 0.0, previousOut = 0.0;
        bool first = true;
        for (double inDb = thresholdDb + 1.0; inDb <= 12.0; inDb += 3.0)
        {
            const float in = static_cast<float>(std::pow(10.0, inDb / 20.0));
            const double outDb = fxtest::Decibels(SteadyOutput(*c, in));
            // 0.8 makeup: these thresholds are far from the point where it grows.
            const double expected = thresholdDb + (inDb - thresholdDb) / k.ratio + fxtest::Decibels(0.8);
            EXPECT_NEAR(expected, outDb, 0.05) << k.threshold << " " << k.ratio << " " << inDb;
            if (!first)
            {
                EXPECT_NEAR(1.0 / k.ratio, (outDb - previousOut) / (inDb - previousIn), 0.05 / 3.0);
            }
            first = false;
            previousIn = inDb;
            previousOut = outDb;
        }
        // Below the threshold only the makeup applies.
        EXPECT_NEAR(0.8 * 0.5 * k.threshold, SteadyOutput(*c, 0.5f * k.threshold), 1e-6);
    }
}

TEST(FXCompressor, AttackAndReleaseHalveTheDistanceInTheirTimes)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        auto c = Settled(rate);
        c->setParameter(CFXCompressor::AttackParameter, 10.0f);
        c->setParameter(CFXCompressor::ReleaseParameter, 50.0f);
        const int attack = static_cast<int>(0.010 * rate);
        const int release = static_cast<int>(0.050 * rate);

        // From silence to 4.0: the envelope is 2.0 after one attack time, 3.0 after two.
        float l = 0.0f, r = 0.0f;
        std::vector<double> envelope;
        for (int i = 0; i < 2 * attack; ++i)
        {
            l = r = 4.0f;
            c->process(&l, &r, 1);
            envelope.push_back(EnvelopeOfGain(c->getMeterGain()));
        }
        EXPECT_NEAR(2.0, envelope[attack - 1], 0.02) << rate;
        EXPECT_NEAR(3.0, envelope[2 * attack - 1], 0.02) << rate;
        for (int i = 0; i < 20 * attack; ++i)
        {
            l = r = 4.0f;
            c->process(&l, &r, 1);
        }

        // Down to 2.0: once the peak has left the detector, the distance halves in each release time.
        int sinceDrop = -1;
        envelope.clear();
        for (int i = 0; i < 4 * release; ++i)
        {
            l = r = 2.0f;
            c->process(&l, &r, 1);
            if (sinceDrop < 0 && c->getLevelRecord()[0] == 2.0f)
                sinceDrop = 0;
            if (sinceDrop >= 0)
            {
                envelope.push_back(EnvelopeOfGain(c->getMeterGain()));
                ++sinceDrop;
            }
        }
        ASSERT_GE(sinceDrop, 2 * release);
        // The peak stays until the last of its frames leaves the window, as long as the delay.
        EXPECT_EQ(c->lookAheadSamples(), 4 * release - sinceDrop);
        EXPECT_NEAR(3.0, envelope[release - 1], 0.02) << rate;
        EXPECT_NEAR(2.5, envelope[2 * release - 1], 0.02) << rate;
    }
}

TEST(FXCompressor, ShortReleaseFollowsTheReduction)
{
    // After 6 dB of reduction the release follows a few milliseconds; a fixed 100 ms release
    // takes about a hundred.
    auto recovery = [](float releaseMs)
    {
        auto c = Settled();
        c->setParameter(CFXCompressor::ReleaseParameter, releaseMs);
        Stereo loud(4410, 2.0f);
        Compress(*c, loud);
        EXPECT_NEAR(0.5, c->getMeterGain(), 1e-3);
        float l = 0.0f, r = 0.0f;
        for (int i = 0; i < 44100; ++i)
        {
            l = r = 0.0f;
            c->process(&l, &r, 1);
            if (c->getMeterGain() == 1.0f)
                return i;
        }
        return 44100;
    };
    const int automatic = recovery(1.0f);
    EXPECT_GT(automatic, 89 + 20);  // the peak leaves the window, then about 5.75 ms
    EXPECT_LT(automatic, 89 + 441); // well under 10 ms
    const int fixed = recovery(100.0f);
    EXPECT_NEAR(89 + 4410, fixed, 50); // one half-life from 2.0 to the threshold
}

TEST(FXCompressor, BypassIsThePureLookAheadDelay)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        auto c = Settled(rate);
        Stereo loud(2000, 3.0f);
        Compress(*c, loud);
        EXPECT_LT(c->getMeterGain(), 0.5f);
        c->setParameter(CFXCompressor::BypassParameter, 0.5f);
        EXPECT_EQ(1.0f, c->getMeterGain());

        Stereo in = fxtest::MakeSignal(fxtest::Signal::Noise, 3000);
        for (float& v : in.left)
            v *= 4.0f;
        Stereo out = in;
        Compress(*c, out, 256);
        const int d = c->lookAheadSamples();
        EXPECT_EQ(MsToSamples(2.0f, rate), d);
        for (int i = 0; i + d < 3000; ++i)
        {
            ASSERT_EQ(in.left[i], out.left[i + d]) << i;
            ASSERT_EQ(in.right[i], out.right[i + d]) << i;
        }
        EXPECT_EQ(1.0f, c->getMeterGain());
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(0.0f, c->getGainRecord()[i]);
    }
}

TEST(FXCompressor, DetectorKeepsUpThroughBypass)
{
    // Loud before bypass, quiet during and after: once compression is back, the detector knows
    // only the quiet frames, and the gain recovers instead of sticking at the old peak.
    auto c = Settled();
    Stereo loud(4410, 4.0f);
    Compress(*c, loud);
    c->setParameter(CFXCompressor::BypassParameter, 1.0f);
    Stereo quiet(4410, 0.5f);
    Compress(*c, quiet);
    c->setParameter(CFXCompressor::BypassParameter, 0.0f);
    EXPECT_FLOAT_EQ(0.4f, SteadyOutput(*c, 0.5f));
    EXPECT_EQ(1.0f, c->getMeterGain());
    EXPECT_EQ(0.5f, c->getLevelRecord()[0]);
}

TEST(FXCompressor, PeakLeavesTheWindowAcrossBlockBoundaries)
{
    // Peaks above the detector's limit of 100 too: the running maximum is the stored square.
    for (float peak : {1.7f, 3.3f, 250.0f})
    {
        auto c = Settled();
        Stereo s(600, 0.5f);
        s.left[5] = peak;
        Compress(*c, s, 7);
        // The last block (5 frames) is long past the peak.
        const float* level = c->getLevelRecord();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(0.5f, level[i]) << peak;
    }
}

TEST(FXCompressor, BlockSizeDoesNotChangeTheOutput)
{
    Stereo in = fxtest::MakeSignal(fxtest::Signal::Noise, 6000, 3);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in.left[i] *= i < 3000 ? 3.0f : 0.3f;
        if (i > 4500)
            in.left[i] = in.right[i] = 0.0f;
    }
    auto reference = Settled();
    Stereo expected = in;
    Compress(*reference, expected, 512);
    for (int32_t block : {1, 7, 64, 600, 6000})
    {
        auto c = Settled();
        Stereo out = in;
        Compress(*c, out, block);
        EXPECT_EQ(expected.left, out.left) << block;
        EXPECT_EQ(expected.right, out.right) << block;
    }
}

TEST(FXCompressor, BlocksLongerThanPreparedRunInPieces)
{
    Stereo in = fxtest::MakeSignal(fxtest::Signal::Noise, 5000, 5);
    for (float& v : in.left)
        v *= 2.0f;
    auto reference = Settled();
    Stereo expected = in;
    Compress(*reference, expected, 100);

    for (int32_t prepared : {100, 64, 1, 0, -5})
    {
        auto c = Settled();
        c->setMaxBlockSize(prepared);
        EXPECT_EQ(prepared > 0 ? prepared : 0, c->getBlockCapacity());
        Stereo out = in;
        Compress(*c, out, 5000);
        EXPECT_EQ(expected.left, out.left) << prepared;
        EXPECT_EQ(expected.right, out.right) << prepared;
    }
}

TEST(FXCompressor, SettingsAndResets)
{
    auto c = Settled();
    auto twin = Settled();
    Stereo before(300, 0.5f), twinBefore(300, 0.5f);
    Compress(*c, before);
    Compress(*twin, twinBefore);

    // Ignored indices and a block of 0 frames change nothing.
    for (int index : {5, 6, 8, -1, 1000})
        c->setParameter(index, 0.01f);
    c->process(nullptr, nullptr, 0);
    Stereo a(1000, 2.0f), b(1000, 2.0f);
    Compress(*c, a);
    Compress(*twin, b);
    EXPECT_EQ(b.left, a.left);

    // reset clears the look-ahead and the meter; the detector stays.
    c->reset();
    EXPECT_EQ(1.0f, c->getMeterGain());
    Stereo after(200, 2.0f);
    Compress(*c, after);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(0.0f, after.left[i]);
    EXPECT_NEAR(0.8, after.left[100], 1e-3);

    c->clearGainRecord();
    for (int i = 0; i < c->getBlockCapacity(); ++i)
        ASSERT_EQ(0.0f, c->getGainRecord()[i]);
}

TEST(FXCompressor, RatioFourCompressesByAQuarter)
{
    auto c = Settled();
    c->setParameter(CFXCompressor::RatioParameter, 4.0f);
    const double low = fxtest::Decibels(SteadyOutput(*c, 4.0f));
    const double high = fxtest::Decibels(SteadyOutput(*c, 16.0f));
    EXPECT_NEAR(12.04 / 4.0, high - low, 0.01);
}

TEST(FXCompressor, SettingsThatWouldDivideByZeroAreLimited)
{
    // A threshold at or below 0 acts as the lowest threshold, a ratio at or below 1 as 1.
    auto lowest = Settled();
    lowest->setParameter(CFXCompressor::ThresholdParameter, CFXCompressor::kMinimumThreshold);
    for (float threshold : {0.0f, -1.0f})
    {
        auto c = Settled();
        c->setParameter(CFXCompressor::ThresholdParameter, threshold);
        EXPECT_EQ(SteadyOutput(*lowest, 0.5f), SteadyOutput(*c, 0.5f)) << threshold;
    }
    auto unity = Settled();
    unity->setParameter(CFXCompressor::RatioParameter, 1.0f);
    const float unityOut = SteadyOutput(*unity, 3.0f);
    EXPECT_NEAR(3.0f * 0.8f, unityOut, 1e-4);
    for (float ratio : {0.0f, -2.0f, 0.5f})
    {
        auto c = Settled();
        c->setParameter(CFXCompressor::RatioParameter, ratio);
        EXPECT_EQ(unityOut, SteadyOutput(*c, 3.0f)) << ratio;
    }
    // NaN settings are ignored.
    auto c = Settled();
    for (int index = 0; index < 8; ++index)
        c->setParameter(index, std::nanf(""));
    EXPECT_NEAR(0.8, SteadyOutput(*c, 2.0f), 1e-3);
    // Unusable rates are ignored.
    for (float rate : {0.0f, -44100.0f, std::nanf("")})
    {
        c->setSampleRate(rate);
        EXPECT_EQ(44100.0f, c->getSampleRate());
        EXPECT_EQ(88, c->lookAheadSamples());
    }
}

TEST(FXCompressor, LookAheadCoversTheSameTimeAtEveryRate)
{
    // A single loud sample: at every rate the detector holds it for as long as it takes to go
    // through the delay, so it comes out reduced alike.
    std::vector<float> peaks;
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f})
    {
        auto c = Settled(rate);
        EXPECT_EQ(c->lookAheadSamples() + 1, c->detectorWindowLength()) << rate;
        Stereo s(static_cast<size_t>(rate * 0.01));
        s.left[10] = s.right[10] = 2.0f;
        Compress(*c, s);
        peaks.push_back(fxtest::PeakOf(s.left));
        EXPECT_LT(peaks.back(), 1.1f) << rate;
    }
    for (float p : peaks)
        EXPECT_NEAR(peaks.front(), p, 0.01);
}

} // namespace
