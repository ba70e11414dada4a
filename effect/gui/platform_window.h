#pragma once
// The plug-in window as the GUI library sees it: the pointer and clock queries of draw contexts
// and controls, the paint request of the frame, the place a finished back buffer is shown, and
// what the frame does with its window (size, cursor, the events a mouse-tracking loop lets pass).
// The frame implements it over the X11 window layer (frame_window.h); tests fake it with a
// scripted pointer and clock.
//
// Threads and lifetime: GUI thread only. Whoever hands a window to a frame or a draw context
// keeps it alive for as long as they may ask it.

#include "effect/gui/platform_popup.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>
#include <memory>

namespace Tessim
{

// The cursors of the frame's setCursor. The frame shows the cursor there was before it first
// changed one for 0, 7 and every other number.
enum CCursorType : int32_t
{
    CursorDefault = 0,
    CursorWait = 1,
    CursorSizeWestEast = 2,
    CursorSizeNorthSouth = 3,
    CursorSizeAll = 4,
    CursorSizeNorthEastSouthWest = 5,
    CursorSizeNorthWestSouthEast = 6,
    CursorNotAllowed = 8,
    CursorHand = 9,
};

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
    // Runs the paint asked for now, for a loop inside a view's handler: the window's own paints
    // wait until the handler has returned.
    virtual void paintIfDue() = 0;
    // Shows a back buffer: width × height pixels of 4 bytes (blue, green, red, alpha), rows
    // bottom-up as a draw context keeps them.
    virtual void present(const uint8_t* pixels, int32_t width, int32_t height) = 0;

    // The window's own size (not the host's); false without window.
    virtual bool getSize(int32_t& width, int32_t& height) = 0;
    // Resizes the window itself; the host's window is the editor's to ask for. False without
    // window.
    virtual bool setSize(int32_t width, int32_t height) = 0;
    // A cursor of CCursorType over the window; any other number shows the host's cursor.
    virtual void setCursor(int32_t type) = 0;
    // Handles what waits for the window and runs its due paints, from inside a loop that tracks
    // the mouse: the loop reads the pointer itself, so presses, releases, moves and wheel steps
    // that wait meanwhile are dropped instead of reaching the frame a second time.
    virtual void pumpWhileTracking() = 0;
    // Keys go to the window while a text field is open: takeKeyboardFocus moves the keyboard
    // focus to it (false when it cannot), giveBackKeyboardFocus returns it to where it was, unless
    // it has moved on meanwhile. A window without a keyboard of its own has neither.
    virtual bool takeKeyboardFocus() { return false; }
    virtual void giveBackKeyboardFocus() {}
    // A popup for the menus of the frame's views, over this window; null where the window has
    // none to offer.
    virtual std::unique_ptr<PlatformPopup> createPopup() { return nullptr; }

protected:
    ~PlatformWindow() = default;
};

} // namespace Tessim
