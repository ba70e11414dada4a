/*
 * Checks the low-pass and high-pass curves first as numbers, against the effect's own filter
 * cache, and then as pixels on a surface. setArea() comes first, since it lays out the frequency
 * table with one point per two pixels. compute() then fills one curve's dB values over that table,
 * and draw() paints what was computed last. The drawing tests find their pixels with PointOf(), so
 * they read where a curve should lie.
 */
#include "effect/gui/multi_display_curves.h"

#include "effect/gui/draw_context.h"
#include "tests/effect/gui/surface.h"

#include "effect/filter/filter_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using Tessim::CDrawContext;
using Tessim::CRect;
using Tessim::MultiDisplayCurves;

// A curve area 500 pixels wide: 250 points.
const CRect kArea(22, 15, 522, 265);

// The curve's value in dB at f, read between its table's points on the logarithmic axis.
double CurveAt(const MultiDisplayCurves& curves, MultiDisplayCurves::Filter which, double f)
{
    const double* table = curves.frequencies();
    const double* db = curves.curve(which);
    int32_t i = 0;
    // Stops at the segment that holds f. The bound keeps i + 1 below pointCount(); an f past the
    // last point is extended from the last segment.
    while (i + 2 < curves.pointCount() && table[i + 1] < f)
        ++i;
    // Share of the segment on a logarithmic axis: between 100 and 400 Hz, 200 Hz gives log 2 / log
    // 4 = 0.5.
    const double t = std::log(f / table[i]) / std::log(table[i + 1] / table[i]);
    return db[i] + (db[i + 1] - db[i]) * t;
}

TEST(MultiDisplayCurves, SlopesOneToFourDrawTheFilterCacheAt12To96DbPerOctave)
{
    MultiDisplayCurves curves;
    ASSERT_TRUE(curves.setArea(kArea));
    ASSERT_EQ(curves.pointCount(), 250);
    EXPECT_NEAR(curves.frequencies()[0], 25.0, 1e-9);
    // The table reaches 18 kHz at index pointCount(), one past the last counted point, so it must
    // hold more entries than the count says.
    EXPECT_NEAR(curves.frequencies()[250], 18000.0, 1e-6);

    const struct
    {
        // Whole slope values 1 to 4 double the slope each time. 2.95 has to count as 3 (48 dB);
        // cut down to 2 it would give 24 dB.
        float slopeValue;
        int32_t slopeDb;
    } cases[] = {{1.0f, 12}, {2.0f, 24}, {2.95f, 48}, {4.0f, 96}};
    for (const auto& c : cases)
    {
        // The fraction of the frequency is dropped, so 1000.4 must match a reference set to
        // exactly 1000.
        curves.compute(MultiDisplayCurves::LowPass, 1000.4, c.slopeValue, 0.0f, 1.0f);
        EXPECT_EQ(curves.order(MultiDisplayCurves::LowPass), c.slopeDb / 12) << c.slopeDb;
        EXPECT_EQ(curves.cutoff(MultiDisplayCurves::LowPass), 1000.0);

        // What the effect's own filter cache does at that slope.
        std::unique_ptr<DSP::FilterCache> reference(new DSP::FilterCache);
        reference->setSlope(c.slopeDb);
        reference->setFrequency(1000.0);
        std::vector<double> expected(260);
        // Compared over 260 entries, ten more than pointCount(), so the curve has to be filled
        // past its counted points too.
        reference->addResponseDb(curves.frequencies(), expected.data(), 260);
        for (int32_t i = 0; i < 260; ++i)
            ASSERT_NEAR(curves.curve(MultiDisplayCurves::LowPass)[i], expected[i], 1e-9)
                << c.slopeDb << " dB/oct, point " << i;

        // One octave well above the 1 kHz cut-off, where the fall is close to the nominal slope.
        // The tolerance is a tenth of it: 9.6 dB at 96 dB per octave.
        const double drop = CurveAt(curves, MultiDisplayCurves::LowPass, 2000.0) -
                            CurveAt(curves, MultiDisplayCurves::LowPass, 4000.0);
        EXPECT_NEAR(drop, c.slopeDb, 0.1 * c.slopeDb) << "from 2 to 4 kHz at " << c.slopeDb << " dB/oct";
    }
    // A slope value outside 1 ... 4 keeps the order.
    curves.compute(MultiDisplayCurves::LowPass, 1000.0, 7.0f, 0.0f, 1.0f);
    EXPECT_EQ(curves.order(MultiDisplayCurves::LowPass), 8);
}

TEST(MultiDisplayCurves, TheCutoffIsClampedAndTheResonancePeakFadesAtTheLowestCutoffs)
{
    MultiDisplayCurves curves;
    curves.setArea(kArea);
    const struct
    {
        double frequency;
        // Limits are 10 and 22000 Hz, with whole Hz between them: 999.9 becomes 999, not 1000. A
        // frequency that is no number ends at the upper limit, and the curve must still be finite.
        double cutoff;
    } clamps[] = {
        {5.0, 10.0}, {999.9, 999.0}, {30000.0, 22000.0}, {std::numeric_limits<double>::quiet_NaN(), 22000.0}};
    for (const auto& c : clamps)
    {
        curves.compute(MultiDisplayCurves::HighPass, c.frequency, 2.0f, 0.0f, 1.0f);
        EXPECT_EQ(curves.cutoff(MultiDisplayCurves::HighPass), c.cutoff) << c.frequency;
        for (int32_t i = 0; i < curves.pointCount(); ++i)
            ASSERT_TRUE(std::isfinite(curves.curve(MultiDisplayCurves::HighPass)[i]));
    }

    // The peak adds resonance x 24 dB at the cut-off, faded in below 100 Hz.
    const struct
    {
        double frequency;
        // The lowest case expects 24 x 0.45 = 10.8 dB.
        double peakDb;
    } peaks[] = {{1000.0, 24.0}, {4000.0, 24.0}, {50.0, 24.0 * 0.45}};
    for (const auto& p : peaks)
    {
        curves.compute(MultiDisplayCurves::LowPass, p.frequency, 2.0f, 0.0f, 1.0f);
        // The curve without resonance is taken away from the one with it, which leaves the peak
        // alone whatever the filter does at its cut-off.
        const double plain = CurveAt(curves, MultiDisplayCurves::LowPass, p.frequency);
        curves.compute(MultiDisplayCurves::LowPass, p.frequency, 2.0f, 1.0f, 1.0f);
        const double resonant = CurveAt(curves, MultiDisplayCurves::LowPass, p.frequency);
        EXPECT_NEAR(resonant - plain, p.peakDb, 0.05 * p.peakDb) << p.frequency;
    }
}

// The strong colour is the curves' own; faint pixels carry a tenth of its alpha.
class CurveDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        curves.setArea(kArea);
        curves.compute(MultiDisplayCurves::LowPass, 1000.0, 4.0f, 0.0f, 1.0f);
        curves.compute(MultiDisplayCurves::HighPass, 200.0, 4.0f, 0.0f, 1.0f);
    }
    int alphaAt(bool notch, const Tessim::CPoint& p)
    {
        // Wiped before each reading, since alpha from an earlier draw would add to this one.
        surface.pixels.assign(surface.pixels.size(), guitest::Bgra{0, 0, 0, 0});
        CDrawContext context(&surface.context);
        curves.draw(&context, kArea, notch);
        return surface.at(static_cast<int>(p.x), static_cast<int>(p.y)).a;
    }

    MultiDisplayCurves curves;
    // Larger than the curve area on all sides, so that pixels drawn outside it are recorded and
    // not cut off by the surface.
    guitest::Surface surface{540, 280, guitest::Bgra{0, 0, 0, 0}};
};

TEST_F(CurveDrawing, NotchModeDrawsBothCurvesStrongAndBandPassModeTheirSum)
{
    // At 25 Hz the low-pass is flat (0 dB) and the high-pass far down; at 18 kHz the reverse.
    const Tessim::CPoint lowPassAt25 =
        MultiDisplayCurves::PointOf(kArea, 1, curves.curve(MultiDisplayCurves::LowPass)[1]);
    EXPECT_GT(alphaAt(true, lowPassAt25), 150) << "notch: the low-pass curve itself is strong";
    const int faint = alphaAt(false, lowPassAt25);
    EXPECT_GT(faint, 10);
    EXPECT_LT(faint, 60) << "band-pass: only its faint line lies here";

    // Both cut-offs at 1 kHz: each curve is 6 dB down there, their sum 12 dB, where only the
    // band-pass mode draws.
    curves.compute(MultiDisplayCurves::HighPass, 1000.0, 4.0f, 0.0f, 1.0f);
    int32_t i = 0;
    // Finds the first point at or above 1 kHz; the table runs to 18 kHz, so the search ends.
    while (curves.frequencies()[i] < 1000.0)
        ++i;
    const double lowPass = curves.curve(MultiDisplayCurves::LowPass)[i];
    const double sum = lowPass + curves.curve(MultiDisplayCurves::HighPass)[i];
    // Guards the pixel checks below: with less distance, the strong low-pass line could cover the
    // point where the sum is read.
    ASSERT_LT(sum, lowPass - 4.0);
    const Tessim::CPoint sumPoint = MultiDisplayCurves::PointOf(kArea, i, sum);
    EXPECT_GT(alphaAt(false, sumPoint), 150);
    EXPECT_LT(alphaAt(true, sumPoint), 60);
}

TEST_F(CurveDrawing, CurvesStayInsideTheCurveArea)
{
    surface.pixels.assign(surface.pixels.size(), guitest::Bgra{0, 0, 0, 0});
    CDrawContext context(&surface.context);
    curves.draw(&context, kArea, true);
    const guitest::Changes drawn = surface.changedFrom(guitest::Bgra{0, 0, 0, 0});
    // With nothing drawn, the bounds below would prove nothing.
    ASSERT_GT(drawn.count, 0);
    EXPECT_GE(drawn.left, kArea.left);
    EXPECT_GE(drawn.top, kArea.top);
    EXPECT_LT(drawn.right, kArea.right + 1);
    EXPECT_LT(drawn.bottom, kArea.bottom + 1);
}

} // namespace
