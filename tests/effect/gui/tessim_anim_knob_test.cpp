#include "effect/gui/tessim_anim_knob.h"

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/value_text.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/curve_functions.h"
#include "tests/effect/gui/control_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using guitest::Bgra;
using guitest::FrameRig;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_AnimKnob;
using Tessim::Tessim_AnimKnobInfo;
using Tovrik::CParameter;

constexpr int32_t kLeft = Tessim::MouseLeft;
constexpr int32_t kRight = Tessim::MouseRight;
constexpr int32_t kShift = Tessim::ModifierShift;

// Counts the broadcasts a parameter makes.
struct Counter : Tovrik::ParameterChangeListener
{
    void valueChanged(CParameter*) override { ++calls; }
    int calls = 0;
};

// A knob of size × size pixels at (100, 100) on a cutoff-like parameter (identifier 7, 20 to
// 20000 Hz with a skew), built from its record with the editor's 128-frame strips.
struct KnobRig : FrameRig
{
    explicit KnobRig(double side = 20.0, std::function<void(Tessim_AnimKnobInfo&)> adjust = nullptr)
        : strip(
              guitest::FilmStrip(static_cast<uint32_t>(side), static_cast<uint32_t>(side), 128, StripColour))
    {
        parameter.id = 7;
        parameter.shortLabel = "Cutoff";
        parameter.min = 20.0f;
        parameter.max = 20000.0f;
        parameter.skew = 0.7f;
        parameter.displayType = 5;
        parameter.defaultValue = 1000.0f;
        Tovrik::SkewMap(&parameter, 0.0f);
        record.size = CRect(100, 100, 100 + side, 100 + side);
        record.frameCount = 128;
        record.heightOfOneImage = side;
        record.bitmap = strip.get();
        record.parameter = &parameter;
        record.defaultValue = 0.25f;
        if (adjust)
            adjust(record);
        record.construct();
        knob = add(static_cast<Tessim_AnimKnob*>(record.object));
        centre = CPoint(100 + side / 2, 100 + side / 2);
    }
    ~KnobRig() { frame->removeAll(); }

    // Frames 63 and 64 in red and blue, every other one green.
    static Bgra StripColour(uint32_t i)
    {
        return i == 63 ? Bgra{0, 0, 255, 255} : (i == 64 ? Bgra{255, 0, 0, 255} : Bgra{0, 255, 0, 255});
    }
    int32_t press(int32_t buttons, CPoint where = CPoint(-1, -1))
    {
        if (where.x < 0)
            where = centre;
        return knob->onMouseDown(where, buttons);
    }
    // Drags from the centre by up pixels upwards.
    void dragUp(double up, int32_t buttons = kLeft)
    {
        CPoint to(centre.x, centre.y - up);
        knob->onMouseMoved(to, buttons);
    }
    void release() { knob->onMouseUp(centre, 0); }
    float position() const { return Tessim::DrawingPosition(&parameter); }
    // Draws until the value drawn has arrived; how many draws that took.
    int drawUntilClean()
    {
        int draws = 0;
        do
        {
            FrameRig::Context c;
            knob->draw(c);
            ++draws;
        } while (knob->isDirty() && draws < 1000);
        return draws;
    }

    CParameter parameter;
    guitest::Bitmap strip;
    Tessim_AnimKnobInfo record;
    Tessim_AnimKnob* knob = nullptr;
    CPoint centre;
};

TEST(TessimAnimKnob, TakesItsParametersIdentifierPositionAndDefault)
{
    KnobRig rig(20.0, [](Tessim_AnimKnobInfo& r) { r.tag = 99; });
    EXPECT_EQ(rig.knob->getTag(), 7);
    EXPECT_EQ(rig.knob->getDefaultValue(), 0.25f);
    EXPECT_EQ(rig.knob->getZoomFactor(), 10.0f);
    EXPECT_EQ(rig.knob->getValue(), 0.0f);
    EXPECT_EQ(rig.knob->getDrawnValue(), 0.0f) << "a new knob glides up from 0";
    EXPECT_TRUE(rig.knob->isDirty());
    EXPECT_TRUE(rig.knob->isTypeOf("Tessim_AnimKnob"));
    EXPECT_TRUE(rig.knob->isTypeOf("CAnimKnob"));
    EXPECT_TRUE(rig.knob->isTypeOf("CControl"));
    EXPECT_STREQ(rig.knob->getClassName(), "Tessim_AnimKnob");

    // A host change reaches the knob through its skew.
    Tovrik::SkewMap(&rig.parameter, 0.3f);
    EXPECT_NEAR(rig.knob->getValue(), 0.3f, 1e-5);

    // Without a parameter the record's tag stays.
    KnobRig bare(20.0, [](Tessim_AnimKnobInfo& r) { r.parameter = nullptr, r.tag = 99; });
    EXPECT_EQ(bare.knob->getTag(), 99);
}

// The second parameter only asks for a redraw; the active one dims the knob; the knob leaves
// both when it goes.
TEST(TessimAnimKnob, FollowsItsSecondAndActiveParameters)
{
    CParameter second, active;
    {
        KnobRig rig(20.0,
                    [&](Tessim_AnimKnobInfo& r)
                    {
                        r.secondParameter = &second;
                        r.activeParameter = &active;
                    });
        EXPECT_FALSE(rig.knob->isActive()) << "active at 0.5 and above";
        Tovrik::SetValue(&active, 1.0f);
        EXPECT_TRUE(rig.knob->isActive());
        rig.knob->setDirty(false);
        const float before = rig.knob->getValue();
        Tovrik::SetValue(&second, 0.7f);
        EXPECT_TRUE(rig.knob->isDirty());
        EXPECT_EQ(rig.knob->getValue(), before);
        EXPECT_EQ(second.listeners.count(), 1);
        EXPECT_EQ(active.listeners.count(), 1);
    }
    EXPECT_EQ(second.listeners.count(), 0);
    EXPECT_EQ(active.listeners.count(), 0);
}

// Vertical drags: 400 pixels for the range, ten times finer with Shift or the right button.
TEST(TessimAnimKnob, DragsMoveTheParameterByTheDistanceUp)
{
    struct Case
    {
        int32_t buttons;
        double up;
        float position;
    };
    for (const Case& c : {Case{kLeft, 400, 1.0f}, Case{kLeft, 200, 0.5f}, Case{kLeft, 100, 0.25f},
                          Case{kLeft | kShift, 400, 0.1f}, Case{kRight, 400, 0.1f}, Case{kLeft, -50, 0.0f},
                          Case{kLeft, 1000, 1.0f}})
    {
        KnobRig rig;
        EXPECT_EQ(rig.press(c.buttons), Tessim::MouseEventHandled);
        // Sideways movement does nothing.
        CPoint aside(rig.centre.x + 30, rig.centre.y - c.up);
        rig.knob->onMouseMoved(aside, c.buttons);
        EXPECT_NEAR(rig.knob->getValue(), c.position, 1e-5) << c.buttons << " " << c.up;
        EXPECT_NEAR(rig.position(), c.position, 1e-4) << "the parameter follows through its skew";
        EXPECT_EQ(rig.knob->getDrawnValue(), rig.knob->getValue()) << "a drag is drawn at once";
        rig.release();
        EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 7", "end 7"}));
    }
}

// A change of modifiers mid-drag goes on from where the value is, at the new speed.
TEST(TessimAnimKnob, ShiftMidDragKeepsTheValueContinuous)
{
    KnobRig rig;
    rig.press(kLeft);
    rig.dragUp(100);
    EXPECT_NEAR(rig.knob->getValue(), 0.25f, 1e-5);
    // The step that changes the modifiers is still taken at the old speed.
    rig.dragUp(101, kLeft | kShift);
    EXPECT_NEAR(rig.knob->getValue(), 0.2525f, 1e-5) << "no jump";
    rig.dragUp(141, kLeft | kShift);
    EXPECT_NEAR(rig.knob->getValue(), 0.2625f, 1e-5) << "40 pixels at 4000 for the range";
    rig.dragUp(142, kLeft);
    const float back = rig.knob->getValue();
    EXPECT_NEAR(back, 0.2625f + 1.0f / 4000.0f, 1e-5);
    rig.dragUp(182, kLeft);
    EXPECT_NEAR(rig.knob->getValue(), back + 0.1f, 1e-5) << "back at 400 pixels for the range";
    rig.release();
    EXPECT_EQ(rig.editor.count("begin"), 1);
    EXPECT_EQ(rig.editor.count("end"), 1);
}

// With the detent (centre 0.5, width 0.05), every drag position that maps within 0.45 … 0.55 is
// the centre, and the rest of the range moves in by the width.
TEST(TessimAnimKnob, TheCentreDetentHoldsItsZone)
{
    KnobRig rig(20.0, [](Tessim_AnimKnobInfo& r) { r.centreDetent = true, r.defaultValue = 0.5f; });
    rig.press(kLeft);
    // Pressed at 0, below the centre: the entry point is the width further down.
    for (int up = 0; up <= 440; ++up)
    {
        rig.dragUp(up);
        const float raw = -0.05f + up / 400.0f;
        float expected = raw >= 0.45f && raw <= 0.55f ? 0.5f : (raw < 0.5f ? raw + 0.05f : raw - 0.05f);
        expected = std::fmin(std::fmax(expected, 0.0f), 1.0f);
        ASSERT_NEAR(rig.knob->getValue(), expected, 1e-5) << up << " pixels up";
    }
    rig.release();

    // Pressed at the centre, the zone is around the press; pressed above, nothing jumps.
    for (float start : {0.5f, 0.7f})
    {
        Tovrik::SkewMap(&rig.parameter, start);
        rig.knob->setValue(start);
        rig.press(kLeft);
        rig.dragUp(0.5);
        EXPECT_NEAR(rig.knob->getValue(), start, 2e-3) << start;
        rig.dragUp(start == 0.5f ? 19.0 : -19.0);
        EXPECT_NEAR(rig.knob->getValue(), start == 0.5f ? 0.5f : start - 19.0f / 400.0f, 1e-5);
        rig.release();
    }
}

TEST(TessimAnimKnob, SteppedKnobsGiveWholeSteps)
{
    KnobRig rig(20.0, [](Tessim_AnimKnobInfo& r) { r.stepped = true; });
    rig.parameter.min = 0.0f;
    rig.parameter.max = 9.0f;
    rig.parameter.skew = 0.0f;
    Tovrik::SetValue(&rig.parameter, 0.0f);
    rig.press(kLeft);
    std::vector<float> seen;
    for (int up = 1; up <= 400; up += 3)
    {
        rig.dragUp(up);
        const float v = rig.knob->getValue();
        const float k = std::round(v * 9.0f);
        ASSERT_FLOAT_EQ(v, k / 9.0f) << up;
        ASSERT_EQ(rig.parameter.value, k) << "the parameter takes the step number";
        if (seen.empty() || seen.back() != v)
            seen.push_back(v);
    }
    rig.release();
    EXPECT_EQ(seen.size(), 10u);

    // A host change shows its nearest step.
    Tovrik::SetValue(&rig.parameter, 4.4f);
    EXPECT_FLOAT_EQ(rig.knob->getValue(), 4.0f / 9.0f);
}

// A step count below 2 has no steps to divide by: such a knob moves continuously.
TEST(TessimAnimKnob, FewerThanTwoStepsAreNotStepped)
{
    KnobRig rig(20.0, [](Tessim_AnimKnobInfo& r) { r.stepped = true, r.stepCount = 1; });
    rig.parameter.skew = 0.0f;
    Tovrik::SetValue(&rig.parameter, 5000.0f);
    EXPECT_NEAR(rig.knob->getValue(), (5000.0f - 20.0f) / 19980.0f, 1e-5);
    rig.press(kLeft);
    rig.dragUp(10);
    EXPECT_TRUE(std::isfinite(rig.knob->getValue()));
    rig.release();
}

TEST(TessimAnimKnob, ARoundHitAreaRejectsTheCorners)
{
    KnobRig round(54.0, [](Tessim_AnimKnobInfo& r) { r.roundHitArea = true, r.hitRadius = 27.0f; });
    KnobRig square(54.0);
    const CPoint corner(101, 101);
    EXPECT_FALSE(round.knob->hitTest(corner));
    EXPECT_TRUE(square.knob->hitTest(corner));
    for (const CPoint& inside : {CPoint(127, 127), CPoint(127, 100), CPoint(154, 127), CPoint(146, 146)})
        EXPECT_TRUE(round.knob->hitTest(inside)) << inside.x << "," << inside.y;
    EXPECT_FALSE(round.knob->hitTest(CPoint(147, 147)));

    // Through the frame a click in the corner reaches no knob.
    CPoint where = corner;
    round.frame->onMouseDown(where, kLeft);
    EXPECT_TRUE(round.editor.edits.empty());
    EXPECT_FALSE(round.knob->onWheel(corner, 1.0f, 0));

    // Radius 0 in the record means half the width.
    KnobRig half(54.0, [](Tessim_AnimKnobInfo& r) { r.roundHitArea = true; });
    EXPECT_FALSE(half.knob->hitTest(corner));
    EXPECT_TRUE(half.knob->hitTest(CPoint(127, 100)));
}

// Ctrl+click and the middle button give the parameter its default in one gesture, and answer
// that they want no release; Ctrl+Shift+click drags.
TEST(TessimAnimKnob, DefaultClicksResetInOneGesture)
{
    struct Case
    {
        int32_t buttons;
        bool resets;
    };
    for (const Case& c : {Case{kLeft | Tessim::ModifierControl, true}, Case{Tessim::MouseMiddle, true},
                          Case{kLeft | Tessim::ModifierControl | kShift, false}})
    {
        KnobRig rig;
        Counter others;
        Tovrik::ParameterChangeListener::attach(&others, &rig.parameter);
        others.calls = 0;
        const int32_t answer = rig.press(c.buttons);
        if (c.resets)
        {
            EXPECT_EQ(answer, Tessim::MouseEventHandledNoFurtherEvents);
            EXPECT_NEAR(rig.parameter.value, 1000.0f, 0.01f) << "through the skew and back";
            const float position = Tessim::DrawingPosition(&rig.parameter, 1000.0f);
            EXPECT_FLOAT_EQ(rig.knob->getValue(), position);
            EXPECT_FLOAT_EQ(rig.knob->getDrawnValue(), position);
            EXPECT_EQ(others.calls, 1);
        }
        else
        {
            EXPECT_EQ(answer, Tessim::MouseEventHandled);
            rig.dragUp(40, c.buttons);
            EXPECT_NEAR(rig.knob->getValue(), 0.01f, 1e-5) << "a fine drag";
        }
        rig.release();
        EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 7", "end 7"})) << c.buttons;
        Tovrik::ParameterChangeListener::detach(&others, &rig.parameter);
    }
}

TEST(TessimAnimKnob, ReturnToDefaultOnReleaseAndTheKnobFollows)
{
    KnobRig rig(20.0, [](Tessim_AnimKnobInfo& r) { r.returnToDefault = true; });
    rig.press(kLeft);
    rig.dragUp(300);
    EXPECT_NEAR(rig.position(), 0.75f, 1e-4);
    rig.release();
    EXPECT_FLOAT_EQ(rig.parameter.value, 1000.0f);
    EXPECT_FLOAT_EQ(rig.knob->getValue(), Tessim::DrawingPosition(&rig.parameter));
    EXPECT_EQ(rig.editor.count("end"), 1);
}

TEST(TessimAnimKnob, WheelAndKeysStepTheParameterInOneGestureEach)
{
    KnobRig rig;
    Tovrik::SkewMap(&rig.parameter, 0.5f);
    EXPECT_TRUE(rig.knob->onWheel(rig.centre, 1.0f, 0));
    EXPECT_NEAR(rig.knob->getValue(), 0.6f, 1e-5);
    EXPECT_EQ(rig.knob->getDrawnValue(), rig.knob->getValue()) << "the wheel does not glide";
    EXPECT_NEAR(rig.position(), 0.6f, 1e-4);
    EXPECT_TRUE(rig.knob->onWheel(rig.centre, -1.0f, kShift));
    EXPECT_NEAR(rig.knob->getValue(), 0.59f, 1e-5);

    struct Case
    {
        unsigned char virt;
        unsigned char modifier;
        float change;
    };
    for (const Case& c : {Case{VKEY_UP, 0, 0.1f}, Case{VKEY_DOWN, 0, -0.1f},
                          Case{VKEY_RIGHT, MODIFIER_SHIFT, 0.01f}, Case{VKEY_LEFT, MODIFIER_SHIFT, -0.01f}})
    {
        const float before = rig.knob->getValue();
        VstKeyCode key{0, c.virt, c.modifier};
        EXPECT_EQ(rig.knob->onKeyDown(key), 1);
        EXPECT_NEAR(rig.knob->getValue(), before + c.change, 1e-5);
        EXPECT_NEAR(rig.position(), rig.knob->getValue(), 1e-4) << "the parameter follows the key";
    }
    VstKeyCode other{'x', 0, 0};
    EXPECT_EQ(rig.knob->onKeyDown(other), -1);
    EXPECT_EQ(rig.editor.count("begin"), 6);
    EXPECT_EQ(rig.editor.count("end"), 6);

    // Not taken off the hit area, without mouse input, or inactive.
    const float held = rig.knob->getValue();
    EXPECT_FALSE(rig.knob->onWheel(CPoint(10, 10), 1.0f, 0));
    rig.knob->setActive(false);
    EXPECT_FALSE(rig.knob->onWheel(rig.centre, 1.0f, 0));
    rig.knob->setActive(true);
    rig.knob->setMouseEnabled(false);
    EXPECT_FALSE(rig.knob->onWheel(rig.centre, 1.0f, 0));
    EXPECT_EQ(rig.knob->getValue(), held);
    EXPECT_EQ(rig.editor.count("begin"), 6);
}

// The gesture goes to the frame only, with the parameter's identifier; a release without press
// ends nothing; the knob has no listener to tell.
TEST(TessimAnimKnob, GesturesGoToTheFrameOnceEach)
{
    struct Told : Tessim::CControlListener
    {
        void valueChanged(Tessim::CControl*) override { ++calls; }
        void controlBeginEdit(Tessim::CControl*) override { ++calls; }
        void controlEndEdit(Tessim::CControl*) override { ++calls; }
        int calls = 0;
    } told;
    KnobRig rig;
    rig.knob->setListener(&told);
    rig.release();
    EXPECT_TRUE(rig.editor.edits.empty());
    rig.press(kLeft);
    rig.dragUp(10);
    rig.dragUp(20);
    rig.release();
    rig.release();
    EXPECT_EQ(rig.editor.edits, (std::vector<std::string>{"begin 7", "end 7"}));
    EXPECT_EQ(told.calls, 0);

    // Without a parameter the knob still moves; nothing is sent.
    KnobRig bare(20.0, [](Tessim_AnimKnobInfo& r) { r.parameter = nullptr; });
    bare.press(kLeft);
    bare.dragUp(200);
    bare.release();
    EXPECT_NEAR(bare.knob->getValue(), 0.5f, 1e-5);
    EXPECT_TRUE(bare.editor.edits.empty());
}

TEST(TessimAnimKnob, ValueTextsArePublishedThroughTheDisplayAndReleasedWithTheKnob)
{
    CParameter display;
    display.displayType = 11;
    char own[Tovrik::kTextParameterBufferSize] = "own";
    display.userData = own;
    Counter watcher;
    Tovrik::ParameterChangeListener::attach(&watcher, &display);
    watcher.calls = 0;
    {
        KnobRig rig(20.0, [&display](Tessim_AnimKnobInfo& r) { r.knobValueDisplay = &display; });
        rig.press(kLeft);
        rig.dragUp(200);
        rig.release();
        char expected[256];
        Tovrik::ValueToText(&rig.parameter, expected, sizeof expected, false, true, true);
        EXPECT_STREQ(static_cast<const char*>(display.userData), expected);
        EXPECT_EQ(std::string(expected).rfind("Cutoff: ", 0), 0u);
        const int afterDrag = watcher.calls;
        EXPECT_GE(afterDrag, 2);

        // Hovering over the knob publishes too, away from it nothing.
        CPoint over = rig.centre;
        EXPECT_EQ(rig.knob->onMouseMoved(over, 0), Tessim::MouseEventHandled);
        EXPECT_EQ(watcher.calls, afterDrag + 1);
        CPoint away(0, 0);
        EXPECT_EQ(rig.knob->onMouseMoved(away, 0), Tessim::MouseEventNotHandled);
        EXPECT_EQ(watcher.calls, afterDrag + 1);
    }
    EXPECT_EQ(display.userData, nullptr) << "the display no longer points into the knob";
    Tovrik::ParameterChangeListener::detach(&watcher, &display);
}

// After a host change the value drawn glides by 40 % of the way per redraw until within 0.001;
// showing the knob sets it at once. The frame's idle asks for the redraws and leaves the
// rendering to the draw.
TEST(TessimAnimKnob, HostChangesGlide)
{
    KnobRig rig;
    Tovrik::SkewMap(&rig.parameter, 1.0f);
    EXPECT_EQ(rig.knob->getValue(), 1.0f);
    rig.frame->idle();
    EXPECT_TRUE(rig.knob->isDirty()) << "still to be drawn";
    FrameRig::Context c;
    rig.knob->draw(c);
    EXPECT_NEAR(rig.knob->getDrawnValue(), 0.4f, 1e-6);
    rig.knob->draw(c);
    EXPECT_NEAR(rig.knob->getDrawnValue(), 0.64f, 1e-6);
    EXPECT_TRUE(rig.knob->isDirty());
    // 0.36 × 0.6^n is within 0.001 after 12 more draws; the one after lands on the value.
    EXPECT_EQ(rig.drawUntilClean(), 13);
    EXPECT_EQ(rig.knob->getDrawnValue(), 1.0f);
    EXPECT_FALSE(rig.knob->isDirty());

    Tovrik::SkewMap(&rig.parameter, 0.2f);
    rig.knob->setVisible(false);
    rig.knob->setVisible(true);
    EXPECT_FLOAT_EQ(rig.knob->getDrawnValue(), rig.knob->getValue());
    EXPECT_EQ(rig.drawUntilClean(), 1);
}

// Frames 63 (red) and 64 (blue) of the 128 share the picture at 0.5 (position 63.5), each at
// 127 of 255, blended into the knob's cleared buffer and from there onto the context.
TEST(TessimAnimKnob, NeighbouringFramesCrossFade)
{
    KnobRig rig;
    Tovrik::SkewMap(&rig.parameter, 0.5f);
    rig.knob->setVisible(true);
    ASSERT_NEAR(rig.knob->getDrawnValue(), 0.5f, 1e-6);
    {
        FrameRig::Context c;
        rig.knob->draw(c);
        // 255 × 127 / 255 of each; their alphas add up to all but nothing.
        const Bgra p = c.at(110, 110);
        EXPECT_EQ(p.r, 127);
        EXPECT_EQ(p.b, 127);
        EXPECT_EQ(p.g, 0);
        EXPECT_GE(p.a, 254);
        const guitest::Changes drawn = c.changes();
        EXPECT_EQ(drawn.left, 100);
        EXPECT_EQ(drawn.top, 100);
        EXPECT_EQ(drawn.right, 119);
        EXPECT_EQ(drawn.bottom, 119);
        EXPECT_EQ(drawn.count, 400);
    }
    {
        // Clean now, so nothing is rendered again: the finished buffer is blended at 60 while
        // inactive.
        rig.knob->setDirty(false);
        rig.knob->setActive(false);
        rig.knob->setDirty(false);
        FrameRig::Context c;
        rig.knob->draw(c);
        // 127 × 60 / 255 of each colour, alpha 60 at most one off.
        const Bgra p = c.at(110, 110);
        EXPECT_EQ(p.r, 30);
        EXPECT_EQ(p.b, 30);
        EXPECT_NEAR(p.a, 60, 1);
    }
    // Whole frames: at 1 the last frame alone.
    Tovrik::SkewMap(&rig.parameter, 1.0f);
    rig.knob->setActive(true);
    rig.knob->setVisible(true);
    FrameRig::Context c;
    rig.knob->draw(c);
    EXPECT_EQ(c.at(110, 110), (Bgra{0, 255, 0, 255}));
}

// Each knob renders into its own buffer, a copy too; without a picture it blends a clear one.
TEST(TessimAnimKnob, BuffersAreTheKnobsOwn)
{
    KnobRig rig;
    Tovrik::SkewMap(&rig.parameter, 63.0f / 127.0f);
    rig.knob->setVisible(true);
    Tessim_AnimKnob* copy = static_cast<Tessim_AnimKnob*>(rig.knob->newCopy());
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getValue(), rig.knob->getValue());
    copy->setValue(1.0f);
    copy->setVisible(true);
    {
        FrameRig::Context a;
        FrameRig::Context b;
        rig.knob->draw(a);
        copy->draw(b);
        EXPECT_EQ(a.at(105, 105), (Bgra{0, 0, 255, 255}));
        EXPECT_EQ(b.at(105, 105), (Bgra{0, 255, 0, 255}));
    }
    // The copy is not attached: a host change moves only the original.
    Tovrik::SkewMap(&rig.parameter, 0.1f);
    EXPECT_EQ(copy->getValue(), 1.0f);
    copy->forget();

    KnobRig bare(20.0, [](Tessim_AnimKnobInfo& r) { r.bitmap = nullptr; });
    FrameRig::Context c;
    bare.knob->draw(c);
    EXPECT_EQ(c.changes().count, 0);

    // An overlay picture is held while set, never drawn; a new one lets the old one go.
    guitest::Bitmap first = guitest::SolidBitmap(4, 4, 255, 0, 0, 255);
    guitest::Bitmap second = guitest::SolidBitmap(4, 4, 0, 0, 255, 255);
    bare.knob->setOverlayBitmap(first.get());
    bare.knob->setOverlayBitmap(nullptr);
    EXPECT_EQ(first->getNbReference(), 2) << "null changes nothing";
    bare.knob->setOverlayBitmap(second.get());
    EXPECT_EQ(first->getNbReference(), 1);
    EXPECT_EQ(second->getNbReference(), 2);
    FrameRig::Context overlaid;
    bare.knob->draw(overlaid);
    EXPECT_EQ(overlaid.changes().count, 0);
}

// Strips whose frames cannot be told apart and values that are no number show the first frame.
TEST(TessimAnimKnob, DegenerateStripsAndValuesShowTheFirstFrame)
{
    struct Case
    {
        const char* name;
        int32_t frames;
        double height;
        float value;
    };
    for (const Case& c : {Case{"frame height 0", 128, 0.0, 0.6f}, Case{"one frame", 1, 20.0 * 128, 0.6f},
                          Case{"no number", 128, 20.0, std::nanf("")}})
    {
        KnobRig rig(20.0,
                    [&c](Tessim_AnimKnobInfo& r)
                    {
                        r.frameCount = c.frames;
                        r.heightOfOneImage = c.height;
                    });
        rig.knob->setValue(c.value);
        rig.knob->setVisible(false);
        rig.knob->setVisible(true);
        EXPECT_EQ(rig.drawUntilClean(), 1) << c.name;
        FrameRig::Context ctx;
        rig.knob->draw(ctx);
        EXPECT_EQ(ctx.at(110, 110), (Bgra{0, 255, 0, 255})) << c.name;
    }
}

} // namespace
