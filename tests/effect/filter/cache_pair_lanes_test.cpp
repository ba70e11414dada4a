// The vector runs of cache pairs against the plain run: the same bits out, and the same running
// coefficients and states left behind, through every kind of change a pair sees; in SSE2 and, on
// processors that have it, in AVX2; one pair alone and two in series.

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

// The widths this processor can run.
std::vector<LaneWidth> Widths()
{
    std::vector<LaneWidth> widths = {LaneWidth::Sse2};
    if (__builtin_cpu_supports("avx2"))
        widths.push_back(LaneWidth::Avx2);
    return widths;
}

const char* Name(LaneWidth width)
{
    return width == LaneWidth::Avx2 ? "AVX2" : "SSE2";
}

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

void ExpectSamePair(const FilterCachePair& a, const FilterCachePair& b)
{
    ExpectSameCascade(a.left.getCascadeA(), b.left.getCascadeA());
    ExpectSameCascade(a.left.getCascadeB(), b.left.getCascadeB());
    ExpectSameCascade(a.right.getCascadeA(), b.right.getCascadeA());
    ExpectSameCascade(a.right.getCascadeB(), b.right.getCascadeB());
}

// Two pairs driven alike, one through process (vector), one through processPlain.
struct Twins
{
    explicit Twins(LaneWidth w = LaneWidth::Sse2) : width(w) {}

    LaneWidth width;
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
            vector->process(n, vl.data(), vl.data(), vr.data(), vr.data(), width);
            plain->processPlain(n, pl.data(), pl.data(), pr.data(), pr.data());
            return SameBits(vl, pl) && SameBits(vr, pr);
        }
        vector->process(n, vl.data(), vlOut.data(), vr.data(), vrOut.data(), width);
        plain->processPlain(n, pl.data(), plOut.data(), pr.data(), prOut.data());
        return SameBits(vlOut, plOut) && SameBits(vrOut, prOut);
    }

    void expectSameState() { ExpectSamePair(*vector, *plain); }
};

std::vector<float> Noise(std::mt19937& random, int32_t n, float level)
{
    std::uniform_real_distribution<float> noise(-level, level);
    std::vector<float> out(static_cast<size_t>(n));
    for (float& v : out)
        v = noise(random);
    return out;
}

// One random change of the kind a pair sees (slope, type, snap, rate, cutoff), applied by change
// to every pair that must stay alike.
template <typename Both> void RandomChange(std::mt19937& random, Both both)
{
    std::uniform_int_distribution<int32_t> slope(0, 3);
    std::uniform_real_distribution<double> cutoff(5.0, 23000.0);
    std::uniform_int_distribution<int32_t> event(0, 99);
    const int32_t e = event(random);
    if (e < 4)
    {
        const int32_t dB = 12 << slope(random);
        both(
            [dB](FilterCachePair& p)
            {
                p.setSlope(dB);
                p.clearState();
            });
    }
    else if (e < 6)
    {
        const int32_t type = e == 4 ? FilterCache::HighPassCache : FilterCache::LowPassCache;
        both([type](FilterCachePair& p) { p.setType(type); });
    }
    else if (e < 8)
        both([](FilterCachePair& p) { p.snap(); });
    else if (e < 9)
    {
        const double rate = e % 2 == 0 ? 48000.0 : 44100.0;
        both([rate](FilterCachePair& p) { p.setSampleRate(rate); });
    }
    // Most blocks only move the cutoff, some leave it so that the glide settles.
    if (e < 60)
    {
        const double f = cutoff(random);
        both([f](FilterCachePair& p) { p.setFrequency(f); });
    }
}

TEST(CachePairLanes, BitIdenticalToThePlainRunThroughRandomChanges)
{
    for (LaneWidth width : Widths())
    {
        SCOPED_TRACE(Name(width));
        Twins twins(width);
        std::mt19937 random(1);
        std::uniform_int_distribution<int32_t> length(1, 700);
        const float levels[] = {1.0f, 0.01f, 0.0f, 1e-30f, 30.0f};
        for (int32_t block = 0; block < 4000; ++block)
        {
            RandomChange(random, [&twins](auto change) { twins.both(change); });
            const int32_t n = length(random);
            const float level = levels[(block / 50) % 5];
            const std::vector<float> left = Noise(random, n, level);
            const std::vector<float> right = Noise(random, n, level * 0.5f);
            ASSERT_TRUE(twins.run(left, right, block % 3 == 0)) << block;
        }
        twins.expectSameState();
    }
}

// Two pairs in series (a low-pass into a high-pass, as the effect runs them) against the plain
// runs of one and then the other, for every pair of slopes and through random changes of each.
TEST(CachePairLanes, SeriesOfTwoPairsIsBitIdenticalToThePlainRuns)
{
    for (LaneWidth width : Widths())
    {
        SCOPED_TRACE(Name(width));
        std::unique_ptr<FilterCachePair> lanes[2] = {std::make_unique<FilterCachePair>(),
                                                     std::make_unique<FilterCachePair>()};
        std::unique_ptr<FilterCachePair> plain[2] = {std::make_unique<FilterCachePair>(),
                                                     std::make_unique<FilterCachePair>()};
        for (auto* pairs : {&lanes, &plain})
            (*pairs)[1]->setType(FilterCache::HighPassCache);
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> length(1, 300);
        std::uniform_int_distribution<int32_t> which(0, 1);
        const int32_t slopes[] = {12, 24, 48, 96};
        for (int32_t block = 0; block < 3000; ++block)
        {
            // Every pair of slopes in turn, and random changes of one pair or the other between.
            if (block % 100 == 0)
            {
                const int32_t first = slopes[(block / 100) % 4];
                const int32_t second = slopes[(block / 400) % 4];
                for (auto* pairs : {&lanes, &plain})
                {
                    (*pairs)[0]->setSlope(first);
                    (*pairs)[1]->setSlope(second);
                }
            }
            else
            {
                const int32_t p = which(random);
                RandomChange(random,
                             [&](auto change)
                             {
                                 change(*lanes[p]);
                                 change(*plain[p]);
                             });
            }
            const int32_t n = length(random);
            const std::vector<float> left = Noise(random, n, 0.8f);
            const std::vector<float> right = Noise(random, n, 0.3f);
            std::vector<float> ll(left), lr(right), outL(left.size()), outR(left.size());
            std::vector<float> pl(left), pr(right);
            const bool inPlace = block % 2 == 0;
            float* dstL = inPlace ? ll.data() : outL.data();
            float* dstR = inPlace ? lr.data() : outR.data();
            FilterCachePair::ProcessSeries(*lanes[0], *lanes[1], n, ll.data(), lr.data(), dstL, dstR, width);
            plain[0]->processPlain(n, pl.data(), pl.data(), pr.data(), pr.data());
            plain[1]->processPlain(n, pl.data(), pl.data(), pr.data(), pr.data());
            ASSERT_TRUE(SameBits(inPlace ? ll : outL, pl) && SameBits(inPlace ? lr : outR, pr)) << block;
        }
        ExpectSamePair(*lanes[0], *plain[0]);
        ExpectSamePair(*lanes[1], *plain[1]);
    }
}

TEST(CachePairLanes, WiderLanesGiveTheSameBitsAsSse2)
{
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "the processor has no AVX2";
    Twins sse2(LaneWidth::Sse2), avx2(LaneWidth::Avx2);
    std::mt19937 random(8);
    for (int32_t block = 0; block < 500; ++block)
    {
        RandomChange(random,
                     [&](auto change)
                     {
                         sse2.both(change);
                         avx2.both(change);
                     });
        const std::vector<float> left = Noise(random, 97, 0.9f), right = Noise(random, 97, 0.2f);
        std::vector<float> al(left), ar(right), sl(left), sr(right);
        sse2.vector->process(97, sl.data(), sl.data(), sr.data(), sr.data(), LaneWidth::Sse2);
        avx2.vector->process(97, al.data(), al.data(), ar.data(), ar.data(), LaneWidth::Avx2);
        ASSERT_TRUE(SameBits(al, sl) && SameBits(ar, sr)) << block;
    }
    ExpectSamePair(*sse2.vector, *avx2.vector);
}

TEST(CachePairLanes, SettledCoefficientsAndLongSilenceStayIdentical)
{
    for (LaneWidth width : Widths())
    {
        SCOPED_TRACE(Name(width));
        Twins twins(width);
        twins.both(
            [](FilterCachePair& p)
            {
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
        // The lanes remember that nothing glides any more; a new design makes them look again.
        EXPECT_TRUE(twins.vector->left.getCascadeA().isSettled());
        EXPECT_TRUE(twins.vector->right.getCascadeB().isSettled());
        // Then a new design: the settled sections glide again.
        twins.both([](FilterCachePair& p) { p.setFrequency(3000.0); });
        EXPECT_FALSE(twins.vector->left.getCascadeA().isSettled());
        EXPECT_FALSE(twins.vector->right.getCascadeB().isSettled());
        for (int32_t block = 0; block < 50; ++block)
            ASSERT_TRUE(twins.run(Noise(random, 64, 0.5f), Noise(random, 64, 0.5f), true)) << block;
        twins.expectSameState();
    }
}

TEST(CachePairLanes, ChannelsConfiguredApartStillMatch)
{
    for (LaneWidth width : Widths())
    {
        SCOPED_TRACE(Name(width));
        Twins twins(width);
        twins.both(
            [](FilterCachePair& p)
            {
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
}

TEST(CachePairLanes, NonFiniteInputGivesTheSameBits)
{
    for (LaneWidth width : Widths())
    {
        SCOPED_TRACE(Name(width));
        Twins twins(width);
        std::vector<float> left(64, 0.25f), right(64, -0.25f);
        left[5] = std::numeric_limits<float>::quiet_NaN();
        right[9] = std::numeric_limits<float>::infinity();
        EXPECT_TRUE(twins.run(left, right, false));
        EXPECT_TRUE(twins.run(left, right, true));
        twins.expectSameState();
    }
}

} // namespace
