// The VST 2.4 adapter's editor through a built library, as a host shows it under the test
// command's X server: the editor's frame opens as a child of the host's window, effEditIdle
// pumps its events, runs its idle work and paints, a real click on its switch reaches the host
// as one gesture, and closing leaves nothing in the host's window.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/hosts/common/fixture_editor.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/editor_test_rig.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The fixture's editor: 300 x 200, grey, with a switch on Mode (host index 2), red while off and
// green while on.
constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kSwitchX = fixtureeditor::kSwitchLeft + fixtureeditor::kSwitchSize / 2;
constexpr int kSwitchY = fixtureeditor::kSwitchTop + fixtureeditor::kSwitchSize / 2;
constexpr VstInt32 kModeIndex = 2;
// The dial on Cutoff (host index 1), beside the switch.
constexpr int kDialX = fixtureeditor::kDialLeft + fixtureeditor::kDialSize / 2;
constexpr int kDialY = fixtureeditor::kDialTop + fixtureeditor::kDialSize / 2;
constexpr VstInt32 kCutoffIndex = 1;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

class Vst2Editor : public testhost::Vst2EditorTest
{
protected:
    // The colour the editor's window shows at (x, y), 0xFFFFFFFF when it cannot be read.
    uint32_t pixel(unsigned long window, int x, int y)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!host->readPixels(window, &pixels, &width, &height) || x >= width || y >= height)
            return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] &
               0xFFFFFF;
    }
};

TEST_F(Vst2Editor, OpensInTheHostsWindowIdlesPaintsAndTakesAClick)
{
    ASSERT_TRUE(plugin->hasEditor());
    ERect rect{};
    ASSERT_TRUE(plugin->editorRect(&rect));
    EXPECT_EQ(rect.right, kWidth);
    EXPECT_EQ(rect.bottom, kHeight);

    ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
    const auto children = host->childWindows();
    ASSERT_EQ(children.size(), 1u) << "the frame's window, right in the host's";
    int width = 0, height = 0;
    ASSERT_TRUE(host->windowSize(children[0], &width, &height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const unsigned long frameWindow = children[0];

    // effEditIdle paints the frame: its background and the switch, off.
    EXPECT_TRUE(idleUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kRed; }))
        << std::hex << pixel(frameWindow, kSwitchX, kSwitchY);
    EXPECT_EQ(pixel(frameWindow, 5, 5), kGrey);
    EXPECT_EQ(plugin->getParameter(kModeIndex), 0.0f);

    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    plugin->clearLog();
    input->moveTo(kHostX + kSwitchX, kHostY + kSwitchY);
    input->click(1);
    input->sync();
    EXPECT_TRUE(idleUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kGreen; }))
        << "the click reaches the switch through effEditIdle, and its idle work repaints it";
    EXPECT_EQ(plugin->getParameter(kModeIndex), 1.0f);
    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(log.edits.size(), 2u);
    EXPECT_EQ(log.edits[0].index, kModeIndex);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(log.edits[1].index, kModeIndex);
    EXPECT_FALSE(log.edits[1].begin);
    ASSERT_EQ(log.automation.size(), 1u);
    EXPECT_EQ(log.automation[0].index, kModeIndex);
    EXPECT_EQ(log.automation[0].value, 1.0f);
    EXPECT_TRUE(log.automation[0].insideEdit);

    // The host's keys reach the frame, whose focus the click gave to the switch.
    EXPECT_EQ(plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN), 1);
    EXPECT_EQ(plugin->dispatch(effEditKeyUp, 0, VKEY_RETURN), 0) << "the switch takes no release";
    EXPECT_EQ(plugin->dispatch(effEditKeyDown, 'a', 0), 0);
    EXPECT_TRUE(idleUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kRed; }));
    EXPECT_EQ(plugin->getParameter(kModeIndex), 0.0f);
    EXPECT_EQ(plugin->log().edits.size(), 4u);

    plugin->closeEditor();
    EXPECT_TRUE(host->childWindows().empty()) << "closing takes the editor's window out at once";
    for (int i = 0; i < 5; ++i)
        plugin->idleEditor();

    // Open again in the same window: a new frame, showing the switch as its parameter stands.
    ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
    const auto again = host->childWindows();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(idleUntil([&] { return pixel(again[0], kSwitchX, kSwitchY) == kRed; }));
    plugin->closeEditor();
    EXPECT_TRUE(host->childWindows().empty());
}

// A real drag of 200 pixels up on the dial moves its parameter half its range, in one gesture the
// host sees for that parameter's index, with every automated value inside it.
TEST_F(Vst2Editor, ADialDraggedUpMovesItsParameterInOneGesture)
{
    ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
    const auto children = host->childWindows();
    ASSERT_EQ(children.size(), 1u);
    const unsigned long frameWindow = children[0];
    ASSERT_TRUE(idleUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kRed; }));
    const float before = plugin->getParameter(kCutoffIndex);
    ASSERT_LT(before, 0.5f);
    // What the dial shows: its glide from 0 up to the parameter's position has settled.
    auto dialPixels = [&]
    {
        std::vector<uint32_t> window, shown;
        int width = 0, height = 0;
        if (!host->readPixels(frameWindow, &window, &width, &height) || width < kWidth || height < kHeight)
            return shown;
        for (int y = fixtureeditor::kDialTop; y < fixtureeditor::kDialTop + fixtureeditor::kDialSize; ++y)
            for (int x = fixtureeditor::kDialLeft; x < fixtureeditor::kDialLeft + fixtureeditor::kDialSize;
                 ++x)
                shown.push_back(window[static_cast<size_t>(y * width + x)] & 0xFFFFFF);
        return shown;
    };
    std::vector<uint32_t> resting = dialPixels();
    idleUntil(
        [&]
        {
            const std::vector<uint32_t> now = dialPixels();
            const bool settled = now == resting;
            resting = now;
            return settled;
        });
    EXPECT_NE(std::count(resting.begin(), resting.end(), kGrey), static_cast<long>(resting.size()))
        << "the dial is drawn";

    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    plugin->clearLog();
    input->moveTo(kHostX + kDialX, kHostY + kDialY);
    input->sync();
    idleUntil([] { return false; }, 5);
    input->press(1);
    input->sync();
    idleUntil([] { return false; }, 5);
    for (int up = 10; up <= 200; up += 10)
    {
        input->moveTo(kHostX + kDialX, kHostY + kDialY - up);
        input->sync();
        idleUntil([] { return false; }, 2);
    }
    input->release(1);
    input->sync();
    EXPECT_TRUE(idleUntil([&] { return plugin->log().edits.size() >= 2; }));
    idleUntil([] { return false; }, 5);

    EXPECT_NEAR(plugin->getParameter(kCutoffIndex) - before, 0.5f, 0.01f);
    EXPECT_TRUE(idleUntil([&] { return dialPixels() != resting; })) << "the dial turned";
    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(log.edits.size(), 2u) << "one begin and one end";
    EXPECT_EQ(log.edits[0].index, kCutoffIndex);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(log.edits[1].index, kCutoffIndex);
    EXPECT_FALSE(log.edits[1].begin);
    ASSERT_FALSE(log.automation.empty());
    for (const auto& change : log.automation)
    {
        EXPECT_EQ(change.index, kCutoffIndex);
        EXPECT_TRUE(change.insideEdit);
    }
    plugin->closeEditor();
}

TEST_F(Vst2Editor, AHostWindowDestroyedFirstEndsNothingButTheEditorsWindow)
{
    ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
    ASSERT_EQ(host->childWindows().size(), 1u);
    EXPECT_TRUE(idleUntil([&] { return !host->childWindows().empty(); }));
    host->destroyWindow();
    host->sync();
    for (int i = 0; i < 10; ++i)
    {
        plugin->idleEditor();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    plugin->closeEditor();
    plugin->idleEditor();
}

} // namespace
