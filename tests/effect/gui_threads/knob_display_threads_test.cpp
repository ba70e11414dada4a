// The editor's dials, displays and labels under host automation: the audio thread's broadcasts
// only mark them, and the GUI thread, dragging a dial and drawing all of them meanwhile, takes
// the changes at the frame's idle pass and ends up showing the last value.

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"
#include "effect/gui/curve_functions.h"
#include "effect/gui/tessim_anim_knob.h"
#include "effect/gui/tessim_label.h"
#include "effect/gui/tessim_param_display.h"
#include "tests/effect/gui/control_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using guitest::FrameRig;
using Tessim::CPoint;
using Tessim::CRect;
using Tovrik::CParameter;

// A dial, a display and a label follow the cutoff, and a second display follows the text parameter
// that the dial is given as its value display. One thread sweeps the cutoff while the test's
// thread drags the dial, so both write the same parameter. The sweep ends with a fixed value set
// after the last drag, and the final idle pass must show it.
TEST(KnobDisplayThreads, AutomationIsShownAfterTheIdlePass)
{
    CParameter cutoff;
    cutoff.id = 3;
    cutoff.shortLabel = "Cutoff";
    cutoff.min = 20.0f;
    cutoff.max = 20000.0f;
    cutoff.skew = 0.7f;
    cutoff.displayType = 5;
    CParameter readout;
    readout.displayType = 11;
    // The buffer belongs to the test and is declared before the rig, so it outlives the controls
    // that use the parameter.
    char readoutText[Tovrik::kTextParameterBufferSize] = "";
    readout.userData = readoutText;

    FrameRig rig;
    guitest::Bitmap strip = guitest::FilmStrip(20, 20, 128, guitest::FrameColour);
    Tessim::Tessim_AnimKnobInfo knobRecord;
    knobRecord.size = CRect(10, 10, 30, 30);
    // The frame count and height must match the strip made above: 128 images of 20 rows.
    knobRecord.frameCount = 128;
    knobRecord.heightOfOneImage = 20;
    knobRecord.bitmap = strip.get();
    knobRecord.parameter = &cutoff;
    knobRecord.knobValueDisplay = &readout;
    knobRecord.construct();
    auto* knob = rig.add(static_cast<Tessim::Tessim_AnimKnob*>(knobRecord.object));
    Tessim::CTextLabelInfo textRecord;
    textRecord.size = CRect(40, 10, 140, 30);
    textRecord.parameter = &cutoff;
    auto* display = rig.add(new Tessim::Tessim_ParamDisplay(textRecord));
    auto* label = rig.add(new Tessim::Tessim_Label(textRecord));
    // The record is used again with only the parameter changed: the first two controls follow the
    // cutoff, this third one the readout.
    textRecord.parameter = &readout;
    auto* readoutDisplay = rig.add(new Tessim::Tessim_ParamDisplay(textRecord));

    std::atomic<bool> stop{false};
    std::thread automation(
        [&]
        {
            float x = 0.0f;
            while (!stop.load())
            {
                // A sweep takes about 1429 steps and can end just above 1 (1429 * 0.0007 = 1.0003)
                // before it starts again at 0.
                x = x >= 1.0f ? 0.0f : x + 0.0007f;
                Tovrik::SkewMap(&cutoff, x);
            }
            // The stop flag goes up after the last drag, so no mouse input can replace this value.
            Tovrik::SetValue(&cutoff, 440.0f);
        });

    FrameRig::Context c;
    for (int round = 0; round < 300; ++round)
    {
        rig.frame->idle();
        CPoint where(20, 20);
        knob->onMouseDown(where, Tessim::MouseLeft);
        // The drag goes up by 0 to 49 pixels. From 11 on it leaves the dial, whose top is at 10;
        // at 49 the pointer is at y = -29, and the move and release still go to the dial.
        CPoint up(20, 20 - round % 50);
        knob->onMouseMoved(up, Tessim::MouseLeft);
        knob->onMouseUp(up, 0);
        for (Tessim::CView* view :
             {static_cast<Tessim::CView*>(knob), static_cast<Tessim::CView*>(display),
              static_cast<Tessim::CView*>(label), static_cast<Tessim::CView*>(readoutDisplay)})
            view->draw(c);
    }
    stop = true;
    automation.join();

    rig.frame->idle();
    EXPECT_FLOAT_EQ(knob->getValue(), Tessim::DrawingPosition(&cutoff));
    char expected[256];
    Tovrik::ValueToText(&cutoff, expected, sizeof expected, true, true, true);
    EXPECT_STREQ(display->getText(), expected);
    // One gesture for each of the 300 rounds, including those where the pointer does not move (0,
    // 50, 100 and so on).
    EXPECT_EQ(rig.editor.count("begin"), 300);
    EXPECT_EQ(rig.editor.count("end"), 300);
    // The controls have to go while the parameters are still alive, or the listener counts below
    // could not be checked.
    rig.frame->removeAll();
    EXPECT_EQ(cutoff.listeners.count(), 0);
    EXPECT_EQ(readout.listeners.count(), 0);
}

} // namespace
