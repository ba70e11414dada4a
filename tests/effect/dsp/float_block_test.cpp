#include "effect/dsp/float_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace DSP;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Values whose sums and products round, including pairs where a fused multiply-add would
// give a different answer from a rounded product followed by a sum.
std::vector<float> Awkward(int32_t n, float seed)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = seed * (1.0f + 0.000244140625f * static_cast<float>(i + 1)) *
                                    ((i % 3 == 0) ? -1.0f : 1.0f) / static_cast<float>(i % 5 + 1);
    return v;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// One-by-one references with every intermediate forced to single precision.
float RoundedProduct(float a, float b)
{
    volatile float p = a * b;
    return p;
}

TEST(FloatBlock, MixingLoopsEqualOneByOneLoopsForEveryTail)
{
    for (int32_t n = 0; n <= 11; ++n)
    {
        const std::vector<float> a = Awkward(n, 1.7f), b = Awkward(n, -0.9f);
        const size_t size = static_cast<size_t>(n);
        std::vector<float> sum(size + 1, 99.0f), accumulated = b, scaled = b;
        std::vector<float> expectSum(size + 1, 99.0f), expectAccumulated = b, expectScaled = b;
        for (size_t i = 0; i < size; ++i)
        {
            expectSum[i] = a[i] + b[i];
            expectAccumulated[i] = b[i] + a[i];
            expectScaled[i] = b[i] + RoundedProduct(a[i], 0.3f);
        }
        AddBlock(a.data(), b.data(), sum.data(), n);
        AccumulateBlock(a.data(), accumulated.data(), n);
        AccumulateBlockScaled(a.data(), scaled.data(), n, 0.3f);
        EXPECT_TRUE(SameBits(expectSum, sum)) << n; // also: nothing past n is written
        EXPECT_TRUE(SameBits(expectAccumulated, accumulated)) << n;
        EXPECT_TRUE(SameBits(expectScaled, scaled)) << n;
    }
}

TEST(FloatBlock, ScaledProductIsRoundedBeforeTheSum)
{
    // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the product rounds to 1 + 2^-11, so the sum is exactly 0.
    // A fused multiply-add would leave 2^-24.
    const float x = 1.0f + 0.000244140625f;
    float src[1] = {x};
    float dst[1] = {-(1.0f + 0.00048828125f)};
    AccumulateBlockScaled(src, dst, 1, x);
    EXPECT_EQ(0.0f, dst[0]);
}

TEST(FloatBlock, AccumulateScaledSpecialGains)
{
    std::vector<float> src = Awkward(9, 3.1f), plain = Awkward(9, 0.7f), unity = plain;
    AccumulateBlock(src.data(), plain.data(), 9);
    AccumulateBlockScaled(src.data(), unity.data(), 9, 1.0f);
    EXPECT_TRUE(SameBits(plain, unity));

    float half[2] = {1.0f, 1.0f};
    const float twoFour[2] = {2.0f, 4.0f};
    AccumulateBlockScaled(twoFour, half, 2, 0.5f);
    EXPECT_EQ(2.0f, half[0]);
    EXPECT_EQ(3.0f, half[1]);

    float withNaN[2] = {1.0f, 1.0f};
    AccumulateBlockScaled(twoFour, withNaN, 2, kNaN);
    EXPECT_TRUE(std::isnan(withNaN[0]) && std::isnan(withNaN[1]));
}

TEST(FloatBlock, NonPositiveCountsWriteNothing)
{
    for (int32_t n : {0, -1, -100})
    {
        float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8}, out[4] = {9, 9, 9, 9};
        double d[2] = {1.0, 2.0};
        AddBlock(a, b, out, n);
        AverageBlock(a, out, n);
        AccumulateBlock(a, out, n);
        AccumulateBlockScaled(a, out, n, 2.0f);
        ClearFloats(out, n);
        ClearDoubles(d, n);
        EXPECT_EQ(0.0f, BlockPeakMagnitude(a, n));
        for (float v : out)
            EXPECT_EQ(9.0f, v) << n;
        EXPECT_EQ(1.0, d[0]);
        EXPECT_EQ(2.0, d[1]);
    }
}

TEST(FloatBlock, AverageHalvesTheRoundedSum)
{
    float dst[3] = {3, 3, 3};
    const float src[3] = {1, 3, 5};
    AverageBlock(src, dst, 3);
    EXPECT_EQ(2.0f, dst[0]);
    EXPECT_EQ(3.0f, dst[1]);
    EXPECT_EQ(4.0f, dst[2]);

    // The sum overflows in single precision before the halving.
    const float big = std::numeric_limits<float>::max();
    float over[1] = {big};
    const float bigSrc[1] = {big};
    AverageBlock(bigSrc, over, 1);
    EXPECT_TRUE(std::isinf(over[0]));
}

TEST(FloatBlock, AddBlockInPlace)
{
    float a[5] = {1, 2, 3, 4, 5};
    const float b[5] = {10, 20, 30, 40, 50};
    AddBlock(a, b, a, 5);
    EXPECT_EQ((std::vector<float>{11, 22, 33, 44, 55}), std::vector<float>(a, a + 5));
}

TEST(FloatBlock, PeakMagnitude)
{
    struct Case
    {
        std::vector<float> samples;
        float peak;
    };
    const Case cases[] = {
        {{-3.0f, 2.0f}, 3.0f}, {{kNaN, 1.0f}, 1.0f},        {{0.25f, kNaN, -0.5f, 0.125f}, 0.5f},
        {{-0.0f, 0.0f}, 0.0f}, {{0.1f, -0.7f, 0.7f}, 0.7f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.peak, BlockPeakMagnitude(c.samples.data(), static_cast<int32_t>(c.samples.size())));
    EXPECT_EQ(0.0f, BlockPeakMagnitude(nullptr, 0));
}

TEST(FloatBlock, ClearWritesAllBitsZeroOnlyWhereAsked)
{
    float f[5] = {-0.0f, kNaN, 3.0f, 4.0f, 5.0f};
    ClearFloats(f, 3);
    const float zeros[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, memcmp(zeros, f, sizeof(zeros)));
    EXPECT_EQ(4.0f, f[3]);
    EXPECT_EQ(5.0f, f[4]);

    double d[3] = {-0.0, 1.0, 2.0};
    ClearDoubles(d, 2);
    const double dzeros[2] = {0.0, 0.0};
    EXPECT_EQ(0, memcmp(dzeros, d, sizeof(dzeros)));
    EXPECT_EQ(2.0, d[2]);
}

} // namespace
