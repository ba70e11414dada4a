#include "effect/filter/band_splitter.h"
#include "effect/filter/band_splitter_block.h"

#include "tests/effect/filter/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;

// The input through the all-passes of the given pairs' left crossovers, in series: what
// the bands of a layout add up to.
class AllPassChain
{
public:
    AllPassChain(const BandSplitter& s, std::initializer_list<int> pairs)
    {
        for (int k : pairs)
        {
            stages.push_back(std::make_unique<SectionCascade>());
            SectionCascade::copyDesign(s.getPair(k).getLeft().allPass(), *stages.back());
        }
    }
    double run(double x)
    {
        for (auto& stage : stages)
            x = stage->runGliding(x);
        return x;
    }

private:
    std::vector<std::unique_ptr<SectionCascade>> stages;
};

// A splitter away from its defaults, compensation refreshed.
std::unique_ptr<BandSplitter> MakeSplitter()
{
    auto s = std::make_unique<BandSplitter>();
    s->setFrequency(0, 0, 1200.0);
    s->setFrequency(1, 0, 250.0);
    s->setFrequency(1, 1, 6000.0);
    s->setSlope(0, 0, 48);
    s->setSlope(1, 0, 24);
    s->setSlope(1, 1, 36);
    return s;
}

TEST(BandSplitter, Settings)
{
    auto s = std::make_unique<BandSplitter>();
    EXPECT_EQ(24, s->getSlope(0, 7));
    EXPECT_EQ(1000.0, s->getFrequency(1, 1));
    EXPECT_EQ(0, s->getSlope(5, 0));
    EXPECT_EQ(0.0, s->getFrequency(2, 0));
    EXPECT_TRUE(s->getGlide());
    EXPECT_FALSE(s->getMono());

    s->setEnabled(1, 1, false);
    EXPECT_FALSE(s->getEnabled(1, 1));
    EXPECT_FALSE(s->getPair(2).getEnabled());
    EXPECT_TRUE(s->getEnabled(1, 0));
    EXPECT_FALSE(s->getEnabled(3, 0));

    // Only two outer pairs exist: other indexes address nothing, never past the array.
    s->setEnabled(1, 2, false);
    s->setEnabled(1, -1, false);
    s->setSlope(1, 2, 96);
    s->setFrequency(1, -1, 300.0);
    EXPECT_FALSE(s->getEnabled(1, 2));
    EXPECT_EQ(0, s->getSlope(1, 2));
    EXPECT_EQ(0.0, s->getFrequency(1, -1));
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(24, s->getPair(k).getSlope());
        EXPECT_EQ(1000.0, s->getPair(k).getFrequency());
    }

    s->setLinkAll(true);
    EXPECT_TRUE(s->getMono());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(s->getPair(k).getLink());
    s->setLinkAll(false);
    EXPECT_FALSE(s->getMono());
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(s->getPair(k).getLink());

    s->setSampleRate(48000.0);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(48000.0, s->getPair(k).getLeft().getSampleRate());
        EXPECT_EQ(48000.0, s->getPair(k).getRight().getSampleRate());
    }
}

TEST(BandSplitter, SettersChangeOnePairAndRefreshTheCompensation)
{
    auto s = std::make_unique<BandSplitter>();
    // Unity until the first setter.
    EXPECT_EQ(4, s->getCompensation1().getSectionCount());
    EXPECT_EQ(1.0, s->getCompensation1().targetB0()[0]);
    EXPECT_EQ(0.0, s->getCompensation1().targetA1()[0]);

    // No pair, but both compensation cascades are filled.
    s->setFrequency(2, 0, 300.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(1000.0, s->getPair(k).getFrequency());
    const SectionCascade& pair1AllPass = s->getPair(1).getLeft().allPass();
    const SectionCascade& pair2AllPass = s->getPair(2).getLeft().allPass();
    EXPECT_EQ(1, s->getCompensation1().getSectionCount());
    EXPECT_EQ(pair1AllPass.targetA1()[0], s->getCompensation1().targetA1()[0]);
    EXPECT_EQ(pair2AllPass.targetB0()[0], s->getCompensation2().targetB0()[0]);

    s->setFrequency(1, 0, 300.0);
    EXPECT_EQ(300.0, s->getPair(1).getLeft().getFrequency());
    EXPECT_EQ(300.0, s->getPair(1).getRight().getFrequency());
    EXPECT_EQ(1000.0, s->getPair(0).getFrequency());
    EXPECT_EQ(1000.0, s->getPair(2).getFrequency());
    EXPECT_EQ(pair1AllPass.targetA1()[0], s->getCompensation1().targetA1()[0]);
    EXPECT_NE(pair2AllPass.targetA1()[0], s->getCompensation1().targetA1()[0]);

    s->setSlope(1, 1, 60);
    EXPECT_EQ(60, s->getPair(2).getRight().getSlope());
    EXPECT_EQ(3, s->getCompensation2().getSectionCount());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pair2AllPass.targetA2()[k], s->getCompensation2().targetA2()[k]);
    EXPECT_EQ(static_cast<float>(pair2AllPass.targetB0()[2]), s->getCompensation2().targetB0Float()[2]);
}

TEST(BandSplitter, TwoBandsAtTheDefaultsSumToPairZerosAllPass)
{
    auto s = std::make_unique<BandSplitter>();
    AllPassChain reference(*s, {0});
    for (int i = 0; i < 600; ++i)
    {
        double inL = i == 0 ? 1.0 : 0.0, inR = 0.0, lowL, lowR, highL, highR;
        s->splitTwo(inL, inR, lowL, lowR, highL, highR);
        ASSERT_NEAR(reference.run(inL), lowL + highL, 1e-12) << i;
    }

    s->setLinkAll(true);
    const std::vector<float> right = FilterTest::Noise<float>(100, 5);
    for (int i = 0; i < 100; ++i)
    {
        double inL = std::sin(0.1 * i), inR = right[i], lowL, lowR, highL, highR;
        s->splitTwo(inL, inR, lowL, lowR, highL, highR);
        ASSERT_EQ(lowL, lowR);
        ASSERT_EQ(highL, highR);
    }
}

struct Layout
{
    bool lower, upper;
    int bands;
    std::initializer_list<int> allPasses;
};

const Layout kLayouts[] = {
    {false, false, 2, {0}},
    {true, false, 3, {0, 1}},
    {false, true, 3, {0, 2}},
    {true, true, 4, {0, 1, 2}},
};

template <typename T> void SplitFrame(BandSplitter& s, const Layout& layout, T* frame)
{
    if (layout.lower && layout.upper)
        s.splitFourFrame(frame);
    else if (layout.lower)
        s.splitThreeLowerFrame(frame);
    else if (layout.upper)
        s.splitThreeUpperFrame(frame);
    else
        s.splitTwoFrame(frame);
}

TEST(BandSplitter, BandsOfEveryLayoutSumToTheAllPassedInput)
{
    for (const Layout& layout : kLayouts)
    {
        auto s = MakeSplitter();
        auto single = MakeSplitter();
        AllPassChain left(*s, layout.allPasses), right(*s, layout.allPasses);
        AllPassChain singleLeft(*s, layout.allPasses);
        const std::vector<float> inL = FilterTest::Noise<float>(3000, 6),
                                 inR = FilterTest::Noise<float>(3000, 7);
        double inputEnergy = 0.0, sumEnergy = 0.0;
        for (size_t i = 0; i < inL.size(); ++i)
        {
            double frame[8] = {inL[i], inR[i]};
            float floats[8] = {inL[i], inR[i]};
            SplitFrame(*s, layout, frame);
            SplitFrame(*single, layout, floats);
            double sumL = 0.0, sumR = 0.0;
            float floatSumL = 0.0f;
            for (int b = 0; b < layout.bands; ++b)
            {
                sumL += frame[2 * b];
                sumR += frame[2 * b + 1];
                floatSumL += floats[2 * b];
            }
            const double expectedL = left.run(inL[i]);
            ASSERT_NEAR(expectedL, sumL, 1e-9) << layout.bands << " bands, frame " << i;
            ASSERT_NEAR(right.run(inR[i]), sumR, 1e-9) << layout.bands << " bands, frame " << i;
            ASSERT_NEAR(singleLeft.run(inL[i]), floatSumL, 2e-5) << layout.bands << " bands, frame " << i;
            inputEnergy += static_cast<double>(inL[i]) * inL[i];
            sumEnergy += sumL * sumL;
        }
        // An all-pass only delays: the sum keeps the input's energy, short of the tail.
        EXPECT_NEAR(1.0, sumEnergy / inputEnergy, 0.01) << layout.bands << " bands";
    }
}

TEST(BandSplitter, FourBandsAtTheDefaultsAreThreeEqualAllPasses)
{
    auto s = std::make_unique<BandSplitter>();
    s->refreshCompensation();
    AllPassChain reference(*s, {0, 0, 0});
    for (int i = 0; i < 800; ++i)
    {
        double frame[8] = {i == 0 ? 1.0 : 0.0, 0.0};
        s->splitFourFrame(frame);
        ASSERT_NEAR(reference.run(i == 0 ? 1.0 : 0.0), frame[0] + frame[2] + frame[4] + frame[6], 1e-12) << i;
    }
}

TEST(BandSplitter, FourBandsSeparateLowAndHigh)
{
    auto s = MakeSplitter();
    struct Probe
    {
        double f;
        int band;
    };
    // 250 Hz, 1200 Hz and 6000 Hz splits: each tone ends up in its own band.
    const Probe probes[] = {{60.0, 0}, {550.0, 1}, {2700.0, 2}, {15000.0, 3}};
    for (const Probe& p : probes)
    {
        s->reset();
        double peak[4] = {};
        for (int i = 0; i < 30000; ++i)
        {
            double frame[8] = {std::sin(2.0 * M_PI * p.f / 44100.0 * i), 0.0};
            s->splitFourFrame(frame);
            if (i > 20000)
                for (int b = 0; b < 4; ++b)
                    peak[b] = std::fmax(peak[b], std::fabs(frame[2 * b]));
        }
        for (int b = 0; b < 4; ++b)
        {
            if (b == p.band)
                EXPECT_GT(peak[b], 0.85) << p.f << " Hz, band " << b;
            else
                EXPECT_LT(peak[b], 0.3) << p.f << " Hz, band " << b;
        }
    }
}

TEST(BandSplitter, ResetStartsFromSilenceOnTheTargets)
{
    auto used = MakeSplitter();
    auto fresh = MakeSplitter();
    const std::vector<float> noise = FilterTest::Noise<float>(400, 8);
    for (float v : noise)
    {
        double frame[8] = {v, -v};
        used->splitFourFrame(frame);
    }
    used->setFrequency(1, 0, 180.0);
    fresh->setFrequency(1, 0, 180.0);
    used->reset();
    EXPECT_TRUE(used->getCompensation1().getJump());
    EXPECT_TRUE(used->getCompensation2().getJump());
    for (float v : noise)
    {
        double a[8] = {v, 0.5 * v}, b[8] = {v, 0.5 * v};
        used->splitFourFrame(a);
        fresh->splitFourFrame(b);
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(b[k], a[k]);
    }
}

TEST(BandSplitter, BandResponse)
{
    auto s = MakeSplitter();
    const std::vector<double> f = {20.0,   100.0,  250.0,   700.0,   1200.0,
                                   3000.0, 6000.0, 12000.0, 22000.0, 30000.0};
    const int32_t n = static_cast<int32_t>(f.size());
    std::vector<double> out(n), expected(n), term(n);

    auto check = [&](int band, auto&& build)
    {
        for (double& v : out)
            v = 77.0;
        s->bandResponse(band, f.data(), out.data(), n, true);
        build();
        for (int32_t i = 0; i < n; ++i)
        {
            double e = f[i] > 22050.0 ? -100.0 : std::fmin(10.0, std::fmax(-150.0, expected[i]));
            EXPECT_NEAR(e, out[i], 1e-9) << "band " << band << " at " << f[i];
            EXPECT_GE(out[i], -150.0);
            EXPECT_LE(out[i], 10.0);
        }
    };
    const Crossover& x0 = s->getPair(0).getLeft();
    const Crossover& x1 = s->getPair(1).getLeft();
    const Crossover& x2 = s->getPair(2).getLeft();

    // Four bands: pair 0's branch plus the outer pair's band.
    check(0,
          [&]
          {
              x0.lowMagnitude(f.data(), expected.data(), n, true, false);
              x1.lowMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(1,
          [&]
          {
              x0.lowMagnitude(f.data(), expected.data(), n, true, false);
              x1.highMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(2,
          [&]
          {
              x0.highMagnitude(f.data(), expected.data(), n, true, false);
              x2.lowMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(3,
          [&]
          {
              x0.highMagnitude(f.data(), expected.data(), n, true, false);
              x2.highMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(4, [&] { expected.assign(n, -100.0); });

    s->setEnabled(1, 0, false);
    check(0, [&] { x0.lowMagnitude(f.data(), expected.data(), n, true, false); });
    check(1,
          [&]
          {
              x0.highMagnitude(f.data(), expected.data(), n, true, false);
              x2.lowMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(3, [&] { expected.assign(n, -100.0); });

    s->setEnabled(1, 0, true);
    s->setEnabled(1, 1, false);
    check(1,
          [&]
          {
              x0.lowMagnitude(f.data(), expected.data(), n, true, false);
              x1.highMagnitude(f.data(), expected.data(), n, true, true);
          });
    check(2, [&] { x0.highMagnitude(f.data(), expected.data(), n, true, false); });

    s->setEnabled(1, 0, false);
    check(1, [&] { x0.highMagnitude(f.data(), expected.data(), n, true, false); });
    check(2, [&] { expected.assign(n, -100.0); });
    check(-1, [&] { expected.assign(n, -100.0); });
}

// Block processing: the block loop against the frame variants, frame by frame.
struct Block
{
    std::vector<std::vector<float>> arrays = std::vector<std::vector<float>>(8);
    float* pointers[8];

    Block(const std::vector<float>& left, const std::vector<float>& right, float fill = 0.0f)
    {
        for (int k = 0; k < 8; ++k)
        {
            arrays[k].assign(left.size(), fill);
            pointers[k] = arrays[k].data();
        }
        arrays[0] = left;
        arrays[1] = right;
        pointers[0] = arrays[0].data();
        pointers[1] = arrays[1].data();
    }
    float* const* bands() { return pointers; }
};

template <typename T>
std::vector<std::vector<float>> FramesThroughVariants(BandSplitter& s, const Layout& layout,
                                                      const std::vector<float>& left,
                                                      const std::vector<float>& right)
{
    std::vector<std::vector<float>> out(8, std::vector<float>(left.size()));
    T frame[8] = {};
    for (size_t i = 0; i < left.size(); ++i)
    {
        frame[0] = left[i];
        frame[1] = right[i];
        SplitFrame(s, layout, frame);
        for (int k = 0; k < 8; ++k)
            out[k][i] = static_cast<float>(frame[k]);
    }
    return out;
}

TEST(BandSplitterBlock, MatchesTheFrameVariantsAndSilencesUnusedBands)
{
    const std::vector<float> left = FilterTest::Noise<float>(700, 9),
                             right = FilterTest::Noise<float>(700, 10);
    for (const bool glide : {true, false})
        for (const Layout& layout : kLayouts)
        {
            auto s = MakeSplitter();
            auto reference = MakeSplitter();
            for (BandSplitter* p : {s.get(), reference.get()})
            {
                p->setEnabled(1, 0, layout.lower);
                p->setEnabled(1, 1, layout.upper);
                p->setGlide(glide);
            }
            Block block(left, right, 5.0f);
            ProcessBandSplitterBlock(*s, block.bands(), 700);
            const auto expected = glide ? FramesThroughVariants<double>(*reference, layout, left, right)
                                        : FramesThroughVariants<float>(*reference, layout, left, right);
            for (int k = 0; k < 8; ++k)
                for (int i = 0; i < 700; ++i)
                {
                    const float e = k < 2 * layout.bands ? expected[k][i] : 0.0f;
                    ASSERT_EQ(e, block.arrays[k][i]) << "glide " << glide << ", " << layout.bands
                                                     << " bands, array " << k << ", frame " << i;
                }
        }
}

TEST(BandSplitterBlock, OneBlockEqualsTwoHalves)
{
    const std::vector<float> left = FilterTest::Noise<float>(512, 11),
                             right = FilterTest::Noise<float>(512, 12);
    const std::vector<float> firstL(left.begin(), left.begin() + 256),
        secondL(left.begin() + 256, left.end());
    const std::vector<float> firstR(right.begin(), right.begin() + 256),
        secondR(right.begin() + 256, right.end());
    for (const bool glide : {true, false})
        for (const Layout& layout : kLayouts)
        {
            auto whole = MakeSplitter();
            auto halves = MakeSplitter();
            for (BandSplitter* p : {whole.get(), halves.get()})
            {
                p->setEnabled(1, 0, layout.lower);
                p->setEnabled(1, 1, layout.upper);
                p->setGlide(glide);
            }
            Block all(left, right);
            ProcessBandSplitterBlock(*whole, all.bands(), 512);
            Block a(firstL, firstR), b(secondL, secondR);
            ProcessBandSplitterBlock(*halves, a.bands(), 256);
            ProcessBandSplitterBlock(*halves, b.bands(), 256);
            for (int k = 0; k < 8; ++k)
                for (int i = 0; i < 256; ++i)
                {
                    ASSERT_EQ(all.arrays[k][i], a.arrays[k][i]) << glide << " " << layout.bands << " " << k;
                    ASSERT_EQ(all.arrays[k][256 + i], b.arrays[k][i])
                        << glide << " " << layout.bands << " " << k;
                }
        }
}

TEST(BandSplitterBlock, EmptyBlockTouchesNothing)
{
    auto s = MakeSplitter();
    Block block(FilterTest::Noise<float>(16, 13), FilterTest::Noise<float>(16, 14), 3.0f);
    const auto before = block.arrays;
    ProcessBandSplitterBlock(*s, block.bands(), 0);
    ProcessBandSplitterBlock(*s, block.bands(), -5);
    EXPECT_EQ(before, block.arrays);
    // No cascade has run: the first split still jumps onto the targets.
    EXPECT_TRUE(s->getCompensation1().getJump());
}

TEST(BandSplitterBlock, TwoBandsSumToPairZerosAllPass)
{
    auto s = MakeSplitter();
    s->setEnabled(1, 0, false);
    s->setEnabled(1, 1, false);
    const std::vector<float> left = FilterTest::Noise<float>(1000, 15),
                             right = FilterTest::Noise<float>(1000, 16);
    AllPassChain refL(*s, {0}), refR(*s, {0});
    Block block(left, right, 9.0f);
    ProcessBandSplitterBlock(*s, block.bands(), 1000);
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_NEAR(refL.run(left[i]), block.arrays[0][i] + block.arrays[2][i], 1e-6) << i;
        ASSERT_NEAR(refR.run(right[i]), block.arrays[1][i] + block.arrays[3][i], 1e-6) << i;
        for (int k = 4; k < 8; ++k)
            ASSERT_EQ(0.0f, block.arrays[k][i]);
    }
}

TEST(BandSplitterBlock, LinkedSplitterIgnoresTheRightInput)
{
    const std::vector<float> left = FilterTest::Noise<float>(400, 17);
    for (const bool glide : {true, false})
    {
        auto noisy = MakeSplitter();
        auto silent = MakeSplitter();
        noisy->setLinkAll(true);
        silent->setLinkAll(true);
        noisy->setGlide(glide);
        silent->setGlide(glide);
        Block a(left, FilterTest::Noise<float>(400, 18)), b(left, std::vector<float>(400, 0.0f));
        ProcessBandSplitterBlock(*noisy, a.bands(), 400);
        ProcessBandSplitterBlock(*silent, b.bands(), 400);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(b.arrays[k], a.arrays[k]) << glide << " array " << k;
        for (int k = 0; k < 8; k += 2)
            EXPECT_EQ(a.arrays[k], a.arrays[k + 1]) << glide << " array " << k;
    }
}

TEST(BandSplitterBlock, LayoutChangesAtTheBlockBoundary)
{
    auto s = MakeSplitter();
    auto reference = MakeSplitter();
    s->setEnabled(1, 0, false);
    s->setEnabled(1, 1, false);
    const std::vector<float> left = FilterTest::Noise<float>(300, 19),
                             right = FilterTest::Noise<float>(300, 20);
    Block first(left, right);
    ProcessBandSplitterBlock(*s, first.bands(), 300);
    FramesThroughVariants<double>(*reference, kLayouts[0], left, right);

    s->setEnabled(1, 0, true);
    Block second(right, left);
    ProcessBandSplitterBlock(*s, second.bands(), 300);
    const auto expected = FramesThroughVariants<double>(*reference, kLayouts[1], right, left);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(k < 6 ? expected[k] : std::vector<float>(300, 0.0f), second.arrays[k]) << k;
}

} // namespace
