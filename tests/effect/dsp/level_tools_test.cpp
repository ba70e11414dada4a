#include "effect/dsp/array_scans.h"
#include "effect/dsp/crossfade_block.h"
#include "effect/dsp/numeric_helpers.h"
#include "effect/dsp/stereo_peak_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using namespace DSP;

// A channel pair over two owned vectors.
struct Pair
{
    explicit Pair(std::vector<float> l, std::vector<float> r) : left(std::move(l)), right(std::move(r)) {}
    Pair(int n, float l, float r) : left(n, l), right(n, r) {}
    float** channels()
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    int32_t frames() const { return static_cast<int32_t>(left.size()); }
    std::vector<float> left, right;
    float* pointers[2] = {};
};

// The gain the stage's glide reaches after k steps from 1 toward target, step by step.
float GlidedGain(float target, int k)
{
    float g = 1.0f;
    for (int i = 0; i < k; ++i)
        g = static_cast<float>(static_cast<double>(g) + static_cast<double>(target - g) * 0.005);
    return g;
}

TEST(StereoPeakDetector, UnityStageMetersWithoutChangingSamples)
{
    StereoPeakDetector stage;
    stage.init();
    Pair pair({0.25f, -0.75f, 0.5f, 0.1f}, {0.3f, 0.2f, -0.4f, 0.9f});
    const Pair original = pair;
    stage.processMetered(pair.channels(), pair.frames());
    EXPECT_EQ(original.left, pair.left);
    EXPECT_EQ(original.right, pair.right);
    EXPECT_EQ(-0.75f, stage.minLeft);
    EXPECT_EQ(0.5f, stage.maxLeft);
    EXPECT_EQ(-0.4f, stage.minRight);
    EXPECT_EQ(0.9f, stage.maxRight);

    float a = 0, b = 0;
    stage.getMaxima(&a, &b);
    EXPECT_EQ(0.5f, a);
    EXPECT_EQ(0.9f, b);
    stage.getMinima(&a, &b);
    EXPECT_EQ(-0.75f, a);
    EXPECT_EQ(-0.4f, b);
    stage.getMinimaMagnitudes(&a, &b);
    EXPECT_EQ(0.75f, a);
    EXPECT_EQ(0.4f, b);
    stage.getMaximaMagnitudes(&a, &b);
    EXPECT_EQ(0.5f, a);
    EXPECT_EQ(0.9f, b);
    stage.getLargestMaximum(&a);
    EXPECT_EQ(0.9f, a);
    stage.getSmallestMinimum(&a);
    EXPECT_EQ(-0.75f, a);
    stage.getLargestMinimumMagnitude(&a);
    EXPECT_EQ(0.75f, a);
    stage.getPeakMagnitude(&a);
    EXPECT_EQ(0.9f, a);

    // Positive samples only leave the minima at 0; resetMeters clears all four.
    stage.resetMeters();
    Pair positive(8, 0.5f, 0.25f);
    stage.processMetered(positive.channels(), positive.frames());
    EXPECT_EQ(0.0f, stage.minLeft);
    EXPECT_EQ(0.0f, stage.minRight);
    EXPECT_EQ(0.5f, stage.maxLeft);
    stage.resetMeters();
    EXPECT_EQ(0.0f, stage.maxLeft);
    EXPECT_EQ(0.0f, stage.maxRight);
}

// The settled stage scales and meters four samples at a time: the same samples and meters as the
// sample-by-sample loop, for every length, gain and kind of sample (signed zeros, NaN, infinity).
TEST(StereoPeakDetector, SettledStageGivesTheResultsOfTheSampleBySampleLoop)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<float> noise(-2.0f, 2.0f);
    const float special[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (int32_t round = 0; round < 200; ++round)
    {
        const int32_t n = round % 23;
        Pair pair(n, 0.0f, 0.0f);
        for (int32_t i = 0; i < n; ++i)
        {
            pair.left[static_cast<size_t>(i)] = noise(random);
            pair.right[static_cast<size_t>(i)] = round % 3 == 0 ? special[i % 5] : noise(random);
        }
        const float gain = round % 4 == 0 ? 1.0f : noise(random);
        StereoPeakDetector stage;
        stage.init();
        stage.setTargetGain(gain);
        stage.snapGain();
        if (round % 2 == 1)
        {
            // Meters carried in from an earlier block.
            stage.minLeft = -0.5f;
            stage.maxRight = 0.75f;
        }
        float low[2] = {stage.minLeft, stage.minRight}, high[2] = {stage.maxLeft, stage.maxRight};
        std::vector<float> expected[2] = {pair.left, pair.right};
        for (int32_t i = 0; i < n; ++i)
            for (int32_t c = 0; c < 2; ++c)
            {
                const float y = expected[c][static_cast<size_t>(i)] * gain;
                expected[c][static_cast<size_t>(i)] = y;
                if (y < low[c])
                    low[c] = y;
                if (y > high[c])
                    high[c] = y;
            }
        stage.processMetered(pair.channels(), n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t c = 0; c < 2; ++c)
            {
                const float got = (c == 0 ? pair.left : pair.right)[static_cast<size_t>(i)];
                ASSERT_EQ(0, std::memcmp(&expected[c][static_cast<size_t>(i)], &got, sizeof got)) << round;
            }
        const float meters[4] = {stage.minLeft, stage.minRight, stage.maxLeft, stage.maxRight};
        const float wanted[4] = {low[0], low[1], high[0], high[1]};
        ASSERT_EQ(0, std::memcmp(wanted, meters, sizeof meters)) << round;
    }
}

TEST(StereoPeakDetector, PeakMagnitudeTakesTheLargerSide)
{
    StereoPeakDetector stage;
    stage.minLeft = -0.8f;
    stage.maxLeft = 0.3f;
    stage.minRight = -0.2f;
    stage.maxRight = 0.7f;
    float peak = 0.0f;
    stage.getPeakMagnitude(&peak);
    EXPECT_EQ(0.8f, peak);
    stage.maxRight = 0.8f; // equal channels
    stage.getPeakMagnitude(&peak);
    EXPECT_EQ(0.8f, peak);
    float smallest = 0.0f;
    stage.minRight = -0.8f;
    stage.getSmallestMinimum(&smallest);
    EXPECT_EQ(-0.8f, smallest);
}

TEST(StereoPeakDetector, GainGlidesUntilCloseThenUsesTheExactTarget)
{
    StereoPeakDetector stage;
    stage.setTargetGain(0.5f);
    Pair pair(64, 1.0f, -1.0f);
    stage.processPair(pair.channels(), pair.frames());
    EXPECT_EQ(1.0f - 0.5f * 0.005f, pair.left[0]);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(GlidedGain(0.5f, i + 1), pair.left[i]) << i;
        EXPECT_EQ(-GlidedGain(0.5f, i + 1), pair.right[i]) << i;
    }
    EXPECT_EQ(GlidedGain(0.5f, 64), stage.currentGain);

    // Blocks keep gliding until the gain is within 0.0001; from then on exactly 0.5.
    int blocks = 1;
    while (std::fabs(0.5 - (static_cast<double>(stage.currentGain) + 1e-19)) >= 0.0001)
    {
        Pair next(64, 1.0f, 1.0f);
        stage.processPair(next.channels(), next.frames());
        EXPECT_NE(0.5f, next.left[63]);
        ++blocks;
        ASSERT_LT(blocks, 100);
    }
    EXPECT_GT(blocks, 20); // 0.995^n has to fall below 0.0002: well over 1000 frames
    const float settledGain = stage.currentGain;
    Pair settled(16, 1.0f, 2.0f);
    stage.processPair(settled.channels(), settled.frames());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(0.5f, settled.left[i]);
        EXPECT_EQ(1.0f, settled.right[i]);
    }
    EXPECT_EQ(settledGain, stage.currentGain); // a settled block does not move the gain
}

TEST(StereoPeakDetector, SnapAndDecibels)
{
    StereoPeakDetector stage;
    stage.setTargetGain(0.5f);
    stage.maxLeft = 3.0f;
    stage.snapGain();
    EXPECT_EQ(0.0f, stage.maxLeft);
    Pair pair(4, 1.0f, 1.0f);
    stage.processMetered(pair.channels(), pair.frames());
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}), pair.left);

    stage.setTargetDecibels(-6.0f);
    EXPECT_NEAR(0.501187, stage.targetGain, 1e-6);
    EXPECT_EQ(DecibelsToGain(-6.0f), stage.targetGain);
    stage.init();
    EXPECT_EQ(1.0f, stage.targetGain);
    EXPECT_EQ(1.0f, stage.currentGain);
}

TEST(StereoPeakDetector, MeteredGlideMetersTheScaledSamples)
{
    StereoPeakDetector stage;
    stage.setTargetGain(2.0f);
    Pair pair(3, 1.0f, -1.0f);
    stage.processMetered(pair.channels(), pair.frames());
    EXPECT_EQ(GlidedGain(2.0f, 3), stage.maxLeft);
    EXPECT_EQ(-GlidedGain(2.0f, 3), stage.minRight);
    EXPECT_EQ(0.0f, stage.minLeft);
    EXPECT_EQ(0.0f, stage.maxRight);
}

TEST(StereoPeakDetector, TwoPairsShareOneGain)
{
    StereoPeakDetector stage;
    Pair a(5, 0.3f, -0.6f), b(5, 0.9f, 0.1f);
    const Pair a0 = a, b0 = b;
    stage.processTwoPairs(a.channels(), b.channels(), 5); // unity and settled: untouched
    EXPECT_EQ(a0.left, a.left);
    EXPECT_EQ(b0.right, b.right);

    stage.setTargetGain(2.0f);
    stage.snapGain();
    stage.processTwoPairs(a.channels(), b.channels(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(0.6f, a.left[i]);
        EXPECT_EQ(-1.2f, a.right[i]);
        EXPECT_EQ(1.8f, b.left[i]);
        EXPECT_EQ(0.2f, b.right[i]);
    }

    // While gliding, all four channels get the same gain of each frame.
    stage.setTargetGain(0.0f);
    Pair c(4, 1.0f, 1.0f), d(4, 1.0f, 1.0f);
    stage.processTwoPairs(c.channels(), d.channels(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(c.left[i], d.right[i]);
        EXPECT_EQ(c.right[i], d.left[i]);
    }
    EXPECT_LT(c.left[3], c.left[0]);
}

TEST(CrossfadeBlock, FullWeightKeepsTheDestination)
{
    CrossfadeBlock fade;
    fade.init();
    Pair destination(8, 0.5f, -0.5f), source(8, 9.0f, 9.0f);
    fade.process(destination.channels(), source.channels(), 8);
    EXPECT_EQ(std::vector<float>(8, 0.5f), destination.left);
    EXPECT_EQ(std::vector<float>(8, -0.5f), destination.right);
}

TEST(CrossfadeBlock, SourceFadesInOverAbout1400Frames)
{
    CrossfadeBlock fade;
    fade.setTarget(0.0f);
    Pair destination(1400, 0.0f, 1.0f), source(1400, 1.0f, 0.0f);
    fade.process(destination.channels(), source.channels(), 1400);
    // The first frame mixes with the first step of the weight.
    const float first = GlideStep(1.0f, 0.0f);
    EXPECT_EQ(0.995f, first);
    EXPECT_EQ(1.0f - first, destination.left[0]);
    EXPECT_EQ(first, destination.right[0]);
    // 0.995^1400 is about 0.0009: 99.9 % of the source.
    EXPECT_NEAR(0.9991, destination.left[1399], 1e-4);
    EXPECT_NEAR(0.0009, destination.right[1399], 1e-4);
    EXPECT_LT(destination.left[1299], 0.999f);
    EXPECT_NEAR(std::pow(0.995, 1400), fade.currentWeight, 1e-5);

    // Once within 1e-6 of the target the exact target weight is used.
    for (int block = 0; block < 20; ++block)
    {
        Pair d(256, 0.0f, 0.0f), s(256, 1.0f, 1.0f);
        fade.process(d.channels(), s.channels(), 256);
    }
    const float weight = fade.currentWeight;
    EXPECT_LT(std::fabs(weight), 1e-6f);
    Pair d(4, 3.0f, 3.0f), s(4, 1.0f, 1.0f);
    fade.process(d.channels(), s.channels(), 4);
    EXPECT_EQ(std::vector<float>(4, 1.0f), d.left);
    EXPECT_EQ(weight, fade.currentWeight);
}

TEST(ArrayScans, MinimumAndMaximumStartFromFixedValues)
{
    const float values[] = {3.0f, -2.0f, 7.0f, -2.0f};
    EXPECT_EQ(-2.0f, ArrayMinimum(values, 4));
    EXPECT_EQ(7.0f, ArrayMaximum(values, 4));
    EXPECT_EQ(9999.0f, ArrayMinimum(values, 0));
    EXPECT_EQ(-99.0f, ArrayMaximum(values, 0));
    EXPECT_EQ(9999.0f, ArrayMinimum(values, -3));
    const float huge[] = {12000.0f, 10000.0f};
    EXPECT_EQ(9999.0f, ArrayMinimum(huge, 2));
    const float deep[] = {-120.0f, -100.0f};
    EXPECT_EQ(-99.0f, ArrayMaximum(deep, 2));
}

TEST(ArrayScans, MagnitudeScans)
{
    const float a[] = {-3.0f, 2.0f};
    EXPECT_EQ(3.0f, ArrayPeakMagnitude(a, 2));
    float smallest = 0, largest = 0;
    const float b[] = {3.0f, 2.0f, 1.0f};
    ArrayMagnitudeRange(b, 3, &smallest, &largest);
    EXPECT_EQ(1.0f, smallest);
    EXPECT_EQ(3.0f, largest);
    // A single sample is both the smallest and the largest.
    const float one[] = {-0.5f};
    ArrayMagnitudeRange(one, 1, &smallest, &largest);
    EXPECT_EQ(0.5f, smallest);
    EXPECT_EQ(0.5f, largest);
}

TEST(ArrayScans, PeakIndexIsTheFirstOfEqualMagnitudes)
{
    struct Case
    {
        std::vector<float> values;
        float peak;
        int32_t index;
    };
    const Case cases[] = {
        {{1.0f, -3.0f, 3.0f}, 3.0f, 1},        {{3.0f, -3.0f}, 3.0f, 0},
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0},         {{0.1f, 0.2f, -0.4f, 0.3f}, 0.4f, 2},
        {{-1.0f, 2.0f, -2.0f, 2.0f}, 2.0f, 1},
    };
    for (const Case& c : cases)
    {
        int32_t index = -1;
        EXPECT_EQ(c.peak,
                  ArrayPeakMagnitudeIndex(c.values.data(), static_cast<int32_t>(c.values.size()), &index));
        EXPECT_EQ(c.index, index);
    }
}

TEST(ArrayScans, EmptyArraysGiveNumbers)
{
    const float none[1] = {5.0f};
    EXPECT_EQ(0.0f, ArrayPeakMagnitude(none, 0));
    int32_t index = 42;
    EXPECT_EQ(0.0f, ArrayPeakMagnitudeIndex(none, 0, &index));
    EXPECT_EQ(42, index); // not written
    float smallest = 0, largest = 1;
    ArrayMagnitudeRange(none, 0, &smallest, &largest);
    EXPECT_FLOAT_EQ(std::sqrt(9999.0f), smallest);
    EXPECT_EQ(0.0f, largest);
}

} // namespace
