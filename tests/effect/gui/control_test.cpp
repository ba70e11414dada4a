// The control base: its values and dirty state, the reset click, double clicks, the gesture
// protocol with its one end per begin, the value text it publishes and the parameters that show,
// hide and activate it.

#include "effect/gui/control.h"
#include "effect/gui/mouse_events.h"
#include "tests/effect/gui/test_control.h"

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"
#include "tests/effect/framework/recording_listener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using guitest::ClockFrame;
using guitest::Count;
using guitest::EventLog;
using guitest::FollowingControl;
using guitest::LoggingEditor;
using guitest::LoggingListener;
using Tessim::CControl;
using Tessim::CPoint;
using Tessim::CRect;
using Tovrik::CParameter;

// A control held by a test: released with forget, whether it went into a frame or not.
struct Held
{
    // Takes over the reference the caller got from new or newCopy, so the caller must not release
    // the control as well.
    explicit Held(FollowingControl* control) : control(control) {}
    ~Held() { control->forget(); }
    FollowingControl* operator->() const { return control; }
    FollowingControl* control;
};

// A control in a frame, with a listener and an editor that log what reaches them.
struct GestureRig
{
    // The log is declared first because the listener and the editor keep its address; it is also
    // destroyed last, after the events that the frame's end sends to it.
    explicit GestureRig(int32_t tag)
        : listener(&log), editor(&log), frame(new ClockFrame(&editor)),
          control(new FollowingControl(CRect(0, 0, 10, 10), &listener, tag))
    {
        frame->addView(control);
    }
    ~GestureRig() { release(); }
    // The frame goes, and the control with it.
    void release()
    {
        // Clearing the pointer lets a test release the rig early and still read the log, without
        // the destructor releasing the frame a second time.
        if (frame != nullptr)
            frame->forget();
        frame = nullptr;
    }
    EventLog log;
    LoggingListener listener;
    LoggingEditor editor;
    ClockFrame* frame;
    FollowingControl* control;
};

TEST(Control, StartsWithItsTableValuesAndCopiesOnlyItsOwnSettings)
{
    EventLog log;
    LoggingListener listener(&log);
    // Parameters outlive the controls that follow them.
    CParameter shown, own, display;
    // Declared after the parameters, so it is destroyed before them and can still detach from
    // them.
    Held control(new FollowingControl(CRect(10, 20, 30, 40), &listener, 7));
    EXPECT_EQ(control->getValue(), 0.0f);
    EXPECT_EQ(control->getDefaultValue(), 0.5f);
    EXPECT_EQ(control->getMin(), 0.0f);
    EXPECT_EQ(control->getMax(), 1.0f);
    EXPECT_EQ(control->getWheelInc(), 0.1f);
    EXPECT_EQ(control->getTag(), 7);
    EXPECT_EQ(control->getListener(), &listener);
    EXPECT_EQ(control->getDoubleClickTime(), 500);
    EXPECT_TRUE(control->isDirty()) << "a new control is drawn";
    EXPECT_TRUE(control->getMouseEnabled());
    EXPECT_FALSE(control->getTransparency());
    EXPECT_TRUE(control->isTypeOf("CControl"));
    EXPECT_TRUE(control->isTypeOf("CView"));

    shown.value = 1.0f;
    control->setVisibilityParameter(&shown);
    control->setParameter(&own);
    control->setValueDisplay(&display);
    control->setValue(0.25f);
    control->setMin(-1.0f);
    control->setMax(2.0f);
    control->setDefaultValue(0.75f);
    control->setWheelInc(0.05f);
    // Takes the control's left and top, 10 and 20 here, as the back offset. The copy below starts
    // again at 0, 0.
    control->copyBackOffset();
    EXPECT_EQ(control->getBackOffset().x, 10);
    EXPECT_EQ(control->getBackOffset().y, 20);

    Held copy(static_cast<FollowingControl*>(control->newCopy()));
    EXPECT_EQ(copy->getValue(), 0.25f);
    EXPECT_EQ(copy->getMin(), -1.0f);
    EXPECT_EQ(copy->getMax(), 2.0f);
    EXPECT_EQ(copy->getDefaultValue(), 0.75f);
    EXPECT_EQ(copy->getWheelInc(), 0.05f);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getListener(), &listener);
    EXPECT_EQ(copy->getBackOffset().x, 0);
    EXPECT_EQ(copy->getBackOffset().y, 0);
    EXPECT_EQ(copy->getVisibilityParameter(), nullptr);
    EXPECT_EQ(copy->getValueDisplay(), nullptr);
    // The copy keeps the listener and the tag but none of the three parameters, so whoever makes a
    // copy has to connect it again.
    EXPECT_EQ(copy->parameter, nullptr);
    EXPECT_EQ(shown.listeners.count(), 1) << "the copy follows no parameter";
    // One listener each, the original; the copy must not have added itself.
    EXPECT_EQ(own.listeners.count(), 1);
}

TEST(Control, DirtyStateAndBounce)
{
    Held control(new FollowingControl(CRect(0, 0, 10, 10)));
    // setDirty(true) moves the old value away from the value.
    for (float value : {-1.0f, 0.0f, 0.5f, -0.5f})
    {
        control->setValue(value);
        control->setDirty(true);
        // The old value has to differ from the value for the control to count as dirty. That is
        // why -1 is normally used and 0 takes its place when the value itself is -1.
        EXPECT_EQ(control->getOldValue(), value == -1.0f ? 0.0f : -1.0f) << value;
        EXPECT_TRUE(control->isDirty()) << value;
        control->setDirty(false);
        EXPECT_EQ(control->getOldValue(), value) << value;
        EXPECT_FALSE(control->isDirty()) << value;
    }
    // The old value is still -0.5 from the last round, so setting 0.3 makes the control dirty
    // without a call to setDirty.
    control->setValue(0.3f);
    EXPECT_TRUE(control->isDirty()) << "a value other than the one drawn";

    struct
    {
        float value;
        // What is left after bouncing into the default range of 0 to 1: 1.5 falls back to 1, -0.5
        // rises to 0, and values inside or on a limit stay.
        float bounced;
    } cases[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        control->setValue(c.value);
        control->bounceValue();
        EXPECT_EQ(control->getValue(), c.bounced) << c.value;
    }
}

TEST(Control, OnlyCtrlLeftAndMiddleClicksResetInOneGesture)
{
    // The button and modifier bits have to match exactly. Adding Shift to Ctrl and left, or Alt to
    // the middle button, stops the reset, and Ctrl with no button does nothing.
    struct
    {
        int32_t buttons;
        bool resets;
    } cases[] = {
        {Tessim::MouseLeft | Tessim::ModifierControl, true},
        {Tessim::MouseMiddle, true},
        {Tessim::MouseLeft | Tessim::ModifierControl | Tessim::ModifierShift, false},
        {Tessim::MouseLeft, false},
        {Tessim::ModifierControl, false},
        {Tessim::MouseMiddle | Tessim::ModifierAlt, false},
        {Tessim::MouseRight | Tessim::ModifierControl, false},
    };
    for (const auto& c : cases)
    {
        GestureRig rig(3);
        rig.control->setValue(0.9f);
        // Makes 0.9 the value already shown, so the only change left to report is the one the
        // reset makes.
        rig.control->setDirty(false);

        EXPECT_EQ(rig.control->checkDefaultValue(c.buttons), c.resets) << c.buttons;
        EXPECT_EQ(rig.control->getValue(), c.resets ? 0.5f : 0.9f) << c.buttons;
        // The order is nested: the listener hears the begin first and the end last, and the change
        // arrives while the editor's edit is open. A click that resets nothing logs nothing.
        const EventLog expected = c.resets
                                      ? EventLog{"listener begin", "editor begin 3",
                                                 "listener changed 0.500000", "editor end 3", "listener end"}
                                      : EventLog{};
        EXPECT_EQ(rig.log, expected) << c.buttons;
        EXPECT_EQ(rig.frame->getFocusView() == rig.control, c.resets) << "a gesture takes the focus";
    }
}

TEST(Control, AResetToTheValueItAlreadyShowsTellsTheListenerNothing)
{
    EventLog log;
    LoggingListener listener(&log);
    Held control(new FollowingControl(CRect(0, 0, 10, 10), &listener));
    control->setValue(0.5f);
    // Now the old value is 0.5 as well, which is also the default, so the reset finds no
    // difference to report.
    control->setDirty(false);
    // The click still counts as a reset, so a caller that acts on the result treats it like one
    // that changed the value. The log has no editor entries because the control is in no frame.
    EXPECT_TRUE(control->checkDefaultValue(Tessim::MouseMiddle));
    EXPECT_EQ(log, (EventLog{"listener begin", "listener end"}));
}

TEST(Control, EveryBeginGetsExactlyOneEnd)
{
    // Paths a concrete control may take, each ending with its control still in the frame; the
    // editor and the listener then count as many ends as begins.
    struct Case
    {
        const char* path;
        void (*run)(CControl& control);
        // Gestures expected, not calls made: a second begin, or a reset during a drag, joins the
        // gesture that is already open and adds none.
        int begins;
    };
    const Case cases[] = {
        {"begin, end", [](CControl& c) { c.beginEdit(), c.endEdit(); }, 1},
        {"a release without a press", [](CControl& c) { c.endEdit(); }, 0},
        {"begin twice, end twice",
         [](CControl& c) { c.beginEdit(), c.beginEdit(), c.endEdit(), c.endEdit(); }, 1},
        {"a reset inside a drag",
         [](CControl& c) { c.beginEdit(), c.checkDefaultValue(Tessim::MouseMiddle), c.endEdit(); }, 1},
        {"two gestures", [](CControl& c) { c.beginEdit(), c.endEdit(), c.beginEdit(), c.endEdit(); }, 2},
        {"a gesture left open", [](CControl& c) { c.beginEdit(); }, 1},
    };
    for (const Case& c : cases)
    {
        GestureRig rig(9);
        c.run(*rig.control);
        // A gesture left open ends as its control leaves the frame.
        rig.release();
        EXPECT_EQ(Count(rig.log, "editor begin 9"), c.begins) << c.path;
        EXPECT_EQ(Count(rig.log, "editor end 9"), c.begins) << c.path;
        EXPECT_EQ(Count(rig.log, "listener begin"), c.begins) << c.path;
        EXPECT_EQ(Count(rig.log, "listener end"), c.begins) << c.path;
    }
}

TEST(Control, AControlRemovedMidGestureEndsItWhileStillInTheFrame)
{
    EventLog log;
    LoggingEditor editor(&log);
    ClockFrame* frame = new ClockFrame(&editor);
    auto* control = new FollowingControl(CRect(0, 0, 10, 10), nullptr, 4);
    frame->addView(control);
    // Keeps the control alive past its removal, since isEditing and endEdit are called on it
    // afterwards.
    control->remember();
    control->beginEdit();
    EXPECT_TRUE(control->isEditing());
    frame->removeView(control);
    // The control has no listener, so both entries come from the editor. A control reaches the
    // editor through its frame, so the end has to be sent before the control lets go of that
    // frame.
    EXPECT_EQ(log, (EventLog{"editor begin 4", "editor end 4"}));
    EXPECT_FALSE(control->isEditing());
    // The removal has already ended the gesture, so this late end must add nothing to the two
    // entries.
    control->endEdit();
    EXPECT_EQ(log.size(), 2u);
    control->forget();
    frame->forget();
}

TEST(Control, DoubleClicksComeInPairsWithinTheDoubleClickTime)
{
    // Clicks at these times of the frame's clock, with a double-click time of 500 ms.
    struct
    {
        const char* what;
        std::vector<uint32_t> clicks;
        std::vector<bool> doubles;
    } cases[] = {
        {"100 ms apart, then a third", {1000, 1100, 1150, 1200}, {false, true, false, true}},
        {"the double-click time apart", {1000, 1500, 1999}, {false, false, true}},
        {"past 2^31 ms of uptime", {0x80000010u, 0x80000100u}, {false, true}},
        {"across the counter's wrap", {0xFFFFFF00u, 0x00000010u}, {false, true}},
        {"a click at tick 0 starts a pair", {0, 100, 200}, {false, false, true}},
    };
    for (const auto& c : cases)
    {
        // A new frame and control for each case, so the last click of one case cannot pair with
        // the first of the next.
        ClockFrame* frame = new ClockFrame;
        auto* control = new FollowingControl(CRect(0, 0, 10, 10));
        frame->addView(control);
        for (size_t i = 0; i < c.clicks.size(); ++i)
        {
            frame->now = c.clicks[i];
            EXPECT_EQ(control->isDoubleClick(), c.doubles[i]) << c.what << " click " << i;
        }
        frame->forget();
    }
    Held alone(new FollowingControl(CRect(0, 0, 10, 10)));
    EXPECT_FALSE(alone->isDoubleClick()) << "no frame, no clock";
    // Asked twice because a first click is never a double; only the second call shows that no pair
    // can form without a clock.
    EXPECT_FALSE(alone->isDoubleClick());
}

TEST(Control, TheDoubleClickTimeIsAtLeast250Ms)
{
    // The system's time is raised to 250 when it is below that, which also covers zero and
    // negative answers; from 250 upwards it is taken as it is.
    struct
    {
        int32_t system;
        int32_t taken;
    } cases[] = {{200, 250}, {0, 250}, {-5, 250}, {250, 250}, {251, 251}, {500, 500}};
    for (const auto& c : cases)
        EXPECT_EQ(CControl::DoubleClickTimeFrom(c.system), c.taken) << c.system;
}

TEST(Control, VisibilityAndActiveParametersShowAndActivateAtOnce)
{
    // Declared before the frame and released after it, so the listener counts can still be read
    // once the control is gone.
    CParameter visibility, other, active;
    ClockFrame* frame = new ClockFrame;
    auto* control = new FollowingControl(CRect(0, 0, 10, 10));
    frame->addView(control);
    visibility.value = 0.3f;
    // The value was set before the control followed the parameter, so following has to read it at
    // once and not wait for the next change.
    control->setVisibilityParameter(&visibility);
    EXPECT_FALSE(control->isVisible()) << "0.3 hides at once";
    Tovrik::SetValue(&visibility, 0.5f);
    EXPECT_TRUE(control->isVisible()) << "0.5 shows";
    Tovrik::SetValue(&visibility, 0.49f);
    EXPECT_FALSE(control->isVisible());

    // Following another parameter leaves the first one.
    other.value = 1.0f;
    control->setVisibilityParameter(&other);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(visibility.listeners.count(), 0);
    // The control no longer follows this parameter, so setting it to 0 must not hide the control.
    Tovrik::SetValue(&visibility, 0.0f);
    EXPECT_TRUE(control->isVisible());

    active.value = 0.0f;
    control->setActiveParameter(&active);
    EXPECT_FALSE(control->isActive());
    Tovrik::SetValue(&active, 1.0f);
    EXPECT_TRUE(control->isActive());

    // One parameter in both roles is followed once; leaving one role keeps the other.
    control->setVisibilityParameter(&active);
    EXPECT_EQ(active.listeners.count(), 1);
    EXPECT_EQ(other.listeners.count(), 0);
    Tovrik::SetValue(&active, 0.0f);
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(control->isActive());
    control->setVisibilityParameter(&other);
    // The visibility role has moved to the other parameter, but this one still decides whether the
    // control is active, so its single listener entry has to stay.
    EXPECT_EQ(active.listeners.count(), 1);
    Tovrik::SetValue(&active, 1.0f);
    EXPECT_TRUE(control->isActive());
    EXPECT_TRUE(control->isVisible()) << "other is 1";

    frame->forget();
    EXPECT_EQ(other.listeners.count(), 0) << "a control leaves its parameters when it goes";
    EXPECT_EQ(active.listeners.count(), 0);
}

TEST(Control, TheValueTextGoesToTheDisplayBoundedByTheControlsBuffer)
{
    CParameter own, display;
    Held control(new FollowingControl(CRect(0, 0, 10, 10)));
    own.displayType = 1;
    own.shortLabel = "Amount";
    own.value = 0.5f;
    display.displayType = 11;
    EventLog log;
    testing_support::RecordingListener displayListener(&log, "display");
    Tovrik::ParameterChangeListener::attach(&displayListener, &display);
    // Drops whatever attaching the listener logged, so the log holds only what the control
    // publishes.
    log.clear();

    control->updateValueDisplay();
    EXPECT_EQ(control->getValueText(), nullptr) << "without value display nothing is made";
    control->setValueDisplay(&display);
    control->updateValueDisplay();
    EXPECT_EQ(control->getValueText(), nullptr) << "nor without a parameter of its own";
    EXPECT_TRUE(log.empty());

    // Both parameters are needed before any text is made: one to take the value from and one to
    // publish it to.
    control->setParameter(&own);
    // Hovering outside the control publishes nothing; over it, the value text.
    CPoint outside(20, 20), inside(5, 5);
    int32_t buttons = 0;
    EXPECT_EQ(control->onMouseMoved(outside, buttons), Tessim::MouseEventNotImplemented);
    EXPECT_EQ(control->getValueText(), nullptr);
    EXPECT_EQ(control->onMouseMoved(inside, buttons), Tessim::MouseEventHandled);
    char expected[CControl::kValueTextSize];
    // Made with the same routine and buffer size, so the test compares with what the formatter
    // gives now and not with a fixed string.
    Tovrik::ValueToText(&own, expected, sizeof expected, false, true, true);
    ASSERT_NE(control->getValueText(), nullptr);
    EXPECT_STREQ(control->getValueText(), expected);
    // The display gets the address of the control's own buffer, not a copy of the text, and
    // textSize tells writers how much room there is.
    EXPECT_EQ(display.userData, control->getValueText());
    EXPECT_EQ(display.textSize, CControl::kValueTextSize);
    EXPECT_EQ(log, (EventLog{"display.v"}));

    // Whoever writes the display's text stays inside the control's 100 bytes.
    const std::string longText(300, 'x');
    Tovrik::TextToValue(&display, longText.c_str());
    // 300 characters are cut to 99, which leaves the last of the 100 bytes for the terminating
    // zero.
    EXPECT_EQ(std::strlen(control->getValueText()), CControl::kValueTextSize - 1);

    // A control that goes points the display away from its buffer.
    Held second(new FollowingControl(CRect(0, 0, 10, 10)));
    second->setParameter(&own);
    second->setValueDisplay(&display);
    second->updateValueDisplay();
    // The control that published last has the display, so its pointer moves from the first
    // control's buffer to the second's.
    EXPECT_EQ(display.userData, second->getValueText());
    // The display parameter outlives this listener, so it is detached first and no entry for a
    // destroyed listener stays behind.
    Tovrik::ParameterChangeListener::detach(&displayListener, &display);
}

TEST(Control, ADestroyedControlLeavesTheDisplayWithoutItsBuffer)
{
    CParameter own, display;
    display.displayType = 11;
    auto* control = new FollowingControl(CRect(0, 0, 10, 10));
    control->setParameter(&own);
    control->setValueDisplay(&display);
    control->updateValueDisplay();
    ASSERT_NE(display.userData, nullptr);
    // No frame holds this control, so this destroys it together with the buffer the display points
    // to.
    control->forget();
    EXPECT_EQ(display.userData, nullptr);
    EXPECT_EQ(own.listeners.count(), 0);
    // With the pointer cleared, there is no buffer to write to. Had it been left in place, this
    // would write into freed memory.
    Tovrik::TextToValue(&display, "nothing is written");
}

TEST(Control, ChangesOnTheGuiThreadAreHandledAtOnce)
{
    CParameter own;
    Held control(new FollowingControl(CRect(0, 0, 10, 10)));
    control->setParameter(&own);
    // Following a parameter counts as one handled change, so the SetValue below brings the count
    // to 2.
    EXPECT_EQ(control->handled.load(), 1) << "attaching tells the current value";
    Tovrik::SetValue(&own, 0.75f);
    EXPECT_EQ(control->getValue(), 0.75f);
    EXPECT_FALSE(control->hasPendingChanges());
    // Nothing was queued, so there is nothing to apply. The count of 2 below shows that this call
    // did not handle the change a second time.
    EXPECT_FALSE(control->applyPendingChanges());
    EXPECT_EQ(control->handled.load(), 2);
}

} // namespace
