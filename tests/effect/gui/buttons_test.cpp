/*
 * Drives the two buttons by calling their mouse methods directly, then reads the outcome from the
 * parameter, the editor's gesture log, the close counters and pixels drawn into memory. Each
 * fixture fills a CInfo record, lets construct() build the button and hands it to a ControlFrame,
 * which owns it from then on. The parameters, picture and windows a button refers to are declared
 * before that frame, so they are destroyed after it. Time passes only when a test moves the
 * window's clock, which makes the fade levels exact.
 */
#include "effect/gui/tessim_action_button.h"
#include "effect/gui/tint_colors.h"
#include "effect/gui/x_button.h"
#include "tests/effect/gui/control_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using guitest::Bgra;
using guitest::ControlFrame;
using guitest::Drawing;
using guitest::Gestures;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_ActionButton;

// A button at (20, 30) of 16 × 10 from a picture whose off frame is red and on frame green.
struct ActionButtonFixture
{
    // The control is 40 × 30 but the picture 16 × 20, two frames of 10, so a point such as (50,
    // 50) lies in the control and yet off the button. The parameter starts at 0 whatever min is.
    explicit ActionButtonFixture(int32_t mode, bool fade = false, float min = 0.0f, float max = 1.0f)
        : parameter(guitest::Parameter(7, min, max)),
          bitmap(guitest::StackedBitmap(16, 10, {guitest::kRed, guitest::kGreen}))
    {
        Tessim_ActionButton::CInfo record;
        record.size = CRect(20, 30, 60, 60);
        record.parameter = parameter.get();
        record.mode = mode;
        record.bitmap = bitmap.get();
        record.fade = fade;
        // The new button is found in record.object, so every field has to be set before this call.
        record.construct();
        button = f.add(static_cast<Tessim_ActionButton*>(record.object));
    }

    int32_t down(CPoint where, int32_t buttons = Tessim::MouseLeft)
    {
        return button->onMouseDown(where, buttons);
    }
    // Releases at (0, 0), outside the button. The tests still expect an "end 7" from it, so a
    // gesture ends wherever the mouse is let go.
    int32_t up()
    {
        CPoint where(0, 0);
        return button->onMouseUp(where, 0);
    }

    std::unique_ptr<Tovrik::CParameter> parameter;
    guitest::Bitmap bitmap;
    ControlFrame f;
    Tessim_ActionButton* button = nullptr;
};

const CPoint kInside(25, 35);

TEST(ActionButton, ATogglePressedInsideFlipsItsParameterAndNothingElseDoes)
{
    // Each press the button takes is one gesture for the parameter's identifier; a press outside
    // its rectangle (16 × 10 from the picture, not the control's 40 × 30) or with another button
    // changes nothing and makes none, and its release ends nothing.
    struct Step
    {
        CPoint where;
        int32_t buttons;
        float after;
    };
    // The button covers x from 20 up to but not including 36 and y from 30 up to but not including
    // 40. The edge cases probe exactly 36, 40, 20 and 30.
    const struct
    {
        const char* name;
        float min, max;
        std::vector<Step> steps;
        Gestures gestures;
    } cases[] = {
        {"twice inside",
         0,
         1,
         {{kInside, 2, 1.0f}, {kInside, 2, 0.0f}},
         {"begin 7", "end 7", "begin 7", "end 7"}},
        {"clamped to the range",
         0.2f,
         0.8f,
         {{kInside, 2, 0.8f}, {kInside, 2, 0.2f}},
         {"begin 7", "end 7", "begin 7", "end 7"}},
        {"the right edge is outside", 0, 1, {{CPoint(36, 35), 2, 0.0f}}, {}},
        {"the bottom edge is outside", 0, 1, {{CPoint(25, 40), 2, 0.0f}}, {}},
        {"in the control, not the button", 0, 1, {{CPoint(50, 50), 2, 0.0f}}, {}},
        {"the left and top edges are inside", 0, 1, {{CPoint(20, 30), 2, 1.0f}}, {"begin 7", "end 7"}},
        {"the right button", 0, 1, {{kInside, Tessim::MouseRight, 0.0f}}, {}},
        {"left with a modifier",
         0,
         1,
         {{kInside, Tessim::MouseLeft | Tessim::ModifierShift, 1.0f}},
         {"begin 7", "end 7"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionButtonFixture t(Tessim_ActionButton::Toggle, false, c.min, c.max);
        // Written directly and not through SetValue, so no listener is told. In the 0.2 to 0.8
        // case this lifts the starting value of 0 into the range.
        t.parameter->value = c.min;
        for (const Step& step : c.steps)
        {
            EXPECT_EQ(Tessim::MouseEventHandled, t.down(step.where, step.buttons))
                << "every press is handled";
            EXPECT_EQ(Tessim::MouseEventHandled, t.up());
            EXPECT_FLOAT_EQ(step.after, t.parameter->value);
        }
        // Compared once after the last step, so two presses must give exactly two pairs, and a
        // refused press must leave the log empty.
        EXPECT_EQ(c.gestures, t.f.editor.gestures);
    }
}

TEST(ActionButton, APushButtonIsOnWhileHeld)
{
    ActionButtonFixture t(Tessim_ActionButton::PushButton);
    t.down(kInside);
    EXPECT_FLOAT_EQ(1.0f, t.parameter->value);
    EXPECT_TRUE(t.button->isPressed());
    EXPECT_EQ(Gestures{"begin 7"}, t.f.editor.gestures) << "the gesture lasts while the button is held";
    t.up();
    EXPECT_FLOAT_EQ(0.0f, t.parameter->value);
    EXPECT_FALSE(t.button->isPressed());
    EXPECT_EQ((Gestures{"begin 7", "end 7"}), t.f.editor.gestures);

    // A release without a press it took: the host set the parameter meanwhile, and it stays.
    t.parameter->value = 1.0f;
    // (100, 100) is off the button, so this press begins nothing. The two releases after it must
    // then neither write the parameter nor log an end.
    t.down(CPoint(100, 100));
    t.up();
    t.up();
    EXPECT_FLOAT_EQ(1.0f, t.parameter->value);
    EXPECT_EQ((Gestures{"begin 7", "end 7"}), t.f.editor.gestures);
    EXPECT_TRUE(t.f.editor.balanced());
}

TEST(ActionButton, EveryPathEndsEachGestureOnce)
{
    // Presses and releases in any order, inside and outside: the host sees pairs only.
    for (int32_t mode : {Tessim_ActionButton::PushButton, Tessim_ActionButton::Toggle})
    {
        ActionButtonFixture t(mode);
        // Only the second and the tenth call begin a gesture. The third presses again while the
        // button is held and must join the open gesture, and the presses at (0, 0) and with the
        // right button begin none, which leaves two pairs for the eleven calls.
        const std::vector<std::function<void()>> paths = {
            [&] { t.up(); },          [&] { t.down(kInside); },
            [&] { t.down(kInside); }, [&] { t.up(); },
            [&] { t.up(); },          [&] { t.down(CPoint(0, 0)); },
            [&] { t.up(); },          [&] { t.down(kInside, Tessim::MouseRight); },
            [&] { t.up(); },          [&] { t.down(kInside); },
            [&] { t.up(); },
        };
        for (const auto& path : paths)
            path();
        EXPECT_EQ((Gestures{"begin 7", "end 7", "begin 7", "end 7"}), t.f.editor.gestures) << mode;
        EXPECT_TRUE(t.f.editor.balanced()) << mode;

        // Held while it leaves the frame: the gesture ends there, and a late release ends nothing.
        t.button->remember();
        t.down(kInside);
        t.f.frame->removeView(t.button, false);
        // Four entries from the paths above, plus one begin from the press and one end from the
        // removal.
        EXPECT_EQ(6u, t.f.editor.gestures.size()) << mode;
        EXPECT_TRUE(t.f.editor.balanced()) << mode;
        t.up();
        EXPECT_EQ(6u, t.f.editor.gestures.size()) << mode;
        t.button->forget();
    }
}

TEST(ActionButton, ItsRectangleComesFromThePicture)
{
    // The rectangle starts at the control's top left corner (20, 30) and takes its width from the
    // picture. A height of 11 gives 11 / 2 = 5, so the bottom is 35; a given frame height of 4
    // replaces the halving, so it is 34.
    const struct
    {
        const char* name;
        uint32_t width, height;
        int32_t frameHeight;
        bool withBitmap;
        CRect expected;
    } cases[] = {
        {"half the picture by default", 16, 20, 0, true, CRect(20, 30, 36, 40)},
        {"an odd height rounds down", 16, 11, 0, true, CRect(20, 30, 36, 35)},
        {"the frame height given", 16, 20, 4, true, CRect(20, 30, 36, 34)},
        {"12 × 12 without a picture", 0, 0, 0, false, CRect(20, 30, 32, 42)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        guitest::Bitmap bitmap =
            c.withBitmap ? guitest::SolidBitmap(c.width, c.height, 9, 9, 9, 255) : nullptr;
        Tessim_ActionButton::CInfo record;
        record.size = CRect(20, 30, 60, 60);
        record.bitmap = bitmap.get();
        record.frameHeight = c.frameHeight;
        // This button never enters a frame, so the test holds it and has to release it itself,
        // while the picture is still there.
        auto* button = new Tessim_ActionButton(record);
        EXPECT_EQ(c.expected, button->getButtonRect());
        button->forget();
    }
}

TEST(ActionButton, TheParameterChoosesTheFrameFromOneHalf)
{
    ActionButtonFixture t(Tessim_ActionButton::Toggle);
    // The values alternate between the two sides of one half, so each one has to change the frame
    // shown by the one before it.
    const struct
    {
        float value;
        Bgra shown;
    } cases[] = {
        {0.49f, guitest::kRed}, {0.5f, guitest::kGreen}, {0.0f, guitest::kRed}, {1.0f, guitest::kGreen}};
    for (const auto& c : cases)
    {
        // SetValue tells the listeners, and this is how the button learns of the value without any
        // mouse event.
        Tovrik::SetValue(t.parameter.get(), c.value, nullptr);
        EXPECT_EQ(c.value >= 0.5f, t.button->isPressed()) << c.value;
        EXPECT_TRUE(t.button->isDirty()) << c.value;
        Drawing d(t.f);
        t.button->draw(d.context);
        EXPECT_EQ(c.shown, d.at(25, 35)) << c.value;
        // x = 40 is inside the control, which reaches to 60, but past the button's right edge at
        // 36, so the cleared black must remain.
        EXPECT_EQ(guitest::kBlack, d.at(40, 35)) << "only the picture's width is drawn";
    }
    EXPECT_TRUE(t.f.editor.gestures.empty()) << "the parameter's own changes are no gestures";
}

TEST(ActionButton, TheOnFrameFadesTwoUnitsPerMillisecond)
{
    ActionButtonFixture t(Tessim_ActionButton::Toggle, true);
    t.f.window.clock = 5000;
    {
        // Each drawing gets a context of its own, cleared to black, so no blended pixel of an
        // earlier step shows through in the next one.
        Drawing d(t.f);
        t.button->draw(d.context);
        EXPECT_EQ(0.0f, t.button->getFadeLevel());
        EXPECT_EQ(guitest::kRed, d.at(25, 35)) << "off shows the off frame alone";
    }
    t.down(kInside);
    // 64 ms at two units each make a level of 128. The on frame's green then shows at 128 and the
    // off frame's red at 255 - 128 = 127.
    t.f.window.clock += 64;
    {
        Drawing d(t.f);
        t.button->draw(d.context);
        EXPECT_FLOAT_EQ(128.0f, t.button->getFadeLevel());
        const Bgra half = d.at(25, 35);
        EXPECT_NEAR(128, half.g, 2) << "the on frame over the off one at alpha 128";
        EXPECT_NEAR(127, half.r, 2);
    }
    // 10000 ms would add 20000 units, so the level has to stop at 255.
    t.f.window.clock += 10000;
    {
        Drawing d(t.f);
        t.button->draw(d.context);
        EXPECT_FLOAT_EQ(255.0f, t.button->getFadeLevel()) << "a long pause jumps to full";
        EXPECT_EQ(guitest::kGreen, d.at(25, 35));
    }
    // No release came since the first press, and the toggle still turns off. 100 ms take 200 units
    // from 255, which leaves 55.
    t.down(kInside);
    t.f.window.clock += 100;
    {
        Drawing d(t.f);
        t.button->draw(d.context);
        EXPECT_FLOAT_EQ(55.0f, t.button->getFadeLevel()) << "and fades out as fast";
    }
}

TEST(ActionButton, IdentityCopiesAndHovering)
{
    ActionButtonFixture t(Tessim_ActionButton::Toggle);
    EXPECT_STREQ("Tessim_ActionButton", t.button->getClassName());
    EXPECT_TRUE(t.button->isTypeOf("Tessim_ActionButton"));
    EXPECT_TRUE(t.button->isTypeOf("CControl"));
    EXPECT_FALSE(t.button->isTypeOf("CXButton"));
    CPoint where(0, 0);
    EXPECT_EQ(Tessim::MouseEventHandled, t.button->onMouseMoved(where, 0)) << "hovering anywhere is taken";

    // A copy shares the picture and the parameter without listening to it; the original's end
    // leaves it whole.
    Tovrik::SetValue(t.parameter.get(), 1.0f, nullptr);
    auto* copy = static_cast<Tessim_ActionButton*>(t.button->newCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(t.button->getButtonRect(), copy->getButtonRect());
    // The one listener is the original; a copy that attached itself too would make it two.
    EXPECT_EQ(1, t.parameter->listeners.count());
    // The frame held the original alone, so t.button must not be used after this. The count then
    // falls to 0 because the original detaches as it goes.
    t.f.frame->removeView(t.button);
    EXPECT_EQ(0, t.parameter->listeners.count());
    Drawing d(t.f);
    copy->draw(d.context);
    EXPECT_EQ(guitest::kGreen, d.at(25, 35)) << "pressed as the original was";
    CPoint inside = kInside;
    copy->onMouseDown(inside, Tessim::MouseLeft);
    EXPECT_FLOAT_EQ(0.0f, t.parameter->value) << "and it still sets the parameter";
    // The copy was never added to a frame, so the test has to release it.
    copy->forget();
}

// The smallest attached window: it only counts how often it was closed.
class CountingWindow : public Tessim::CCloseableWindow
{
public:
    void close() override { ++closes; }
    int closes = 0;
};

struct XButtonFixture
{
    XButtonFixture()
    {
        Tessim::CXButton::CInfo record;
        record.size = CRect(10, 10, 30, 30);
        // Slots 1 and 2 stay empty on purpose: closing has to go on past them to reach the window
        // in slot 3.
        record.windows[0] = &first;
        record.windows[3] = &second;
        record.visibilityParameter = visibility.get();
        record.construct();
        button = f.add(static_cast<Tessim::CXButton*>(record.object));
    }
    void down(int32_t buttons)
    {
        CPoint where(20, 20);
        EXPECT_EQ(Tessim::MouseEventHandled, button->onMouseDown(where, buttons));
    }
    void up()
    {
        // The release position does not matter.
        CPoint where(150, 150);
        EXPECT_EQ(Tessim::MouseEventHandled, button->onMouseUp(where, 0));
    }

    CountingWindow first, second;
    // Its value of 1 makes the button start visible. As a member with an initializer it exists
    // before the constructor body hands it to the record.
    std::unique_ptr<Tovrik::CParameter> visibility = guitest::Parameter(3, 0, 1, 1);
    ControlFrame f;
    Tessim::CXButton* button = nullptr;
};

TEST(CloseButton, AReleaseAfterALeftPressClosesItsWindowsOnce)
{
    XButtonFixture t;
    t.up();
    EXPECT_EQ(0, t.first.closes) << "a release without a press closes nothing";
    t.down(Tessim::MouseRight);
    EXPECT_FALSE(t.button->isPressed());
    t.up();
    EXPECT_EQ(0, t.first.closes) << "nor one after another button";
    t.down(Tessim::MouseLeft);
    EXPECT_TRUE(t.button->isPressed());
    t.up();
    EXPECT_EQ(1, t.first.closes);
    EXPECT_EQ(1, t.second.closes) << "the null entries between are skipped";
    EXPECT_FALSE(t.button->isPressed());
    // The first release used the press up, so this one must leave the count at 1.
    t.up();
    EXPECT_EQ(1, t.first.closes);
    EXPECT_TRUE(t.f.editor.gestures.empty()) << "closing windows changes no parameter";
}

TEST(CloseButton, DrawsAnXBrighterWhilePressedAndFollowsItsVisibility)
{
    XButtonFixture t;
    Bgra idle, pressed;
    {
        Drawing d(t.f);
        t.button->draw(d.context);
        // The control spans 10 to 30 both ways. (14, 14) lies on the stroke from the top left, and
        // (25, 14) mirrors it on the stroke from the top right, since 10 + 29 - 14 = 25.
        idle = d.at(14, 14);
        EXPECT_EQ(guitest::kBlack, d.at(20, 14)) << "between the strokes";
        EXPECT_EQ(idle, d.at(25, 14)) << "the second stroke";
        EXPECT_EQ(guitest::kBlack, d.at(35, 35)) << "nothing beyond the size";
    }
    t.down(Tessim::MouseLeft);
    {
        Drawing d(t.f);
        t.button->draw(d.context);
        pressed = d.at(14, 14);
    }
    // The tint over black at alpha 120, then at alpha 200.
    EXPECT_NEAR(161 * 120 / 255, idle.r, 3);
    EXPECT_NEAR(193 * 120 / 255, idle.b, 3);
    EXPECT_NEAR(161 * 200 / 255, pressed.r, 3);
    EXPECT_NEAR(193 * 200 / 255, pressed.b, 3);

    Tovrik::SetValue(t.visibility.get(), 0.3f, nullptr);
    EXPECT_FALSE(t.button->isVisible());
    Tovrik::SetValue(t.visibility.get(), 0.5f, nullptr);
    EXPECT_TRUE(t.button->isVisible());

    // The button is still held from the press above, so the copy starts out pressed and its own
    // release is enough to close the windows.
    auto* copy = static_cast<Tessim::CXButton*>(t.button->newCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->isPressed());
    EXPECT_STREQ("CXButton", copy->getClassName());
    EXPECT_TRUE(copy->isTypeOf("CControl"));
    CPoint where(0, 0);
    copy->onMouseUp(where, 0);
    EXPECT_EQ(1, t.first.closes) << "a copy closes the same windows";
    copy->forget();
}

} // namespace
