// A host that breaks the rule and calls the window layer from another thread than the GUI
// thread: nothing happens on that thread, and the GUI thread keeps working undisturbed.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/plugin_window.h"
#include "os/x11/popup.h"
#include "os/x11/pump.h"
#include "os/x11/timer.h"
#include "tests/host/common/x11_window.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace os::x11;

struct CountingClient : WindowClient
{
    void onPaint() override { ++paints; }
    void onWindowGone() override { ++gone; }
    int paints = 0;
    int gone = 0;
};

struct NoMenu : PopupClient
{
    void onPopupPaint(Popup&, int32_t) override {}
    void onPopupPointer(Popup&, const PopupPointerEvent&) override {}
    void onPopupClosed(Popup&, int32_t) override {}
};

class WrongThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        host = testhost::X11Window::Create(300, 200, "wrong thread", &error);
        if (!host)
            GTEST_SKIP() << error << " (the test command runs the tests under xvfb-run)";
    }
    std::unique_ptr<testhost::X11Window> host;
};

TEST_F(WrongThread, CallsFromAnotherThreadAreRefusedWhileTheGuiThreadPumps)
{
    CountingClient client;
    std::unique_ptr<PluginWindow> window = PluginWindow::create(host->id(), 200, 100, client);
    ASSERT_NE(nullptr, window);
    int fired = 0;
    Timer timer([&] { ++fired; });
    timer.start(0);
    const unsigned long parent = host->id();
    std::vector<uint8_t> pixels(200 * 100 * 4);
    const PixelRows rows = BottomUpRows(pixels.data(), 200, 100);

    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    std::thread other(
        [&]
        {
            CountingClient otherClient;
            NoMenu menu;
            for (int i = 0; i < 200; ++i)
            {
                Pump();
                accepted += PluginWindow::create(parent, 10, 10, otherClient) != nullptr;
                accepted += ConnectionFileDescriptor() != -1;
                accepted += ConnectionIsOpen();
                window->invalidate();
                accepted += window->present(rows);
                accepted += window->setSize(50, 50);
                accepted += window->isOpen();
                accepted += window->takeKeyboardFocus();
                int32_t x = 0, y = 0;
                accepted += window->pointerPosition(x, y);
                accepted += window->windowOrigin(x, y);
                Popup popup;
                accepted += popup.open(*window, menu, 0, 0, 10, 10);
            }
            done = true;
        });
    int pumps = 0;
    while (!done)
    {
        Pump();
        ++pumps;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    other.join();
    EXPECT_EQ(0, accepted.load());
    EXPECT_EQ(pumps, fired) << "the timer fired on the GUI thread's drives only";
    int width = 0, height = 0;
    ASSERT_TRUE(host->windowSize(window->id(), &width, &height));
    EXPECT_EQ(200, width) << "no resize came from the other thread";
    EXPECT_EQ(std::vector<unsigned long>{window->id()}, host->childWindows());
    timer.stop();
}

TEST_F(WrongThread, AWindowDeletedOnAnotherThreadGoesAtTheGuiThreadsNextPump)
{
    CountingClient client;
    std::unique_ptr<PluginWindow> window = PluginWindow::create(host->id(), 200, 100, client);
    ASSERT_NE(nullptr, window);
    const unsigned long id = window->id();
    Pump();
    const int paints = client.paints;

    std::thread([&] { window.reset(); }).join();
    // Time enough for a destroy request, had one been sent, to reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(std::vector<unsigned long>{id}, host->childWindows()) << "no X call on the other thread";
    EXPECT_TRUE(ConnectionIsOpen());
    // An event on its way to the deleted window; the server has it before our pump destroys
    // the window (it orders requests of different connections as it likes).
    host->expose(id);
    host->sync();
    Pump();
    EXPECT_FALSE(ConnectionIsOpen());
    // Our requests reach the server in their own time, not in step with the host's.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!host->childWindows().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(host->childWindows().empty());
    EXPECT_EQ(paints, client.paints) << "the client heard nothing after its window was deleted";
    EXPECT_EQ(0, client.gone);
}

} // namespace
