// "KRX brusko.so" in the test host under the test command's X server: the editor opened in the
// host's window and closed a hundred times while another thread processes 64-frame blocks, as a
// host's audio runs while the user opens and closes the editor. The audio thread never reaches a
// view, so neither side waits for the other and nothing is used after it went.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

TEST(BruskoEditorLibraryThreads, HundredOpenCloseCyclesWhileAnotherThreadProcesses)
{
    std::string error;
    auto host = testhost::X11Window::Create(560, 510, "brusko editor threads", &error);
    if (!host)
        GTEST_SKIP() << error << " (run the tests under xvfb-run)";
    auto plugin = testhost::Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, testhost::HostOptions(), &error);
    ASSERT_TRUE(plugin) << error;
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(64);
    plugin->resume();

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio(
        [&]
        {
            std::vector<float> inL(64), inR(64), outL(64), outR(64);
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            for (int i = 0; i < 64; ++i)
                inL[static_cast<size_t>(i)] = inR[static_cast<size_t>(i)] = 0.5f * std::sin(0.2f * float(i));
            while (!stop.load())
            {
                plugin->processBlock(in, out, 64);
                for (float v : outL)
                    if (!std::isfinite(v))
                        finite.store(false);
                blocks.fetch_add(1);
            }
        });

    for (int cycle = 0; cycle < 100; ++cycle)
    {
        ASSERT_TRUE(plugin->openEditor(host->parentHandle())) << cycle;
        for (int pass = 0; pass < 2; ++pass)
        {
            host->processEvents();
            plugin->idleEditor();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        plugin->closeEditor();
        plugin->idleEditor();
    }
    EXPECT_TRUE(host->childWindows().empty());
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_TRUE(finite.load());
    plugin->suspend();
}

} // namespace
