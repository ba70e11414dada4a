#include "synth/modules/cutoff_pole_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;

const double kPi = std::acos(-1.0);

// The pole of cutoff x at a processing rate, in double precision.
double Pole(double x, double rate)
{
    return std::exp(-2.0 * kPi * 440.0 * std::pow(2.0, 10.0 * x - 5.0) / rate);
}

// Engines at 44.1 and 96 kHz run their ladders at twice their rate.
const float kRates[] = {88200.0f, 192000.0f};

TEST(CutoffPoleTable, HoldsThePolesOfItsRate)
{
    for (float rate : kRates)
    {
        PoleTableInfo info;
        InitPoleTableInfo(info, rate);
        ASSERT_NE(info.poles, nullptr);
        EXPECT_EQ(info.table->rate, rate);
        EXPECT_NEAR(440.0 * std::pow(2.0, 10.0 * info.xHigh - 5.0), rate / 2.0, rate * 1e-6);
        EXPECT_EQ(info.xLow, -0.5f);
        EXPECT_FLOAT_EQ(info.pNyquist, static_cast<float>(std::exp(-kPi)));
        for (int i = 0; i <= kCutoffPoleSteps; i += 64)
        {
            const double x = info.xLow + i * static_cast<double>(info.span) / kCutoffPoleSteps;
            EXPECT_NEAR(info.poles[i], Pole(x, rate), 2e-6) << "rate " << rate << ", entry " << i;
        }
        EXPECT_EQ(info.poles[kCutoffPoleSteps + 1], info.pNyquist);
        EXPECT_EQ(info.poles[kCutoffPoleSteps + 2], info.pNyquist);
    }
}

// Two rates at once: each lookup follows its own rate's law.
TEST(CutoffPoleTable, LookupFollowsEachRate)
{
    PoleTableInfo low, high;
    InitPoleTableInfo(low, kRates[0]);
    InitPoleTableInfo(high, kRates[1]);
    EXPECT_NE(low.poles, high.poles);
    for (float x : {-0.5f, -0.2f, 0.0f, 0.25f, 0.5f, 0.8f, 1.0f, 1.1f})
    {
        EXPECT_NEAR(LookupPole(low, x), Pole(x, kRates[0]), 2e-5) << x;
        EXPECT_NEAR(LookupPole(high, x), Pole(x, kRates[1]), 2e-5) << x;
    }
    EXPECT_GT(std::fabs(LookupPole(low, 0.5f) - LookupPole(high, 0.5f)), 0.01f);
}

TEST(CutoffPoleTable, OutsideTheTable)
{
    PoleTableInfo info;
    InitPoleTableInfo(info, kRates[0]);
    EXPECT_EQ(LookupPole(info, info.xHigh), info.pNyquist);
    EXPECT_EQ(LookupPole(info, 3.0f), info.pNyquist);
    EXPECT_EQ(LookupPole(info, INFINITY), info.pNyquist);
    EXPECT_NEAR(LookupPole(info, -0.6f), Pole(-0.6, kRates[0]), 1e-6);
    EXPECT_EQ(LookupPole(info, -INFINITY), 1.0f);
}

// Just below xHigh, 1 + t rounds to 2.0, whose mantissa names entry 0, the lowest cutoff: such a
// cutoff gets the pole at half the rate, not a nearly closed filter.
TEST(CutoffPoleTable, JustBelowTheTopIsTheTop)
{
    for (float rate : kRates)
    {
        PoleTableInfo info;
        InitPoleTableInfo(info, rate);
        bool roundsUp = false;
        float x = info.xHigh;
        for (int i = 0; i < 8; ++i)
        {
            x = std::nextafter(x, -1.0f);
            roundsUp = roundsUp || 1.0f + (x - info.xLow) / info.span >= 2.0f;
            EXPECT_NEAR(LookupPole(info, x), info.pNyquist, 1e-4) << "rate " << rate << ", x " << x;
        }
        EXPECT_TRUE(roundsUp) << "rate " << rate << ": no cutoff below the top rounds up";
    }
}

TEST(CutoffPoleTable, SameRateSharesOneTable)
{
    PoleTableInfo a, b;
    InitPoleTableInfo(a, 88200.0f);
    InitPoleTableInfo(b, 88200.0f);
    EXPECT_EQ(a.poles, b.poles);
}

} // namespace
