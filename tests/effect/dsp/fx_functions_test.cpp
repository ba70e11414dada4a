#include "effect/dsp/fx_functions.h"
#include "effect/dsp/peak_follower.h"
#include "effect/filter/biquad_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using namespace DSP;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PeakFollower, RisesAndFallsByItsCoefficients)
{
    PeakFollower f;
    EXPECT_EQ(0.0f, f.value);
    EXPECT_EQ(0.5f, f.rise);
    EXPECT_EQ(0.5f, f.fall);

    f.setRise(0.25f);
    f.setFall(0.75f);
    EXPECT_FLOAT_EQ(1.0f, f.step(4.0f));            // rises by a quarter
    EXPECT_FLOAT_EQ(0.25f, f.step(0.0f));           // falls by three quarters
    EXPECT_FLOAT_EQ(0.25f + 1e-19f, f.step(0.25f)); // a tie takes the fall; the offset stays tiny

    // Coefficients stay within 0 .. 1; NaN leaves the old one.
    f.setRise(3.0f);
    EXPECT_EQ(1.0f, f.rise);
    f.setFall(-2.0f);
    EXPECT_EQ(0.0f, f.fall);
    f.setFall(kNaN);
    EXPECT_EQ(0.0f, f.fall);
    EXPECT_EQ(7.0f, f.step(7.0f)); // rise 1 reaches at once
}

TEST(PeakFollower, SilenceSettlesOnANormalNumber)
{
    PeakFollower f;
    f.setFall(0.9f);
    f.step(1.0f);
    for (int i = 0; i < 100000; ++i)
        f.step(0.0f);
    EXPECT_GT(f.value, 0.0f);
    EXPECT_EQ(FP_NORMAL, std::fpclassify(f.value));
}

// The follower's step as first written: both branches, the offset always added in double.
float ReferenceStep(float& value, float x, float rise, float fall)
{
    const float moved = x > value ? value + (x - value) * rise : value + (x - value) * fall;
    value = static_cast<float>(static_cast<double>(moved) + 1e-19);
    return value;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// step skips the offset's detour where it cannot change the value, and the register-held run
// chooses its direction without a branch: both give the reference's bits, down into silence where
// the offset is what the value is made of.
TEST(PeakFollower, StepsAndRegisterRunsGiveTheBitsOfThePlainStep)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int32_t round = 0; round < 40; ++round)
    {
        // Two followers side by side, as the effect runs its low-pass and high-pass envelopes.
        PeakFollower stepped[2], ran[2];
        float reference[2] = {0.0f, 0.0f};
        for (int32_t f = 0; f < 2; ++f)
        {
            const float rise = (round + f) % 7 == 0 ? 1.0f : unit(random);
            // From 0.002 to 0.5: the silence takes the value down through every binade to its floor.
            const float fall = (round + f) % 5 == 0 ? 0.0f : 0.002f + unit(random) * 0.5f;
            for (PeakFollower* follower : {&stepped[f], &ran[f]})
            {
                follower->setRise(rise);
                follower->setFall(fall);
            }
        }
        PeakFollowerPairRun run(ran[0], ran[1]);
        for (int32_t i = 0; i < 40000; ++i)
        {
            // Noise, then silence, then noise far below the offset's reach.
            const float level = i < 500 ? 1.0f : (i < 30000 ? 0.0f : 1e-12f);
            const float x = std::fabs(unit(random) - 0.5f) * level;
            run.step(x);
            for (int32_t f = 0; f < 2; ++f)
            {
                const float expected = ReferenceStep(reference[f], x, stepped[f].rise, stepped[f].fall);
                ASSERT_TRUE(SameBits(expected, stepped[f].step(x))) << round << " " << i;
                ASSERT_TRUE(SameBits(expected, f == 0 ? run.first() : run.second())) << round << " " << i;
            }
        }
    }
}

// The biquad's offset is added in double and rounded back; where that cannot change the output
// it is skipped. Against the always-added form, near the threshold and far below it, either sign.
TEST(BiquadFilter, SkippingTheInvisibleOffsetChangesNoBit)
{
    BiquadFilter b;
    b.init(44100.0f);
    b.set(BiquadFilter::BandPassType, 2000.0f, 1.0f, true);
    BiquadFilter::State reference;
    std::mt19937 random(12);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float levels[] = {1.0f, 0x1p-46f, 0x1p-48f, 0x1p-50f, 1e-30f, 0.0f};
    for (int32_t i = 0; i < 60000; ++i)
    {
        const float x = noise(random) * levels[(i / 2000) % 6];
        float y =
            b.b0 * x + b.b1 * reference.x1 + b.b2 * reference.x2 - b.a1 * reference.y1 - b.a2 * reference.y2;
        y = static_cast<float>(static_cast<double>(y) + 1e-23);
        reference.x2 = reference.x1;
        reference.x1 = x;
        reference.y2 = reference.y1;
        reference.y1 = y;
        ASSERT_TRUE(SameBits(y, b.processSample(x))) << i;
    }
}

TEST(TimeConstants, CoverTheirTimeAtAnyRate)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        const double n = 10.0 * 0.001 * rate; // 10 ms
        // 99 % of a jump in N steps.
        double distance = 1.0;
        const double reach = ReachCoefficient(10.0f, rate);
        for (int i = 0; i < static_cast<int>(n + 0.5); ++i)
            distance *= 1.0 - reach;
        EXPECT_NEAR(0.01, distance, 1e-4) << rate;
        // Half the distance in N steps, for the attack and the release.
        EXPECT_NEAR(0.5, std::pow(1.0 - HalfLifeAttackCoefficient(10.0f, rate), n), 1e-5) << rate;
        EXPECT_NEAR(0.5, std::pow(HalfLifeReleaseMultiplier(10.0f, rate), n), 1e-5) << rate;
    }
}

TEST(TimeConstants, TimesWithoutSamplesActAtOnce)
{
    // ms 0, a negative time, a rate of 0 or a NaN: nothing divides by zero.
    const float cases[][2] = {{0.0f, 44100.0f}, {-5.0f, 44100.0f}, {10.0f, 0.0f},
                              {10.0f, -1.0f},   {kNaN, 44100.0f},  {10.0f, kNaN}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(1.0f, ReachCoefficient(c[0], c[1]));
        EXPECT_EQ(1.0f, HalfLifeAttackCoefficient(c[0], c[1]));
        EXPECT_EQ(1.0f, HalfLifeReleaseMultiplier(c[0], c[1]));
    }
    // A tiny time reaches in one step but never overshoots.
    EXPECT_EQ(1.0f, ReachCoefficient(1e-6f, 44100.0f));
}

TEST(FxFunctions, DecibelConversions)
{
    EXPECT_FLOAT_EQ(0.0f, GainToDecibels(1.0f));
    EXPECT_NEAR(-6.0206, GainToDecibels(0.5f), 1e-4);
    EXPECT_NEAR(20.0, GainToDecibels(10.0f), 1e-5);
    const float stored = 0.1f;
    EXPECT_NEAR(-20.0, StoredGainToDecibels(&stored), 1e-5);
    const float dB = -20.0f;
    EXPECT_FLOAT_EQ(0.1f, StoredDecibelsToGain(&dB));
    const float negative = -3.5f;
    EXPECT_EQ(3.5f, StoredMagnitude(&negative));
    float field = 0.0f;
    StoreValue(&field, 2.5f);
    EXPECT_EQ(2.5f, field);
    EXPECT_NEAR(1.0, LogBase102(1.02f), 1e-5);
    EXPECT_NEAR(35.0028, LogBase102(2.0f), 1e-3);
}

TEST(FxFunctions, ProgramReleaseFollowsTheReduction)
{
    // The compressor's curve: 1.1 ms without reduction, 201.1 ms at 48 dB and beyond.
    EXPECT_NEAR(1.1f, ProgramReleaseMs(1.0f, 48.0f, 200.0f, 5.0f), 1e-5);
    EXPECT_NEAR(201.1f, ProgramReleaseMs(std::pow(10.0f, -48.0f / 20.0f), 48.0f, 200.0f, 5.0f), 1e-3);
    EXPECT_NEAR(201.1f, ProgramReleaseMs(1e-6f, 48.0f, 200.0f, 5.0f), 1e-3);
    // The limiter's: 651.1 ms at 24 dB; a gain above 1 counts as no reduction.
    EXPECT_NEAR(651.1f, ProgramReleaseMs(std::pow(10.0f, -24.0f / 20.0f), 24.0f, 650.0f, 6.0f), 1e-2);
    EXPECT_NEAR(1.1f, ProgramReleaseMs(2.0f, 24.0f, 650.0f, 6.0f), 1e-5);
    // Halfway in decibels the curve is still short: it only rises steeply near full reduction.
    const float half = ProgramReleaseMs(std::pow(10.0f, -24.0f / 20.0f), 48.0f, 200.0f, 5.0f);
    EXPECT_GT(half, 1.1f);
    EXPECT_LT(half, 50.0f);
}

TEST(FxFunctions, SoftSaturationCurve)
{
    EXPECT_EQ(0.0f, SoftSaturationCurve(0.0f));
    EXPECT_NEAR(0.5, SoftSaturationCurve(1e-4f) / 1e-4f, 1e-4); // slope 0.5 at 0
    EXPECT_FLOAT_EQ(0.4f, SoftSaturationCurve(1.0f));           // 4 / 10
    EXPECT_FLOAT_EQ(-SoftSaturationCurve(0.7f), SoftSaturationCurve(-0.7f));
    EXPECT_NEAR(1.0, SoftSaturationCurve(1e6f), 1e-5);
    EXPECT_NEAR(-1.0, SoftSaturationCurve(-1e6f), 1e-5);
    float previous = -1.0f;
    for (float x = -50.0f; x <= 50.0f; x += 0.25f)
    {
        const float y = SoftSaturationCurve(x);
        EXPECT_GT(y, previous) << x;
        EXPECT_LT(std::fabs(y), 1.0f);
        previous = y;
    }
}

TEST(FxFunctions, BlackmanWindowOfA2048PointFrame)
{
    EXPECT_NEAR(0.0, BlackmanWindow2048(1.0f, 0), 1e-7);
    EXPECT_NEAR(0.0, BlackmanWindow2048(1.0f, 2047), 1e-7);
    EXPECT_NEAR(2.0, BlackmanWindow2048(2.0f, 1023), 1e-5); // the middle of the frame
    for (int n : {1, 100, 511, 900})
    {
        const double w =
            0.42 - 0.5 * std::cos(2 * M_PI * n / 2047.0) + 0.08 * std::cos(4 * M_PI * n / 2047.0);
        EXPECT_NEAR(0.5 * w, BlackmanWindow2048(0.5f, n), 1e-7) << n;
        EXPECT_FLOAT_EQ(BlackmanWindow2048(1.0f, n), BlackmanWindow2048(1.0f, 2047 - n)) << n;
    }
}

TEST(FxFunctions, BiquadSampleRateRecomputesTheCoefficients)
{
    BiquadFilter a;
    a.init(44100.0f);
    a.set(BiquadFilter::LowPassType, 1000.0f, 0.7f, false);
    BiquadFilter b;
    b.init(96000.0f);
    b.set(BiquadFilter::LowPassType, 1000.0f, 0.7f, false);
    SetBiquadSampleRate(a, 96000);
    EXPECT_EQ(96000.0f, a.sampleRate);
    EXPECT_EQ(b.b0, a.b0);
    EXPECT_EQ(b.a1, a.a1);
    EXPECT_EQ(b.a2, a.a2);
}

} // namespace
