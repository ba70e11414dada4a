#include "effect/gui/multi_display_meter.h"

#include "effect/gui/draw_context.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using guitest::Bgra;
using Tessim::CDrawContext;
using Tessim::CRect;
using Tessim::MultiDisplayMeter;

double Db(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

TEST(MultiDisplayMeter, ALevelStepShowsAtOnceAndADropDecaysOnePercentPerUpdate)
{
    MultiDisplayMeter meter;
    meter.update(0.5f, 0);
    EXPECT_NEAR(meter.getLevel(), Db(0.5), 1e-4) << "a step up is shown whole at once";
    // Each update closes 1 % of the distance to the new value.
    double expected = 0.5;
    for (int update = 1; update <= 100; ++update)
    {
        meter.update(0.1f, static_cast<uint32_t>(update));
        expected += (0.1 - expected) * 0.01;
        ASSERT_NEAR(meter.getState(), expected, 1e-5) << "update " << update;
        ASSERT_NEAR(meter.getLevel(), Db(expected), 1e-3) << "update " << update;
    }
    meter.update(1.0f, 101);
    EXPECT_NEAR(meter.getLevel(), 0.0, 1e-4);
}

TEST(MultiDisplayMeter, TheHoldStaysOneSecondThenFallsAbout33DbPerSecondToMinus100)
{
    MultiDisplayMeter meter;
    meter.update(1.0f, 5000);
    EXPECT_NEAR(meter.getHold(), 0.0f, 1e-4);
    // Many quiet updates within the held second take the level far below the hold (the level
    // falls by updates, the hold by time).
    for (int i = 1; i <= 1400; ++i)
        meter.update(0.0f, static_cast<uint32_t>(5000 + i * 999 / 1400));
    EXPECT_LT(meter.getLevel(), -120.0f);
    EXPECT_NEAR(meter.getHold(), 0.0f, 1e-4) << "held for the whole second";
    EXPECT_FALSE(meter.isFalling());
    meter.update(0.0f, 6000);
    EXPECT_TRUE(meter.isFalling());
    EXPECT_NEAR(meter.getHold(), 0.0f, 1e-4) << "the fall starts from where the hold was";
    // 2 dB per 60 ms, however the updates are spaced.
    meter.update(0.0f, 6300);
    EXPECT_NEAR(meter.getHold(), -10.0f, 0.01);
    for (uint32_t now = 6310; now <= 7000; now += 10)
        meter.update(0.0f, now);
    EXPECT_NEAR(meter.getHold(), -1000.0 / 60.0 * 2.0, 0.01);
    meter.update(0.0f, 9500);
    EXPECT_EQ(meter.getHold(), MultiDisplayMeter::kLowestHold) << "never below -100 dB";
    meter.update(0.0f, 12000);
    EXPECT_EQ(meter.getHold(), MultiDisplayMeter::kLowestHold);

    // A louder level takes the hold back up and stops the fall; the tick count may wrap.
    meter.update(0.25f, 0xFFFFFFF0u);
    EXPECT_NEAR(meter.getHold(), Db(0.25), 1e-3);
    EXPECT_FALSE(meter.isFalling());
    meter.update(0.0f, 0xFFFFFFF0u + 999u);
    EXPECT_FALSE(meter.isFalling()) << "999 ms across the wrap are not yet a second";
    meter.update(0.0f, 0xFFFFFFF0u + 1000u);
    EXPECT_TRUE(meter.isFalling());
}

TEST(MultiDisplayMeter, ValuesThatAreNoNumberEnterAsSilenceAndResetEmptiesTheSmoother)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad)
    {
        MultiDisplayMeter meter;
        meter.update(0.5f, 0);
        meter.update(value, 1);
        EXPECT_NEAR(meter.getState(), 0.5 * 0.99, 1e-6) << value;
        EXPECT_TRUE(std::isfinite(meter.getLevel())) << value;
        EXPECT_TRUE(std::isfinite(meter.getHold())) << value;
    }
    MultiDisplayMeter meter;
    meter.update(0.5f, 0);
    meter.reset();
    EXPECT_EQ(meter.getState(), 0.0f);
    EXPECT_EQ(meter.getLevel(), MultiDisplayMeter::kResetLevel);
    EXPECT_NEAR(meter.getHold(), Db(0.5), 1e-3) << "a reset leaves the hold";
}

// A meter 8 x 100 pixels: 50 lines, 2 pixels apart from the top; line i (from the bottom) lies
// at row 2 (49 - i) and stands for (i - 50) / 1.1 + 7 dB.
class MeterDrawing : public ::testing::Test
{
protected:
    static constexpr int kLines = 50;

    // The colour drawn on line i, read at the line's row in the middle of the meter.
    Bgra line(int i) { return surface.at(4, 2 * (kLines - 1 - i)); }
    void draw(float level, float hold)
    {
        surface.pixels.assign(surface.pixels.size(), Bgra{0, 0, 0, 0});
        CDrawContext context(&surface.context);
        MultiDisplayMeter::Draw(&context, CRect(0, 0, 8, 100), level, hold);
    }
    static bool Red(const Bgra& p) { return p.a > 0 && p.r > p.b + 50; }
    static bool Grey(const Bgra& p) { return p.a > 0 && p.b > p.r; }

    guitest::Surface surface{8, 100, Bgra{0, 0, 0, 0}};
};

TEST_F(MeterDrawing, LinesAreLitUpToTheLevelAndAtTheHold)
{
    // Level -20 dB: index trunc(50 - 27 * 1.1) = 20; hold -10 dB: index 31; 0 dB: index 42.
    draw(-20.0f, -10.0f);
    const int lit = line(0).a;
    EXPECT_GT(lit, 100);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(line(i).a, lit) << "line " << i << " is lit";
    EXPECT_EQ(line(31).a, lit) << "the hold line is lit";
    EXPECT_LT(line(21).a, lit / 2) << "above the level, unlit";
    EXPECT_GT(line(42).a, line(41).a) << "the 0 dB line stands out among the unlit ones";
    for (int i = 0; i < kLines; ++i)
        EXPECT_FALSE(Red(line(i))) << "nothing is red below 0 dB, line " << i;
}

TEST_F(MeterDrawing, AboveZeroDbTheLitLinesAboveTheZeroLineAreRed)
{
    // +3 dB: index trunc(50 - 4 * 1.1) = 45.
    draw(3.0f, 3.0f);
    for (int i = 0; i <= 42; ++i)
        EXPECT_TRUE(Grey(line(i))) << "line " << i;
    for (int i = 43; i <= 45; ++i)
        EXPECT_TRUE(Red(line(i))) << "line " << i;
    EXPECT_TRUE(Grey(line(46))) << "unlit above the level";

    // A hold over 0 dB (+2 dB: index 44) alone turns the lit lines above the zero line red too.
    draw(-20.0f, 2.0f);
    EXPECT_TRUE(Red(line(44)));
    EXPECT_TRUE(Grey(line(20)));
}

TEST_F(MeterDrawing, LevelsThatAreNoNumberOrFarOffDrawAsSilenceOrFull)
{
    draw(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity());
    for (int i = 0; i < kLines; ++i)
        EXPECT_LT(line(i).a, 100) << "nothing lit, line " << i;
    draw(1.0e30f, -1.0e30f);
    for (int i = 0; i < kLines; ++i)
        EXPECT_GT(line(i).a, 100) << "all lit, line " << i;
}

} // namespace
