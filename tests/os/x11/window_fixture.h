#pragma once
// What the window layer's tests share: a host window (the test host's), a client that records
// what its window tells it, a back buffer, and an error handler standing for Xlib's default,
// which ends the process: every error that reaches it is a failure unless the test asks for it.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/plugin_window.h"
#include "os/x11/pump.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace x11test
{

// The host window lies in the screen's lower right corner (of the test command's 1280 x 1024
// screen), away from the windows other tests open at the top left.
constexpr int kHostX = 700;
constexpr int kHostY = 500;
constexpr int kHostWidth = 560;
constexpr int kHostHeight = 510;

// Errors that reached the handler in front of ours, by the connection they were on.
struct ReachedHandler
{
    Display* display;
    unsigned char code;
};
inline std::vector<ReachedHandler>& Reached()
{
    static std::vector<ReachedHandler> reached;
    return reached;
}
inline int RecordingHandler(Display* display, XErrorEvent* error)
{
    Reached().push_back(ReachedHandler{display, error->error_code});
    return 0;
}

struct RecordingClient : os::x11::WindowClient
{
    void onPaint() override
    {
        ++paints;
        if (paint)
            paint();
    }
    void onMouseDown(const os::x11::MouseEvent& event) override
    {
        downs.push_back(event);
        if (down)
            down(event);
    }
    void onMouseUp(const os::x11::MouseEvent& event) override { ups.push_back(event); }
    void onMouseMoved(const os::x11::MouseEvent& event) override { moves.push_back(event); }
    void onWheel(const os::x11::WheelEvent& event) override { wheels.push_back(event); }
    void onKeyDown(const os::x11::KeyEvent& event) override { keys.push_back(event); }
    void onFocusOut() override { ++focusOuts; }
    void onWindowGone() override { ++gone; }

    int paints = 0;
    std::function<void()> paint;
    std::function<void(const os::x11::MouseEvent&)> down;
    std::vector<os::x11::MouseEvent> downs;
    std::vector<os::x11::MouseEvent> ups;
    std::vector<os::x11::MouseEvent> moves;
    std::vector<os::x11::WheelEvent> wheels;
    std::vector<os::x11::KeyEvent> keys;
    int focusOuts = 0;
    int gone = 0;
};

// A bottom-up BGRA buffer, as the editors keep their back buffers.
struct BackBuffer
{
    BackBuffer(int32_t width, int32_t height)
        : width(width), height(height), memory(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    {
    }
    // (x, y) counted from the top row.
    void set(int32_t x, int32_t y, uint32_t rgb)
    {
        uint8_t* p = &memory[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                              static_cast<size_t>(x)) *
                             4];
        p[0] = static_cast<uint8_t>(rgb);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb >> 16);
        p[3] = 255;
    }
    void fill(const std::function<uint32_t(int32_t, int32_t)>& rgbAt)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                set(x, y, rgbAt(x, y));
    }
    os::x11::PixelRows rows() const { return os::x11::BottomUpRows(memory.data(), width, height); }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> memory;
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reached().clear();
        previousHandler = XSetErrorHandler(RecordingHandler);
        std::string error;
        host = testhost::X11Window::Create(kHostWidth, kHostHeight, "window layer test", &error);
        if (!host)
            GTEST_SKIP() << error << " (the test command runs the tests under xvfb-run)";
        host->moveTo(kHostX, kHostY);
    }

    void TearDown() override
    {
        windows.clear();
        os::x11::Pump();
        if (!host)
        {
            XSetErrorHandler(previousHandler);
            return;
        }
        EXPECT_FALSE(os::x11::ConnectionIsOpen()) << "a window of the test was left open";
        for (const ReachedHandler& error : Reached())
            EXPECT_TRUE(expectHostErrors && error.display == host->display())
                << "X error " << int(error.code) << " reached the default handler";
        host.reset();
        XSetErrorHandler(previousHandler);
    }

    os::x11::PluginWindow* open(RecordingClient& client, int32_t width = 534, int32_t height = 488)
    {
        windows.push_back(os::x11::PluginWindow::create(host->id(), width, height, client));
        return windows.back().get();
    }

    // Pumps our connection (and the host's) until done holds; false after a generous time.
    bool pumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;)
        {
            os::x11::Pump();
            host->processEvents();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Waits until window shows pixels (0xRRGGBB, top row first): our connection's requests
    // reach the server in their own time, not in step with the host's.
    bool showsEventually(unsigned long window, const std::vector<uint32_t>& pixels)
    {
        std::vector<uint32_t> shown;
        return pumpUntil([&]
                         { return host->readPixels(window, &shown, nullptr, nullptr) && shown == pixels; });
    }
    // Waits until the host window holds exactly children (ours reach the server in their own time).
    bool childrenEventually(const std::vector<unsigned long>& children)
    {
        return pumpUntil([&] { return host->childWindows() == children; });
    }
    // Pumps for a while (at least once, however late the thread runs), for things that should
    // not happen.
    void pumpFor(int milliseconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do
        {
            os::x11::Pump();
            host->processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
    }
    // A round trip on our connection, which the layer keeps to itself (a pointer query is one).
    // When it returns, the server has handled every request the layer sent before it, so a look
    // through another connection sees their effect; and every event the server made until then
    // waits in our queue, for the next pump. The server serves connections in an order of its
    // own: without this, a look through another connection may come first.
    void roundTrip(os::x11::PluginWindow& window)
    {
        int32_t x = 0, y = 0;
        window.pointerPosition(x, y);
    }

    std::unique_ptr<testhost::X11Window> host;
    std::vector<std::unique_ptr<os::x11::PluginWindow>> windows;
    XErrorHandler previousHandler = nullptr;
    // Set by a test that makes errors on the host's own connection on purpose.
    bool expectHostErrors = false;
};

// A window test run once through each presenter: shared memory where the server shares it,
// then the connection only.
struct PresenterCase
{
    const char* name;
    bool sharedMemory;
};
template <class Base> class EachPresenter : public Base, public ::testing::WithParamInterface<PresenterCase>
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        os::x11::AllowSharedMemory(this->GetParam().sharedMemory);
    }
    void TearDown() override
    {
        os::x11::AllowSharedMemory(true);
        Base::TearDown();
    }
};
inline auto Presenters()
{
    return ::testing::Values(PresenterCase{"SharedMemory", true}, PresenterCase{"Connection", false});
}
inline std::string PresenterName(const ::testing::TestParamInfo<PresenterCase>& info)
{
    return info.param.name;
}

// A window test that also gives input through XTest, the pointer over the host window.
class InputTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        input = testhost::X11Input::Create(&error);
        if (!input)
            GTEST_SKIP() << error;
    }
    void TearDown() override
    {
        input.reset();
        WindowTest::TearDown();
    }

    // Moves the pointer to (x, y) of the host window (and so of a window at its top left). The
    // host window goes on top first: other tests' windows may have opened over it. (Points at
    // least 210 pixels right or 100 down in it lie beyond the windows others open at the
    // screen's top left.)
    void pointAt(int x, int y)
    {
        host->raise();
        input->moveTo(kHostX + x, kHostY + y);
    }

    std::unique_ptr<testhost::X11Input> input;
};

} // namespace x11test
