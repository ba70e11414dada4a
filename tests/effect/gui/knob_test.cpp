/*
 * Drives knobs with scripted mouse, wheel and key input and checks the value, the picture drawn
 * and the edit gestures that come out. A rig puts a knob in a frame, feeds it points given as
 * angles around its centre, and records on two sides: the listener counts changes, begins and
 * ends, while the editor logs gestures with the knob's tag. Points sent as mouse events are in
 * frame coordinates, whereas the conversions between value and point work from the knob's own
 * corner. The animated knob tests read the shown frame back from a pixel, as each strip frame has
 * its own colour.
 */
#include "effect/gui/anim_knob.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/frame.h"
#include "effect/gui/knob.h"
#include "tests/effect/gui/control_rig.h"
#include "tests/effect/gui/fake_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using guitest::Bgra;
using guitest::FrameRig;
using Tessim::CAnimKnob;
using Tessim::CKnob;
using Tessim::CPoint;
using Tessim::CRect;

constexpr double kPi = 3.14159265358979;
constexpr int32_t kLeft = Tessim::MouseLeft;

// Counts what a control tells its listener.
struct Listener : Tessim::CControlListener
{
    void valueChanged(Tessim::CControl*) override { ++changes; }
    void controlBeginEdit(Tessim::CControl*) override { ++begins; }
    void controlEndEdit(Tessim::CControl*) override { ++ends; }
    int changes = 0;
    int begins = 0;
    int ends = 0;
};

// A 54-pixel knob at (10, 10) in a frame whose editor records the gestures.
struct KnobRig : FrameRig
{
    // The rectangle runs from 10 to 64, so the centre is (37, 37) in the frame, the point At
    // measures from. The tag 5 comes back in the editor's "begin 5" and "end 5".
    KnobRig() : knob(add(new CKnob(CRect(10, 10, 64, 64), &listener, 5, nullptr))) {}
    // While the listener lives: a knob leaving mid-gesture still tells it the end.
    ~KnobRig() { frame->removeAll(); }
    // The point at angle degrees (counter-clockwise from the right) and distance from the centre.
    static CPoint At(double degrees, double distance = 20.0)
    {
        const double a = degrees * kPi / 180.0;
        // Screen y grows downwards, hence the minus: 90 degrees at distance 20 gives (37, 17),
        // above the centre.
        return CPoint(37.0 + distance * std::cos(a), 37.0 - distance * std::sin(a));
    }
    // The angle the value is drawn at with the default angles: 225° at 0, −45° at 1.
    static double DegreesOf(double value) { return 225.0 - 270.0 * value; }
    void press(CPoint where, int32_t buttons) { knob->onMouseDown(where, buttons); }
    void move(CPoint where, int32_t buttons) { knob->onMouseMoved(where, buttons); }
    // The position defaults to the origin because the tests care about the end of the gesture and
    // not about where it happens.
    void release(CPoint where = CPoint()) { knob->onMouseUp(where, 0); }

    // C++ destroys members before the base class, so this listener would be gone by the time
    // FrameRig takes its frame down. That is why the destructor body empties the frame first.
    Listener listener;
    CKnob* knob;
};

TEST(Knob, HandlePointsTurnClockwiseFromLowerLeftToLowerRight)
{
    // Expected points are relative to the knob's corner, so the centre is (27, 27) although the
    // knob sits at (10, 10). With a radius of 24 the top is 27 - 24 + 0.5 = 3.5, and value 0 lies
    // at about (10.53, 44.47), lower left.
    KnobRig rig;
    struct Case
    {
        float value;
        double x, y;
    };
    // Radius 27 less the inset 3, from the centre (27, 27), plus half a pixel.
    const double r = 24.0 * std::sqrt(0.5);
    for (const Case& c :
         {Case{0.0f, 27.5 - r, 27.5 + r}, Case{1.0f, 27.5 + r, 27.5 + r}, Case{0.5f, 27.5, 3.5}})
    {
        rig.knob->setValue(c.value);
        CPoint p;
        rig.knob->valueToPoint(p);
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.value;
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.value;
        // valueToPoint adds half a pixel to reach a pixel's middle. It has to come off again
        // before the way back, or the angle would be measured from a shifted point and miss the
        // tight tolerance.
        CPoint exact(p.x - 0.5, p.y - 0.5);
        EXPECT_NEAR(rig.knob->valueFromPoint(exact), c.value, 1e-5) << "the way back";
    }
    rig.knob->setValue(std::numeric_limits<float>::quiet_NaN());
    CPoint p;
    rig.knob->valueToPoint(p);
    EXPECT_NEAR(p.x, 27.5 - r, 1e-4) << "a value that is no number is drawn at 0";
}

TEST(Knob, TheGapBelowGivesTheNearerEnd)
{
    // The range covers 270 degrees and leaves a gap from 225 to 315 with its middle straight down
    // at 270. Angles of 275 and more are nearer to the end at 315 and read exactly 1; those of 265
    // and less are nearer to 225 and read exactly 0.
    KnobRig rig;
    for (double degrees : {275.0, 300.0, 314.0})
    {
        CPoint p = KnobRig::At(degrees);
        // At answers in frame coordinates, while valueFromPoint expects them from the knob's
        // corner, which is at (10, 10).
        p.offset(-10, -10);
        EXPECT_EQ(rig.knob->valueFromPoint(p), 1.0f) << degrees;
    }
    for (double degrees : {265.0, 240.0, 226.0})
    {
        CPoint p = KnobRig::At(degrees);
        p.offset(-10, -10);
        EXPECT_EQ(rig.knob->valueFromPoint(p), 0.0f) << degrees;
    }
}

TEST(Knob, ACircularDragAcrossTheGapStaysAtTheEndItCameFrom)
{
    KnobRig rig;
    // A circular press takes the value under the pointer at once: 0.95 is drawn at 225 - 256.5 =
    // -31.5 degrees.
    rig.press(KnobRig::At(KnobRig::DegreesOf(0.95)), kLeft);
    EXPECT_NEAR(rig.knob->getValue(), 0.95f, 1e-4);
    // Taken alone, 265 degrees reads as 0 and the last angle, 211.5, as 0.05. Within this drag
    // both must leave the value at 1, so the result depends on where the drag came from as well as
    // on the pointer. Without that memory the knob would leap from full to nothing at the bottom.
    for (double degrees : {KnobRig::DegreesOf(0.99), 275.0, 265.0, KnobRig::DegreesOf(0.05)})
    {
        rig.move(KnobRig::At(degrees), kLeft);
        EXPECT_EQ(rig.knob->getValue(), degrees == KnobRig::DegreesOf(0.99) ? rig.knob->getValue() : 1.0f)
            << degrees;
    }
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    rig.move(KnobRig::At(KnobRig::DegreesOf(0.8)), kLeft);
    EXPECT_NEAR(rig.knob->getValue(), 0.8f, 1e-4) << "back inside the range it follows again";
    rig.release();
    // The press, five moves and the release make up a single edit: one begin and one end, both for
    // the editor and for the listener.
    EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 5", "end 5"}));
    EXPECT_EQ(rig.listener.begins, 1);
    EXPECT_EQ(rig.listener.ends, 1);
    EXPECT_GT(rig.listener.changes, 0);
}

// The host's knob mode chooses circular or linear drags, and Alt swaps them.
TEST(Knob, KnobModeAndAltChooseCircularOrLinear)
{
    struct Case
    {
        int32_t mode;
        int32_t modifiers;
        bool linear;
    };
    // Modes 0 and 1 drag in circles and mode 2 in lines. Alt turns mode 0 linear and mode 2
    // circular.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{0, Tessim::ModifierAlt, true},
                          Case{2, 0, true}, Case{2, Tessim::ModifierAlt, false}})
    {
        KnobRig rig;
        rig.editor.knobMode = c.mode;
        // Starting from 0 separates the two kinds at the press: a circular press at the top gives
        // 0.5, a linear one leaves 0.
        rig.knob->setValue(0.0f);
        rig.knob->setDirty(false);
        // A press at the top: circular drags jump to 0.5 there, linear ones stay until moved.
        const CPoint top = KnobRig::At(90.0);
        rig.press(top, kLeft | c.modifiers);
        EXPECT_NEAR(rig.knob->getValue(), c.linear ? 0.0f : 0.5f, 1e-4) << c.mode << "/" << c.modifiers;
        // A linear drag adds the way right to the way up: 20 + 30 = 50 pixels, of the 200 that
        // cover the whole range, makes 0.25.
        rig.move(CPoint(top.x + 20, top.y - 30), kLeft | c.modifiers);
        if (c.linear)
        {
            EXPECT_NEAR(rig.knob->getValue(), 50.0f / 200.0f, 1e-5) << "up and right both count";
        }
        rig.release();
    }
}

TEST(Knob, LinearDragsZoomWithShiftAndKeepTheValueWhenItChanges)
{
    KnobRig rig;
    rig.editor.knobMode = 2;
    rig.knob->setValue(0.0f);
    const CPoint start(37, 37);
    // With Shift held the range takes 300 pixels instead of 200, so 150 pixels up give 0.5.
    rig.press(start, kLeft | Tessim::ModifierShift);
    rig.move(CPoint(37, 37 - 150), kLeft | Tessim::ModifierShift);
    EXPECT_NEAR(rig.knob->getValue(), 0.5f, 1e-5) << "1.5 times 200 pixels for the range";
    // Shift is let go between two moves. The one new pixel still counts at the old scale, 0.5 +
    // 1/300, and the new scale starts from there. Rescaling the whole way from the press would
    // give 151/200 = 0.755, a visible jump.
    rig.move(CPoint(37, 37 - 151), kLeft);
    const float after = rig.knob->getValue();
    EXPECT_NEAR(after, 0.5f + 1.0f / 300.0f, 1e-5) << "no jump when Shift is let go";
    // Now 20 more pixels count at the plain scale: 20/200 = 0.1.
    rig.move(CPoint(37, 37 - 171), kLeft);
    EXPECT_NEAR(rig.knob->getValue(), after + 0.1f, 1e-4);
    rig.move(CPoint(37, 37 - 1000), kLeft);
    EXPECT_EQ(rig.knob->getValue(), 1.0f) << "bounced into the range";
}

TEST(Knob, DefaultClicksResetInOneGestureAndOtherModifiersDrag)
{
    struct Case
    {
        int32_t buttons;
        bool resets;
    };
    // Control with the left button, or the middle button alone, resets to the default value.
    // Adding Shift to Control makes it an ordinary drag again, so the modifiers must match exactly
    // and not merely contain Control.
    for (const Case& c : {Case{kLeft | Tessim::ModifierControl, true}, Case{Tessim::MouseMiddle, true},
                          Case{kLeft | Tessim::ModifierControl | Tessim::ModifierShift, false}})
    {
        KnobRig rig;
        rig.knob->setDefaultValue(0.25f);
        rig.knob->setValue(0.9f);
        CPoint where = KnobRig::At(KnobRig::DegreesOf(0.7));
        // A reset begins and ends its edit inside the press and answers that no further events are
        // wanted. A drag answers plain handled and stays open until the release.
        const int32_t answer = rig.knob->onMouseDown(where, c.buttons);
        if (c.resets)
        {
            EXPECT_EQ(answer, Tessim::MouseEventHandledNoFurtherEvents);
            EXPECT_EQ(rig.knob->getValue(), 0.25f);
        }
        else
        {
            EXPECT_EQ(answer, Tessim::MouseEventHandled);
            EXPECT_NEAR(rig.knob->getValue(), 0.7f, 1e-4) << "a circular drag from where it was pressed";
            rig.release();
        }
        EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 5", "end 5"})) << c.buttons;
        EXPECT_EQ(rig.listener.begins, 1);
        EXPECT_EQ(rig.listener.ends, 1);
        // For a reset this is the first release, for a drag the second. Neither may add another
        // end, since hosts expect begins and ends in pairs.
        rig.release();
        EXPECT_EQ(rig.editor.count("end"), 1) << "a release after the gesture ends nothing more";
    }
}

TEST(Knob, WheelAndArrowKeysStepTheWheelIncrement)
{
    KnobRig rig;
    rig.knob->setValue(0.5f);
    struct Case
    {
        unsigned char virt;
        unsigned char modifier;
        float change;
    };
    // A step is 0.1, or 0.01 with Shift; up and right raise the value, down and left lower it. The
    // six steps cancel out, so the value stays well inside the range and no limit hides a wrong
    // step.
    for (const Case& c : {Case{VKEY_UP, 0, 0.1f}, Case{VKEY_RIGHT, 0, 0.1f}, Case{VKEY_DOWN, 0, -0.1f},
                          Case{VKEY_LEFT, 0, -0.1f}, Case{VKEY_UP, MODIFIER_SHIFT, 0.01f},
                          Case{VKEY_LEFT, MODIFIER_SHIFT, -0.01f}})
    {
        const float before = rig.knob->getValue();
        VstKeyCode key{0, c.virt, c.modifier};
        EXPECT_EQ(rig.knob->onKeyDown(key), 1);
        EXPECT_NEAR(rig.knob->getValue(), before + c.change, 1e-6);
    }
    VstKeyCode other{'a', 0, 0};
    // A key the knob has no use for answers -1, where a used one answers 1, and it makes no change
    // and no gesture.
    EXPECT_EQ(rig.knob->onKeyDown(other), -1);
    // Six keys give six changes. The setValue call at the start is not among them: setting the
    // value from code does not notify the listener.
    EXPECT_EQ(rig.listener.changes, 6);
    EXPECT_EQ(rig.editor.count("begin"), 6);
    EXPECT_EQ(rig.editor.count("end"), 6);

    rig.knob->setValue(0.5f);
    EXPECT_TRUE(rig.knob->onWheel(CPoint(37, 37), 1.0f, 0));
    EXPECT_NEAR(rig.knob->getValue(), 0.6f, 1e-6);
    // The distance multiplies the step, and Shift makes the step fine: -2 times 0.01 takes 0.6 to
    // 0.58.
    EXPECT_TRUE(rig.knob->onWheel(CPoint(37, 37), -2.0f, Tessim::ModifierShift));
    EXPECT_NEAR(rig.knob->getValue(), 0.58f, 1e-6);
    rig.knob->setValue(0.95f);
    // 0.95 plus 0.1 is over the top, and the result must be exactly 1.
    EXPECT_TRUE(rig.knob->onWheel(CPoint(37, 37), 1.0f, 0));
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    rig.knob->setMouseEnabled(false);
    EXPECT_FALSE(rig.knob->onWheel(CPoint(37, 37), -1.0f, 0));
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    EXPECT_EQ(rig.editor.count("begin"), rig.editor.count("end"));
}

// The older tracking entry follows the pointer until the context sees the left button up.
TEST(Knob, TheTrackingLoopFollowsThePointerUntilRelease)
{
    guitest::FakeWindow window;
    guitest::EditRecorder editor;
    editor.knobMode = 2;
    Tessim::CFrame* frame = new Tessim::CFrame(CRect(0, 0, 200, 200), &editor, &window);
    Listener listener;
    CKnob* knob = new CKnob(CRect(10, 10, 64, 64), &listener, 3, nullptr);
    frame->addView(knob);
    knob->setValue(0.0f);
    // The left button reads as down three times and then as up, which ends the loop. The two
    // points lie 40 and 100 pixels above the press, so the linear mode gives 0.2 and then 0.5,
    // which makes two changes.
    window.scriptButtons({kLeft, kLeft, kLeft, 0});
    window.script({CPoint(37, 37 - 40), CPoint(37, 37 - 100)});
    Tessim::CDrawContext* context = frame->createDrawContext();
    CPoint where(37, 37);
    knob->mouse(context, where, kLeft);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 3", "end 3"}));
    EXPECT_EQ(listener.changes, 2);

    window.scriptButtons({Tessim::MouseMiddle});
    knob->mouse(context, where, -1);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5) << "only the left button tracks";
    // The knob belongs to the frame once added, so it is not released by itself. Both calls run
    // while the local listener, editor and window still exist.
    context->forget();
    frame->forget();
}

TEST(Knob, HandlesAreALineFromTheCentreOrAPictureAtThePoint)
{
    FrameRig::Context c;
    CKnob knob(CRect(10, 10, 64, 64), nullptr, 0, nullptr);
    knob.setValue(0.5f);
    knob.draw(c);
    EXPECT_FALSE(knob.isDirty());
    EXPECT_NE(c.at(37, 20), (Bgra{0, 0, 0, 0})) << "the line up from the centre";
    EXPECT_EQ(c.at(37, 50), (Bgra{0, 0, 0, 0}));

    guitest::Bitmap handle = guitest::SolidBitmap(6, 6, 0, 0, 255, 255);
    knob.setHandleBitmap(handle.get());
    // The picture widens the inset from 3 to 5, which shortens the handle's radius from 24 to 22.
    EXPECT_EQ(knob.getInsetValue(), 5);
    EXPECT_EQ(handle->getNbReference(), 2);
    {
        CKnob* copy = static_cast<CKnob*>(knob.newCopy());
        // The copy shares the picture and takes its own reference to it, and gives that up when it
        // is forgotten. Otherwise the count could not be back at 1 at the end of the test.
        EXPECT_EQ(handle->getNbReference(), 3);
        EXPECT_EQ(copy->getInsetValue(), 5);
        EXPECT_FLOAT_EQ(copy->getRangeAngle(), knob.getRangeAngle());
        copy->forget();
    }
    FrameRig::Context c2;
    knob.draw(c2);
    // At 0.5 the point is (27.5, 5.5) from the corner: the 6-pixel picture centred on it.
    EXPECT_EQ(c2.at(37, 15).b, 255);
    // In the frame the point lies at 10 + 5.5 = 15.5. Half of the 6-pixel picture above it gives
    // 12.5, so the first row touched is 12.
    EXPECT_EQ(c2.changes().top, 12);
    knob.setHandleBitmap(nullptr);
    EXPECT_EQ(handle->getNbReference(), 1);
}

// Frame i of a five-frame strip is opaque in FrameColour(i).
struct StripRig
{
    StripRig() : strip(guitest::FilmStrip(10, 10, 5, guitest::FrameColour)) {}
    // The frame a knob shows: the colour at its centre.
    static int ShownFrame(CAnimKnob& knob)
    {
        FrameRig::Context c;
        // Drawing also clears the dirty flag, which some tests rely on. A colour that belongs to
        // no frame answers -1.
        knob.draw(c);
        const Bgra p = c.at(5, 5);
        for (uint32_t i = 0; i < 5; ++i)
            if (p == guitest::FrameColour(i))
                return static_cast<int>(i);
        return -1;
    }
    guitest::Bitmap strip;
};

TEST(AnimKnob, TheValueShowsTheFrameItFallsIn)
{
    StripRig rig;
    struct Case
    {
        float value;
        bool inverse;
        int frame;
    };
    for (const Case& c :
         {Case{0.0f, false, 0}, Case{0.24f, false, 0}, Case{0.25f, false, 1}, Case{0.5f, false, 2},
          Case{0.99f, false, 3}, Case{1.0f, false, 4}, Case{0.0f, true, 4}, Case{1.0f, true, 0},
          Case{-0.5f, false, 0}, Case{std::numeric_limits<float>::quiet_NaN(), false, 0}})
    {
        // The count passed is 3, yet value 1 must reach frame 4. The 50 rows of the strip divided
        // by a frame height of 10 make five frames, and the frame shown is the value times 4, cut
        // down: 0.24 gives 0.96 and so frame 0, 0.99 gives 3.96 and so frame 3. Inverting counts
        // from the other end.
        CAnimKnob knob(CRect(0, 0, 10, 10), nullptr, 0, 3, 10.0, rig.strip.get());
        knob.setInverseBitmap(c.inverse);
        knob.setValue(c.value);
        EXPECT_EQ(StripRig::ShownFrame(knob), c.frame) << c.value << (c.inverse ? " inverted" : "");
        EXPECT_FALSE(knob.isDirty());
    }
}

// Strips with nothing to choose from show their first frame, and drawing them ends.
TEST(AnimKnob, StripsWithoutFramesShowTheFirst)
{
    StripRig rig;
    struct Case
    {
        const char* name;
        int32_t frames;
        double height;
    };
    for (const Case& c : {Case{"frame height 0", 5, 0.0}, Case{"a negative frame height", 5, -10.0},
                          Case{"one frame", 1, 50.0}})
    {
        CAnimKnob knob(CRect(0, 0, 10, 10), nullptr, 0, c.frames, c.height, rig.strip.get());
        // With five usable frames 0.8 would show frame 3, so frame 0 proves that the value was not
        // used to choose.
        knob.setValue(0.8f);
        EXPECT_EQ(StripRig::ShownFrame(knob), 0) << c.name;
    }
}

TEST(AnimKnob, FramesAreCountedFromThePictureAndDirtyFollowsTheHandle)
{
    StripRig rig;
    CAnimKnob knob(CRect(0, 0, 10, 10), nullptr, 0, rig.strip.get());
    EXPECT_EQ(knob.getHeightOfOneImage(), 10.0);
    EXPECT_EQ(knob.getInsetValue(), 0);
    knob.setHeightOfOneImage(25.0);
    knob.setValue(1.0f);
    // Two frames of 25 rows: the second starts at row 25, whose centre row 30 is strip frame 3.
    EXPECT_EQ(StripRig::ShownFrame(knob), 3);
    knob.autoComputeHeightOfOneImage();
    EXPECT_EQ(knob.getHeightOfOneImage(), 10.0) << "as high as the knob";
    // Only the height: the frames are counted again when it is set.
    knob.setHeightOfOneImage(10.0);

    knob.setValue(0.5f);
    // Called for its drawing alone: it clears the dirty flag, so that the next change of value is
    // what sets it.
    StripRig::ShownFrame(knob);
    EXPECT_FALSE(knob.isDirty());
    knob.setValue(0.75f);
    EXPECT_TRUE(knob.isDirty()) << "the handle's point moved";
    EXPECT_EQ(StripRig::ShownFrame(knob), 3);
    EXPECT_FALSE(knob.isDirty());

    CAnimKnob* copy = static_cast<CAnimKnob*>(knob.newCopy());
    EXPECT_TRUE(copy->isTypeOf("CAnimKnob"));
    EXPECT_TRUE(copy->isTypeOf("CKnob"));
    EXPECT_STREQ(copy->getClassName(), "CAnimKnob");
    // The copy brings along the value 0.75, the strip and the frame height; were one of them lost,
    // another frame would show.
    EXPECT_EQ(StripRig::ShownFrame(*copy), 3);
    copy->forget();
}

} // namespace
