#pragma once
// The popups of the frame's window: os/x11's popup windows over the frame's window, handed to
// the menus as the GUI library's platform popup.
//
// Threads and lifetime: GUI thread only. The window outlives the popup: a menu's popup goes
// when the menu leaves the frame's tree, before the frame lets its window go.

#include "effect/gui/platform_popup.h"

#include "os/x11/plugin_window.h"
#include "os/x11/popup.h"

namespace Tessim
{

class FramePopup final : public PlatformPopup, private os::x11::PopupClient
{
public:
    explicit FramePopup(os::x11::PluginWindow& owner) : owner(owner) {}

    bool open(PlatformPopupClient& client, int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool isOpen() const override { return popup.isOpen(); }
    int32_t addLevel(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void closeLevelsFrom(int32_t level) override { popup.closeLevelsFrom(level); }
    bool levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const override;
    bool screenSize(int32_t& width, int32_t& height) const override
    {
        return owner.screenSize(width, height);
    }
    void invalidate(int32_t level) override { popup.invalidate(level); }
    bool present(int32_t level, const os::x11::PixelRows& rows) override
    {
        return popup.present(level, rows);
    }
    void finish(int32_t result) override { popup.finish(result); }

private:
    void onPopupPaint(os::x11::Popup& popup, int32_t level) override;
    void onPopupPointer(os::x11::Popup& popup, const os::x11::PopupPointerEvent& event) override;
    bool onPopupKey(os::x11::Popup& popup, const os::x11::KeyEvent& event) override;
    void onPopupClosed(os::x11::Popup& popup, int32_t result) override;

    os::x11::PluginWindow& owner;
    os::x11::Popup popup;
    PlatformPopupClient* client = nullptr;
};

} // namespace Tessim
