#pragma once
// The editor with its plug-in object (a recording engine behind it), and a host window under the
// test command's X server for it to open in.

// GoogleTest before Xlib, whose macros would break it.
#include <gtest/gtest.h>

#include "os/x11/pump.h"
#include "sdk/vstgui/frame.h"
#include "synth/editor/buttons.h"
#include "synth/editor/filter_views.h"
#include "synth/editor/gui_editor.h"
#include "synth/editor/key_octave_view.h"
#include "synth/editor/master_tab_view.h"
#include "synth/editor/mixer_bend_porta_views.h"
#include "synth/editor/mod_view.h"
#include "synth/editor/osc_part_views.h"
#include "synth/editor/panel_views.h"
#include "synth/editor/top_bar_view.h"
#include "tests/host/common/x11_window.h"
#include "tests/synth/plugin/test_host.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace editortest
{

using namespace VSTGUI;

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<synthtest::TestPlugin>();
        editor = dynamic_cast<CGuiEditor*>(plugin->object().getEditor());
        ASSERT_NE(nullptr, editor);
    }
    void TearDown() override
    {
        plugin.reset(); // closes the editor first, as hosts do
        window.reset();
        os::x11::Pump();
    }
    // A host window of the editor's size; skips the test without an X server.
    bool makeWindow()
    {
        std::string error;
        window = testhost::X11Window::Create(908, 591, "editor test", &error);
        if (!window)
        {
            skipReason = error + " (the test command runs the tests under xvfb-run)";
            return false;
        }
        // In the screen's lower right: the windows of other suites (which run beside this one)
        // open at its top left, and one on top of another's would spoil the pixels it reads.
        window->moveTo(1280 - 908, 1024 - 591);
        return true;
    }
    bool open() { return plugin->dispatch(effEditOpen, 0, 0, window->parentHandle()) == 1; }
    void close() { plugin->dispatch(effEditClose); }
    void idle(int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            window->processEvents();
            plugin->dispatch(effEditIdle);
        }
    }
    // Idles for ms milliseconds, as a host does between the X server's input events.
    void idleFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Idles until done holds; false after a generous time.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Which part's panels the frame shows: 'A', 'B', '?' for a mixture or none.
    char shownPart() const
    {
        CFrame* frame = editor->getFrame();
        const bool a = frame->isChild(editor->partAOscView) && frame->isChild(editor->partAFiltView);
        const bool b = frame->isChild(editor->partBOscView) && frame->isChild(editor->partBFiltView);
        return a == b ? '?' : (a ? 'A' : 'B');
    }
    float key(int32_t note) const
    {
        return editor->keyOctaveViews[note / 12 - 3]->keys[note % 12]->getValue();
    }

    std::unique_ptr<synthtest::TestPlugin> plugin;
    CGuiEditor* editor = nullptr;
    std::unique_ptr<testhost::X11Window> window;
    std::string skipReason;
};

#define REQUIRE_WINDOW()                                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (!makeWindow())                                                                                   \
            GTEST_SKIP() << skipReason;                                                                      \
    } while (0)

} // namespace editortest
