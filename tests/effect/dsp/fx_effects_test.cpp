#include "effect/dsp/distortion.h"
#include "effect/dsp/fx_ring_mod.h"
#include "effect/dsp/rate_reduction.h"

#include "tests/effect/dsp/fx_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace DSP;
using namespace DSP::FX;
using fxtest::Stereo;

void RingBlock(CFXRingMod& ring, Stereo& s)
{
    float* channels[2] = {s.left.data(), s.right.data()};
    ring.processBlockStereoInPlace(channels, static_cast<int32_t>(s.size()));
}

TEST(FXRingMod, MixZeroPassesTheSignal)
{
    CFXRingMod ring;
    EXPECT_EQ(2000.0f, ring.getCarrierFrequency());
    Stereo s = fxtest::MakeSignal(fxtest::Signal::Noise, 1000);
    const Stereo original = s;
    RingBlock(ring, s);
    EXPECT_EQ(original.left, s.left);
    EXPECT_EQ(original.right, s.right);
}

TEST(FXRingMod, MixGlidesByHalfAPercent)
{
    CFXRingMod ring;
    ring.setParameter(CFXRingMod::MixParameter, 1.0f);
    double expected = 0.0;
    for (int i = 0; i < 2000; ++i)
    {
        float x = 1.0f, y = 0.0f;
        ring.processSample(&x, &y);
        expected += (1.0 - expected) * 0.005;
        ASSERT_NEAR(expected, ring.getMixCurrent(), 1e-5) << i;
    }
    EXPECT_NEAR(1.0 - std::pow(0.995, 2000), ring.getMixCurrent(), 1e-5);
}

TEST(FXRingMod, SettingsAreLimitedToTheirRanges)
{
    CFXRingMod ring;
    ring.setParameter(CFXRingMod::FrequencyParameter, 20000.0f);
    EXPECT_EQ(16000.0f, ring.getCarrierFrequency());
    ring.setParameter(CFXRingMod::FrequencyParameter, 0.0f);
    EXPECT_EQ(1.0f, ring.getCarrierFrequency());
    ring.setParameter(CFXRingMod::MixParameter, -3.0f);
    EXPECT_EQ(-1.0f, ring.getMixTarget());
    ring.setParameter(2, 0.5f);
    ring.setParameter(CFXRingMod::FrequencyParameter, std::nanf(""));
    ring.setParameter(CFXRingMod::MixParameter, std::nanf(""));
    EXPECT_EQ(1.0f, ring.getCarrierFrequency());
    EXPECT_EQ(-1.0f, ring.getMixTarget());
    EXPECT_EQ(0, ring.getParameterInfo(0));
    ring.setSampleRate(0.0f);
    ring.setSampleRate(-48000.0f);
    EXPECT_EQ(44100.0f, ring.getSampleRate());
}

// The carrier's frequency from its rising zero crossings: with mix 1 and a DC input of 1 the
// output is 1 - c.
double CarrierFrequency(float rate, float frequency, float mix)
{
    CFXRingMod ring;
    ring.setSampleRate(rate);
    ring.setParameter(CFXRingMod::FrequencyParameter, frequency);
    ring.setParameter(CFXRingMod::MixParameter, mix);
    Stereo settle(static_cast<size_t>(rate / 2), 1.0f);
    RingBlock(ring, settle);
    Stereo s(static_cast<size_t>(rate), 1.0f);
    RingBlock(ring, s);
    std::vector<double> crossings;
    for (size_t i = 1; i < s.size(); ++i)
    {
        const double a = (1.0 - s.left[i - 1]) / mix, b = (1.0 - s.left[i]) / mix;
        if (a < 0.0 && b >= 0.0)
            crossings.push_back(static_cast<double>(i - 1) + -a / (b - a));
        EXPECT_EQ(s.left[i], s.right[i]);
    }
    return (static_cast<double>(crossings.size()) - 1.0) / (crossings.back() - crossings.front()) * rate;
}

TEST(FXRingMod, CarrierRunsAtItsFrequency)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
        for (float frequency : {50.0f, 1000.0f, 7000.0f})
        {
            EXPECT_NEAR(frequency, CarrierFrequency(rate, frequency, 1.0f), frequency * 1e-4) << rate;
            EXPECT_NEAR(frequency, CarrierFrequency(rate, frequency, -1.0f), frequency * 1e-4) << rate;
        }
}

TEST(FXRingMod, FullMixSweepsBetweenZeroAndTwo)
{
    CFXRingMod ring;
    ring.setParameter(CFXRingMod::MixParameter, 1.0f);
    Stereo settle(44100, 1.0f);
    RingBlock(ring, settle);
    Stereo s(4410, 1.0f);
    RingBlock(ring, s);
    EXPECT_NEAR(0.0, *std::min_element(s.left.begin(), s.left.end()), 1e-3);
    EXPECT_NEAR(2.0, *std::max_element(s.left.begin(), s.left.end()), 1e-3);
    // reset restarts the carrier: the first gain is 1 - sin(w) again.
    ring.reset();
    float x = 1.0f, y = 0.0f;
    ring.processSample(&x, &y);
    EXPECT_NEAR(1.0 - std::sin(2.0 * M_PI * 2000.0 / 44100.0), y, 1e-4);
}

std::vector<float> Reduce(CRateReduction& rr, std::vector<float> left, int32_t block = 0)
{
    std::vector<float> right = left;
    const int32_t n = static_cast<int32_t>(left.size());
    if (block <= 0)
        block = n;
    for (int32_t done = 0; done < n; done += block)
    {
        float* channels[2] = {left.data() + done, right.data() + done};
        rr.processStereo(channels, std::min(block, n - done));
    }
    EXPECT_EQ(left, right);
    return left;
}

TEST(FXRateReduction, FullAmountAndRatePassTheSignal)
{
    CRateReduction rr;
    const Stereo noise = fxtest::MakeSignal(fxtest::Signal::Noise, 500);
    EXPECT_EQ(noise.left, Reduce(rr, noise.left));
}

TEST(FXRateReduction, LevelsQuantiseTowardZero)
{
    CRateReduction rr;
    rr.amount = 0.0f;
    EXPECT_EQ(2.0f, CRateReduction::Levels(0.0f));
    EXPECT_EQ((std::vector<float>{0.5f, -0.5f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f}),
              Reduce(rr, {0.7f, -0.7f, 0.3f, -0.3f, 1.0f, -1.0f, 0.0f}));

    EXPECT_NEAR(33.87, CRateReduction::Levels(0.5f), 0.01);
    EXPECT_NEAR(284.35, CRateReduction::Levels(0.9f), 0.01);
    EXPECT_NEAR(2642.0, CRateReduction::Levels(0.99f), 0.5);
    EXPECT_EQ(16002.0f, CRateReduction::Levels(1.0f));

    rr.amount = 0.9f;
    const float q = CRateReduction::Levels(0.9f);
    const std::vector<float> out = Reduce(rr, {0.5f, -0.5f, 0.123f});
    EXPECT_FLOAT_EQ(std::floor(0.5f * q) / q, out[0]);
    EXPECT_FLOAT_EQ(-std::floor(0.5f * q) / q, out[1]);
    EXPECT_FLOAT_EQ(std::floor(0.123f * q) / q, out[2]);
}

TEST(FXRateReduction, HoldsSamplesAcrossBlocks)
{
    EXPECT_FLOAT_EQ(0.01f, CRateReduction::HoldIncrement(0.0f));
    EXPECT_FLOAT_EQ(0.071875f, CRateReduction::HoldIncrement(0.5f));
    EXPECT_EQ(1.0f, CRateReduction::HoldIncrement(1.0f));

    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i + 1) * 0.0001f;
    for (float rate : {0.0f, 0.5f})
    {
        CRateReduction whole, pieces;
        whole.rate = pieces.rate = rate;
        const std::vector<float> a = Reduce(whole, ramp);
        EXPECT_EQ(a, Reduce(pieces, ramp, 37)) << rate;
        // Takes are about 1 / increment frames apart; before the first the output is 0.
        std::vector<size_t> takes;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != (i == 0 ? 0.0f : a[i - 1]))
                takes.push_back(i);
        ASSERT_GE(takes.size(), 5u) << rate;
        const double spacing = 1.0 / CRateReduction::HoldIncrement(rate);
        for (size_t k = 1; k < takes.size(); ++k)
            EXPECT_NEAR(spacing, static_cast<double>(takes[k] - takes[k - 1]), 1.0) << rate;
        EXPECT_EQ(0.0f, a[0]);
        EXPECT_EQ(ramp[takes[0]], a[takes[0]]);
    }

    // reset clears the held samples: silence until the next take.
    CRateReduction rr;
    rr.rate = 0.0f;
    Reduce(rr, ramp);
    rr.reset();
    const std::vector<float> after = Reduce(rr, std::vector<float>(50, 0.5f));
    EXPECT_EQ(std::vector<float>(50, 0.0f), after);
}

TEST(FXRateReduction, ControlsOutsideTheirRange)
{
    // Limited to 0 .. 1; NaN leaves the signal alone.
    const std::vector<float> in = {0.7f, -0.3f, 0.2f, 0.9f};
    struct Case
    {
        float amount, rate, sameAsAmount, sameAsRate;
    };
    for (const Case c : {Case{-2.0f, 5.0f, 0.0f, 1.0f}, Case{3.0f, -1.0f, 1.0f, 0.0f},
                         Case{std::nanf(""), std::nanf(""), 1.0f, 1.0f}})
    {
        CRateReduction odd, reference;
        odd.amount = c.amount;
        odd.rate = c.rate;
        reference.amount = c.sameAsAmount;
        reference.rate = c.sameAsRate;
        EXPECT_EQ(Reduce(reference, in), Reduce(odd, in));
    }
}

TEST(FXDistortion, DriveSetsWeightsAndCompensation)
{
    CDistortion d;
    EXPECT_EQ(10.0f, d.getShape());
    EXPECT_EQ(1.0f, d.getWet());
    EXPECT_EQ(0.0f, d.getDry());
    EXPECT_FLOAT_EQ(0.43f, d.getCompensation());
    struct Case
    {
        float drive, wet, compensation;
    };
    for (const Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.5f, 0.25f, 0.61f}, Case{0.75f, 0.5f, 0.506f},
                         Case{1.0f, 1.0f, 0.43f}, Case{-1.0f, 0.0f, 1.0f}, Case{7.0f, 1.0f, 0.43f}})
    {
        d.setDrive(c.drive);
        EXPECT_FLOAT_EQ(c.wet, d.getWet()) << c.drive;
        EXPECT_FLOAT_EQ(1.0f - c.wet, d.getDry()) << c.drive;
        EXPECT_NEAR(c.compensation, d.getCompensation(), 1e-6) << c.drive;
    }
    d.setDrive(0.5f);
    d.setDrive(std::nanf(""));
    EXPECT_FLOAT_EQ(0.25f, d.getWet());
    d.resetShape();
    EXPECT_NEAR(0.61, d.getCompensation(), 1e-6);
}

TEST(FXDistortion, WaveshapeValues)
{
    CDistortion d;
    d.setDrive(1.0f);
    const float compensation = d.getCompensation();
    struct Case
    {
        float x, y;
    };
    for (const Case c : {Case{0.5f, 0.9130435f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0434783f},
                         Case{-0.5f, -0.9130435f}, Case{0.0f, 0.0f}})
    {
        float x = c.x;
        d.Waveshape(&x);
        EXPECT_NEAR(c.y, x / compensation, 1e-6) << c.x;
    }
    // Slope 10 at 0.
    float tiny = 1e-5f;
    d.Waveshape(&tiny);
    EXPECT_NEAR(10.0, tiny / compensation / 1e-5, 1e-3);

    // Drive 0 is the dry signal; processStereo shapes both channels.
    d.setDrive(0.0f);
    Stereo s = fxtest::MakeSignal(fxtest::Signal::Noise, 200);
    const Stereo original = s;
    float* channels[2] = {s.left.data(), s.right.data()};
    d.processStereo(channels, 200);
    EXPECT_EQ(original.left, s.left);
    d.setDrive(1.0f);
    d.processStereo(channels, 200);
    for (size_t i = 0; i < s.size(); ++i)
    {
        float l = original.left[i];
        d.Waveshape(&l);
        ASSERT_EQ(l, s.left[i]);
        ASSERT_LE(std::fabs(s.right[i]), compensation);
    }
    d.reset();
}

} // namespace
