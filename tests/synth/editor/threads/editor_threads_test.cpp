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

} // namespace
