// The LFO window's picture of one cycle: made again after a shape or shift change only, the
// shape's index, the shift moving the cycle by its share of the period, and one point per pixel
// column.

#include "tests/effect/editor/windows_test_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using windowstest::WindowsFrame;

struct OpenLfo
{
    OpenLfo()
    {
        f.lfo->setOpen(true);
        draw();
    }
    void draw() { canvas.draw(f.lfo); }
    std::vector<uint8_t> pixels()
    {
        const Tessim::RenderContext::Image& rows = f.lfo->getPicture().getRows();
        std::vector<uint8_t> all;
        for (unsigned y = 0; y < rows.height(); ++y)
            all.insert(all.end(), rows.row_ptr(static_cast<int>(y)),
                       rows.row_ptr(static_cast<int>(y)) + rows.width() * 4);
        return all;
    }
    // The height of the curve in each column: its rows weighted by their cover.
    std::vector<double> heights()
    {
        const Tessim::RenderContext::Image& rows = f.lfo->getPicture().getRows();
        std::vector<double> centre(rows.width(), -1.0);
        for (unsigned x = 0; x < rows.width(); ++x)
        {
            double sum = 0.0, weight = 0.0;
            for (unsigned y = 0; y < rows.height(); ++y)
            {
                const double a = rows.row_ptr(static_cast<int>(y))[4 * x + 3];
                sum += a * y;
                weight += a;
            }
            if (weight > 0.0)
                centre[x] = sum / weight;
        }
        return centre;
    }
    void set(int32_t index, float value) { Tovrik::SetValue(f.parameter(index), value); }

    WindowsFrame f;
    windowstest::Canvas canvas;
};

constexpr int32_t kRate = 20;
constexpr int32_t kShape = 21;
constexpr int32_t kShift = 26;

TEST(LfoWindow, ThePictureIsMadeAgainOnlyForAShapeOrShiftChange)
{
    OpenLfo l;
    ASSERT_TRUE(l.f.lfo->getPicture().isLoaded());
    EXPECT_FALSE(l.f.lfo->pictureIsStale()) << "made at the first draw with contents";
    const std::vector<uint8_t> sine = l.pixels();

    l.set(kRate, 7.0f);
    EXPECT_FALSE(l.f.lfo->pictureIsStale());
    l.set(kShape, 0.0f); // the same shape again
    EXPECT_FALSE(l.f.lfo->pictureIsStale());
    l.draw();
    EXPECT_EQ(sine, l.pixels());

    l.set(kShape, 2.0f);
    EXPECT_TRUE(l.f.lfo->pictureIsStale());
    l.draw();
    const std::vector<uint8_t> saw = l.pixels();
    EXPECT_NE(sine, saw);

    l.set(kShape, 3.0f);
    l.draw();
    const std::vector<uint8_t> doubleSine = l.pixels();
    l.set(kShape, 2.95f);
    l.draw();
    EXPECT_EQ(doubleSine, l.pixels()) << "2.95 draws the double sine";
    EXPECT_NE(saw, doubleSine);

    l.set(kShape, 0.0f);
    l.draw();
    EXPECT_EQ(sine, l.pixels()) << "back to the same picture";

    // Every column of the 75-pixel graph holds the curve.
    for (double h : l.heights())
        ASSERT_GE(h, 0.0);
    EXPECT_EQ(75u, l.heights().size());
}

TEST(LfoWindow, AShiftOfAQuarterMovesTheSineAQuarterPeriod)
{
    OpenLfo l;
    const std::vector<double> unshifted = l.heights();
    l.set(kShift, 0.25f);
    EXPECT_TRUE(l.f.lfo->pictureIsStale());
    l.draw();
    const std::vector<double> shifted = l.heights();
    const int n = static_cast<int>(unshifted.size());

    // The shift of the whole cycle that matches best, over the columns away from the ends.
    int best = 0;
    double bestError = 1e30;
    for (int k = 0; k < n; ++k)
    {
        double error = 0.0;
        for (int i = 5; i < n - 5; ++i)
        {
            const double d = shifted[static_cast<size_t>(i)] - unshifted[static_cast<size_t>((i + k) % n)];
            error += d * d;
        }
        if (error < bestError)
        {
            bestError = error;
            best = k;
        }
    }
    const int quarter = best <= n / 2 ? best : n - best;
    EXPECT_NEAR(n / 4.0, quarter, 1.0) << "best match at " << best;
}

} // namespace
