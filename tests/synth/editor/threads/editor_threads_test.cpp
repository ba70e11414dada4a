// The audio thread reports to the editor (every notification with its arguments, parameter
// values to the editor and to the plug-in, a level a millisecond) while the GUI thread opens the
// window, idles and draws it, and closes it again, a hundred times. Nothing the audio thread does
// may touch a view or the window, so the thread sanitizer finds no race, and nothing of an
// earlier window is left to the next.

#include "tests/synth/editor/editor_fixture.h"

#include <atomic>
#include <thread>

namespace
{

using namespace editortest;

TEST_F(EditorTest, ReportsFromTheAudioThreadNeverRaceTheWindow)
{
    REQUIRE_WINDOW();
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread audio(
        [&]
        {
            int32_t step = 0;
            while (!done.load())
            {
                const int32_t index = step % CGuiEditor::kParameterCount;
                const float value = static_cast<float>(step % 100) / 100.0f;
                const int32_t voices = step % 17, maximum = 16, note = 36 + step % 60;
                const int32_t program = step % 512, page = step % 9;
                const uint8_t pressed = step % 2;
                const float level = value, learn = step % 2 == 0 ? 1.0f : 0.0f;
                editor->HandleNotification(1, &index, &value);
                editor->HandleNotification(2, &voices, &maximum);
                editor->HandleNotification(3, &level, nullptr);
                editor->HandleNotification(4, &level, nullptr);
                editor->HandleNotification(5, &note, &pressed);
                editor->HandleNotification(6, &program, nullptr);
                editor->HandleNotification(7, &program, "Renamed");
                editor->HandleNotification(8, &program, nullptr);
                editor->HandleNotification(9, "A message", nullptr);
                editor->HandleNotification(10, &learn, nullptr);
                editor->HandleNotification(11, &learn, nullptr);
                editor->HandleNotification(12, &page, nullptr);
                editor->HandleNotification(13, &value, nullptr);
                editor->setParameter(CGuiEditor::kPartSelectParameter, value);
                plugin->object().setParameter(index, value);
                plugin->object().Values().SetFloatNumber(15, level);
                ++step;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    for (int round = 0; round < 100; ++round)
    {
        ASSERT_TRUE(open());
        idle(3);
        editor->getFrame()->setDirty(); // a full drawing while the reports go on
        idle();
        close();
        rounds = round + 1;
    }
    done = true;
    audio.join();
    EXPECT_EQ(100, rounds.load());
}

// The host automates all 243 parameters from its own thread (the part switch among them, so the
// panels swap at the idles) while the GUI thread drags a knob and pastes an oscillator.
TEST_F(EditorTest, HostAutomationRacesNoDragNorPanelSwap)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            int32_t round = 0;
            while (!done.load())
            {
                for (int32_t index = 0; index < CGuiEditor::kParameterCount; ++index)
                {
                    const float value = static_cast<float>((index + round) % 10) / 9.0f;
                    plugin->object().setParameter(index, value);
                    editor->setParameter(index, value);
                }
                ++round;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    CFrame* frame = editor->getFrame();
    struct Control : CControl
    {
        using CControl::CControl;
    };
    auto* copy = new Control(CRect(0, 0, 1, 1), editor, 1015);
    auto* paste = new Control(CRect(0, 0, 1, 1), editor, 1022);
    for (int drag = 0; drag < 40; ++drag)
    {
        CPoint at(148, 73); // knob 91 of part A, or 115 of part B
        frame->onMouseDown(at, kLButton);
        for (int step = 1; step <= 4; ++step)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(11));
            CPoint to(148, 73 - 8 * step);
            frame->onMouseMoved(to, kLButton);
            idle();
        }
        frame->onMouseUp(at, kLButton);
        copy->setValue(1.0f);
        editor->valueChanged(copy);
        paste->setValue(1.0f);
        editor->valueChanged(paste);
        idle();
    }
    done = true;
    host.join();
    copy->forget();
    paste->forget();
    idle();
    close();
}

} // namespace
