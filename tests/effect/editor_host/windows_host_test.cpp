// The attached windows through a built library in the VST 2.4 test host, under the test
// command's X server: a real click on the Envelope tab unfolds the panel, a real drag on its
// low-pass attack dial changes that parameter inside exactly one gesture of its host index, and
// a drag on the zoom dial reaches no host parameter.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/editor_test_rig.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

constexpr int kAttackIndex = 12;

class WindowsHost : public testhost::Vst2EditorTest
{
protected:
    void SetUp() override
    {
        Vst2EditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        input = testhost::X11Input::Create(&error);
        ASSERT_TRUE(input) << error;
        ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
        idleFor(100);
        plugin->clearLog();
    }
    void TearDown() override
    {
        if (plugin)
            plugin->closeEditor();
    }

    // In editor coordinates.
    void click(int x, int y)
    {
        host->raise();
        input->moveTo(kHostX + x, kHostY + y);
        input->sync();
        idleFor(30);
        input->click(1);
        input->sync();
        idleFor(50);
    }
    // Upwards with the left button, in steps of 5 pixels with the host idling between them.
    void dragUp(int x, int y, int pixels)
    {
        host->raise();
        input->moveTo(kHostX + x, kHostY + y);
        input->sync();
        idleFor(30);
        input->press(1);
        input->sync();
        idleFor(30);
        for (int moved = 5; moved <= pixels; moved += 5)
        {
            input->moveTo(kHostX + x, kHostY + y - moved);
            input->sync();
            idleFor(20);
        }
        input->release(1);
        input->sync();
        idleFor(50);
    }

    std::unique_ptr<testhost::X11Input> input;
};

TEST_F(WindowsHost, TheEnvelopeTabUnfoldsThePanelWhoseAttackDialEditsInOneGesture)
{
    const float before = plugin->getParameter(kAttackIndex);
    // Folded, the panel's dials are not there: the drag reaches the background.
    dragUp(100, 74, 40);
    EXPECT_EQ(before, plugin->getParameter(kAttackIndex));
    EXPECT_TRUE(plugin->log().edits.empty());

    click(200, 58);
    idleFor(300);
    dragUp(100, 74, 40);
    ASSERT_TRUE(idleUntil([&] { return plugin->getParameter(kAttackIndex) > before; }))
        << "the open panel's attack dial moves its parameter";
    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(2u, log.edits.size());
    EXPECT_EQ(kAttackIndex, log.edits[0].index);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(kAttackIndex, log.edits[1].index);
    EXPECT_FALSE(log.edits[1].begin);
    ASSERT_FALSE(log.automation.empty());
    for (const testhost::AutomationRecord& change : log.automation)
    {
        EXPECT_EQ(kAttackIndex, change.index);
        EXPECT_TRUE(change.insideEdit);
    }

    // The zoom dial, right of the dials between the graphs: its own parameter, no host's.
    plugin->clearLog();
    dragUp(200, 113, 60);
    EXPECT_TRUE(plugin->log().edits.empty());
    EXPECT_TRUE(plugin->log().automation.empty());
}

} // namespace
