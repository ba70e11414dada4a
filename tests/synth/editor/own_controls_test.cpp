// The editor's own controls on a frame without a window, driven through its entry points with a
// clock the test moves.

#include "synth/editor/buttons.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/label.h"
#include "synth/editor/v_slider.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace kittest;

// Each id is paired with the size of the control that uses it. A filmstrip stacks its frames
// downwards, so a 31 high knob finds 63 frames in kKnob63, one in kSingle and not even one whole
// frame in the 10 rows of kShort.
constexpr int32_t kKnob63 = 1; // 31 x 31, 63 frames
constexpr int32_t kKnob17 = 2; // 34 x 22, 17 frames
constexpr int32_t kShort = 3;  // shorter than one frame
constexpr int32_t kSingle = 4; // one frame
constexpr int32_t kHandle = 5; // 26 x 20
constexpr int32_t kTwoUp = 6;  // 30 x 26, 2 frames

// The frame number goes into the red byte in steps of 4, so one pixel tells which frame was drawn:
// frame 1 is 0xff040040 and frame 62 has red 248. From frame 64 on, k * 4 would spill into the
// alpha byte. The tests mask alpha off before they compare.
uint32_t FrameColour(int k)
{
    return 0xff000000u | static_cast<uint32_t>(k * 4) << 16 | 0x40;
}

// Each test gets a fresh frame, picture set and pair of recorders. Mouse calls go in through h,
// the values a control reports land in listener.values, and the edits it opens and closes land in
// editor.gestures as texts such as "begin 91". The tests compare those two logs with the control's
// own value.
class OwnControls : public ::testing::Test
{
protected:
    OwnControls() : h(300, 200, &editor)
    {
        pictures.addFilmstrip(kKnob63, 31, 31, 63, FrameColour);
        pictures.addFilmstrip(kKnob17, 34, 22, 17, FrameColour);
        pictures.add(kShort, 31, 10, [](int, int) { return 0xffffffffu; });
        pictures.add(kSingle, 31, 31, [](int, int) { return 0xff00ff00u; });
        pictures.add(kHandle, 26, 20, [](int, int) { return 0xffffffffu; });
        pictures.addFilmstrip(kTwoUp, 30, 26, 2, FrameColour);
    }
    // A control built as the views build theirs: its picture shared and released at once.
    template <typename Control, typename... More>
    Control* add(const CRect& rect, int32_t tag, int32_t picture, More... more)
    {
        // The new bitmap carries one reference, and the control takes its own, so the forget below
        // leaves the control as the holder.
        auto* bitmap = new CBitmap(picture);
        auto* control = new Control(rect, &listener, tag, bitmap, more...);
        bitmap->forget();
        // The frame takes over the control's reference. Tests therefore never delete a control;
        // removeView drops it.
        h.frame->addView(control);
        return control;
    }
    // The default rectangle is exactly one 31 x 31 frame, with its centre at (115.5, 95.5). Tag 91
    // is the number that appears in the gesture texts.
    CGuiKnob* knob(int32_t picture = kKnob63, const CRect& rect = CRect(100, 80, 131, 111))
    {
        return add<CGuiKnob>(rect, 91, picture);
    }
    // The handle's top runs from 60 at the full value down to 118 at zero, because kBottom puts
    // the minimum at the bottom. That makes 58 pixels of travel, the divisor in the expected
    // slider values.
    CVSlider* slider(float value)
    {
        auto* handle = new CBitmap(kHandle);
        auto* s = new CVSlider(CRect(100, 60, 126, 139), &listener, 0, 60, 60 + 58, handle, nullptr, CPoint(),
                               kVertical | kBottom);
        handle->forget();
        s->setFreeClick(false);
        s->setValue(value);
        h.frame->addView(s);
        return s;
    }
    int begins() const { return Count("begin"); }
    int ends() const { return Count("end"); }
    // Compares only the start of each entry, so "begin" counts "begin 91" and "begin 147" alike.
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& g : editor.gestures)
            n += g.compare(0, what.size(), what) == 0;
        return n;
    }

    // The order matters: members are destroyed in reverse, so h and its frame go first, while the
    // listener, editor and pictures that the controls point to still exist.
    TestPictures pictures;
    RecordingEditor editor;
    RecordingListener listener;
    HeadlessFrame h;
};

TEST_F(OwnControls, EachPictureCoversAnEqualShareOfTheKnobsRange)
{
    CGuiKnob* k = knob();
    ASSERT_EQ(63, k->getFrames());
    struct Case
    {
        float value;
        int32_t picture;
    };
    // The index is the value times 63, cut to a whole number and held within 0 to 62. For example
    // 0.5 gives 31.5 and so picture 31, while 1.0 would give 63, one past the end, and is held at
    // 62. Values out of range and NaN must yield a valid index too.
    const Case cases[] = {{0.0f, 0},           {1.0f / 63.0f - 1e-4f, 0},
                          {1.0f / 63.0f, 1},   {0.5f, 31},
                          {62.0f / 63.0f, 62}, {0.9999f, 62},
                          {1.0f, 62},          {1.5f, 62},
                          {-0.2f, 0},          {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.picture, k->pictureIndex(c.value)) << c.value;
    k->setValue(62.0f / 63.0f);
    h.frame->idle();
    EXPECT_EQ(FrameColour(62) & 0xffffffu, h.pixel(110, 90)) << "the picture drawn is the one for the value";
}

TEST_F(OwnControls, AKnobWithoutAShareOfPicturesHasDefinedValues)
{
    // A stepped knob spreads its steps over the frame count less one, which leaves nothing to
    // divide by with one frame. Both pictures must still give picture 0 and a finite value.
    for (int32_t picture : {kShort, kSingle})
    {
        CGuiKnob* k = knob(picture);
        k->stepped = 1;
        k->setValue(0.7f);
        EXPECT_EQ(0, k->pictureIndex(0.7f));
        h.frame->idle(); // draws its one picture, or nothing
        h.press(110, 100);
        h.move(110, 50);
        h.release(110, 50);
        // The press tells the value it starts from; its one step is the minimum, told once.
        EXPECT_EQ((std::vector<float>{0.7f, 0.0f}), listener.values);
        // The next knob takes the same rectangle, so this one has to go first, and its reports
        // with it.
        h.frame->removeView(k);
        listener.values.clear();
    }
}

TEST_F(OwnControls, ASteppedKnobReportsEachStepOnce)
{
    CGuiKnob* k = knob(kKnob17, CRect(100, 80, 134, 102));
    k->stepped = 1;
    // 120 pixels for the whole range, so with 17 pictures a new step comes every few moves and
    // most moves must stay silent.
    k->dragPixels = 120;
    ASSERT_EQ(17, k->getFrames());
    h.press(110, 90);
    // 125 moves of one pixel go 5 past the full range, so the last step is surely reached and the
    // excess must add no further report.
    for (int y = 89; y >= 90 - 125; --y)
        h.move(110, y);
    h.release(110, 90 - 125);
    // The press tells the listener, and so does its first step.
    ASSERT_GE(listener.values.size(), 2u);
    EXPECT_EQ(0.0f, listener.values[0]);
    EXPECT_EQ(0.0f, listener.values[1]);
    // Leaves out the two zeros checked above. The 17 pictures stand for steps 0 to 16; step 0 has
    // been told, so 16 remain, from 1/16 to 1.
    const std::vector<float> steps(listener.values.begin() + 2, listener.values.end());
    ASSERT_EQ(16u, steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1) / 16.0f, steps[i]);
}

TEST_F(OwnControls, LinearDragsTakeDragPixelsForTheRangeAndFourTimesWithShift)
{
    struct Case
    {
        CButtonState buttons;
        CCoord dx, dy;
        float value;
    };
    // The default range is 210 pixels, so 105 up gives 0.5, and with Shift 105 / 840 gives 0.125.
    // Up is a negative dy. In the last case 50 left and 60 down both count downwards, and the
    // value is held at 0, just as 400 up is held at 1.
    const Case cases[] = {
        {kLButton, 0, -105, 0.5f},
        {kLButton, 105, 0, 0.5f}, // right counts as up
        {kLButton | kShift, 0, -105, 0.125f},
        {kLButton, 0, -400, 1.0f},
        {kLButton, -50, 60, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new knob for each case, so that every drag starts from 0.
        CGuiKnob* k = knob();
        EXPECT_EQ(kMouseEventHandled, h.press(110, 100, c.buttons));
        h.move(110 + c.dx, 100 + c.dy, c.buttons);
        h.release(110 + c.dx, 100 + c.dy, c.buttons);
        EXPECT_FLOAT_EQ(c.value, k->getValue()) << c.dx << "," << c.dy;
        h.frame->removeView(k);
    }
}

TEST_F(OwnControls, ShiftMidDragKeepsTheValueAndSlowsTheDrag)
{
    CGuiKnob* k = knob();
    h.press(110, 100);
    h.move(110, 50);
    // 50 pixels at 1/210 each. The checks below add to this sum, so any jump at a change of speed
    // would show in all that follow.
    EXPECT_NEAR(50.0 / 210.0, k->getValue(), 1e-6);
    // The move on which Shift is first held continues the value without a jump...
    h.move(110, 49, kLButton | kShift);
    EXPECT_NEAR(51.0 / 210.0, k->getValue(), 1e-6);
    // ... and the ones after it go at a quarter of the speed.
    h.move(110, 9, kLButton | kShift);
    EXPECT_NEAR(51.0 / 210.0 + 40.0 / 840.0, k->getValue(), 1e-6);
    // Releasing Shift works the same way back.
    h.move(110, 8);
    // The pixel from 9 to 8 still counts at the slow rate, since the drag takes its new starting
    // point at this move. Only the next one counts 1/210 again.
    EXPECT_NEAR(51.0 / 210.0 + 41.0 / 840.0, k->getValue(), 1e-6);
    h.move(110, 7);
    EXPECT_NEAR(51.0 / 210.0 + 41.0 / 840.0 + 1.0 / 210.0, k->getValue(), 1e-6);
    h.release(110, 7);
}

TEST_F(OwnControls, MovesAreTakenEvery10MsAndRedrawOnlyForANewPicture)
{
    CGuiKnob* k = knob();
    // Draws the knob once, so that isDirty below speaks only of the moves.
    h.frame->idle();
    h.press(110, 100);
    h.move(110, 99, kLButton, 5); // too soon
    EXPECT_EQ(0.0f, k->getValue());
    // The same point as the move that came too soon. It must count now, so a skipped move may not
    // be remembered as the last position.
    h.move(110, 99, kLButton, 5); // 10 ms after the press
    EXPECT_FLOAT_EQ(1.0f / 210.0f, k->getValue());
    const size_t reports = listener.values.size();
    h.move(110, 99);
    EXPECT_EQ(reports, listener.values.size()) << "the same point again is no move";
    EXPECT_FALSE(k->isDirty()) << "1/210 lies in picture 0 still";
    // 4/210 times 63 is 1.2, hence picture 1, whereas 1/210 gives 0.3 and stays in picture 0.
    h.move(110, 96);
    EXPECT_TRUE(k->isDirty()) << "4/210 is picture 1";
    h.release(110, 96);
}

TEST_F(OwnControls, DefaultsByControlClickAndDoubleClick)
{
    CGuiKnob* k = knob();
    k->setValue(0.2f);
    k->setDefaultValue(0.5f);
    // This result means that no release will follow, so the press itself has to both begin and end
    // the edit.
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(110, 100, kLButton | kControl));
    EXPECT_EQ(0.5f, k->getValue());
    EXPECT_EQ((std::vector<std::string>{"begin 91", "end 91"}), editor.gestures);
    EXPECT_EQ(std::vector<float>{0.5f}, listener.values);
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(110, 100, kLButton | kControl));
    EXPECT_EQ(1u, listener.values.size()) << "no change, no report";
    // Anything more than Control and the left button is a drag.
    EXPECT_EQ(kMouseEventHandled, h.press(110, 100, kLButton | kControl | kShift));
    h.release(110, 100);

    // Moves the value off the default again, so that a reset and a plain drag can be told apart.
    k->setValue(0.2f);
    const CButtonState doubleClick = kLButton | kDoubleClick;
    EXPECT_EQ(kMouseEventHandled, h.press(110, 100, doubleClick)) << "off by default: a drag";
    h.release(110, 100);
    EXPECT_EQ(0.2f, k->getValue());
    // With the flag set, the double click that was a drag above becomes a reset, complete within
    // the press.
    k->dblClickDefault = true;
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(110, 100, doubleClick));
    EXPECT_EQ(0.5f, k->getValue());
    EXPECT_EQ(kMouseEventHandled, h.press(110, 100, doubleClick)) << "the next double click drags";
    h.move(110, 90, kLButton);
    h.release(110, 90);
    // The drag starts from the default just set and adds its 10 pixels.
    EXPECT_FLOAT_EQ(0.5f + 10.0f / 210.0f, k->getValue());
    EXPECT_EQ(begins(), ends()) << "every press that began an edit ended it once";
}

TEST_F(OwnControls, AWheelSpringsBackOnRelease)
{
    CGuiKnob* k = knob();
    k->returnToDefault = true;
    k->setDefaultValue(0.5f);
    k->setValue(0.5f);
    h.press(110, 100);
    // 40 pixels up take the value to about 0.69, so the 0.5 found after the release is a real
    // return.
    h.move(110, 60);
    h.release(110, 60);
    EXPECT_EQ(0.5f, k->getValue());
    EXPECT_EQ(0.5f, listener.values.back());
    // The return is reported inside the drag's own edit, before its end, and opens no second one.
    EXPECT_EQ((std::vector<std::string>{"begin 91", "end 91"}), editor.gestures);
}

TEST_F(OwnControls, AltDragsAroundTheCentreWithoutWrapping)
{
    CGuiKnob* k = knob();
    // With Alt the value follows the angle of the pointer, so the press alone sets it: straight up
    // is the middle of the range.
    h.press(115, 80, kLButton | kAlt); // straight above the centre (115.5, 95.5)
    EXPECT_NEAR(0.5f, k->getValue(), 0.02f);
    // A quarter turn on from the middle. 0.5 + 90/270 is 0.83, which fits a sweep of 270 degrees
    // with the gap at the bottom.
    h.move(150, 96, kLButton | kAlt); // right of the centre: three quarters
    EXPECT_NEAR(0.83f, k->getValue(), 0.02f);
    // This point lies almost straight below the centre, between the two ends of the sweep. The
    // value keeps the end it came from instead of jumping to 0.
    h.move(116, 140, kLButton | kAlt); // across the gap at the bottom: stays at the top end
    EXPECT_EQ(1.0f, k->getValue());
    h.release(116, 140);
}

TEST_F(OwnControls, SlidersMoveAtAThirdOfTheMouseAndOnlyByTheirHandle)
{
    CVSlider* s = slider(0.0f); // handle at 60 + 58 = 118 .. 138
    EXPECT_EQ(kMouseEventNotHandled, h.press(110, 80)) << "the track beside the handle";
    EXPECT_TRUE(editor.gestures.empty());
    EXPECT_EQ(0.0f, s->getValue());
    EXPECT_EQ(kMouseEventHandled, h.press(110, 125));
    // 30 pixels up on a travel of 58, at a third of the speed, give about 0.17.
    h.move(110, 95);
    h.release(110, 95);
    EXPECT_FLOAT_EQ(30.0f / 58.0f / 3.0f, s->getValue());

    // Puts the handle back at 118 to 138, so that the press at 125 meets it again.
    s->setValue(0.0f);
    EXPECT_EQ(kMouseEventHandled, h.press(110, 125, kLButton | kShift)) << "fine: no first move";
    h.move(110, 125, kLButton | kShift); // the drag starts here
    h.move(110, 95, kLButton | kShift);
    h.release(110, 95);
    // Shift divides by 4 on top of the usual 3, hence 12.
    EXPECT_FLOAT_EQ(30.0f / 58.0f / 12.0f, s->getValue());

    s->setDefaultValue(0.75f);
    // The fine drag has left the handle a little above its lowest place, so its position is asked
    // for rather than assumed.
    const CRect handle = s->handleRect(s->getValue());
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents,
              h.press(110, handle.top + 2, kLButton | kControl));
    EXPECT_EQ(0.75f, s->getValue());
    EXPECT_EQ(kMouseEventNotHandled, h.press(110, 125, kRButton));
    EXPECT_EQ(begins(), ends());

    // The handle rests at 118 and the press is at 70, which was refused as track before.
    s->setFreeClick(true);
    s->setValue(0.0f);
    EXPECT_EQ(kMouseEventHandled, h.press(110, 70)) << "free clicks take the track";
    h.release(110, 70);
}

TEST_F(OwnControls, SwitchesToggleOrChangeTowardsTheHalfPressed)
{
    struct Case
    {
        int32_t splitMode;
        float before;
        CCoord x; // the switch spans 100 .. 130, centre 115
        float after;
        bool told;
    };
    // Mode 0 toggles and ignores x; 0.6 counts as on because it is at least 0.5. Mode 1 sets 0
    // left of 115 and 1 from 115 on, so 114 and 115 are the two sides of the border. A press on
    // the half already set tells nobody.
    const Case cases[] = {
        {0, 0.0f, 105, 1.0f, true},  {0, 1.0f, 125, 0.0f, true},  {0, 0.6f, 125, 0.0f, true},
        {1, 1.0f, 115, 1.0f, false}, {1, 1.0f, 125, 1.0f, false}, {1, 1.0f, 114, 0.0f, true},
        {1, 0.0f, 114, 0.0f, false}, {1, 0.0f, 115, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        auto* sw = add<CSwitchButton>(CRect(100, 50, 130, 76), 147, kTwoUp);
        sw->splitMode = c.splitMode;
        sw->setValue(c.before);
        // Draws the starting state first. No idle follows the press, so the new picture further
        // down must come from the press itself.
        h.frame->idle();
        editor.gestures.clear();
        listener.values.clear();
        EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(c.x, 60));
        EXPECT_EQ(c.after, sw->getValue()) << c.splitMode << " " << c.before << " " << c.x;
        EXPECT_EQ(c.told ? 1u : 0u, listener.values.size());
        EXPECT_EQ(c.told ? (std::vector<std::string>{"begin 147", "end 147"}) : std::vector<std::string>{},
                  editor.gestures);
        EXPECT_EQ(FrameColour(c.after >= 0.5f ? 1 : 0) & 0xffffffu, h.pixel(c.x, 60)) << "drawn at once";
        h.frame->removeView(sw);
    }
    auto* sw = add<CSwitchButton>(CRect(100, 50, 130, 76), 147, kTwoUp);
    EXPECT_EQ(kMouseEventNotHandled, h.press(110, 60, kRButton));
    // Edits are announced through the listener, so without one the gesture log has to stay empty
    // as well.
    sw->setListener(nullptr);
    editor.gestures.clear();
    h.press(110, 60);
    EXPECT_EQ(1.0f, sw->getValue()) << "without a listener it still switches";
    EXPECT_TRUE(editor.gestures.empty());
}

TEST_F(OwnControls, NoteButtonsGiveThePressHeightAndZeroAtTheRelease)
{
    struct Case
    {
        bool fixedVelocity;
        CCoord y; // the key spans 20 .. 99
        float pressed;
    };
    // The value is the depth of the press over the key's 79 pixels, so y = 59 gives 39/79. The top
    // edge would give 0, which is what a release reports, so it is raised to 0.01. A fixed
    // velocity gives 1 at any height.
    const Case cases[] = {
        {false, 20, 0.01f}, {false, 99, 1.0f}, {false, 59, 39.0f / 79.0f}, {true, 25, 1.0f}};
    for (const Case& c : cases)
    {
        auto* key = add<CNoteButton>(CRect(40, 20, 59, 99), 0, kTwoUp);
        key->fixedVelocity = c.fixedVelocity;
        listener.values.clear();
        EXPECT_EQ(kMouseEventHandled, h.press(45, c.y));
        EXPECT_FLOAT_EQ(c.pressed, key->getValue());
        EXPECT_EQ(FrameColour(1) & 0xffffffu, h.pixel(45, 30)) << "lit at once";
        h.release(45, c.y);
        EXPECT_EQ((std::vector<float>{c.pressed, 0.0f}), listener.values);
        h.frame->removeView(key);
    }
    add<CNoteButton>(CRect(40, 20, 59, 99), 0, kTwoUp);
    EXPECT_EQ(kMouseEventNotHandled, h.press(45, 50, kRButton));
}

TEST_F(OwnControls, TabButtonsAndLabelsOnlyReportClicks)
{
    auto* tab = add<CTabBarButton>(CRect(10, 10, 85, 27), 3, kTwoUp);
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(20, 15));
    EXPECT_EQ(std::vector<float>{0.0f}, listener.values) << "told, its value untouched";
    EXPECT_EQ(kMouseEventNotHandled, h.press(20, 15, kRButton));
    tab->setListener(nullptr);
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(20, 15));

    // A label has neither picture nor listener here, so it is built without the add helper.
    auto* label = new CLabel(CRect(100, 10, 200, 30), "0  /");
    h.frame->addView(label);
    // Clears the dirty mark of a new view; otherwise the check after the equal text would prove
    // nothing.
    h.frame->idle();
    EXPECT_FALSE(label->setText("0  /"));
    EXPECT_FALSE(label->isDirty()) << "an equal text changes nothing";
    EXPECT_TRUE(label->setText(" 16"));
    EXPECT_TRUE(label->isDirty());
    // A longer text is cut to 255 characters, and the call still counts as a change.
    EXPECT_TRUE(label->setText(std::string(300, 'x').c_str()));
    EXPECT_EQ(255u, std::string(label->getText()).size());
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(150, 20)) << "no listener";
    label->setListener(&listener);
    listener.values.clear();
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(150, 20));
    EXPECT_EQ(1u, listener.values.size());
    EXPECT_EQ(kMouseEventNotHandled, h.press(150, 20, kRButton));
}

TEST_F(OwnControls, AControlRemovedMidDragEndsItsEditOnce)
{
    CGuiKnob* k = knob();
    // An extra reference keeps the knob alive after the frame drops its own, so it can still be
    // released below without touching freed memory.
    k->remember();
    h.press(110, 100);
    h.move(110, 80);
    h.frame->removeView(k, true);
    EXPECT_EQ((std::vector<std::string>{"begin 91", "end 91"}), editor.gestures);
    // The edit was closed by the removal, so a late release must not close it again.
    h.release(110, 80);
    EXPECT_EQ(2u, editor.gestures.size());
    k->forget();

    knob();
    h.press(110, 100);
    delete h.frame; // the window closes mid-drag
    // The frame is gone, so h must not keep a pointer to it. The four gestures below are two
    // complete pairs, one for each knob.
    h.frame = nullptr;
    EXPECT_EQ(4u, editor.gestures.size());
    EXPECT_EQ("end 91", editor.gestures.back());
}

TEST_F(OwnControls, ACopyKeepsEverySetting)
{
    CGuiKnob* k = knob(kKnob17, CRect(100, 80, 134, 102));
    // The settings are given values of their own, such as 70 pixels instead of 210, so one that
    // the copy failed to take over would show.
    k->stepped = 1;
    k->dragPixels = 70;
    k->dblClickDefault = true;
    k->returnToDefault = true;
    k->setDefaultValue(0.25f);
    k->setValue(0.75f);
    CGuiKnob* copy = k->newCopy();
    EXPECT_EQ(1, copy->stepped);
    EXPECT_EQ(70.0f, copy->dragPixels);
    EXPECT_TRUE(copy->dblClickDefault);
    EXPECT_TRUE(copy->returnToDefault);
    EXPECT_EQ(0.25f, copy->getDefaultValue());
    EXPECT_EQ(0.75f, copy->getValue());
    EXPECT_EQ(17, copy->getFrames());
    EXPECT_TRUE(copy->isTypeOf("CKnob"));
    EXPECT_FALSE(copy->isTypeOf("CAnimKnob"));
    // newCopy hands its reference to the caller, and the copy was never added to the frame, so it
    // is released here.
    copy->forget();
}

} // namespace
