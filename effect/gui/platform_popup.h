#pragma once
// A popup of the window layer as the GUI library's menus see it: one or more levels of windows
// above everything at screen positions (kept on the screen), which hold the pointer and the
// keyboard while open. The menu draws each level into pixel rows and presents them, and is told
// of the pointer and the keys. The frame's window makes them over os/x11's popups
// (frame_popup.h); tests fake them.
//
// The open popup is a state of the event pump, not a loop: open() returns at once. Every way out
// (a finish, Escape that the client does not use, a press outside every level, the window gone)
// releases the grabs and removes the levels before the client hears the result, which arrives
// from the pump, never from inside finish().
//
// Threads: GUI thread only. Lifetime: the menu owns its popup, and the client outlives it;
// deleting an open popup closes it without a result.

#include "os/x11/popup.h"
#include "os/x11/window_types.h"

#include <cstdint>

namespace Tessim
{

class PlatformPopupClient
{
public:
    // A level wants painting: draw it and present it.
    virtual void onPopupPaint(int32_t level) = 0;
    // Presses outside every level never arrive: they cancel the popup.
    virtual void onPopupPointer(const os::x11::PopupPointerEvent& event) = 0;
    // True when the key was used; an unused Escape cancels the popup.
    virtual bool onPopupKey(const os::x11::KeyEvent& event) = 0;
    // After the levels and the grabs are gone: the result given to finish, or kCancelled.
    virtual void onPopupClosed(int32_t result) = 0;

protected:
    ~PlatformPopupClient() = default;
};

class PlatformPopup
{
public:
    static constexpr int32_t kCancelled = os::x11::Popup::kCancelled;

    virtual ~PlatformPopup() = default;

    // The first level, width x height at the screen position (x, y), and the grabs; false, with
    // nothing left open and no result to follow, when it cannot be had (no window, another popup
    // open, a grab refused).
    virtual bool open(PlatformPopupClient& client, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual bool isOpen() const = 0;
    // One more level on top; its number, or -1.
    virtual int32_t addLevel(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Closes level and every level above it (never the first).
    virtual void closeLevelsFrom(int32_t level) = 0;
    // Where the level lies on the screen, after it was kept there.
    virtual bool levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const = 0;
    // The size of the screen the popup opens on; false when it cannot be told.
    virtual bool screenSize(int32_t& width, int32_t& height) const = 0;
    virtual void invalidate(int32_t level) = 0;
    virtual bool present(int32_t level, const os::x11::PixelRows& rows) = 0;
    // Ends the popup with result (>= 0), or cancelled.
    virtual void finish(int32_t result) = 0;
};

} // namespace Tessim
