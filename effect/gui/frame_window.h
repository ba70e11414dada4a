#pragma once
// The frame's window on X11: a child of the host's window, made through the window layer of
// os/x11, that shows the frame and turns the layer's events into the frame's. A paint draws the
// whole tree into the frame's back buffer and shows it; presses, releases, moves and wheel steps
// reach the frame in window coordinates with the frame's button bits (a press first takes the
// focus view's focus unless it lands on that view, which keeps an open text field open; X's
// implicit grab keeps the pointer ours while a button is held); keys
// that reach our window (a host that gives it the keyboard focus) reach the frame as the host's
// would. When the host destroys its window first, the frame's open flag falls.
//
// It is also the PlatformWindow of the frame's draw contexts: the pointer, the buttons and the
// clock come from the layer.
//
// Threads and lifetime: GUI thread only (the layer refuses other threads). The frame owns it and
// outlives it. The layer calls it only from its pump, and the frame may be deleted in any of
// those calls: nothing here touches itself after handing an event on.

#include "effect/gui/platform_window.h"

#include "os/x11/plugin_window.h"

#include <cstdint>
#include <memory>

namespace Tessim
{

class CFrame;

class FrameWindow final : public PlatformWindow, private os::x11::WindowClient
{
public:
    // A width × height child of the host's window parent (the X window id in a pointer); null
    // when parent is no window of our display or there is no display.
    static std::unique_ptr<FrameWindow> create(CFrame& frame, void* parent, int32_t width, int32_t height);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // The X window, 0 once it is gone.
    unsigned long id() const { return window->id(); }
    // True when the last paint went through shared memory.
    bool presentedThroughSharedMemory() const { return window->presentedThroughSharedMemory(); }

    uint32_t tickCount() override;
    uint32_t lastEventTime() override;
    uint32_t doubleClickTime() override;
    bool windowOrigin(CPoint& screen) override;
    bool cursorPosition(CPoint& screen) override;
    int32_t mouseButtons() override;
    bool takeLeftButtonPress() override;
    // The whole frame is painted at the end of the next pump.
    void invalidate(const CRect& rect) override;
    void paintIfDue() override;
    void present(const uint8_t* pixels, int32_t width, int32_t height) override;
    bool getSize(int32_t& width, int32_t& height) override;
    bool setSize(int32_t width, int32_t height) override;
    void setCursor(int32_t type) override;
    void pumpWhileTracking() override;
    bool takeKeyboardFocus() override;
    void giveBackKeyboardFocus() override;
    std::unique_ptr<PlatformPopup> createPopup() override;

private:
    explicit FrameWindow(CFrame& frame) : frame(frame) {}

    void onPaint() override;
    void onMouseDown(const os::x11::MouseEvent& event) override;
    void onMouseUp(const os::x11::MouseEvent& event) override;
    void onMouseMoved(const os::x11::MouseEvent& event) override;
    void onWheel(const os::x11::WheelEvent& event) override;
    void onKeyDown(const os::x11::KeyEvent& event) override;
    void onKeyUp(const os::x11::KeyEvent& event) override;
    // The keyboard focus a text field took went elsewhere: the field closes unconfirmed.
    void onFocusOut() override;
    void onWindowGone() override;
    // A mouse event to one of the frame's handlers, in window coordinates and the frame's bits.
    void handOn(int32_t (CFrame::*handler)(CPoint&, const int32_t&), const os::x11::MouseEvent& event);

    CFrame& frame;
    std::unique_ptr<os::x11::PluginWindow> window;
    // Pumps of tracking loops under way: their mouse events are dropped.
    int tracking = 0;
};

} // namespace Tessim
