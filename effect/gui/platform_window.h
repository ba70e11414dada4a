#pragma once
// The plug-in window as the GUI library sees it: the pointer and clock queries of draw contexts
// and controls, the paint request of the frame and the place a finished back buffer is shown.
// The frame implements it over the X11 window layer; tests fake it with a scripted pointer and
// clock.
//
// Threads and lifetime: GUI thread only. Whoever hands a window to a frame or a draw context
// keeps it alive for as long as they may ask it.

#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>

namespace Tessim
{

class PlatformWindow
{
public:
    // Milliseconds of the monotonic clock (os::TickCount); wraps, so only differences count.
    virtual uint32_t tickCount() = 0;
    // When the event being handled arrived, on the same clock.
    virtual uint32_t lastEventTime() = 0;
    // How long after a press a second press still makes a double click.
    virtual uint32_t doubleClickTime() = 0;
    // The window's top-left corner on the screen; false when it cannot be told.
    virtual bool windowOrigin(CPoint& screen) = 0;
    // The pointer on the screen; false when it cannot be told (no window, another screen).
    virtual bool cursorPosition(CPoint& screen) = 0;
    // The buttons held and the modifiers at this moment, as the bits of mouse_events.h. X maps
    // swapped buttons itself: the left button is the one the user set up as primary.
    virtual int32_t mouseButtons() = 0;
    // Takes a press of the left button that is waiting for the window out of its queue; false
    // when there is none.
    virtual bool takeLeftButtonPress() = 0;
    // The rectangle (window pixels) wants painting.
    virtual void invalidate(const CRect& rect) = 0;
    // Shows a back buffer: width × height pixels of 4 bytes (blue, green, red, alpha), rows
    // bottom-up as a draw context keeps them.
    virtual void present(const uint8_t* pixels, int32_t width, int32_t height) = 0;

protected:
    ~PlatformWindow() = default;
};

} // namespace Tessim
