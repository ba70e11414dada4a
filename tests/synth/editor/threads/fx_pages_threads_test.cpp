// The step page and the output levels reported from the audio thread while the GUI thread idles
// and draws the arpeggiator page and the mixer: the reports allocate nothing and touch no view
// there (the thread sanitizer finds no race); the idle shows the last of them, the grid and the
// page switch of the step page, the meters' frames of the levels.

#include "tests/synth/editor/editor_fixture.h"

#include "synth/editor/gui_knob.h"
#include "synth/editor/value_ids.h"
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <thread>

namespace
{

using namespace editortest;

TEST_F(EditorTest, StepPagesAndLevelsFromTheAudioThreadShowAtTheIdle)
{
    REQUIRE_WINDOW();
    int32_t page = 0;
    plugin->object().SetValueById(&page, kIdPage);
    ASSERT_TRUE(open());
    idle();
    std::atomic<bool> done{false};
    std::atomic<int64_t> allocations{-1};
    std::thread audio(
        [&]
        {
            testsupport::AllocationScope scope;
            for (int32_t step = 0; step < 2000; ++step)
            {
                const float steps = step % 3 == 0 ? 0.2f : 0.9f;
                const float left = static_cast<float>(step % 11) / 10.0f;
                const float right = 1.0f - left;
                plugin->object().Values().SetFloatNumber(15, left);
                plugin->object().Values().SetFloatNumber(16, right);
                editor->HandleNotification(13, &steps, nullptr);
                editor->HandleNotification(3, &left, nullptr);
                editor->HandleNotification(4, &right, nullptr);
            }
            // The last reports.
            const float steps = 1.0f, left = 0.8f, right = 0.3f;
            plugin->object().Values().SetFloatNumber(15, left);
            plugin->object().Values().SetFloatNumber(16, right);
            editor->HandleNotification(13, &steps, nullptr);
            editor->HandleNotification(3, &left, nullptr);
            editor->HandleNotification(4, &right, nullptr);
            allocations = scope.allocations();
            done = true;
        });
    while (!done.load())
    {
        editor->getFrame()->setDirty();
        idle();
    }
    audio.join();
    EXPECT_EQ(0, allocations.load()) << "nothing allocated on the audio thread";
    idle();
    CFXArpView* arp = editor->masterTabView->arpView;
    EXPECT_EQ(2, arp->shownPage);
    EXPECT_TRUE(arp->isChild(arp->stepView2));
    EXPECT_FALSE(arp->isChild(arp->stepView1));
    EXPECT_EQ(1.0f, arp->switchPage->getValue());
    EXPECT_EQ(0.8f, editor->mixerView->meterLeft->getValue());
    EXPECT_EQ(0.3f, editor->mixerView->meterRight->getValue());
    close();
}

} // namespace
