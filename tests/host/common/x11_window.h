#pragma once
// A top-level X11 window for a plug-in editor to open in, on its own display connection.
// The window and the connection go away with the object, so a test never leaves a window
// behind. Use it on one thread (the host's user-interface thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace testhost
{

// A connection to the X server of DISPLAY, null (with a message) when there is none.
_XDisplay* OpenTestDisplay(std::string* error);

class X11Window
{
public:
    // Null, with a message, when there is no X server (DISPLAY unset or unreachable).
    static std::unique_ptr<X11Window> Create(int width, int height, const std::string& title,
                                             std::string* error);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    unsigned long id() const { return window_; }
    // The window's own connection, for tests that speak to the server themselves.
    _XDisplay* display() const { return display_; }
    // The parent handle a VST 2.4 editor gets on Linux: the window id in a pointer.
    void* parentHandle() const;
    void resize(int width, int height);
    // Moves the window to (x, y) of the screen and above every other window.
    void moveTo(int x, int y);
    void raise();
    // Destroys the window (and every window inside it) now, as a host closing its window does;
    // the connection stays. Later calls about the window answer nothing.
    void destroyWindow();
    int width() const;
    int height() const;
    // Handles the events waiting on the connection; never blocks.
    void processEvents();
    // The windows that others (the editor) made inside this one, after a round trip to the server.
    std::vector<unsigned long> childWindows() const;
    // The windows inside window (any window of the display), after a round trip to the server.
    std::vector<unsigned long> childWindowsOf(unsigned long window) const;
    // A window's name (WM_NAME), empty when it has none.
    std::string windowName(unsigned long window) const;
    // A window's size on the server; false when the server does not know it.
    bool windowSize(unsigned long window, int* width, int* height) const;
    // Sends the owner of window an Expose event of the whole window, covered or not.
    void expose(unsigned long window);
    // Waits until the server has handled every request of this connection.
    void sync();
    // What window (any window of the display) shows, as 0xRRGGBB pixels from the top row down;
    // false when the server cannot read it.
    bool readPixels(unsigned long window, std::vector<uint32_t>* pixels, int* width, int* height) const;
    // Writes what the window shows as an RGB PNG.
    bool saveScreenshot(const std::string& path, std::string* error) const;

private:
    X11Window(_XDisplay* display, unsigned long window) : display_(display), window_(window) {}

    _XDisplay* display_;
    unsigned long window_;
};

} // namespace testhost
