/*
 * Passes the menus' popup calls on to an os/x11 popup over the frame's window, and that popup's
 * events back to the client given to open. The event methods use the client unchecked, so open has
 * to come first.
 */
#include "effect/gui/frame_popup.h"

namespace Tessim
{

bool FramePopup::open(PlatformPopupClient& newClient, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Refused before the client is replaced, so a popup already open keeps reporting to the client
    // that opened it.
    if (popup.isOpen())
        return false;
    client = &newClient;
    return popup.open(owner, *this, x, y, width, height);
}

int32_t FramePopup::addLevel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return popup.addLevel(x, y, width, height);
}

bool FramePopup::levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    return popup.levelRect(level, x, y, width, height);
}

void FramePopup::onPopupPaint(os::x11::Popup&, int32_t level)
{
    client->onPopupPaint(level);
}

void FramePopup::onPopupPointer(os::x11::Popup&, const os::x11::PopupPointerEvent& event)
{
    client->onPopupPointer(event);
}

bool FramePopup::onPopupKey(os::x11::Popup&, const os::x11::KeyEvent& event)
{
    return client->onPopupKey(event);
}

void FramePopup::onPopupClosed(os::x11::Popup&, int32_t result)
{
    // The client may delete this popup in its call.
    client->onPopupClosed(result);
}

} // namespace Tessim
