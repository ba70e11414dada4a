#include "os/screen.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace os
{

bool VirtualScreenSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    // A connection of our own, closed at once: the host's connections are not ours to use.
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return false;
    int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    XCloseDisplay(display);
    return true;
}

} // namespace os
