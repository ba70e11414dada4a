/*
 * Tests a display that joins four level meters, a spectrum and two filter curves, fed by level and
 * sample calls and by thirteen parameters. A parameter change marks the curve it moves, and the
 * next draw recomputes that curve. A change from another thread raises only the pending flag,
 * which the draw then takes up. A reset likewise waits for the next level call, separately for
 * inputs and outputs. Tests therefore call drawn() both to compare pixels and to bring a display
 * up to date.
 */
#include "effect/gui/multi_display.h"

#include "effect/gui/draw_context.h"
#include "tests/effect/gui/control_rig.h"
#include "tests/support/counting_allocator.h"

#include "effect/framework/parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using Tessim::CMultiDisplay;
using Tessim::CRect;
using Tessim::MultiDisplayCurves;
using Tovrik::CParameter;

// The thirteen parameters as the effect ranges them.
struct Parameters
{
    Parameters()
    {
        // A row's place is the parameter's index, the same one operator[] uses, so the rows must
        // stay in the order of CMultiDisplay::Parameter.
        const struct
        {
            float min, max, value;
        } ranges[CMultiDisplay::kParameterCount] = {
            {40, 22050, 1000}, {0.001f, 22050, 100}, {1, 4, 2}, {1, 4, 2}, {0, 1, 0}, {0, 1, 0},
            {0.54f, 1.5f, 1},  {0.54f, 1.5f, 1},     {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
            {0, 1, 0}};
        for (int32_t i = 0; i < CMultiDisplay::kParameterCount; ++i)
        {
            Tovrik::SetMax(&all[i], ranges[i].max);
            Tovrik::SetMin(&all[i], ranges[i].min);
            // The value goes in last, when both bounds of its range are set.
            Tovrik::SetValue(&all[i], ranges[i].value);
            // The record points into this very object, so a copied Parameters would still refer to
            // the original's parameters.
            record.parameters[i] = &all[i];
        }
        record.size = CRect(100, 50, 400, 250);
    }
    CParameter& operator[](CMultiDisplay::Parameter p) { return all[p]; }

    CParameter all[CMultiDisplay::kParameterCount];
    CMultiDisplay::CInfo record;
};

class MultiDisplayTest : public ::testing::Test
{
protected:
    // Reads the record at the call, so a test sets or clears parameters first. Displays made in
    // one test share the same thirteen parameters.
    CMultiDisplay* make()
    {
        record.record.construct();
        auto* made = static_cast<CMultiDisplay*>(record.record.object);
        rig.add(made);
        return made;
    }
    // Draws into a fresh context; its pixels for comparisons.
    std::vector<uint8_t> drawn(CMultiDisplay* display)
    {
        guitest::FrameRig::Context context;
        display->draw(context);
        const Tessim::PixelMap* pixels = context->getPixelMap();
        // The bytes are copied out because the context, and with it the pixel map, ends with this
        // function.
        return std::vector<uint8_t>(pixels->buffer(), pixels->buffer() + pixels->byteCount());
    }

    // The parameters outlive the frame, whose displays leave them as they go.
    Parameters record;
    guitest::FrameRig rig;
};

TEST_F(MultiDisplayTest, MetersAndCurvesHaveTheirPlacesInTheDisplay)
{
    CMultiDisplay* display = make();
    // Offsets from the display's corner at (100, 50): the meters are 8 wide, start 14 below the
    // top and end 28 above the bottom.
    EXPECT_EQ(display->getMeterRect(CMultiDisplay::InputLeft), CRect(100, 64, 108, 222));
    EXPECT_EQ(display->getMeterRect(CMultiDisplay::InputRight), CRect(110, 64, 118, 222));
    EXPECT_EQ(display->getMeterRect(CMultiDisplay::OutputLeft), CRect(378, 64, 386, 222));
    EXPECT_EQ(display->getMeterRect(CMultiDisplay::OutputRight), CRect(388, 64, 396, 222));
    EXPECT_EQ(display->getCurveArea(), CRect(122, 65, 377, 223));
    // One point per two pixels, rounded down: the area is 377 - 122 = 255 wide, which gives 127.
    EXPECT_EQ(display->getCurves().pointCount(), 127) << "one point per two pixels";
    EXPECT_TRUE(display->isTypeOf("CMultiDisplay"));
    EXPECT_TRUE(display->isTypeOf("CControl"));
    EXPECT_STREQ(display->getClassName(), "CMultiDisplay");

    display->setViewSize(CRect(0, 0, 200, 100));
    // The margins stay fixed while the size changes: 22 left, 15 top, 23 right, 27 bottom. The new
    // width of 155 gives 77 points.
    EXPECT_EQ(display->getCurveArea(), CRect(22, 15, 177, 73));
    EXPECT_EQ(display->getCurves().pointCount(), 77);
    // A new size means a new frequency table, so curves computed on the old one no longer fit.
    EXPECT_TRUE(display->needsRecompute(MultiDisplayCurves::LowPass));
}

TEST_F(MultiDisplayTest, LevelsStepUpAtOnceAndAResetEmptiesTheMetersAtTheNextCall)
{
    CMultiDisplay* display = make();
    display->setInputLevels(0.5f, 0.25f);
    display->setOutputLevels(1.0f, 0.0f);
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputLeft).getLevel(), 20.0 * std::log10(0.5), 1e-3);
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputRight).getLevel(), 20.0 * std::log10(0.25), 1e-3);
    EXPECT_NEAR(display->getMeter(CMultiDisplay::OutputLeft).getLevel(), 0.0, 1e-3);
    display->setInputLevels(0.0f, 0.0f);
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputLeft).getState(), 0.495, 1e-6) << "1 % down";

    display->resetDisplay();
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputLeft).getState(), 0.495, 1e-6)
        << "the audio thread's meters wait for its next call";
    display->setInputLevels(0.0f, 0.0f);
    // With the smoother emptied first, a zero level starts from rest; without the reset it would
    // only have crept down another 1 %.
    EXPECT_LT(display->getMeter(CMultiDisplay::InputLeft).getLevel(), -300.0f) << "from rest";
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputLeft).getHold(), 20.0 * std::log10(0.5), 1e-3)
        << "the hold stays";
    // The input call has used up only the inputs' share of the reset. The output meter keeps its
    // full level until its own call.
    EXPECT_NEAR(display->getMeter(CMultiDisplay::OutputLeft).getLevel(), 0.0, 1e-3);
    display->setOutputLevels(0.0f, 0.0f);
    EXPECT_LT(display->getMeter(CMultiDisplay::OutputLeft).getLevel(), -300.0f);
}

TEST_F(MultiDisplayTest, OnlyChangesThatMoveACurveRecomputeIt)
{
    CMultiDisplay* display = make();
    // A new display starts with both curves marked; drawing once clears the marks, so that the
    // table below starts clean.
    drawn(display);
    EXPECT_FALSE(display->needsRecompute(MultiDisplayCurves::LowPass));
    EXPECT_FALSE(display->needsRecompute(MultiDisplayCurves::HighPass));
    EXPECT_EQ(display->getCurves().cutoff(MultiDisplayCurves::LowPass), 1000.0);
    EXPECT_EQ(display->getCurves().order(MultiDisplayCurves::HighPass), 2);

    const struct
    {
        // The rows build on one another, each compared with what the last draw used. 1000.85 + 0.1
        // is still 1000 in whole Hz, but 1000.95 + 0.1 passes 1001 and marks the low-pass.
        // Envelope, LFO and mode changes leave both curves as they are.
        CMultiDisplay::Parameter parameter;
        float value;
        bool lowPass, highPass;
    } changes[] = {
        {CMultiDisplay::LowPassFrequency, 1000.85f, false, false}, // still 1000 after + 0.1
        {CMultiDisplay::LowPassFrequency, 1000.95f, true, false},
        {CMultiDisplay::HighPassFrequency, 250.0f, false, true},
        {CMultiDisplay::HighPassSlope, 4.0f, false, true},
        {CMultiDisplay::LowPassResonance, 0.5f, true, false},
        {CMultiDisplay::HighPassResonanceWidth, 0.7f, false, true},
        {CMultiDisplay::LowPassEnvelopeStrength, 0.5f, false, false},
        {CMultiDisplay::HighPassLfoStrength, 0.5f, false, false},
        {CMultiDisplay::FilterMode, 1.0f, false, false},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.parameter);
        Tovrik::SetValue(&record[c.parameter], c.value);
        EXPECT_EQ(display->needsRecompute(MultiDisplayCurves::LowPass), c.lowPass);
        EXPECT_EQ(display->needsRecompute(MultiDisplayCurves::HighPass), c.highPass);
        // Clears the marks, so the next row shows only its own effect.
        drawn(display);
    }
    // Still 1000 although 1000.95 caused a recompute: the added 0.1 belongs to the comparison, and
    // the curve itself drops the fraction.
    EXPECT_EQ(display->getCurves().cutoff(MultiDisplayCurves::LowPass), 1000.0);
    EXPECT_EQ(display->getCurves().cutoff(MultiDisplayCurves::HighPass), 250.0);
    EXPECT_EQ(display->getCurves().order(MultiDisplayCurves::HighPass), 8) << "96 dB/oct";

    // From another thread only the control's flag rises; the next draw recomputes.
    std::thread host([&] { Tovrik::SetValue(&record[CMultiDisplay::LowPassSlope], 3.0f); });
    // Joined before the checks, so the change has fully happened and the test reads the flags
    // without a race.
    host.join();
    EXPECT_FALSE(display->needsRecompute(MultiDisplayCurves::LowPass));
    EXPECT_TRUE(display->hasPendingChanges());
    drawn(display);
    // Slope value 3 stands for 48 dB per octave, and 48 / 12 = 4.
    EXPECT_EQ(display->getCurves().order(MultiDisplayCurves::LowPass), 4);
}

TEST_F(MultiDisplayTest, CurvesNeedBothFrequencies)
{
    // A missing parameter is allowed. Without the high-pass frequency the low-pass is not computed
    // either, so its cut-off stays 0.
    record.record.parameters[CMultiDisplay::HighPassFrequency] = nullptr;
    CMultiDisplay* display = make();
    const std::vector<uint8_t> without = drawn(display);
    EXPECT_EQ(display->getCurves().cutoff(MultiDisplayCurves::LowPass), 0.0) << "never computed";
    record.record.parameters[CMultiDisplay::HighPassFrequency] = &record[CMultiDisplay::HighPassFrequency];
    CMultiDisplay* both = make();
    // Same size and values in both displays, so the difference in pixels comes from the curves.
    EXPECT_NE(drawn(both), without);
    EXPECT_EQ(both->getCurves().cutoff(MultiDisplayCurves::LowPass), 1000.0);
}

TEST_F(MultiDisplayTest, ABlockThatIsNoNumberDrawsAsSilence)
{
    CMultiDisplay* silent = make();
    CMultiDisplay* broken = make();
    std::vector<float> zeros(2048, 0.0f);
    std::vector<float> nans(2048, std::numeric_limits<float>::quiet_NaN());
    std::vector<float> infinities(2048, std::numeric_limits<float>::infinity());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Several blocks, because meters and spectrum carry state from one call to the next: a bad
    // value that got into it could show only in a later picture.
    for (int block = 0; block < 3; ++block)
    {
        silent->setInputLevels(0.0f, 0.0f);
        silent->setOutputLevels(0.0f, 0.0f);
        silent->feedSpectrum(zeros.data(), zeros.data(), 2048);
        broken->setInputLevels(nan, std::numeric_limits<float>::infinity());
        broken->setOutputLevels(-std::numeric_limits<float>::infinity(), nan);
        broken->feedSpectrum(nans.data(), infinities.data(), 2048);
        EXPECT_EQ(drawn(broken), drawn(silent)) << "block " << block;
    }
    for (int32_t i = 0; i < CMultiDisplay::kMeterCount; ++i)
        EXPECT_TRUE(std::isfinite(broken->getMeter(static_cast<CMultiDisplay::Meter>(i)).getLevel()));
}

TEST_F(MultiDisplayTest, TheFeedAllocatesNothing)
{
    CMultiDisplay* display = make();
    std::vector<float> block(512, 0.25f);
    // Opened after the display and the block exist, so that only the feeding calls are counted.
    testsupport::AllocationScope scope;
    for (int i = 0; i < 20; ++i)
    {
        display->setInputLevels(0.5f, 0.5f);
        display->setOutputLevels(0.25f, 0.25f);
        display->feedSpectrum(block.data(), block.data(), 512);
        // Asked for halfway, so that the calls of the next round carry out the reset inside the
        // counted stretch.
        if (i == 10)
            display->resetDisplay();
    }
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(scope.heapAllocations(), 0);
}

TEST_F(MultiDisplayTest, ACopyTakesTheBuffersAndTheParametersWithoutFollowingThem)
{
    CMultiDisplay* display = make();
    std::vector<float> block(2048, 0.5f);
    display->feedSpectrum(block.data(), block.data(), 2048);
    display->setInputLevels(0.5f, 0.5f);
    auto* copy = static_cast<CMultiDisplay*>(display->newCopy());
    rig.add(copy);
    // The copy was never fed itself; its new data can only come from the buffers taken over.
    EXPECT_TRUE(copy->getAnalyser().hasNewData());
    EXPECT_EQ(copy->getMeter(CMultiDisplay::InputLeft).getLevel(),
              display->getMeter(CMultiDisplay::InputLeft).getLevel());
    // Drawing both also clears their marks, so the checks after the slope change see that change
    // alone.
    EXPECT_EQ(drawn(copy), drawn(display));
    EXPECT_EQ(copy->getParameter(CMultiDisplay::LowPassSlope), &record[CMultiDisplay::LowPassSlope]);
    Tovrik::SetValue(&record[CMultiDisplay::LowPassSlope], 4.0f);
    EXPECT_TRUE(display->needsRecompute(MultiDisplayCurves::LowPass));
    // The copy holds the same parameter pointer but does not listen to it, so only the original is
    // marked.
    EXPECT_FALSE(copy->needsRecompute(MultiDisplayCurves::LowPass));
}

} // namespace
