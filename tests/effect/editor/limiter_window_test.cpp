// The limiter window's gain-reduction bar: a deeper reduction at once, the recovery 1 % of the
// way per block, the bar's length by the dB, and the bar drawn from the 0 dB end.

#include "tests/effect/editor/windows_test_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Tessim::CRect;
using windowstest::WindowsFrame;

float Decibels(float gain)
{
    return 20.0f * std::log10(gain);
}

TEST(LimiterWindow, AReductionShowsAtOnceAndRecoversOnePercentPerBlock)
{
    WindowsFrame f;
    Tessim::CLimiterWindow* limiter = f.limiter;
    EXPECT_EQ(1.0f, limiter->getGain());
    EXPECT_EQ(0.0f, limiter->barFraction());

    limiter->setLimiterGain(1.0f);
    limiter->setLimiterGain(0.5f);
    EXPECT_NEAR(-6.02f, Decibels(limiter->getGain()), 0.01f);
    float expected = 0.5f;
    for (int block = 1; block <= 50; ++block)
    {
        limiter->setLimiterGain(1.0f);
        expected += (1.0f - expected) * 0.01f;
        ASSERT_NEAR(expected, limiter->getGain(), 1e-6f) << block;
    }
    limiter->setLimiterGain(0.25f);
    EXPECT_NEAR(0.25f, limiter->getGain(), 1e-6f) << "deeper again at once";
}

TEST(LimiterWindow, TheBarGrowsFromTheZeroEndByTheDecibels)
{
    const struct
    {
        float gain;
        float fraction;
    } cases[] = {
        {1.0f, 0.0f},
        {0.5f, 6.0206f / 24.0f},
        {std::pow(10.0f, -0.6f), 0.5f},
        {std::pow(10.0f, -1.2f), 1.0f},
        {0.001f, 1.0f},
        {2.0f, 6.0206f / 24.0f}, // above 1 as for the same dB below
        {0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gain);
        WindowsFrame f;
        // Long enough for a rise to arrive as well.
        for (int block = 0; block < 3000; ++block)
            f.limiter->setLimiterGain(c.gain);
        EXPECT_NEAR(c.fraction, f.limiter->barFraction(), 1e-4f);
    }

    // Drawn: -24 dB fills the 100 pixels of the scale, none fills nothing.
    auto barPixels = [](float gain)
    {
        WindowsFrame f;
        windowstest::Canvas canvas;
        f.limiter->setOpen(true);
        f.limiter->setLimiterGain(gain);
        canvas.draw(f.limiter);
        const CRect& meter = f.limiter->getMeterRect();
        const int x1 = static_cast<int>(meter.left + 2.0);
        const int y = static_cast<int>(meter.top + 4.5);
        // Inside the bar's row: the scale's outline and the body's colour, or the bar's fill.
        const guitest::Bgra inside = canvas.at(x1 + 95, y);
        const guitest::Bgra atLeft = canvas.at(x1 + 5, y);
        const guitest::Bgra atMiddle = canvas.at(x1 + 60, y);
        struct
        {
            guitest::Bgra right, middle, left;
        } seen{inside, atMiddle, atLeft};
        return seen;
    };
    const auto full = barPixels(std::pow(10.0f, -1.2f));
    const auto none = barPixels(1.0f);
    const auto half = barPixels(std::pow(10.0f, -0.6f) * 0.999f);
    EXPECT_NE(none.right, full.right);
    EXPECT_NE(none.left, full.left);
    EXPECT_EQ(none.left, half.left) << "12 dB reaches the middle only";
    EXPECT_EQ(full.right, half.right);
    EXPECT_EQ(full.middle, half.middle);
}

} // namespace
