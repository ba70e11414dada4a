// The audio thread reports to the editor (every notification with its arguments, parameter
// values to the editor and to the plug-in, a level a millisecond) while the GUI thread opens the
// window, idles and draws it, and closes it again, a hundred times. Nothing the audio thread does
// may touch a view or the window, so the thread sanitizer finds no race, and nothing of an
// earlier window is left to the next.

#include "tests/synth/editor/editor_fixture.h"

#include "synth/editor/option_menu_fix.h"
#include "tests/host/common/x11_input.h"

#include <atomic>
#include <thread>
#include <vector>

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
                // The engine's voice counts, as its processing stores them for the idle.
                plugin->object().Values().SetNumber(12, voices);
                plugin->object().Values().SetNumber(13, maximum + step % 3);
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

// The keyboard plays while the audio thread renders: each press and release goes through the
// editor's MIDI ring to the block that takes it, and a window closed mid-press ends its note,
// with no race between the two threads and nothing allocated on the audio thread's side.
TEST_F(EditorTest, KeysPlayedWhileBlocksRenderReachTheEngineInOrder)
{
    REQUIRE_WINDOW();
    plugin->start();
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            while (!done.load())
            {
                plugin->render(64);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    int32_t presses = 0;
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(open());
        CFrame* frame = editor->getFrame();
        for (int k = 0; k < 5; ++k)
        {
            CPoint at(131 + 131 * k + 5, 507 + 10 * k);
            frame->onMouseDown(at, kLButton);
            idle();
            frame->onMouseUp(at, kLButton);
            ++presses;
        }
        CPoint held(131 + 2 * 131 + 28, 580); // D of octave 5, which the loop leaves alone
        frame->onMouseDown(held, kLButton);
        ++presses;
        idle();
        close(); // mid-press
        // Two blocks later the ring is drained: the next round's notes, equal to this round's,
        // reach the engine in later blocks, so the count of each round's messages stays its own
        // (the plug-in's queue keeps a message repeated right after itself at one time once).
        const int32_t blocks = plugin->object().BlockCount();
        while (plugin->object().BlockCount() < blocks + 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    audio.join();
    // Whatever the last block left in the ring, the next takes.
    plugin->render(64);
    const size_t messages = static_cast<size_t>(2 * presses);
    std::vector<int32_t> notes;
    for (const synthtest::EngineCall& call : plugin->engine().Calls(synthtest::EngineCall::kDispatch))
        if (call.event.type == OSVEL::kMidiEvent)
            notes.push_back(call.event.data);
    ASSERT_EQ(messages, notes.size());
    for (size_t i = 0; i < notes.size(); i += 2)
    {
        EXPECT_EQ(0x90, notes[i] & 0xff);
        EXPECT_EQ(0x80, notes[i + 1] & 0xff) << "each note-on followed by its note-off";
        EXPECT_EQ((notes[i] >> 8) & 0xff, (notes[i + 1] >> 8) & 0xff);
    }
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

// MIDI program changes on the audio thread (inside its blocks, as the engine makes them) and
// the plug-in's program notifications from there, while the GUI thread changes banks (the menu
// refilled), draws, and opens the program menu's list; each window closes with the list open.
TEST_F(EditorTest, ProgramChangesFromTheAudioThreadRaceNoMenu)
{
    REQUIRE_WINDOW();
    std::string error;
    const std::unique_ptr<testhost::X11Input> input = testhost::X11Input::Create(&error);
    if (!input)
        GTEST_SKIP() << error;
    plugin->start(44100.0f, 256);
    OSVEL::CVSTEffect& object = plugin->object();
    std::atomic<int32_t> blocks{0};
    plugin->engine().onSubBlock = [&](int32_t, int32_t)
    {
        const int32_t block = blocks.fetch_add(1);
        if (block % 3 == 0)
            object.SetProgramAtTime(0, (block * 37) % 512);
    };
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256);
            float* outputs[2] = {left.data(), right.data()};
            int32_t step = 0;
            while (!done.load())
            {
                plugin->effect()->processReplacing(plugin->effect(), nullptr, outputs, 256);
                const int32_t program = (step * 53) % 512;
                editor->HandleNotification(6, &program, nullptr);
                editor->HandleNotification(7, &program, "From the audio thread");
                editor->HandleNotification(8, &program, nullptr);
                ++step;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(open());
        CMasterTabView* tabs = editor->masterTabView;
        for (int32_t bank = 0; bank < CMasterTabView::kBankCount; ++bank)
        {
            tabs->bankControl->setValue(static_cast<float>(bank));
            editor->valueChanged(tabs->bankControl);
            editor->getFrame()->setDirty();
            idle();
        }
        CRect menu = tabs->programMenu->getViewSize();
        tabs->programMenu->localToFrame(menu);
        CPoint at((menu.left + menu.right) / 2, (menu.top + menu.bottom) / 2);
        // The list opens at a click of the X server's pointer (the window lies in the screen's
        // lower right).
        input->moveTo(1280 - 908 + at.x, 1024 - 591 + at.y);
        input->click(1);
        input->sync();
        EXPECT_TRUE(idleUntil([&] { return tabs->programMenu->isPopupOpen(); }));
        idle(3);
        close();
    }
    done = true;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
}

} // namespace
