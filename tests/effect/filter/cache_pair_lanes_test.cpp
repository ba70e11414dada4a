// The vector run of a cache pair against the plain run: the same bits out, and the same
// running coefficients and states left behind, through every kind of change a pair sees.

#include "effect/filter/cache_pair_lanes.h"
#include "effect/filter/filter_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace DSP;

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

bool SameBits(const double* a, const double* b, int32_t n)
{
    return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(double)) == 0;
}

void ExpectSameCascade(const SectionCascade& a, const SectionCascade& b)
{
    const int32_t n = SectionCascade::kCapacity;
    EXPECT_TRUE(SameBits(a.runningB0(), b.runningB0(), n));
    EXPECT_TRUE(SameBits(a.runningB1(), b.runningB1(), n));
    EXPECT_TRUE(SameBits(a.runningB2(), b.runningB2(), n));
    EXPECT_TRUE(SameBits(a.runningA1(), b.runningA1(), n));
    EXPECT_TRUE(SameBits(a.runningA2(), b.runningA2(), n));
    EXPECT_EQ(a.getJump(), b.getJump());
}

// Two pairs driven alike, one through process (vector), one through processPlain.
struct Twins
{
    std::unique_ptr<FilterCachePair> vector = std::make_unique<FilterCachePair>();
    std::unique_ptr<FilterCachePair> plain = std::make_unique<FilterCachePair>();

    template <typename Change> void both(Change change)
    {
        change(*vector);
        change(*plain);
    }

    // One block of n frames; false (and a failed expectation) when the outputs differ.
    bool run(const std::vector<float>& left, const std::vector<float>& right, bool inPlace)
    {
        const int32_t n = static_cast<int32_t>(left.size());
        std::vector<float> vl(left), vr(right), pl(left), pr(right);
        std::vector<float> vlOut(left.size()), vrOut(left.size()), plOut(left.size()), prOut(left.size());
        if (inPlace)
        {
            vector->process(n, vl.data(), vl.data(), vr.data(), vr.data());
            plain->processPlain(n, pl.data(), pl.data(), pr.data(), pr.data());
            return SameBits(vl, pl) && SameBits(vr, pr);
        }
        vector->process(n, vl.data(), vlOut.data(), vr.data(), vrOut.data());
        plain->processPlain(n, pl.data(), plOut.data(), pr.data(), prOut.data());
        return SameBits(vlOut, plOut) && SameBits(vrOut, prOut);
    }

    void expectSameState()
    {
        ExpectSameCascade(vector->left.getCascadeA(), plain->left.getCascadeA());
        ExpectSameCascade(vector->left.getCascadeB(), plain->left.getCascadeB());
        ExpectSameCascade(vector->right.getCascadeA(), plain->right.getCascadeA());
        ExpectSameCascade(vector->right.getCascadeB(), plain->right.getCascadeB());
    }
};

std::vector<float> Noise(std::mt19937& random, int32_t n, float level)
{
    std::uniform_real_distribution<float> noise(-level, level);
    std::vector<float> out(static_cast<size_t>(n));
    for (float& v : out)
        v = noise(random);
    return out;
}

TEST(CachePairLanes, BitIdenticalToThePlainRunThroughRandomChanges)
{
    Twins twins;
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> slope(0, 3);
    std::uniform_real_distribution<double> cutoff(5.0, 23000.0);
    std::uniform_int_distribution<int32_t> length(1, 700);
    std::uniform_int_distribution<int32_t> event(0, 99);
    const float levels[] = {1.0f, 0.01f, 0.0f, 1e-30f, 30.0f};
    for (int32_t block = 0; block < 4000; ++block)
    {
        const int32_t e = event(random);
        if (e < 4)
        {
            const int32_t dB = 12 << slope(random);
            twins.both([dB](FilterCachePair& p) {
                p.setSlope(dB);
                p.clearState();
            });
        }
        else if (e < 6)
        {
            const int32_t type = e == 4 ? FilterCache::HighPassCache : FilterCache::LowPassCache;
            twins.both([type](FilterCachePair& p) { p.setType(type); });
        }
        else if (e < 8)
            twins.both([](FilterCachePair& p) { p.snap(); });
        else if (e < 9)
        {
            const double rate = e % 2 == 0 ? 48000.0 : 44100.0;
            twins.both([rate](FilterCachePair& p) { p.setSampleRate(rate); });
        }
        // Most blocks only move the cutoff, some leave it so that the glide settles.
        if (e < 60)
        {
            const double f = cutoff(random);
            twins.both([f](FilterCachePair& p) { p.setFrequency(f); });
        }
        const int32_t n = length(random);
        const float level = levels[(block / 50) % 5];
        const std::vector<float> left = Noise(random, n, level);
        const std::vector<float> right = Noise(random, n, level * 0.5f);
        ASSERT_TRUE(twins.run(left, right, block % 3 == 0)) << block;
    }
    twins.expectSameState();
}

TEST(CachePairLanes, SettledCoefficientsAndLongSilenceStayIdentical)
{
    Twins twins;
    twins.both([](FilterCachePair& p) {
        p.setType(FilterCache::HighPassCache);
        p.setSlope(96);
        p.setFrequency(30.0);
    });
    std::mt19937 random(2);
    // The glide settles within some ten thousand samples; run far past that, then into silence.
    for (int32_t block = 0; block < 400; ++block)
    {
        const float level = block < 200 ? 0.5f : 0.0f;
        ASSERT_TRUE(twins.run(Noise(random, 512, level), Noise(random, 512, level), false)) << block;
    }
    twins.expectSameState();
    // Then a new design: the settled sections glide again.
    twins.both([](FilterCachePair& p) { p.setFrequency(3000.0); });
    for (int32_t block = 0; block < 50; ++block)
        ASSERT_TRUE(twins.run(Noise(random, 64, 0.5f), Noise(random, 64, 0.5f), true)) << block;
    twins.expectSameState();
}

TEST(CachePairLanes, ChannelsConfiguredApartStillMatch)
{
    Twins twins;
    twins.both([](FilterCachePair& p) {
        p.setSlope(48);
        p.left.setFrequency(500.0);
        p.right.setFrequency(9000.0);
    });
    EXPECT_TRUE(CachePairLanes::CanRun(twins.vector->left, twins.vector->right));
    std::mt19937 random(3);
    for (int32_t block = 0; block < 100; ++block)
        ASSERT_TRUE(twins.run(Noise(random, 128, 1.0f), Noise(random, 128, 1.0f), false)) << block;
    twins.expectSameState();

    // Different section counts: the pair runs the plain way.
    twins.both([](FilterCachePair& p) { p.right.setSlope(12); });
    EXPECT_FALSE(CachePairLanes::CanRun(twins.vector->left, twins.vector->right));
    ASSERT_TRUE(twins.run(Noise(random, 128, 1.0f), Noise(random, 128, 1.0f), false));
    twins.expectSameState();
}

TEST(CachePairLanes, NonFiniteInputGivesTheSameBits)
{
    Twins twins;
    std::vector<float> left(64, 0.25f), right(64, -0.25f);
    left[5] = std::numeric_limits<float>::quiet_NaN();
    right[9] = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(twins.run(left, right, false));
    EXPECT_TRUE(twins.run(left, right, true));
    twins.expectSameState();
}

} // namespace
