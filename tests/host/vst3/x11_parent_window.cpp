#include "tests/host/vst3/x11_parent_window.h"

#include <X11/Xlib.h>

namespace vst3host
{

bool X11ParentWindow::open(int width, int height)
{
    close();
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                 WhitePixel(display, screen));
    XMapWindow(display, window);
    XSync(display, False);
    return true;
}

void X11ParentWindow::close()
{
    if (!display) return;
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
    display = nullptr;
    window = 0;
}

std::vector<unsigned long> X11ParentWindow::children()
{
    std::vector<unsigned long> result;
    if (!display) return result;
    XSync(display, False);
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &list, &count))
    {
        result.assign(list, list + count);
        if (list) XFree(list);
    }
    return result;
}

std::string X11ParentWindow::name(unsigned long child)
{
    std::string result;
    char* text = nullptr;
    if (display && XFetchName(display, child, &text) && text)
    {
        result = text;
        XFree(text);
    }
    return result;
}

void X11ParentWindow::expose(unsigned long child)
{
    if (!display) return;
    XClearArea(display, child, 0, 0, 0, 0, True);
    XFlush(display);
}

void X11ParentWindow::sync()
{
    if (display) XSync(display, False);
}

} // namespace vst3host
