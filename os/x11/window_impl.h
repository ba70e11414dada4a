#pragma once
// The state behind a PluginWindow (inside the layer), shared with the popups it owns.

#include "os/x11/connection.h"
#include "os/x11/plugin_window.h"
#include "os/x11/popup.h"
#include "os/x11/presenter.h"

#include <X11/Xlib.h>

#include <atomic>
#include <memory>

namespace os
{
namespace x11
{

struct PluginWindow::Impl final : detail::EventTarget
{
    Impl(detail::Connection& connection, WindowClient& client) : connection(connection), client(&client) {}

    void handleEvent(XEvent& event) override;
    void handleError(unsigned long resource) override;
    void paintIfDue() override;

    // The window is gone on the server: forget it and tell the client.
    void lost();
    // Everything of ours on the server goes; the connection is released.
    void destroy();
    void dispatchButton(XButtonEvent& event, bool press);

    Display* display() const { return connection.display; }

    detail::Connection& connection;
    WindowClient* client;
    Window window = 0;
    Window parentWindow = 0;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int32_t width = 0;
    int32_t height = 0;
    XIC inputContext = nullptr;
    std::unique_ptr<detail::Presenter> presenter;
    bool open = true;
    bool paintDue = true;
    bool painting = false;
    bool holdsFocus = false;
    Window focusBefore = 0;
    int revertBefore = RevertToParent;
    // The request that last moved the focus to us: a focus out the server made before it tells
    // of a focus that request took back.
    unsigned long focusTakenAt = 0;
    // The popup this window opened, while it is open.
    Popup::Impl* popup = nullptr;
    // Deleted on another thread: waits for the GUI thread and tells the client nothing more.
    std::atomic<bool> retired{false};
};

namespace detail
{

// The owner of an open popup is going: deleted (no result) or gone on the server (cancelled).
void OwnerLeavesPopup(Popup::Impl* popup, bool deleted);

} // namespace detail
} // namespace x11
} // namespace os
