#pragma once
// Popup windows for the editors' menus: override-redirect windows on our connection at a screen
// position, kept on the screen, holding the pointer and keyboard grabs while open. A menu may
// open further levels (cascading sub-menus) under the same grabs. The menu's looks, items and
// choice are the editor's: it draws each level into pixel rows and presents them, and is told of
// the pointer and the keys.
//
// The open popup is a state of the pump, not a loop of its own: open() returns at once and the
// host's GUI thread keeps running. Every way out releases the grabs and destroys the windows
// before the editor hears the result: a choice (finish), Escape, a press outside every level, our
// window destroyed by the host, a popup window destroyed by someone else (cancel). The result
// comes through onPopupClosed from the pump, never from inside finish() or cancel().
//
// Threads: the GUI thread only (see plugin_window.h). Lifetime: the editor owns the Popup and
// its client outlives it. Deleting the Popup, or deleting the owner window, closes an open
// popup without a result.

#include "os/x11/window_types.h"

#include <cstdint>

namespace os
{
namespace x11
{

class Popup;
class PluginWindow;

struct PopupPointerEvent
{
    enum Type
    {
        Moved,
        Pressed,
        Released,
    };
    Type type = Moved;
    int32_t rootX = 0; // screen position
    int32_t rootY = 0;
    // The topmost level under the pointer (0 the first), -1 outside every level.
    int32_t level = -1;
    int32_t x = 0; // position in that level's window
    int32_t y = 0;
    uint32_t buttons = 0; // as MouseEvent's
    uint32_t changed = 0;
    uint32_t time = 0;
};

class PopupClient
{
public:
    // A level wants painting: draw it and present it.
    virtual void onPopupPaint(Popup& popup, int32_t level) = 0;
    // Presses outside every level never arrive: they cancel the popup.
    virtual void onPopupPointer(Popup& popup, const PopupPointerEvent& event) = 0;
    // True when the key was used; an unused Escape cancels the popup.
    virtual bool onPopupKey(Popup& /*popup*/, const KeyEvent& /*event*/) { return false; }
    // After the windows and the grabs are gone: the result given to finish(), or
    // Popup::kCancelled.
    virtual void onPopupClosed(Popup& popup, int32_t result) = 0;

protected:
    ~PopupClient() = default;
};

class Popup
{
public:
    static constexpr int32_t kCancelled = -1;

    Popup();
    ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // Opens the first level, width x height (at least 1 x 1) at the screen position (x, y) moved
    // as little as needed to lie on the screen, and takes the pointer and keyboard grabs. False
    // when it cannot: owner has no window, a popup of our connection is open already, or a grab
    // is refused (another program holds it); nothing is then left open and no result follows.
    bool open(PluginWindow& owner, PopupClient& client, int32_t x, int32_t y, int32_t width, int32_t height);
    bool isOpen() const;

    // Opens one more level on top (a sub-menu), kept on the screen like the first; its number,
    // or -1 when the popup is not open.
    int32_t addLevel(int32_t x, int32_t y, int32_t width, int32_t height);
    // Closes level and every level above it (not the first).
    void closeLevelsFrom(int32_t level);
    int32_t levelCount() const;
    // Where the level lies on the screen, after keeping it there.
    bool levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

    void invalidate(int32_t level);
    bool present(int32_t level, const PixelRows& rows);

    // Ends the popup with result (>= 0: the editor's choice), or as cancelled.
    void finish(int32_t result);
    void cancel() { finish(kCancelled); }

    struct Impl;

private:
    Impl* impl;
};

} // namespace x11
} // namespace os
