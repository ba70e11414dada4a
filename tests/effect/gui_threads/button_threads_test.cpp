// The buttons, radio group, meter, bar and a value field under host automation: the audio
// thread's broadcasts only mark them (and allocate nothing), while the GUI thread clicks, types
// into and draws them; after the frame's idle pass they show the last values, and every gesture
// ended once.

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"
#include "effect/gui/control.h"
#include "effect/gui/tessim_action_button.h"
#include "effect/gui/tessim_button_bar.h"
#include "effect/gui/tessim_radio_group.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/gui/tessim_vu_bitmap.h"
#include "tests/effect/gui/control_fixture.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace
{

using Tessim::CPoint;
using Tessim::CRect;

// Five controls, each on a parameter of its own, share one frame. One thread sets all five
// parameters in a loop while the test's thread idles the frame, sends mouse and key input and
// draws. The stop flag goes up only after the last input, and the automation thread then sets one
// final value per parameter, so after the join a single idle pass has to bring every control to a
// known state.
TEST(ButtonThreads, AutomationIsShownAfterTheIdlePass)
{
    auto toggle = guitest::Parameter(1);
    auto choice = guitest::Parameter(2, 0.0f, 3.0f);
    auto levels = guitest::Parameter(3, 0.0f, 100000.0f);
    auto position = guitest::Parameter(4, 0.0f, 4.0f);
    auto gain = guitest::Parameter(5, 0.0f, 2.0f, 1.0f);
    gain->displayType = 3;
    guitest::Bitmap twoFrames = guitest::StackedBitmap(12, 12, {guitest::kRed, guitest::kGreen});
    guitest::Bitmap led = guitest::SolidBitmap(12, 12, 0, 255, 0, 255);
    // Five images of 10 rows each, one for each whole value from 0 to 4 of the position parameter.
    guitest::Bitmap strip = guitest::StackedBitmap(
        120, 10, {guitest::kRed, guitest::kGreen, guitest::kBlue, guitest::kBlack, guitest::kWhite});

    // Declared after the parameters and bitmaps and so destroyed before them: the controls point
    // to both.
    guitest::ControlFrame f;
    Tessim::Tessim_ActionButton::CInfo buttonRecord;
    buttonRecord.size = CRect(0, 0, 12, 12);
    buttonRecord.parameter = toggle.get();
    buttonRecord.bitmap = twoFrames.get();
    buttonRecord.construct();
    auto* button = f.add(static_cast<Tessim::Tessim_ActionButton*>(buttonRecord.object));
    Tessim::Tessim_RadioGroupControlInfo radioRecord;
    radioRecord.size = CRect(0, 20, 120, 40);
    radioRecord.parameter = choice.get();
    radioRecord.onBitmap = led.get();
    radioRecord.offBitmap = led.get();
    // Four entries for the values 0 to 3, 30 pixels apart across the 120 pixel width.
    radioRecord.entryCount = 4;
    radioRecord.layout = 0;
    radioRecord.horizontalStep = 30.0;
    radioRecord.verticalStep = 15.0;
    radioRecord.construct();
    auto* radio = f.add(static_cast<Tessim::Tessim_RadioGroup*>(radioRecord.object));
    Tessim::Tessim_VUBitmap::CInfo meterRecord;
    meterRecord.size = CRect(130, 0, 150, 96);
    meterRecord.parameter = levels.get();
    meterRecord.leftBitmap = led.get();
    meterRecord.rightBitmap = led.get();
    meterRecord.rightOffset = CPoint(10, 0);
    meterRecord.construct();
    auto* meter = f.add(static_cast<Tessim::Tessim_VUBitmap*>(meterRecord.object));
    Tessim::Tessim_ButtonBar::CInfo barRecord;
    barRecord.size = CRect(0, 50, 120, 60);
    barRecord.parameter = position.get();
    barRecord.bitmap = strip.get();
    barRecord.stepCount = 4;
    barRecord.heightOfOneImage = 10.0;
    barRecord.construct();
    auto* bar = f.add(static_cast<Tessim::Tessim_ButtonBar*>(barRecord.object));
    Tessim::Tessim_TextEdit::CInfo editRecord;
    editRecord.size = CRect(0, 70, 80, 90);
    editRecord.parameter = gain.get();
    editRecord.mouseInput = true;
    editRecord.construct();
    auto* edit = f.add(static_cast<Tessim::Tessim_TextEdit*>(editRecord.object));

    std::atomic<bool> stop{false};
    std::atomic<int64_t> automationAllocations{0};
    std::thread automation(
        [&]
        {
            // Opened inside the thread's own function, so the scope starts with the automation and
            // not with the set-up above.
            testsupport::AllocationScope scope;
            uint32_t step = 0;
            while (!stop.load())
            {
                ++step;
                // The values stay inside each parameter's range: the choice runs through 0 to 3,
                // the position through 0.1 to 3.1 and the gain from 0 to 1.75 in steps of 0.25.
                Tovrik::SetValue(toggle.get(), static_cast<float>(step % 2));
                Tovrik::SetValue(choice.get(), static_cast<float>(step % 4));
                Tovrik::SetValue(levels.get(), 1000.0005f - static_cast<float>(step % 3) * 500.0f);
                Tovrik::SetValue(position.get(), static_cast<float>(step % 4) + 0.1f);
                Tovrik::SetValue(gain.get(), 0.25f * static_cast<float>(step % 8));
            }
            // Read before the closing values are set, so the count covers the loop alone.
            automationAllocations = scope.allocations();
            // Set once the stop flag is seen, when the GUI thread sends no more input: nothing can
            // overwrite these, and the checks at the end rely on them.
            Tovrik::SetValue(toggle.get(), 1.0f);
            Tovrik::SetValue(choice.get(), 1.0f);
            Tovrik::SetValue(levels.get(), 1000.0f);
            Tovrik::SetValue(position.get(), 2.1f);
            Tovrik::SetValue(gain.get(), 0.5f);
        });

    for (int round = 0; round < 200; ++round)
    {
        f.frame->idle();
        // The round picks the entry and the step: rounds 0 to 3 press the radio group at x = 5,
        // 35, 65 and 95 and the bar at 10, 40, 70 and 100.
        CPoint inButton(5, 5), onEntry(5 + 30 * (round % 4), 25), onBar(10 + 30 * (round % 4), 55);
        button->onMouseDown(inButton, Tessim::MouseLeft);
        button->onMouseUp(inButton, 0);
        radio->onMouseDown(onEntry, Tessim::MouseLeft);
        radio->onMouseUp(onEntry, 0);
        // The bar gets no release, so a gesture it begins has to end within the press for the
        // balance check to hold.
        bar->onMouseDown(onBar, Tessim::MouseLeft);
        // Ten of the 200 rounds (0, 20, up to 180) open the field, type into it and confirm with
        // Return, so it is closed again before the round draws.
        if (round % 20 == 0)
        {
            CPoint inField(10, 80);
            edit->onMouseDown(inField, Tessim::MouseLeft | Tessim::MouseDoubleClick);
            VstKeyCode minus{'-', 0, 0}, six{'6', 0, 0}, enter{0, VKEY_RETURN, 0};
            // The keys go to the frame, not to the field, so they arrive only if the double click
            // made the field their receiver.
            f.frame->onKeyDown(minus);
            f.frame->onKeyDown(six);
            f.frame->onKeyDown(enter);
        }
        guitest::Drawing d(f);
        // The casts give the list a single element type, which a braced list in a range-for needs.
        // No idle pass comes between the input and the drawing, so the controls are drawn with
        // changes possibly still pending.
        for (Tessim::CView* view : {static_cast<Tessim::CView*>(button), static_cast<Tessim::CView*>(radio),
                                    static_cast<Tessim::CView*>(meter), static_cast<Tessim::CView*>(bar),
                                    static_cast<Tessim::CView*>(edit)})
            view->draw(d.context);
    }
    stop = true;
    // The join comes before every check, so the final values and the allocation count are in place
    // when they are read.
    automation.join();
    EXPECT_EQ(0, automationAllocations.load()) << "the audio thread's broadcasts allocate nothing";

    f.frame->idle();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(1, radio->getSelectedIndex());
    EXPECT_FLOAT_EQ(90.0f, meter->getRightLevel()) << "the right level of the last packed value";
    EXPECT_FLOAT_EQ(Tovrik::PlainToNormalized(position.get()), bar->getValue());
    char expected[256];
    // The expected text comes from the same conversion of the final gain, 0.5, so the check does
    // not depend on how that value is written.
    Tovrik::ValueToText(gain.get(), expected, sizeof(expected), true, true, true);
    EXPECT_STREQ(expected, edit->getText());
    EXPECT_TRUE(f.editor.balanced());
    // Without this, the balance check could pass with no gesture made at all.
    EXPECT_FALSE(f.editor.gestures.empty());
}

} // namespace
