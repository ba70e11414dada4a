// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/plugin_window.h"

#include "os/x11/presenter.h"
#include "os/x11/pump.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/Xutil.h>
#include <poll.h>

namespace
{

using x11test::BackBuffer;
using x11test::RecordingClient;
using x11test::WindowTest;

// Distinct colours everywhere, and whole rows of red at the top and blue at the bottom, so a
// picture upside down or shifted shows.
uint32_t Pattern(int32_t x, int32_t y, int32_t height)
{
    // Four whole rows at each end, counted from the top: with a height of 488, rows 0 to 3 are red
    // and rows 484 to 487 are blue.
    if (y < 4)
        return 0xFF0000;
    if (y >= height - 4)
        return 0x0000FF;
    // The masks keep each channel inside its own byte as the products grow. The pixel (10, 20)
    // gives red 70, green 60 and blue 30, so 0x463C1E.
    return static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 3) & 0xFF) << 8 |
           static_cast<uint32_t>((x + y) & 0xFF);
}

// Turns a back buffer into the form readPixels() gives for a window, 0xRRGGBB values row by row
// from the top, so the two vectors can be compared with ==.
std::vector<uint32_t> TopFirst(const BackBuffer& buffer)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < buffer.height; ++y)
        for (int32_t x = 0; x < buffer.width; ++x)
        {
            // The buffer keeps its bottom row first in memory, so row y is reached from top by the
            // stride and not by an offset from the start of memory. The bytes of a pixel are blue,
            // green, red and a fourth that is left out here.
            const uint8_t* p = buffer.rows().top + buffer.rows().stride * y + x * 4;
            pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
        }
    return pixels;
}

TEST_F(WindowTest, IsAChildOfTheHostWindowAtItsSize)
{
    RecordingClient client;
    os::x11::PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(host->id(), window->parent());
    EXPECT_EQ(std::vector<unsigned long>{window->id()}, host->childWindows());
    int width = 0, height = 0;
    ASSERT_TRUE(host->windowSize(window->id(), &width, &height));
    EXPECT_EQ(534, width);
    EXPECT_EQ(488, height);
    EXPECT_GE(os::x11::ConnectionFileDescriptor(), 0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(window->windowOrigin(x, y));
    EXPECT_EQ(x11test::kHostX, x);
    EXPECT_EQ(x11test::kHostY, y);

    ASSERT_TRUE(window->setSize(300, 200));
    // The resize travels on the layer's own connection and the host looks through another, so the
    // new size may show there only after some pumps.
    EXPECT_TRUE(pumpUntil(
        [&] { return host->windowSize(window->id(), &width, &height) && width == 300 && height == 200; }));
    int32_t ourWidth = 0, ourHeight = 0;
    ASSERT_TRUE(window->getSize(ourWidth, ourHeight));
    EXPECT_EQ(300, ourWidth);
    EXPECT_EQ(200, ourHeight);
    // A width of zero is refused by the return value; X allows no window without an area.
    EXPECT_FALSE(window->setSize(0, 200));

    // Every cursor is one the server has (a wrong shape would come back as an error).
    const uint32_t errors = os::x11::SwallowedErrorCount();
    for (os::x11::MouseCursor cursor :
         {os::x11::MouseCursor::Wait, os::x11::MouseCursor::SizeWestEast,
          os::x11::MouseCursor::SizeNorthSouth, os::x11::MouseCursor::SizeAll,
          os::x11::MouseCursor::SizeNorthEastSouthWest, os::x11::MouseCursor::SizeNorthWestSouthEast,
          os::x11::MouseCursor::NotAllowed, os::x11::MouseCursor::Hand, os::x11::MouseCursor::Default})
        window->setCursor(cursor);
    ASSERT_TRUE(window->windowOrigin(x, y)); // a round trip: any error is in by now
    EXPECT_EQ(errors, os::x11::SwallowedErrorCount());
}

// Two kinds of bad parent: the id 0, and the id of a window that did exist but has been destroyed.
TEST_F(WindowTest, RefusesAParentThatIsNoWindow)
{
    RecordingClient client;
    EXPECT_EQ(nullptr, os::x11::PluginWindow::create(0, 534, 488, client));
    Display* display = host->display();
    Window gone = XCreateSimpleWindow(display, host->id(), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    // The destroy must have been handled before create() asks about the same id on a different
    // connection. Without the sync the create could come first and find the parent still there.
    XSync(display, False);
    // Read after the attempt with parent 0, so that only errors from the destroyed parent count in
    // the comparison below.
    const uint32_t errors = os::x11::SwallowedErrorCount();
    EXPECT_EQ(nullptr, os::x11::PluginWindow::create(gone, 534, 488, client));
    EXPECT_GT(os::x11::SwallowedErrorCount(), errors) << "the server was asked, and its error taken";
    EXPECT_FALSE(os::x11::ConnectionIsOpen()) << "a refused window leaves no connection open";
    EXPECT_TRUE(host->childWindows().empty());
}

TEST_F(WindowTest, ARunLoopWatchingTheDescriptorIsWokenForEvents)
{
    RecordingClient client;
    os::x11::PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    // Takes in what opening the window has already caused, the first paint included, so that the
    // wake-up below comes from the expose.
    os::x11::Pump();
    const int paints = client.paints;
    const int fd = os::x11::ConnectionFileDescriptor();
    host->expose(window->id());
    // As a host's run loop does: wait for the descriptor, then pump.
    pollfd watched{fd, POLLIN, 0};
    // poll() returns the number of ready descriptors, so 1 means woken; after 5000 milliseconds
    // without an event it would return 0 and the test would fail instead of hanging.
    ASSERT_EQ(1, poll(&watched, 1, 5000));
    os::x11::Pump();
    EXPECT_EQ(paints + 1, client.paints);
}

using PaintTest = x11test::EachPresenter<WindowTest>;

// invalidate() only marks the window as due, and paintIfDue() calls onPaint() before it returns.
// The count therefore goes from 1 to 2 with no pump in between, and the pump must not paint a
// second time for the same request.
TEST_F(WindowTest, APaintAskedForRunsAtOnceWhenTheClientWantsIt)
{
    RecordingClient client;
    os::x11::PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(pumpUntil([&] { return client.paints == 1; }));
    window->paintIfDue();
    EXPECT_EQ(1, client.paints) << "none due";
    window->invalidate();
    window->paintIfDue();
    EXPECT_EQ(2, client.paints);
    os::x11::Pump();
    EXPECT_EQ(2, client.paints) << "the pump finds it done";
}

TEST_P(PaintTest, AnExposeShowsTheBackBufferTheRightWayUp)
{
    BackBuffer buffer(534, 488);
    buffer.fill([&](int32_t x, int32_t y) { return Pattern(x, y, buffer.height); });
    RecordingClient client;
    os::x11::PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    // Set before the first pump, so the first paint already presents the buffer. The lambda holds
    // references to window and buffer, which both live until the test ends.
    client.paint = [&] { EXPECT_TRUE(window->present(buffer.rows())); };
    ASSERT_TRUE(pumpUntil([&] { return client.paints == 1; })) << "a new window is due for a paint";
    host->expose(window->id());
    ASSERT_TRUE(pumpUntil([&] { return client.paints == 2; }));
    // Proves that the run really used the presenter it is named after; the pixels alone would look
    // the same through either.
    EXPECT_EQ(GetParam().sharedMemory, window->presentedThroughSharedMemory());

    EXPECT_TRUE(showsEventually(window->id(), TopFirst(buffer))) << "every pixel as in the back buffer";
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    // Read once more for the size, which showsEventually() does not hand out. front() is the top
    // left pixel and back() the bottom right one, index 534 * 488 - 1.
    ASSERT_TRUE(host->readPixels(window->id(), &shown, &width, &height));
    ASSERT_EQ(534, width);
    ASSERT_EQ(488, height);
    EXPECT_EQ(0xFF0000u, shown.front()) << "the top row is red";
    EXPECT_EQ(0x0000FFu, shown.back()) << "the bottom row is blue";
}

// Runs each PaintTest twice, with names ending in SharedMemory and Connection.
INSTANTIATE_TEST_SUITE_P(Presenters, PaintTest, x11test::Presenters(), x11test::PresenterName);

// Two presents in a row without a pump: the first occupies the shared segment, so the second has
// to take the other way and still end up on the screen.
TEST_F(WindowTest, APresentWhileTheServerReadsTheSharedImageIsNotLost)
{
    BackBuffer first(200, 100), second(200, 100);
    first.fill([](int32_t, int32_t) { return 0x00FF00u; });
    second.fill([](int32_t x, int32_t y) { return Pattern(x, y, 100); });
    RecordingClient client;
    os::x11::PluginWindow* window = open(client, 200, 100);
    ASSERT_NE(nullptr, window);
    // This client has no paint function, so its paints draw nothing and the pixels come from the
    // present() calls below alone.
    pumpUntil([&] { return client.paints == 1; });

    ASSERT_TRUE(window->present(first.rows()));
    ASSERT_TRUE(window->presentedThroughSharedMemory());
    // No pump in between: the server's word that it has read the segment is still unread.
    ASSERT_TRUE(window->present(second.rows()));
    EXPECT_FALSE(window->presentedThroughSharedMemory()) << "the busy segment is not written again";
    EXPECT_TRUE(showsEventually(window->id(), TopFirst(second)));

    // Once the server has told us it is done with the segment, the segment serves again.
    EXPECT_TRUE(
        pumpUntil([&] { return window->present(first.rows()) && window->presentedThroughSharedMemory(); }));
    // The window showed the second picture before, so an all green window proves that the later
    // presents arrived too.
    EXPECT_TRUE(showsEventually(window->id(), TopFirst(first)));
}

TEST_F(WindowTest, APresentOfARectangleChangesOnlyIt)
{
    BackBuffer buffer(100, 80);
    buffer.fill([](int32_t, int32_t) { return 0x101010u; });
    RecordingClient client;
    os::x11::PluginWindow* window = open(client, 100, 80);
    ASSERT_NE(nullptr, window);
    pumpUntil([&] { return client.paints == 1; });
    ASSERT_TRUE(window->present(buffer.rows()));
    // The whole buffer changes, not just the rectangle, so a present that sent too much would show
    // as light pixels outside it.
    buffer.fill([](int32_t, int32_t) { return 0xE0E0E0u; });
    // Reaching past the buffer is clipped to it.
    ASSERT_TRUE(window->present(buffer.rows(), 90, 70, 50, 50));

    std::vector<uint32_t> shown;
    ASSERT_TRUE(pumpUntil(
        [&] {
            // The bottom right pixel, index 7999, lies in the clipped rectangle; once it is light
            // the second present has arrived and the other pixels can be judged.
            return host->readPixels(window->id(), &shown, nullptr, nullptr) &&
                   shown[79 * 100 + 99] == 0xE0E0E0u;
        }));
    // Of the 50 by 50 asked for at (90, 70), a buffer of 100 by 80 leaves columns 90 to 99 and
    // rows 70 to 79. The four points are the pixel diagonally outside its top left corner, its
    // first and last pixels, and the one just left of it in the bottom row.
    EXPECT_EQ(0x101010u, shown[69 * 100 + 89]);
    EXPECT_EQ(0xE0E0E0u, shown[70 * 100 + 90]);
    EXPECT_EQ(0xE0E0E0u, shown[79 * 100 + 99]);
    EXPECT_EQ(0x101010u, shown[79 * 100 + 89]);
}

// Images of other visuals than the usual 32-bit one, made in memory.
struct LayoutCase
{
    const char* name;
    int bitsPerPixel;
    // The bits that carry colour, while bitsPerPixel is the room a pixel takes: 24 of 32 in the
    // usual layout.
    int depth;
    int byteOrder;
    // The bits of the pixel value that each channel occupies, as in an XImage.
    unsigned long red, green, blue;
};

// Works on images in memory alone, so it needs neither the fixture nor a display.
TEST(PixelConversion, RowsBecomeThePixelsOfTheVisual)
{
    const LayoutCase cases[] = {
        {"32 bits, blue lowest", 32, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {"32 bits, most significant byte first", 32, 24, MSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {"32 bits, red lowest", 32, 24, LSBFirst, 0xFF, 0xFF00, 0xFF0000},
        {"24 bits packed", 24, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {"16 bits, 5-6-5", 16, 16, LSBFirst, 0xF800, 0x07E0, 0x001F},
    };
    BackBuffer buffer(6, 3);
    // White in the first column, otherwise orange in the top row and blue below. The three pixels
    // checked at the end take one of each, and a picture upside down would give blue at (3, 0).
    buffer.fill([](int32_t x, int32_t y) { return x == 0 ? 0xFFFFFFu : y == 0 ? 0xFF8000u : 0x0000FFu; });
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        XImage image{};
        image.width = 6;
        image.height = 3;
        image.format = ZPixmap;
        image.byte_order = c.byteOrder;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = MSBFirst;
        image.bitmap_pad = 32;
        image.depth = c.depth;
        image.bits_per_pixel = c.bitsPerPixel;
        // Rows are padded to whole 32-bit units: 6 pixels of 24 bits are 18 bytes and become 20,
        // while 16 bits give 12 and 32 bits give 24 without padding.
        image.bytes_per_line = (6 * c.bitsPerPixel / 8 + 3) / 4 * 4;
        image.red_mask = c.red;
        image.green_mask = c.green;
        image.blue_mask = c.blue;
        std::vector<char> data(static_cast<size_t>(image.bytes_per_line) * 3);
        image.data = data.data();
        // Fills in the image's function pointers, which XGetPixel() goes through, and returns 0 if
        // the fields do not fit together.
        ASSERT_NE(0, XInitImage(&image));
        // Only the first case has the byte order and masks of the back buffer's own pixels; all
        // the others need a conversion.
        EXPECT_EQ(std::string(c.name) == "32 bits, blue lowest", os::x11::detail::SameLayoutAsRows(image));

        os::x11::detail::CopyIntoImage(buffer.rows(), 0, 0, 6, 3, image);
        const auto expect = [&](uint32_t rgb)
        {
            auto place = [](uint32_t value, unsigned long mask)
            {
                const int shift = __builtin_ctzl(mask);
                // Scales 0 to 255 onto the width of the mask, rounding to nearest. In 5-6-5, green
                // 0x80 becomes (128 * 63 + 127) / 255 = 32, so 0xFF8000 is expected as 0xF800 |
                // 0x0400 = 0xFC00. Masks of eight bits leave the value as it is.
                return static_cast<unsigned long>((value * (mask >> shift) + 127) / 255) << shift;
            };
            return place(rgb >> 16 & 0xFF, c.red) | place(rgb >> 8 & 0xFF, c.green) |
                   place(rgb & 0xFF, c.blue);
        };
        EXPECT_EQ(expect(0xFFFFFF), XGetPixel(&image, 0, 1));
        EXPECT_EQ(expect(0xFF8000), XGetPixel(&image, 3, 0)) << "the top row first";
        EXPECT_EQ(expect(0x0000FF), XGetPixel(&image, 5, 2));
        // The vector owns the bytes and frees them at the end of this pass, so the image lets go
        // of them first.
        image.data = nullptr;
    }
}

} // namespace
