/*
 * Plays both sides of SpectrumAnalyser in one thread: feed hands in blocks of samples as the audio
 * side does, and analyse takes a completed window as the GUI side does. A full window raises a
 * flag, and windows completed before analyse takes it are dropped, so the order of the two calls
 * decides which samples reach the bins. Bins, columns and outline points are then checked against
 * values worked out here. The last test draws onto a Surface and compares the alpha that the grid
 * and its labels leave behind.
 */
#include "effect/gui/spectrum_analyser.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "tests/effect/gui/surface.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{

using Tessim::CDrawContext;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::SpectrumAnalyser;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kWindow = SpectrumAnalyser::kWindowSize;

// Feeds frames of a signal in blocks of 512, the same on both channels.
template <class Signal> void Feed(SpectrumAnalyser& analyser, int64_t first, int32_t frames, Signal signal)
{
    std::vector<float> block(512);
    for (int32_t done = 0; done < frames;)
    {
        // The last block is shorter when frames is no multiple of 512. The time given to signal
        // runs on across blocks, so a sine has no jump at a block's edge.
        const int32_t n = std::min<int32_t>(512, frames - done);
        for (int32_t i = 0; i < n; ++i)
            block[static_cast<size_t>(i)] = signal(first + done + i);
        analyser.feed(block.data(), block.data(), n);
        done += n;
    }
}

void FeedConstant(SpectrumAnalyser& analyser, float value, int32_t frames)
{
    // The signal ignores its time, so starting at 0 on each call makes no difference.
    Feed(analyser, 0, frames, [value](int64_t) { return value; });
}

// The bin a window of a constant c reaches from silence: |X(0)| is c times the Blackman
// window's mean (0.42), plus the display's 15 dB.
double ConstantTarget(double c)
{
    double sum = 0.0;
    for (int32_t i = 0; i < kWindow; ++i)
    {
        // Dividing by kWindow - 1 puts the last sample at 2 pi, so the window is symmetric and
        // both ends are 0.34 + (0.16 - 0.5) = 0.
        const double x = 2.0 * kPi * i / (kWindow - 1);
        // The Blackman form 0.42 - 0.5 cos x + 0.08 cos 2x, with cos 2x written as 2 cos x cos x -
        // 1: that takes 0.08 off the constant and doubles the factor of the square.
        sum += 0.34 + std::cos(x) * (0.16 * std::cos(x) - 0.5);
    }
    // For c = 0.5 this is 20 * log10(0.5 * 0.42) + 15, about 1.44; halving c takes off about 6.02.
    return 20.0 * std::log10(c * sum / kWindow) + 15.0;
}

TEST(SpectrumAnalyser, AFullWindowIsHandedOverOnceAndOneThatFindsTheLastUntakenIsDropped)
{
    SpectrumAnalyser analyser;
    // One sample short of a window, so the single sample fed next is the one that completes it.
    FeedConstant(analyser, 0.5f, kWindow - 1);
    EXPECT_FALSE(analyser.hasNewData());
    EXPECT_FALSE(analyser.analyse());
    FeedConstant(analyser, 0.5f, 1);
    EXPECT_TRUE(analyser.hasNewData());
    EXPECT_TRUE(analyser.analyse());
    EXPECT_FALSE(analyser.hasNewData()) << "the GUI clears the flag";
    EXPECT_NEAR(analyser.getBin(0), ConstantTarget(0.5), 1e-3) << "a bin jumps up at once";
    EXPECT_FALSE(analyser.analyse()) << "one window, one analysis";

    FeedConstant(analyser, 0.25f, kWindow);
    FeedConstant(analyser, 0.125f, kWindow); // finds the flag raised: dropped
    EXPECT_TRUE(analyser.analyse());
    // About 1.44 - 6.02 * 0.3 = -0.36. Had the 0.125 window replaced the 0.25 one, the bin would
    // have dropped by 12.04 * 0.3 to about -2.17.
    const double expected = ConstantTarget(0.5) + (ConstantTarget(0.25) - ConstantTarget(0.5)) * 0.3;
    EXPECT_NEAR(analyser.getBin(0), expected, 1e-3)
        << "the first window was kept, and the bin moved 0.3 down";
}

TEST(SpectrumAnalyser, ASineOf1KhzPeaksAtItsColumnWhateverItsPhase)
{
    constexpr int32_t kWidth = 300;
    // About 168.2, so with the tolerance of 2 the peak may lie in columns 167 to 170.
    const double expectedColumn = kWidth * std::log(40.0) / std::log(720.0);
    float firstPeak = 0.0f;
    for (double phase : {0.0, 0.7, kPi / 2.0, 2.1, kPi, 4.4})
    {
        // A new analyser for each phase: a bin falls just 0.3 of the way per analysis, so a reused
        // one would still show part of the phase before.
        SpectrumAnalyser analyser;
        Feed(analyser, 0, 3 * kWindow,
             [phase](int64_t t)
             { return static_cast<float>(0.1 * std::sin(2.0 * kPi * 1000.0 * t / 44100.0 + phase)); });
        // Three windows were full; the first was taken, the others found it untaken.
        ASSERT_TRUE(analyser.analyse());
        int32_t peakColumn = 0;
        for (int32_t c = 1; c < kWidth; ++c)
            if (analyser.columnValue(c, kWidth) > analyser.columnValue(peakColumn, kWidth))
                peakColumn = c;
        EXPECT_NEAR(peakColumn, expectedColumn, 2.0) << "phase " << phase;
        const float peak = analyser.columnValue(peakColumn, kWidth);
        EXPECT_LT(peak, 0.0f) << "below the top of the display, so the peak is a peak";
        // Phase 0.0 has to stay first in the list, since the later phases are measured against the
        // peak stored here.
        if (phase == 0.0)
            firstPeak = peak;
        EXPECT_NEAR(peak, firstPeak, 0.05) << "the magnitude does not depend on the phase: " << phase;
    }
}

TEST(SpectrumAnalyser, AResetEmptiesEachSideAndAWindowFromBeforeItIsNotShown)
{
    SpectrumAnalyser analyser;
    FeedConstant(analyser, 0.5f, kWindow);
    ASSERT_TRUE(analyser.analyse());
    FeedConstant(analyser, 0.5f, kWindow); // published before the reset
    FeedConstant(analyser, 0.5f, 1000);    // half a window gathered before the reset
    // Each side carries out its own part later: the GUI side in the analyse that follows, the
    // audio side at its next feed.
    analyser.requestReset();
    EXPECT_FALSE(analyser.analyse()) << "the window from before the reset is dropped";
    for (int32_t k = 0; k < SpectrumAnalyser::kBinCount; ++k)
        ASSERT_EQ(analyser.getBin(k), SpectrumAnalyser::kEmptyBin) << k;
    // The audio side empties what it gathered; the window fills on from where it was.
    FeedConstant(analyser, 0.0f, kWindow - 1000);
    // The window is full after kWindow - 1000 more samples, so the reset cleared the gathered
    // samples without moving the write position back.
    ASSERT_TRUE(analyser.analyse());
    EXPECT_LT(analyser.getBin(0), -60.0f) << "the 1000 samples before the reset were emptied";
}

TEST(SpectrumAnalyser, SamplesThatAreNoNumberEnterAsSilenceAndTheFeedAllocatesNothing)
{
    SpectrumAnalyser analyser;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> left(4096), right(4096);
    for (size_t i = 0; i < left.size(); ++i)
    {
        // The bad samples of the two channels are out of step: sample 0 is bad on both, 1 on the
        // left alone, 5 on the right alone and 2 on neither. Cleaning one channel is therefore not
        // enough.
        left[i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : 0.25f);
        right[i] = i % 5 == 0 ? -inf : 0.25f;
    }
    {
        // The vectors are filled before this scope opens, and analyse and spectrumPoints run after
        // it closes, so the counts cover feed and requestReset alone.
        testsupport::AllocationScope scope;
        analyser.feed(left.data(), right.data(), 4096);
        analyser.feed(left.data(), right.data(), 0);
        analyser.feed(nullptr, right.data(), 100);
        analyser.requestReset();
        analyser.feed(left.data(), right.data(), 4096);
        EXPECT_EQ(scope.allocations(), 0);
        EXPECT_EQ(scope.heapAllocations(), 0);
    }
    analyser.analyse();
    for (int32_t k = 0; k < SpectrumAnalyser::kBinCount; ++k)
        ASSERT_TRUE(std::isfinite(analyser.getBin(k))) << k;
    const CRect area(10, 20, 310, 170);
    for (const CPoint& p : analyser.spectrumPoints(area))
    {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // The curve has to stay between the area's top at 20 and its bottom at 170, however low a
        // bin falls.
        EXPECT_GE(p.y, area.top);
        EXPECT_LE(p.y, area.bottom);
    }
}

TEST(SpectrumAnalyser, TheSpectrumIsAFilledShapeOverTheAreaOnAGridRenderedOnce)
{
    SpectrumAnalyser analyser;
    const CRect area(20, 10, 320, 160);
    const std::vector<CPoint>& points = analyser.spectrumPoints(area);
    // The area is 300 wide and the shape has two points more. The last two lie on the bottom at
    // the right and left edges, which closes the shape for filling.
    ASSERT_EQ(points.size(), 302u);
    const auto at = [](const CPoint& p) { return std::make_pair(p.x, p.y); };
    EXPECT_EQ(at(points[0]), std::make_pair(20.0, 160.0)) << "silence lies on the bottom";
    EXPECT_EQ(at(points[300]), std::make_pair(320.0, 160.0));
    EXPECT_EQ(at(points[301]), std::make_pair(20.0, 160.0));

    // Starts transparent, so the alpha of a pixel tells what was drawn there. Two draws pile up
    // before it is read, so alphas are compared with each other and not with exact values. Silence
    // keeps the spectrum on the bottom, away from the row examined.
    guitest::Surface surface(340, 200, guitest::Bgra{0, 0, 0, 0});
    CDrawContext context(&surface.context);
    analyser.draw(&context, area);
    Tessim::CBitmap* grid = analyser.getGridBitmap();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getWidth(), 300);
    EXPECT_EQ(grid->getHeight(), 162) << "the area and a strip for the labels";
    analyser.draw(&context, area);
    EXPECT_EQ(analyser.getGridBitmap(), grid);

    // The 1 kHz line is a major one; between marks lie minor lines; below the area, labels.
    const int x1k = static_cast<int>(std::floor(299.0 * SpectrumAnalyser::AxisPosition(1000.0) + 0.5));
    const int xMinor = static_cast<int>(std::floor(299.0 * SpectrumAnalyser::AxisPosition(1500.0) + 0.5));
    const int xFree = static_cast<int>(std::floor(299.0 * SpectrumAnalyser::AxisPosition(1583.0) + 0.5));
    const int row = 40; // between the level lines
    // Takes grid coordinates and adds the area's corner (20, 10) to reach the surface.
    const auto alpha = [&](int x, int y) { return surface.at(20 + x, 10 + y).a; };
    EXPECT_GT(alpha(x1k, row), alpha(xMinor, row));
    EXPECT_GT(alpha(xMinor, row), alpha(xFree, row));
    EXPECT_GT(alpha(xFree, row), 0) << "the grid's background";
    int labelPixels = 0;
    // Rows 150 to 161 are the 12 of the strip under an area 150 high.
    for (int y = 150; y < 162; ++y)
        for (int x = 0; x < 300; ++x)
            labelPixels += alpha(x, y) > 100;
    EXPECT_GT(labelPixels, 50);

    const CRect larger(20, 10, 420, 160);
    // This area ends at column 420 on a surface 340 wide, so part of it falls outside; the grid
    // still gets its full width.
    analyser.draw(&context, larger);
    EXPECT_EQ(analyser.getGridBitmap()->getWidth(), 400) << "a new area renders the grid again";
}

} // namespace
