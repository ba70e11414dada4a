#include "effect/filter/crossover.h"

#include "tests/effect/filter/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;

double LowDb(const Crossover& x, double f)
{
    double dB = 0.0;
    x.lowMagnitude(&f, &dB, 1, true, false);
    return dB;
}

double HighDb(const Crossover& x, double f)
{
    double dB = 0.0;
    x.highMagnitude(&f, &dB, 1, true, false);
    return dB;
}

// A private copy of the crossover's all-pass, run like the crossover runs its own.
struct AllPassCopy
{
    SectionCascade cascade;
    explicit AllPassCopy(const Crossover& x) { SectionCascade::copyDesign(x.allPass(), cascade); }
};

TEST(Crossover, BandLevelsAtTheDefaults)
{
    Crossover x;
    EXPECT_EQ(44100.0, x.getSampleRate());
    EXPECT_EQ(1000.0, x.getFrequency());
    EXPECT_EQ(24, x.getSlope());

    struct Case
    {
        double f, lowDb, lowTolerance, highDb, highTolerance;
    };
    const Case cases[] = {
        {1000.0, -6.0206, 1e-4, -6.0206, 1e-4},
        {100.0, -0.00086, 1e-5, -80.06, 0.005},
        {10000.0, -86.6, 0.05, -0.0004, 1e-5},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.lowDb, LowDb(x, c.f), c.lowTolerance) << c.f;
        EXPECT_NEAR(c.highDb, HighDb(x, c.f), c.highTolerance) << c.f;
    }

    // The two bands add up to an all-pass everywhere.
    for (double f = 10.0; f < 22000.0; f *= 1.17)
    {
        Complex low, high;
        x.lowResponse(&f, &low, 1);
        x.highResponse(&f, &high, 1);
        EXPECT_NEAR(1.0, ComplexMagnitude(low + high), 1e-12) << f;
    }
}

TEST(Crossover, DesignOfTheDefaults)
{
    Crossover x;
    const SectionCascade& l1 = x.lowPass1();
    ASSERT_EQ(1, l1.getSectionCount());
    EXPECT_NEAR(0.004603998, l1.targetB0()[0], 1e-9);
    EXPECT_NEAR(0.009207997, l1.targetB1()[0], 1e-9);
    EXPECT_NEAR(0.004603998, l1.targetB2()[0], 1e-9);
    EXPECT_NEAR(-1.799096409, l1.targetA1()[0], 1e-9);
    EXPECT_NEAR(0.817512403, l1.targetA2()[0], 1e-9);

    const SectionCascade& l2 = x.lowPass2();
    const SectionCascade& ap = x.allPass();
    ASSERT_EQ(1, l2.getSectionCount());
    ASSERT_EQ(1, ap.getSectionCount());
    EXPECT_EQ(l1.targetB0()[0], l2.targetB0()[0]);
    EXPECT_EQ(l1.targetA2()[0], l2.targetA2()[0]);
    EXPECT_EQ(l1.targetA1()[0], ap.targetA1()[0]);
    EXPECT_EQ(l1.targetA2()[0], ap.targetA2()[0]);
    EXPECT_EQ(l1.targetA2()[0], ap.targetB0()[0]);
    EXPECT_EQ(l1.targetA1()[0], ap.targetB1()[0]);
    EXPECT_EQ(1.0, ap.targetB2()[0]);
}

TEST(Crossover, SlopeAndOrder)
{
    struct Case
    {
        int32_t slope, order;
    };
    const Case cases[] = {{24, 2}, {30, 2}, {12, 1}, {96, 8}, {108, 3}, {11, 3}, {0, 3}, {-24, 3}};
    for (const Case& c : cases)
    {
        Crossover x;
        x.setOrder(3);
        x.setSlope(c.slope);
        EXPECT_EQ(c.order, x.getOrder()) << c.slope;
        EXPECT_EQ(12 * c.order, x.getSlope()) << c.slope;
        EXPECT_EQ((c.order + 1) / 2, x.lowPass1().getSectionCount()) << c.slope;
        EXPECT_EQ((c.order + 1) / 2, x.allPass().getSectionCount()) << c.slope;
    }
}

TEST(Crossover, OddOrderEndsInAFirstOrderAllPass)
{
    Crossover x;
    x.setOrder(3);
    const SectionCascade& ap = x.allPass();
    ASSERT_EQ(2, ap.getSectionCount());
    EXPECT_EQ(2, x.lowPass2().getSectionCount());
    EXPECT_EQ(0.0, ap.targetA2()[1]);
    EXPECT_EQ(ap.targetA1()[1], ap.targetB0()[1]);
    EXPECT_EQ(1.0, ap.targetB1()[1]);
    EXPECT_EQ(0.0, ap.targetB2()[1]);
    // The crossover point stays 6 dB down in both bands at every order.
    for (int32_t order = 1; order <= 8; ++order)
    {
        x.setOrder(order);
        EXPECT_NEAR(-6.0206, LowDb(x, 1000.0), 1e-3) << order;
        EXPECT_NEAR(-6.0206, HighDb(x, 1000.0), 1e-3) << order;
    }
}

TEST(Crossover, FrequencyLimits)
{
    Crossover x;
    x.setFrequency(25000.0);
    EXPECT_EQ(1000.0, x.getFrequency());
    x.setFrequency(20000.0);
    EXPECT_EQ(20000.0, x.getFrequency());
    x.setFrequency(0.5);
    EXPECT_EQ(0.5, x.getFrequency());

    // Nothing at or below 0 Hz (or NaN) may reach the designer: the design would be NaN or
    // unstable. The old frequency and a sound design stay.
    const double refused[] = {0.0, -0.0, -250.0, std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity()};
    for (double f : refused)
    {
        x.setFrequency(300.0);
        x.setFrequency(f);
        EXPECT_EQ(300.0, x.getFrequency()) << f;
        EXPECT_TRUE(std::isfinite(x.lowPass1().targetA1()[0])) << f;
        EXPECT_NEAR(-6.0206, LowDb(x, 300.0), 1e-3) << f;
    }
}

TEST(Crossover, SampleRate)
{
    Crossover x;
    const double a1 = x.lowPass1().targetA1()[0];
    x.setSampleRate(0.0);
    x.setSampleRate(-48000.0);
    x.setSampleRate(std::numeric_limits<double>::infinity());
    x.setSampleRate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(44100.0, x.getSampleRate());
    x.setSampleRate(44100.0);
    EXPECT_EQ(44100.0, x.getSampleRate());
    EXPECT_EQ(a1, x.lowPass1().targetA1()[0]);
    x.setSampleRate(96000.0);
    EXPECT_EQ(96000.0, x.getSampleRate());
    EXPECT_NE(a1, x.lowPass1().targetA1()[0]);
    EXPECT_NEAR(-6.0206, LowDb(x, 1000.0), 1e-4);
}

TEST(Crossover, DoubleSplitSumsToItsAllPass)
{
    auto x = std::make_unique<Crossover>();
    x->setFrequency(700.0);
    x->setSlope(36);
    AllPassCopy reference(*x);
    const std::vector<double> input = FilterTest::Noise<double>(4000, 1);
    for (size_t i = 0; i < input.size(); ++i)
    {
        double low = 0.0, high = 0.0;
        x->splitSample(input[i], low, high);
        ASSERT_NEAR(reference.cascade.runGliding(input[i]), low + high, 1e-12) << i;
        if (i == 1500)
        {
            // A new design glides the all-pass and the low-passes alike: the sum still holds.
            x->setFrequency(2500.0);
            SectionCascade::copyDesign(x->allPass(), reference.cascade);
        }
    }
}

TEST(Crossover, BandsInTimeMatchTheResponse)
{
    Crossover x;
    const double w = 2.0 * M_PI * 1000.0 / 44100.0;
    double lowPeak = 0.0, highPeak = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        double low = 0.0, high = 0.0;
        x.splitSample(std::sin(w * i), low, high);
        if (i > 10000)
        {
            lowPeak = std::fmax(lowPeak, std::fabs(low));
            highPeak = std::fmax(highPeak, std::fabs(high));
        }
    }
    EXPECT_NEAR(0.5, lowPeak, 1e-3);
    EXPECT_NEAR(0.5, highPeak, 1e-3);
}

TEST(Crossover, FloatSplitRoundsEachStage)
{
    auto x = std::make_unique<Crossover>();
    x->setSlope(48);
    // The stages as they stand, from copies of the crossover's own cascades.
    SectionCascade l1, l2, ap;
    SectionCascade::copyDesign(x->lowPass1(), l1);
    SectionCascade::copyDesign(x->lowPass2(), l2);
    SectionCascade::copyDesign(x->allPass(), ap);
    const std::vector<double> input = FilterTest::Noise<double>(2000, 2);
    double largest = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float in = static_cast<float>(input[i]);
        const float expectedLow = l2.runDirect(l1.runDirect(in));
        const float expectedHigh = ap.runDirect(in) - expectedLow;
        float low = 0.0f, high = 0.0f;
        x->splitSample(in, low, high);
        ASSERT_EQ(expectedLow, low) << i;
        ASSERT_EQ(expectedHigh, high) << i;
        largest = std::fmax(largest, std::fabs(low));
    }
    EXPECT_GT(largest, 0.1);
}

TEST(Crossover, ResetStartsFromSilenceOnTheTargets)
{
    auto used = std::make_unique<Crossover>();
    auto fresh = std::make_unique<Crossover>();
    for (const double v : FilterTest::Noise<double>(500, 3))
    {
        double low, high;
        used->splitSample(v, low, high);
    }
    used->setFrequency(3000.0);
    fresh->setFrequency(3000.0);
    used->reset();
    EXPECT_TRUE(used->lowPass1().getJump());
    EXPECT_TRUE(used->allPass().getJump());
    for (const double v : FilterTest::Noise<double>(300, 4))
    {
        double lowA, highA, lowB, highB;
        used->splitSample(v, lowA, highA);
        fresh->splitSample(v, lowB, highB);
        ASSERT_EQ(lowB, lowA);
        ASSERT_EQ(highB, highA);
    }
}

TEST(Crossover, MagnitudeForms)
{
    Crossover x;
    x.setOrder(5);
    const std::vector<double> f = {20.0, 200.0, 999.0, 5000.0, 21000.0};
    const int32_t n = static_cast<int32_t>(f.size());
    std::vector<Complex> low(n), high(n);
    x.lowResponse(f.data(), low.data(), n);
    x.highResponse(f.data(), high.data(), n);

    std::vector<double> out(n, 123.0);
    x.lowMagnitude(f.data(), out.data(), n, true, false);
    for (int32_t i = 0; i < n; ++i)
    {
        double once = 0.0;
        x.lowPass1().addMagnitudeResponseDb(&f[i], &once, 1, 44100.0);
        // Each of the two additions is limited to -200 dB.
        EXPECT_DOUBLE_EQ(std::fmax(2.0 * once, -200.0), out[i]) << f[i];
        if (out[i] > -199.0)
        {
            EXPECT_NEAR(20.0 * std::log10(ComplexMagnitude(low[i])), out[i], 1e-9);
        }
    }

    std::vector<double> linear(n, 123.0);
    x.lowMagnitude(f.data(), linear.data(), n, false, false);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_NEAR(ComplexMagnitude(low[i]), linear[i], 1e-14);

    std::vector<double> accumulated(n, 2.0);
    x.highMagnitude(f.data(), accumulated.data(), n, false, true);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ(2.0 * ComplexMagnitude(high[i]), accumulated[i]);

    std::vector<double> addedDb(n, -3.0);
    x.highMagnitude(f.data(), addedDb.data(), n, true, true);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ(-3.0 + 20.0 * std::log10(ComplexMagnitude(high[i])), addedDb[i]);

    std::vector<double> accumulatedLow(n, 0.5);
    x.lowMagnitude(f.data(), accumulatedLow.data(), n, false, true);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_NEAR(0.5 * ComplexMagnitude(low[i]), accumulatedLow[i], 1e-14);
}

} // namespace
