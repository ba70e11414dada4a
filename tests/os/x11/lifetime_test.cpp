// The connection's life, the host destroying its window first, and the error trap.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/plugin_window.h"
#include "os/x11/pump.h"
#include "tests/os/x11/window_fixture.h"

#include <fcntl.h>

namespace
{

using namespace os::x11;
using x11test::BackBuffer;
using x11test::RecordingClient;
using x11test::WindowTest;

std::vector<x11test::ReachedHandler>& InFront()
{
    static std::vector<x11test::ReachedHandler> errors;
    return errors;
}
XErrorHandler behindInFront = nullptr;
// A handler a host (or another plug-in) puts in front of ours later, passing on what is not its own.
int InFrontHandler(Display* display, XErrorEvent* error)
{
    InFront().push_back(x11test::ReachedHandler{display, error->error_code});
    return behindInFront != nullptr ? behindInFront(display, error) : 0;
}

TEST_F(WindowTest, TheHostDestroyingItsWindowFirstIsHarmless)
{
    RecordingClient client;
    BackBuffer buffer(534, 488);
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    client.paint = [&] { window->present(buffer.rows()); };
    ASSERT_TRUE(pumpUntil([&] { return client.paints == 1; }));
    // The present handled before the window goes. Had the host destroyed it first, the error of
    // that present (the trap takes it) could come in after the count below.
    roundTrip(*window);

    host->destroyWindow();
    ASSERT_TRUE(pumpUntil([&] { return client.gone == 1; }));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(0ul, window->id());
    EXPECT_EQ(0ul, window->parent());

    // Nothing names the dead window again: the server would answer with an error.
    const uint32_t errors = SwallowedErrorCount();
    window->invalidate();
    window->paintIfDue();
    EXPECT_FALSE(window->present(buffer.rows()));
    EXPECT_FALSE(window->setSize(100, 100));
    window->setCursor(MouseCursor::Hand);
    EXPECT_FALSE(window->takeKeyboardFocus());
    window->giveBackKeyboardFocus();
    int32_t x = 0, y = 0;
    EXPECT_FALSE(window->pointerPosition(x, y));
    EXPECT_FALSE(window->windowOrigin(x, y));
    EXPECT_EQ(0u, window->pointerButtons());
    pumpFor(30);
    windows.clear();
    Pump();
    EXPECT_EQ(errors, SwallowedErrorCount());
    EXPECT_EQ(1, client.gone);
    EXPECT_EQ(1, client.paints) << "no paint after the window went";
    EXPECT_FALSE(ConnectionIsOpen());
}

TEST_F(WindowTest, ErrorsOfTheHostsConnectionStillReachItsHandler)
{
    expectHostErrors = true;
    RecordingClient client;
    ASSERT_NE(nullptr, open(client));
    // A request about a window that never existed, on the host's own connection.
    XMapWindow(host->display(), 0x3FFFFFF);
    host->sync();
    ASSERT_EQ(1u, x11test::Reached().size());
    EXPECT_EQ(host->display(), x11test::Reached()[0].display);
    EXPECT_EQ(BadWindow, x11test::Reached()[0].code);
}

TEST_F(WindowTest, TwoWindowsShareOneConnectionClosedWithTheSecond)
{
    RecordingClient first, second;
    PluginWindow* a = open(first);
    ASSERT_NE(nullptr, a);
    const int fd = ConnectionFileDescriptor();
    PluginWindow* b = open(second, 100, 50);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(fd, ConnectionFileDescriptor());
    EXPECT_EQ(2u, host->childWindows().size());

    windows.erase(windows.begin());
    EXPECT_TRUE(ConnectionIsOpen());
    EXPECT_EQ(fd, ConnectionFileDescriptor());
    EXPECT_TRUE(childrenEventually({b->id()}));

    windows.clear();
    EXPECT_FALSE(ConnectionIsOpen());
    EXPECT_EQ(-1, ConnectionFileDescriptor());
    EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "the connection's descriptor is closed";
    EXPECT_TRUE(childrenEventually({}));
    // Our handler is out of the chain again: the one before it is current.
    EXPECT_EQ(&x11test::RecordingHandler, XSetErrorHandler(&x11test::RecordingHandler));
}

TEST_F(WindowTest, AHandlerPutInFrontOfOursStaysAndOursStillTakesOurErrors)
{
    RecordingClient client;
    ASSERT_NE(nullptr, open(client));
    InFront().clear();
    behindInFront = XSetErrorHandler(InFrontHandler);
    windows.clear();
    EXPECT_EQ(&InFrontHandler, XSetErrorHandler(&InFrontHandler)) << "the later handler is left current";

    // Open again: ours, still behind the later handler, takes the errors of our connection.
    BackBuffer buffer(534, 488);
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    const uint32_t errors = SwallowedErrorCount();
    host->destroyWindow();
    // Before the pump learns that the window is gone, a present names it. Its error comes in
    // after the news of the window's end, maybe in a later pump.
    window->present(buffer.rows());
    ASSERT_TRUE(pumpUntil([&] { return client.gone == 1 && SwallowedErrorCount() > errors; }));
    ASSERT_FALSE(InFront().empty());
    EXPECT_NE(host->display(), InFront()[0].display) << "the later handler saw our connection's error";
    windows.clear();

    // The later handler leaves: ours is current again, and the next close takes it out.
    XSetErrorHandler(behindInFront);
    std::string error;
    host = testhost::X11Window::Create(50, 50, "second host", &error);
    ASSERT_NE(nullptr, host) << error;
    ASSERT_NE(nullptr, open(client, 20, 20));
    windows.clear();
    EXPECT_EQ(&x11test::RecordingHandler, XSetErrorHandler(&x11test::RecordingHandler));
}

TEST_F(WindowTest, AClientMayDeleteItsWindowFromInsideThePump)
{
    RecordingClient first, second;
    PluginWindow* a = open(first, 100, 100);
    PluginWindow* b = open(second, 100, 100);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    pumpUntil([&] { return first.paints == 1 && second.paints == 1; });
    // Both paint in one pump; each deletes both windows, the last of the connection.
    auto deleteBoth = [&] { windows.clear(); };
    first.paint = deleteBoth;
    second.paint = deleteBoth;
    a->invalidate();
    b->invalidate();
    Pump();
    EXPECT_EQ(1, first.paints + second.paints - 2) << "the second window went before its paint";
    EXPECT_FALSE(ConnectionIsOpen()) << "closed at the end of the pump";
    EXPECT_TRUE(childrenEventually({}));
}

} // namespace
