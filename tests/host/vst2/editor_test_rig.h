#pragma once
// What the tests of an editor in a built library share: a host window in the screen's lower
// right (away from the windows other tests open at the top left), the library FIXTURE_PLUGIN
// (which each test's build names) loaded into the VST 2.4 test host, and the idle calls a host
// makes every 10 ms. Without an X server the test is skipped.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace testhost
{

class Vst2EditorTest : public ::testing::Test
{
protected:
    static constexpr int kHostX = 760;
    static constexpr int kHostY = 560;

    void SetUp() override
    {
        std::string error;
        host = X11Window::Create(400, 300, "vst2 editor host", &error);
        if (!host)
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host->moveTo(kHostX, kHostY);
        host->raise();
        host->sync();
        plugin = Vst2Plugin::Load(FIXTURE_PLUGIN, HostOptions{}, &error);
        ASSERT_TRUE(plugin) << error;
    }

    // Idles the editor as a host does, every 10 ms, until done() holds or (by default) two
    // seconds pass.
    bool idleUntil(const std::function<bool()>& done, int times = 200)
    {
        for (int i = 0; i < times; ++i)
        {
            host->processEvents();
            plugin->idleEditor();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Idles the editor as a host does, every 10 ms, for that long.
    void idleFor(int milliseconds)
    {
        for (int i = 0; i < milliseconds / 10; ++i)
        {
            host->processEvents();
            plugin->idleEditor();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::unique_ptr<X11Window> host;
    std::unique_ptr<Vst2Plugin> plugin;
};

} // namespace testhost
