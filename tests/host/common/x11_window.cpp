#include "tests/host/common/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <thread>

namespace testhost
{

Display* OpenTestDisplay(std::string* error)
{
    // A server that many test processes reach at once may refuse a connection for a moment.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; display == nullptr && attempt < 10 && std::getenv("DISPLAY") != nullptr; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr && error)
        *error = "no X display (is DISPLAY set?)";
    return display;
}

std::unique_ptr<X11Window> X11Window::Create(int width, int height, const std::string& title,
                                             std::string* error)
{
    Display* display = OpenTestDisplay(error);
    if (display == nullptr)
        return nullptr;
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                        static_cast<unsigned>(width > 0 ? width : 1),
                                        static_cast<unsigned>(height > 0 ? height : 1), 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    // Wait (briefly) until the server has mapped it, so an editor can draw at once.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (bool mapped = false; !mapped && std::chrono::steady_clock::now() < deadline;)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.window == window)
                mapped = true;
        }
        if (!mapped)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::unique_ptr<X11Window>(new X11Window(display, window));
}

X11Window::~X11Window()
{
    if (window_ != 0)
        XDestroyWindow(display_, window_);
    XSync(display_, False);
    XCloseDisplay(display_);
}

void* X11Window::parentHandle() const
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
}

void X11Window::resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void X11Window::moveTo(int x, int y)
{
    if (window_ == 0)
        return;
    XMoveWindow(display_, window_, x, y);
    raise();
}

void X11Window::raise()
{
    if (window_ == 0)
        return;
    XRaiseWindow(display_, window_);
    XSync(display_, False);
}

void X11Window::destroyWindow()
{
    if (window_ == 0)
        return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

int X11Window::width() const
{
    int w = 0;
    return windowSize(window_, &w, nullptr) ? w : 0;
}

int X11Window::height() const
{
    int h = 0;
    return windowSize(window_, nullptr, &h) ? h : 0;
}

void X11Window::processEvents()
{
    while (XPending(display_) > 0)
    {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

std::vector<unsigned long> X11Window::childWindows() const
{
    return childWindowsOf(window_);
}

std::vector<unsigned long> X11Window::childWindowsOf(unsigned long window) const
{
    XSync(display_, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> result;
    if (XQueryTree(display_, window, &root, &parent, &children, &count))
    {
        result.assign(children, children + count);
        if (children)
            XFree(children);
    }
    return result;
}

std::string X11Window::windowName(unsigned long window) const
{
    std::string result;
    char* text = nullptr;
    if (XFetchName(display_, window, &text) && text)
    {
        result = text;
        XFree(text);
    }
    return result;
}

bool X11Window::windowSize(unsigned long window, int* width, int* height) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return false;
    if (width)
        *width = attributes.width;
    if (height)
        *height = attributes.height;
    return true;
}

void X11Window::expose(unsigned long window)
{
    // Sent to the window's owner directly: the tests share one X server without a window
    // manager, so another test's window may cover this one, and a covered window gets no
    // Expose from the server.
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.display = display_;
    event.xexpose.window = window;
    int w = 0, h = 0;
    windowSize(window, &w, &h);
    event.xexpose.width = w;
    event.xexpose.height = h;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void X11Window::sync()
{
    XSync(display_, False);
}

bool X11Window::readPixels(unsigned long window, std::vector<uint32_t>* pixels, int* width, int* height) const
{
    XSync(display_, False);
    int w = 0, h = 0;
    if (window == 0 || !windowSize(window, &w, &h) || w <= 0 || h <= 0)
        return false;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t
    {
        if (mask == 0)
            return 0;
        const int shift = __builtin_ctzl(mask);
        const unsigned long maximum = mask >> shift;
        return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
    };
    pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned long pixel = XGetPixel(image, x, y);
            (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

bool X11Window::saveScreenshot(const std::string& path, std::string* error) const
{
    auto fail = [&](const char* message)
    {
        if (error)
            *error = message;
        return false;
    };
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!readPixels(window_, &pixels, &w, &h))
        return fail("cannot read the window's pixels");
    std::vector<png_byte> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        rows[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
        rows[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rows[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return fail("cannot write the screenshot file");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        return fail("cannot encode the screenshot");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rows[static_cast<size_t>(y) * static_cast<size_t>(w) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 || fail("cannot write the screenshot file");
}

} // namespace testhost
