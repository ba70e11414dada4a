#pragma once
// A top-level window of the editor's size for a benchmark's frame or editor to open in, on a
// connection of the benchmark's own; display is null without an X server.

#include <X11/Xlib.h>

#include <cstdint>

namespace benchsupport
{

struct HostWindow
{
    HostWindow()
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 534, 488, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

    Display* display = nullptr;
    Window window = 0;
};

} // namespace benchsupport
