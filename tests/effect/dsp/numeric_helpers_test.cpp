#include "effect/dsp/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{

using namespace DSP;

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kPi = 3.14159265358979f;

TEST(NumericHelpers, FastFloorKnownValues)
{
    struct Case
    {
        float x, floor;
    };
    const Case cases[] = {
        {2.5f, 2.0f},
        {-2.5f, -3.0f},
        {-0.5f, -1.0f},
        {0.999999f, 0.0f},
        {-1e-8f, -1.0f},
        {-0.0f, 0.0f},
        {8388609.0f, 8388609.0f},
        {0.5f, 0.0f},
        {1.5f, 1.0f},
        {3.5f, 3.0f},
        {-1.0f, -1.0f},
        {1.0f, 1.0f},
        {0.49999997f, 0.0f},
        {-0.49999997f, -1.0f},
        {8388607.5f, 8388607.0f},
        {-8388607.5f, -8388608.0f},
        {1e10f, 1e10f},
        {-1e10f, -1e10f},
        {kInf, kInf},
        {-kInf, -kInf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.floor, FastFloorF(c.x)) << c.x;
    EXPECT_TRUE(std::isnan(FastFloorF(kNaN)));
}

TEST(NumericHelpers, FastFloorAgreesWithFloorEverywhere)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 200000; ++i)
    {
        const float x = std::ldexp(mantissa(random), exponent(random));
        ASSERT_EQ(std::floor(x), FastFloorF(x)) << x;
        const float halfway = std::floor(x) + 0.5f; // ties of the rounding step
        ASSERT_EQ(std::floor(halfway), FastFloorF(halfway)) << halfway;
    }
}

TEST(NumericHelpers, MillisecondsAndSamples)
{
    EXPECT_EQ(441, MsToSamples(10.0f, 44100.0f));
    EXPECT_EQ(88, MsToSamples(2.0f, 44100.0f));
    EXPECT_EQ(96, MsToSamples(2.0f, 48000.0f));
    EXPECT_EQ(192, MsToSamples(2.0f, 96000.0f));
    EXPECT_EQ(72, MsToSamples(1.5f, 48000.0f));
    EXPECT_EQ(0, MsToSamples(0.0f, 44100.0f));
    EXPECT_EQ(-44, MsToSamples(-1.0f, 44100.0f)); // truncated toward zero
    EXPECT_EQ(10.0f, SamplesToMs(441, 44100.0f));
    EXPECT_EQ(2.0f, SamplesToMs(96, 48000.0f));

    // Times whose sample count does not fit saturate instead of overflowing the conversion.
    EXPECT_EQ(INT32_MAX, MsToSamples(1e12f, 44100.0f));
    EXPECT_EQ(INT32_MIN, MsToSamples(-1e12f, 44100.0f));
    EXPECT_EQ(INT32_MAX, MsToSamples(kInf, 44100.0f));
    EXPECT_EQ(0, MsToSamples(kNaN, 44100.0f));
    EXPECT_EQ(0, MsToSamples(kInf, 0.0f)); // inf x 0 is NaN
}

TEST(NumericHelpers, SaturatingTruncation)
{
    EXPECT_EQ(3, TruncateToInt32(3.99));
    EXPECT_EQ(-3, TruncateToInt32(-3.99));
    EXPECT_EQ(INT32_MAX, TruncateToInt32(2147483647.5));
    EXPECT_EQ(INT32_MAX, TruncateToInt32(1e300));
    EXPECT_EQ(INT32_MIN, TruncateToInt32(-2147483648.9));
    EXPECT_EQ(INT32_MIN, TruncateToInt32(-1e300));
    EXPECT_EQ(0, TruncateToInt32(std::nan("")));

    EXPECT_EQ(int64_t{3000000000}, TruncateToInt64(3000000000.7));
    EXPECT_EQ(-int64_t{3000000000}, TruncateToInt64(-3000000000.7));
    EXPECT_EQ(INT64_MAX, TruncateToInt64(9223372036854775808.0));
    EXPECT_EQ(INT64_MAX, TruncateToInt64(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(INT64_MIN, TruncateToInt64(-9223372036854775808.0));
    EXPECT_EQ(INT64_MIN, TruncateToInt64(-1e300));
    EXPECT_EQ(0, TruncateToInt64(std::nan("")));
}

TEST(NumericHelpers, GlideStepTakesHalfAPercent)
{
    EXPECT_EQ(0.995f, GlideStep(1.0f, 0.0f));
    EXPECT_EQ(1.0f - 0.5f * 0.005f, GlideStep(1.0f, 0.5f));
    EXPECT_EQ(0.25f, GlideStep(0.25f, 0.25f));
    // The distance is rounded to single precision before the double step.
    const float current = 1.0f, target = 1e-9f;
    const float distance = target - current;
    EXPECT_EQ(static_cast<float>(1.0 + static_cast<double>(distance) * 0.005), GlideStep(current, target));
}

TEST(NumericHelpers, GlideThresholds)
{
    EXPECT_FALSE(IsGliding(1.0f, 1.0f));
    EXPECT_FALSE(IsGliding(0.0f, 9e-7f));
    EXPECT_TRUE(IsGliding(0.0f, 2e-6f));
    EXPECT_TRUE(IsGliding(2e-6f, 0.0f));
    EXPECT_TRUE(IsGliding(0.5f, 0.25f));

    EXPECT_FALSE(IsGlidingCoarse(0.0f, 0.0f));
    EXPECT_FALSE(IsGlidingCoarse(0.0f, 0.00009f));
    EXPECT_FALSE(IsGlidingCoarse(0.0f, 0.0001f)); // 0.0001f lies just below 1e-4
    EXPECT_TRUE(IsGlidingCoarse(0.0f, 0.00011f));
    EXPECT_TRUE(IsGlidingCoarse(1.0f, 0.5f));
    EXPECT_FALSE(IsGlidingCoarse(1000.0f, 1000.00006f));
}

TEST(NumericHelpers, BendCurve)
{
    EXPECT_FLOAT_EQ(1.0f / 3.0f, BendCurve(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(2.0f / 3.0f, BendCurve(0.5f, -1.0f));
    EXPECT_EQ(0.5f, BendCurve(0.5f, 0.0f));
    for (float k : {-500.0f, -14.0f, -1.0f, 0.0f, 1.0f, 2.0f, 14.0f, 500.0f})
    {
        EXPECT_EQ(0.0f, BendCurve(0.0f, k)) << k;
        EXPECT_EQ(1.0f, BendCurve(1.0f, k)) << k;
        const float mid = BendCurve(0.5f, k);
        EXPECT_EQ(k > 0.0f, mid < 0.5f) << k;
        EXPECT_EQ(k<0.0f, mid> 0.5f) << k;
    }
}

TEST(NumericHelpers, LerpAndKeepMaximum)
{
    EXPECT_EQ(2.0f, Lerp(0.0f, 2.0f, 6.0f));
    EXPECT_EQ(6.0f, Lerp(1.0f, 2.0f, 6.0f));
    EXPECT_EQ(3.0f, Lerp(0.25f, 2.0f, 6.0f));

    float stored = 1.0f;
    KeepMaximum(stored, 0.5f);
    EXPECT_EQ(1.0f, stored);
    KeepMaximum(stored, 2.0f);
    EXPECT_EQ(2.0f, stored);
    KeepMaximum(stored, kNaN);
    EXPECT_EQ(2.0f, stored);
}

TEST(NumericHelpers, DecibelsToGain)
{
    EXPECT_EQ(1.0f, DecibelsToGain(0.0f));
    EXPECT_EQ(0.1f, DecibelsToGain(-20.0f));
    EXPECT_EQ(10.0f, DecibelsToGain(20.0f));
    EXPECT_NEAR(0.50119, DecibelsToGain(-6.0f), 1e-5);
    EXPECT_NEAR(1.99526, DecibelsToGain(6.0f), 1e-5);
    EXPECT_EQ(0.0f, DecibelsToGain(-1000.0f));
}

TEST(NumericHelpers, PolynomialSineAndCosine)
{
    EXPECT_EQ(0.99999988f, PolySin(kPi / 2.0f));
    EXPECT_NEAR(-1.00076, PolyCos(kPi), 1e-5);
    EXPECT_EQ(0.0f, PolySin(0.0f));
    EXPECT_EQ(1.0f, PolyCos(0.0f));
    for (int i = -1000; i <= 1000; ++i)
    {
        const float x = static_cast<float>(i) * (kPi / 2.0f) / 1000.0f;
        ASSERT_NEAR(std::sin(static_cast<double>(x)), PolySin(x), 3e-7) << x;
        ASSERT_NEAR(std::cos(static_cast<double>(x)), PolyCos(x), 3e-7) << x;
        float s, c;
        PolySinCos(x, &s, &c);
        ASSERT_EQ(PolySin(x), s);
        ASSERT_EQ(PolyCos(x), c);
    }
}

} // namespace
