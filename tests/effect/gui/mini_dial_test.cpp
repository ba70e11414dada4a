/*
 * Drives a dial inside a frame rig by calling its mouse handlers directly, and checks the
 * parameter's value, the begin and end edits the rig records, the readout text and the pixels
 * drawn. A test first changes the shared record, then calls make() to build a dial from it. drag()
 * plays a whole press, move and release, so one call is one edit gesture. Parameters are reset
 * with SetValue between drags because a drag works on from the value it finds.
 */
#include "effect/gui/mini_dial.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/startup_fonts.h"
#include "tests/effect/gui/control_rig.h"

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

using guitest::FrameRig;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_MiniDial;
using Tovrik::CParameter;

// Counts change notices. A test zeroes the count after attaching, so that only what follows is
// measured.
struct Watcher : Tovrik::ParameterChangeListener
{
    void valueChanged(CParameter*) override { ++calls; }
    int calls = 0;
};

class MiniDialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The id is what the rig's edit records carry, so the tests look for "begin 21" and "end
        // 21".
        cutoff.id = 21;
        cutoff.shortLabel = "Cut";
        cutoff.displayType = 5;
        Tovrik::SetMax(&cutoff, 1000.0f);
        readout.displayType = 11;
        // The text parameter starts out on the fixture's buffer, which lets a test see that the
        // dial later points it at a buffer of its own.
        readout.userData = readoutText;
        record.size = CRect(10, 10, 110, 24);
        record.dialParameter = &cutoff;
        record.valueDisplay = &readout;
    }
    // Builds from the record as it stands at the call and leaves the object in record.object. A
    // second call makes a further dial on the same parameters, so a test can compare settings.
    Tessim_MiniDial* make()
    {
        record.construct();
        return rig.add(static_cast<Tessim_MiniDial*>(record.object));
    }
    // A drag from (50, y0) by dy pixels upwards in one move, then the release.
    void drag(Tessim_MiniDial* dial, int32_t buttons, double dy, double y0 = 300.0)
    {
        // y0 = 300 lies below the dial's rectangle (rows 10 to 24). That does no harm here, since
        // the handlers are called directly and a drag counts by its distance.
        CPoint start(50, y0);
        dial->onMouseDown(start, buttons);
        // Rows grow downwards, so moving up by dy means subtracting it: 300 - 200 = 100.
        CPoint to(50, y0 - dy);
        dial->onMouseMoved(to, buttons);
        dial->onMouseUp(to, 0);
    }
    // Value over maximum is the place in the range only while the minimum is 0: 500 of 1000 gives
    // 0.5.
    float position() const { return cutoff.value / cutoff.max; }

    CParameter cutoff;
    CParameter readout;
    char readoutText[Tovrik::kTextParameterBufferSize] = "";
    Tessim_MiniDial::CInfo record;
    // Declared last and so destroyed first: the rig goes while the record and both parameters
    // still exist.
    FrameRig rig;
};

TEST_F(MiniDialTest, TwoHundredPixelsSpanTheRangeAndTwoThousandWithShiftOrTheRightButton)
{
    Tessim_MiniDial* dial = make();
    const struct
    {
        int32_t buttons;
        double pixels;
    } cases[] = {{Tessim::MouseLeft, 200},
                 {Tessim::MouseLeft | Tessim::ModifierShift, 2000},
                 {Tessim::MouseRight, 2000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.buttons);
        Tovrik::SetValue(&cutoff, 0.0f);
        drag(dial, c.buttons, c.pixels / 2);
        EXPECT_NEAR(position(), 0.5, 1e-4);
        Tovrik::SetValue(&cutoff, 0.0f);
        drag(dial, c.buttons, c.pixels);
        EXPECT_NEAR(position(), 1.0, 1e-6);
        // Starts from the maximum the previous drag left, with no reset, so the whole move lies
        // beyond the range.
        drag(dial, c.buttons, c.pixels * 2);
        EXPECT_NEAR(position(), 1.0, 1e-6) << "kept within the range";
    }
    // Three button cases with three drags each. The third drag of a case changes no value and
    // still counts as a full gesture.
    EXPECT_EQ(rig.editor.count("begin 21"), 9);
    EXPECT_EQ(rig.editor.count("end 21"), 9);
}

TEST_F(MiniDialTest, AStepCountGivesWholeStepsAndOneBelowOneIsNoStepping)
{
    // The step count stays at the record's default, which has to give five steps: 200 pixels / 5 =
    // 40 pixels per step.
    record.stepped = true;
    Tessim_MiniDial* dial = make();
    for (int step = 0; step <= 5; ++step)
    {
        Tovrik::SetValue(&cutoff, 0.0f);
        // Stops 13 pixels short of the step and must still land on it. For step 1 that is 27
        // pixels, or 0.135 of the range, which goes to 0.2; cutting down to whole steps would give
        // 0.
        drag(dial, Tessim::MouseLeft, step * 40.0 - (step > 0 ? 13.0 : 0.0));
        EXPECT_NEAR(position(), step * 0.2, 1e-6) << step;
    }
    // The stepped flag stays on, so the count alone turns stepping off: the same 27 pixels now
    // give 0.135.
    for (int32_t count : {0, -3})
    {
        record.stepCount = count;
        Tessim_MiniDial* unstepped = make();
        Tovrik::SetValue(&cutoff, 0.0f);
        drag(unstepped, Tessim::MouseLeft, 27.0);
        EXPECT_NEAR(position(), 27.0 / 200.0, 1e-6) << count;
    }
}

TEST_F(MiniDialTest, AClickFlipsASwitchAndCtrlClickSetsTheDefaultEachAsOneGesture)
{
    cutoff.displayType = 8;
    Tovrik::SetMax(&cutoff, 1.0f);
    Tessim_MiniDial* dial = make();
    CPoint where(50, 15);
    // Each press flips the value by itself. No release is sent, so the gesture must already be
    // closed when onMouseDown returns.
    for (float expected : {1.0f, 0.0f, 1.0f})
    {
        EXPECT_EQ(dial->onMouseDown(where, Tessim::MouseLeft), Tessim::MouseEventHandledNoFurtherEvents);
        EXPECT_EQ(cutoff.value, expected);
        EXPECT_FALSE(dial->isDragging());
    }

    // The same dial now gets a continuous parameter, so its answer to a press has to follow the
    // display type at that moment, not the one it was built with.
    cutoff.displayType = 5;
    Tovrik::SetMax(&cutoff, 1000.0f);
    Tovrik::SetDefault(&cutoff, 250.0f);
    for (int32_t buttons : {Tessim::MouseLeft | Tessim::ModifierControl, int32_t(Tessim::MouseMiddle)})
    {
        Tovrik::SetValue(&cutoff, 800.0f);
        EXPECT_EQ(dial->onMouseDown(where, buttons), Tessim::MouseEventHandledNoFurtherEvents);
        EXPECT_NEAR(cutoff.value, 250.0f, 1e-3);
        EXPECT_STREQ(readoutText, "") << "the readout is the dial's own buffer now";
        EXPECT_NE(readout.userData, static_cast<void*>(readoutText));
        dial->onMouseUp(where, 0); // a release that may still come ends nothing more
    }
    // Three flips and two default clicks make five; the two stray releases add nothing.
    EXPECT_EQ(rig.editor.count("begin"), 5);
    EXPECT_EQ(rig.editor.count("end"), 5);
}

TEST_F(MiniDialTest, HoveringPublishesTheValueTextOfTheDialParameterWhereverItMoves)
{
    Watcher watcher;
    Tovrik::ParameterChangeListener::attach(&watcher, &readout);
    watcher.calls = 0;
    Tessim_MiniDial* dial = make();
    Tovrik::SetValue(&cutoff, 440.0f);
    CPoint over(50, 15);
    EXPECT_EQ(dial->onMouseMoved(over, 0), Tessim::MouseEventHandled);
    char expected[100];
    Tovrik::ValueToText(&cutoff, expected, sizeof(expected), false, true, true);
    ASSERT_NE(readout.userData, nullptr);
    EXPECT_STREQ(static_cast<const char*>(readout.userData), expected);
    // Building the dial, setting the value and hovering raise one notice in all.
    EXPECT_EQ(watcher.calls, 1);
    CPoint away(500, 500);
    EXPECT_EQ(dial->onMouseMoved(away, 0), Tessim::MouseEventNotHandled);

    // The second parameter takes the first one's place.
    CParameter resonance;
    resonance.id = 22;
    resonance.shortLabel = "Res";
    Tovrik::SetValue(&resonance, 0.75f);
    dial->setSecondaryParameter(&resonance);
    EXPECT_EQ(dial->getDialParameter(), &resonance);
    dial->onMouseMoved(over, 0);
    Tovrik::ValueToText(&resonance, expected, sizeof(expected), false, true, true);
    EXPECT_STREQ(static_cast<const char*>(readout.userData), expected);
    // Clears the flag left by the switch of parameters, so the next two checks see only the
    // changes made after it.
    dial->setDirty(false);
    Tovrik::SetValue(&cutoff, 10.0f);
    EXPECT_FALSE(dial->isDirty()) << "the first parameter is left";
    Tovrik::SetValue(&resonance, 0.5f);
    EXPECT_TRUE(dial->isDirty());
    drag(dial, Tessim::MouseLeft, 10.0);
    EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 22", "end 22"}));
    // resonance is local and dies before the fixture's dial, so the dial is handed back to cutoff
    // first. The local watcher is detached for the same reason.
    dial->setSecondaryParameter(&cutoff);
    Tovrik::ParameterChangeListener::detach(&watcher, &readout);
}

TEST_F(MiniDialTest, TheDetentHoldsTheCentreAndAGestureEndsWhenTheDialLeaves)
{
    record.centreDetent = true;
    Tessim_MiniDial* dial = make();
    const struct
    {
        double pixels;
        float position;
        // From 0 the entry lies one detent width below the drag, given back below the zone: 40 pixels
        // (0.4 to 0.6 before the give-back) hold the centre.
    } cases[] = {{80, 0.4f}, {100, 0.5f}, {139, 0.5f}, {150, 0.55f}, {200, 0.8f}};
    // Up to 100 pixels the drag counts in full: 80 / 200 = 0.4. Past the hold it runs 40 pixels
    // behind: 150 gives 0.75 - 0.2 = 0.55 and 200 gives 0.8. At 139 the sum would be 0.495, so the
    // centre still holds.
    for (const auto& c : cases)
    {
        Tovrik::SetValue(&cutoff, 0.0f);
        drag(dial, Tessim::MouseLeft, c.pixels);
        EXPECT_NEAR(position(), c.position, 1e-5) << c.pixels;
    }

    CPoint start(50, 300);
    dial->onMouseDown(start, Tessim::MouseLeft);
    EXPECT_TRUE(dial->isGestureOpen());
    // Kept alive past its removal, which lets the frame's and the maker's references go.
    dial->remember();
    rig.frame->removeView(dial);
    // The five finished drags plus the one left open when the dial is removed.
    const int gestures = static_cast<int>(sizeof(cases) / sizeof(cases[0])) + 1;
    EXPECT_EQ(rig.editor.count("begin"), gestures);
    EXPECT_EQ(rig.editor.count("end"), gestures) << "ended as the dial left";
    CPoint end(50, 200);
    // A release arriving after the removal must not end the gesture a second time.
    dial->onMouseUp(end, 0);
    EXPECT_EQ(rig.editor.count("end"), gestures);
    dial->forget();
}

TEST_F(MiniDialTest, TheNameIsDrawnLeftTheValueRightAndTheIndicatorAtItsPlace)
{
    // Counted from the dial's top left corner at (10, 10), which puts the indicator at (50, 11).
    record.indicatorPosition = CPoint(40, 1);
    Tovrik::SetValue(&cutoff, 500.0f);
    // The pixels drawn left of the indicator, within it and right of it.
    struct Regions
    {
        int left = 0, indicator = 0, right = 0;
    };
    const auto drawnWith = [&](int32_t flags)
    {
        record.displayFlags = flags;
        Tessim_MiniDial* dial = make();
        FrameRig::Context context;
        dial->draw(context);
        Regions r;
        // Scans beyond the dial's own rectangle. The indicator's band is columns 49 to 63, one
        // more on either side than the circle, so that soft edges are not counted as text.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 130; ++x)
                if (context.at(x, y) != guitest::Bgra{0, 0, 0, 0})
                    (x < 49 ? r.left : x <= 63 ? r.indicator : r.right)++;
        EXPECT_EQ(context.changes().top >= 9 && context.changes().bottom <= 25, true) << flags;
        return r;
    };
    const Regions indicator = drawnWith(0);
    EXPECT_GT(indicator.indicator, 20) << "a circle with its pointer at (50, 11) to (62, 23)";
    EXPECT_EQ(indicator.left + indicator.right, 0);
    const Regions name = drawnWith(Tessim_MiniDial::ShowName | Tessim_MiniDial::NameLeft);
    EXPECT_GT(name.left, 0);
    EXPECT_EQ(name.right, 0);
    const Regions value = drawnWith(Tessim_MiniDial::ShowValue | Tessim_MiniDial::ValueUnit);
    EXPECT_EQ(value.left, 0);
    EXPECT_GT(value.right, 0);
    // Equal counts on both sides show that name and value drawn together come out as they do
    // alone.
    const Regions both = drawnWith(91);
    EXPECT_EQ(both.left, name.left);
    EXPECT_EQ(both.right, value.right);
    EXPECT_EQ(Tessim::StartupFont4().getSize(), 12.0) << "the shared font keeps its own size";
}

} // namespace
