// "KRX brusko.so"'s editor as a VST 2.4 host shows it under the test command's X server: its size
// before open, a 534 x 488 child of the host's window showing the background picture of its
// archive around its controls, each knob showing the frame of its parameter's value, closing and
// reopening, two instances' editors side by side, a host window destroyed before close, and a
// knob dragged with the pointer as one gesture of its parameter.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/hosts/common/editor_background.h"
#include "tests/effect/hosts/common/editor_layout.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/support/home_sandbox.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The editor's rectangle, the child window it opens and the background picture are all held to
// this one size.
constexpr int kWidth = 534;
constexpr int kHeight = 488;
// Host windows in the screen's lower right, away from other tests' windows.
constexpr int kHostX = 620;
// Pointer tests add these offsets to a position inside the editor to get screen coordinates, so
// the host window has to stand exactly here. At 554 x 508 it reaches to x 1174 and y 988, which
// the screen must have room for.
constexpr int kHostY = 480;

class BruskoVst2Editor : public ::testing::Test
{
protected:
    // Without an X server the skip returns from here and the test body does not run. A failed
    // ASSERT below keeps the body from running too, so tests use host, plugin and background
    // without checking them again.
    void SetUp() override
    {
        std::string error;
        host = testhost::X11Window::Create(kWidth + 20, kHeight + 20, "brusko editor host", &error);
        if (!host)
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host->moveTo(kHostX, kHostY);
        host->raise();
        host->sync();
        plugin = Load();
        ASSERT_TRUE(plugin);
        background = editorbackground::Pixels(&backgroundWidth, &backgroundHeight);
        ASSERT_EQ(kWidth, backgroundWidth);
        ASSERT_EQ(kHeight, backgroundHeight);
    }

    // A failed load is recorded by a non-fatal EXPECT and still returns null, so a caller has to
    // assert on the result before using it.
    static std::unique_ptr<testhost::Vst2Plugin> Load()
    {
        std::string error;
        auto loaded = testhost::Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, testhost::HostOptions{}, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    // Idles the plug-ins as a host does, every 10 ms, until done() holds or three seconds pass.
    bool idleUntil(const std::vector<testhost::Vst2Plugin*>& plugins, const std::function<bool()>& done)
    {
        // Each round idles first and asks afterwards, so done() sees what that round painted. It
        // is called up to 301 times and must bear repeating. The three seconds count the sleeps
        // alone, 300 x 10 ms; slow idling or screenshots make the wait longer.
        for (int i = 0; i < 300; ++i)
        {
            host->processEvents();
            for (testhost::Vst2Plugin* p : plugins)
                p->idleEditor();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One more look after the last sleep, with no idling in between.
        return done();
    }

    // Keeps the fixture's own plug-in running between steps of the pointer. The time is cut down
    // to whole rounds of 10 ms: 25 gives two rounds, anything under 10 none.
    void idleFor(int milliseconds)
    {
        for (int i = 0; i < milliseconds / 10; ++i)
        {
            host->processEvents();
            plugin->idleEditor();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A failed read gives an empty vector, never a half-filled one.
    std::vector<uint32_t> screenshot(unsigned long window)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!host->readPixels(window, &pixels, &width, &height))
            pixels.clear();
        return pixels;
    }

    // Outside its controls the window shows the background picture.
    size_t differencesFromBackground(unsigned long window)
    {
        // Takes a new screenshot at each call, so a wait built on it follows the window as it is
        // repainted.
        return editorlayout::DifferencesOutsideControls(screenshot(window), background);
    }

    // Opens the editor and checks its window; 0 when it is not there as it should be.
    unsigned long openAndFind(testhost::Vst2Plugin& p)
    {
        // Only a child count other than one gives 0. A refused open or a wrong size fails the test
        // but lets it go on with the window that was found. The host's window must have no other
        // child at this point, so an editor opened earlier has to be closed first.
        EXPECT_TRUE(p.openEditor(host->parentHandle()));
        const auto children = host->childWindows();
        EXPECT_EQ(1u, children.size()) << "the frame's window, right in the host's";
        if (children.size() != 1)
            return 0;
        int width = 0, height = 0;
        EXPECT_TRUE(host->windowSize(children[0], &width, &height));
        EXPECT_EQ(kWidth, width);
        EXPECT_EQ(kHeight, height);
        return children[0];
    }

    // Members are destroyed in reverse order, so the plug-in goes before the host window its
    // editor may still be open in.
    std::unique_ptr<testhost::X11Window> host;
    std::unique_ptr<testhost::Vst2Plugin> plugin;
    std::vector<uint32_t> background;
    int backgroundWidth = 0;
    int backgroundHeight = 0;
};

TEST_F(BruskoVst2Editor, OpensOnItsBackgroundInTheHostsWindowAndReopens)
{
    ASSERT_TRUE(plugin->hasEditor());
    ERect rect{};
    ASSERT_TRUE(plugin->editorRect(&rect)) << "answered before open";
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(kHeight, rect.bottom);
    EXPECT_EQ(kWidth, rect.right);

    // The second round opens the same instance again in the same host window.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        const unsigned long frame = openAndFind(*plugin);
        ASSERT_NE(0u, frame);
        EXPECT_TRUE(idleUntil({plugin.get()}, [&] { return differencesFromBackground(frame) == 0; }))
            << differencesFromBackground(frame) << " pixels outside the controls differ from Background.png";
        plugin->closeEditor();
        // Nothing is idled between the close and this check, so the window must be gone when
        // closeEditor returns.
        EXPECT_TRUE(host->childWindows().empty()) << "closing takes the editor's window out at once";
        // Idle calls that come after the close must do no harm.
        for (int i = 0; i < 5; ++i)
            plugin->idleEditor();
    }
}

TEST_F(BruskoVst2Editor, ASecondInstancesEditorShowsTheSameBackground)
{
    auto second = Load();
    ASSERT_TRUE(second);
    const unsigned long first = openAndFind(*plugin);
    ASSERT_NE(0u, first);
    ASSERT_TRUE(idleUntil({plugin.get()}, [&] { return differencesFromBackground(first) == 0; }));
    // Both instances stay loaded, but their editors take turns in the one host window, because
    // openAndFind accepts a single child.
    plugin->closeEditor();
    const unsigned long other = openAndFind(*second);
    ASSERT_NE(0u, other);
    EXPECT_TRUE(idleUntil({second.get()}, [&] { return differencesFromBackground(other) == 0; }));
    second->closeEditor();
}

TEST_F(BruskoVst2Editor, AHostWindowDestroyedBeforeCloseEndsNothing)
{
    ASSERT_NE(0u, openAndFind(*plugin));
    // X destroys a window's children with it, so the editor's window is gone while the plug-in
    // still counts its editor as open. The idle calls, the close and the idle after it all have to
    // cope with that.
    host->destroyWindow();
    host->sync();
    for (int i = 0; i < 10; ++i)
    {
        plugin->idleEditor();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    plugin->closeEditor();
    plugin->idleEditor();
    // The plug-in goes on: another host window gets the editor again.
    std::string error;
    host = testhost::X11Window::Create(kWidth + 20, kHeight + 20, "brusko editor host", &error);
    ASSERT_TRUE(host) << error;
    host->moveTo(kHostX, kHostY);
    host->raise();
    host->sync();
    const unsigned long frame = openAndFind(*plugin);
    ASSERT_NE(0u, frame);
    EXPECT_TRUE(idleUntil({plugin.get()}, [&] { return differencesFromBackground(frame) == 0; }));
    plugin->closeEditor();
}

TEST_F(BruskoVst2Editor, EachKnobShowsTheFrameOfItsValueBesideTheOtherControls)
{
    // The values are set before the editor exists, so its knobs have to take them up when it
    // opens.
    for (size_t i = 0; i < std::size(editorlayout::kKnobs); ++i)
        plugin->setParameter(editorlayout::kKnobs[i].index, editorlayout::KnobTestValue(i));
    const unsigned long frame = openAndFind(*plugin);
    ASSERT_NE(0u, frame);
    std::string report;
    EXPECT_TRUE(
        idleUntil({plugin.get()},
                  [&] { return editorlayout::KnobsShowTheirValues(screenshot(frame), background, &report); }))
        << report;
    // One screenshot serves both checks below, so they judge the same picture.
    const std::vector<uint32_t> shown = screenshot(frame);
    editorlayout::Rect box{};
    EXPECT_EQ(0u, editorlayout::DifferencesOutsideControls(shown, background, &box))
        << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom;
    // Drops what the knob check wrote, so a failure below reports only its own findings.
    report.clear();
    EXPECT_TRUE(editorlayout::OtherControlsAreDrawn(shown, background, &report)) << report;
    plugin->closeEditor();
}

TEST_F(BruskoVst2Editor, AClickOnTheEnvelopeTabUnfoldsItsPanel)
{
    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    const unsigned long frame = openAndFind(*plugin);
    ASSERT_NE(0u, frame);
    ASSERT_TRUE(idleUntil({plugin.get()}, [&] { return differencesFromBackground(frame) == 0; }));
    // Taken once the background has settled, as the picture the unfolded panel is compared with.
    const std::vector<uint32_t> closed = screenshot(frame);

    editorlayout::Click(*input, kHostX + editorlayout::kEnvelopeTabX, kHostY + editorlayout::kEnvelopeTabY,
                        [&](int milliseconds) { idleFor(milliseconds); });
    EXPECT_TRUE(idleUntil({plugin.get()},
                          [&] { return editorlayout::EnvelopePanelShown(screenshot(frame), closed); }));
    plugin->closeEditor();
}

TEST_F(BruskoVst2Editor, DraggingTheInputGainKnobIsOneGestureOfItsIndexOnly)
{
    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    // Starts low enough to leave the drag room upwards.
    plugin->setParameter(0, 0.25f);
    const unsigned long frame = openAndFind(*plugin);
    ASSERT_NE(0u, frame);
    ASSERT_TRUE(idleUntil({plugin.get()}, [&] { return differencesFromBackground(frame) == 0; }));
    // Leaves only the drag's own edits and automation in the log that is checked below.
    plugin->clearLog();

    // The press lands at 58, 264 inside the editor, which is 678, 744 on the screen.
    const int x = kHostX + 15 + 43;
    const int y = kHostY + 221 + 43;
    editorlayout::DragUp(*input, x, y, 60, [&](int milliseconds) { idleFor(milliseconds); });

    const testhost::HostLog log = plugin->log();
    // Exactly one begin followed by one end; a gesture split in two would log four edits.
    ASSERT_EQ(2u, log.edits.size());
    EXPECT_EQ(0, log.edits[0].index);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(0, log.edits[1].index);
    EXPECT_FALSE(log.edits[1].begin);
    // Fatal, because back() below needs at least one record, and the loop would pass on an empty
    // list.
    ASSERT_FALSE(log.automation.empty());
    for (const testhost::AutomationRecord& record : log.automation)
    {
        EXPECT_EQ(0, record.index);
        EXPECT_TRUE(record.insideEdit);
    }
    // From 0.25 the value must pass 0.3, so a mere twitch of the knob is not enough.
    EXPECT_GT(plugin->getParameter(0), 0.3f) << "dragged up";
    // The last value the host was told is the one the plug-in holds.
    EXPECT_FLOAT_EQ(plugin->getParameter(0), log.automation.back().value);
    plugin->closeEditor();
}

} // namespace
