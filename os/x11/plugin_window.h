#pragma once
// The X11 plug-in window both editors show themselves in: a child of the window the host hands
// over, on a Display connection of our own.
//
// Threads. Every call of this layer (windows, popups, the pump, timers, cursors, pointer
// queries) belongs to the host's GUI thread: the thread that opened the first window, recorded
// when our connection opens and forgotten when it closes. A call from any other thread makes no
// X call and changes nothing: it answers false, 0 or null. A window deleted on another thread
// (a host breaking the rule) is handed to the GUI thread and destroyed at its next pump or
// window; until then its client is told nothing more. Nothing here waits for the user or a
// timeout: the pump takes what is queued and returns.
//
// The connection. One per loaded library, never the host's: opened with the first window,
// closed with the last (when that happens during a pump, at its end). While it is open an error
// trap takes every X error of our connection (Xlib's default handler would end the host),
// records it and passes errors of other connections to the handler that was there before.
// VST 2.4 hosts drive the layer through the editor idle opcode, VST 3 hosts through their run
// loop: both call Pump() (pump.h), a run loop also when ConnectionFileDescriptor() is readable.
//
// Lifetime. The editor (the client) owns its PluginWindow and outlives it. The window calls the
// client only from Pump() (of its own functions, only paintIfDue does), and the client may
// delete the window in any of those calls but that one. When the host destroys its window
// first, the window learns it from the server (DestroyNotify, or an error naming it or its
// parent): isOpen() turns false, id() and parent() 0, the client hears onWindowGone() once, and
// no X call names that window again; deleting it afterwards is harmless.

#include "os/x11/window_types.h"

#include <cstdint>
#include <memory>

namespace os
{
namespace x11
{

class Popup;

// Whether window is a window on our display now (a host's window an editor may open in); false
// for 0, without a display and off the GUI thread.
bool IsWindowOnDisplay(unsigned long window);

// What an editor is told about its window, on the GUI thread, from Pump().
class WindowClient
{
public:
    // The window wants painting (exposed or invalidated): draw and present(). Due paints run
    // once, at the end of a pump.
    virtual void onPaint() = 0;
    virtual void onMouseDown(const MouseEvent& /*event*/) {}
    virtual void onMouseUp(const MouseEvent& /*event*/) {}
    // Successive moves waiting in the queue arrive as one, at the last position.
    virtual void onMouseMoved(const MouseEvent& /*event*/) {}
    virtual void onMouseEntered(const MouseEvent& /*event*/) {}
    virtual void onMouseExited(const MouseEvent& /*event*/) {}
    virtual void onWheel(const WheelEvent& /*event*/) {}
    virtual void onKeyDown(const KeyEvent& /*event*/) {}
    virtual void onKeyUp(const KeyEvent& /*event*/) {}
    // The keyboard focus that takeKeyboardFocus took went elsewhere (an open text field closes
    // unconfirmed).
    virtual void onFocusOut() {}
    // The host destroyed its window, and ours with it.
    virtual void onWindowGone() {}

protected:
    ~WindowClient() = default;
};

// The pointer and clock queries of views (where the pointer is, which buttons are down, the
// time), behind one interface so that views can be tested with a fake pointer and clock.
class PointerAndClock
{
public:
    virtual ~PointerAndClock() = default;
    // os::TickCount().
    virtual uint32_t ticks() const = 0;
    // The time of the last event the pump handed on, in ticks.
    virtual uint32_t lastEventTime() const = 0;
    // The pointer in the window's coordinates; false without window or when the pointer is on
    // another screen.
    virtual bool pointerPosition(int32_t& x, int32_t& y) = 0;
    // The buttons held and the modifiers (ButtonBits), 0 without window.
    virtual uint32_t pointerButtons() = 0;
    // The screen position of the window's top-left corner; false without window.
    virtual bool windowOrigin(int32_t& x, int32_t& y) = 0;
};

class PluginWindow : public PointerAndClock
{
public:
    // A width x height child (at least 1 x 1) at the top-left of the host's window parent (an X
    // window id), shown at once and due for a paint. Null when parent is 0 or not a window on
    // our display, when there is no display, or when called off the GUI thread.
    static std::unique_ptr<PluginWindow> create(unsigned long parent, int32_t width, int32_t height,
                                                WindowClient& client);
    ~PluginWindow() override;
    PluginWindow(const PluginWindow&) = delete;
    PluginWindow& operator=(const PluginWindow&) = delete;

    bool isOpen() const;
    unsigned long id() const;
    unsigned long parent() const;

    // Asks for onPaint at the end of the next pump.
    void invalidate();
    // Runs a paint that is due now instead of at the end of the pump: for a loop inside one of
    // the client's handlers, which no pump's end reaches while it runs. The one call that tells
    // the client outside Pump(): that onPaint must not delete the window.
    void paintIfDue();
    // Shows the rectangle (x, y, width, height) of rows at the same place of the window (clipped
    // to both); the whole of rows without a rectangle. Through shared memory where the server
    // shares it, else through the connection. False without window.
    bool present(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height);
    bool present(const PixelRows& rows);
    // True when the last present went through shared memory.
    bool presentedThroughSharedMemory() const;

    // Resizes our window (not the host's); false without window or for a size below 1 x 1.
    bool setSize(int32_t width, int32_t height);
    // Our window's size; false without window.
    bool getSize(int32_t& width, int32_t& height) const;
    // The size of the screen the window is on (where popups are kept); false without window.
    bool screenSize(int32_t& width, int32_t& height) const;
    void setCursor(MouseCursor shape);

    // Takes a press of button (one of kAnyButton) that waits for this window out of the queue,
    // without waiting for one: a view that waits for a second click inside its own handler takes
    // it itself, and the pump hands it on no more (its release still comes). The press completes
    // a pair, so the next one starts a new pair. False without window or when none waits.
    bool takeWaitingPress(uint32_t button);

    // Keys go to our window while a text field is open: takeKeyboardFocus remembers where the
    // focus was and moves it to us; giveBackKeyboardFocus returns it there, unless it has
    // moved on meanwhile.
    bool takeKeyboardFocus();
    void giveBackKeyboardFocus();

    uint32_t ticks() const override;
    uint32_t lastEventTime() const override;
    bool pointerPosition(int32_t& x, int32_t& y) override;
    uint32_t pointerButtons() override;
    bool windowOrigin(int32_t& x, int32_t& y) override;

    struct Impl;

private:
    explicit PluginWindow(Impl* impl) : impl(impl) {}
    friend class Popup;
    Impl* impl;
};

} // namespace x11
} // namespace os
