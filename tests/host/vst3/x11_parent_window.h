#pragma once
// A host window on the X server (Xvfb under the tests) for plug views to embed into.

#include <string>
#include <vector>

struct _XDisplay;

namespace vst3host
{

// Owns its own X connection and one mapped top-level window.
class X11ParentWindow
{
public:
    X11ParentWindow() = default;
    X11ParentWindow(const X11ParentWindow&) = delete;
    X11ParentWindow& operator=(const X11ParentWindow&) = delete;
    ~X11ParentWindow() { close(); }

    // False when there is no X server (DISPLAY unset or unreachable).
    bool open(int width, int height);
    void close();

    // The window id, as a view's attached() takes it for "X11EmbedWindowID".
    void* handle() const { return reinterpret_cast<void*>(window); }
    unsigned long id() const { return window; }

    // Child windows of the parent, after a round trip to the server.
    std::vector<unsigned long> children();
    // The window's name (WM_NAME), empty when it has none.
    std::string name(unsigned long child);
    // Asks the server to send child an Expose event.
    void expose(unsigned long child);
    void sync();

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};

} // namespace vst3host
