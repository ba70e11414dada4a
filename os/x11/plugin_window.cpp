#include "os/x11/plugin_window.h"

#include "os/clock.h"
#include "os/x11/error_trap.h"
#include "os/x11/key_translation.h"
#include "os/x11/window_impl.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>

#include <cstdlib>

namespace os
{
namespace x11
{
namespace
{

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | StructureNotifyMask;

// The window's impl when a call may touch the server or its state: on the GUI thread, with a
// window.
template <typename T> T* Usable(T* impl)
{
    // The thread first: the window's own state is the GUI thread's to read.
    if (impl == nullptr || detail::ConnectionHere() != &impl->connection || !impl->open)
        return nullptr;
    return impl;
}

bool IsDoubleClick(detail::LastPress& last, const XButtonEvent& event)
{
    const bool pair = last.valid && last.window == event.window && last.button == event.button &&
                      static_cast<uint32_t>(event.time - last.time) <= kDoubleClickMilliseconds &&
                      std::abs(event.x - last.x) <= kDoubleClickDistance &&
                      std::abs(event.y - last.y) <= kDoubleClickDistance;
    if (pair)
        last.valid = false;
    else
        last = detail::LastPress{true, event.window, event.button, event.time, event.x, event.y};
    return pair;
}

} // namespace

bool IsWindowOnDisplay(unsigned long window)
{
    if (window == 0)
        return false;
    detail::Connection* connection = detail::AcquireConnection();
    if (connection == nullptr)
        return false;
    // A dead id answers with an error (taken by the trap) and a zero status.
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(connection->display, window, &attributes) != 0;
    detail::ReleaseConnection();
    return exists;
}

std::unique_ptr<PluginWindow> PluginWindow::create(unsigned long parent, int32_t width, int32_t height,
                                                   WindowClient& client)
{
    if (parent == 0)
        return nullptr;
    detail::Connection* connection = detail::AcquireConnection();
    if (connection == nullptr)
        return nullptr;
    detail::RunRetired(*connection);
    Display* display = connection->display;
    auto impl = std::make_unique<Impl>(*connection, client);
    // A dead id answers with an error (taken by the trap) and a zero status.
    XWindowAttributes parentAttributes;
    if (XGetWindowAttributes(display, parent, &parentAttributes) == 0)
    {
        detail::ReleaseConnection();
        return nullptr;
    }
    impl->parentWindow = parent;
    impl->screen = XScreenNumberOfScreen(parentAttributes.screen);
    impl->visual = DefaultVisual(display, impl->screen);
    impl->depth = DefaultDepth(display, impl->screen);
    impl->width = width > 0 ? width : 1;
    impl->height = height > 0 ? height : 1;

    const unsigned long mark = NextRequest(display);
    XSetWindowAttributes attributes{};
    // No background: the server would clear to it before every paint, and the picture flickers.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display, impl->screen);
    attributes.event_mask = kEventMask;
    attributes.bit_gravity = NorthWestGravity;
    impl->window =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned int>(impl->width),
                      static_cast<unsigned int>(impl->height), 0, impl->depth, InputOutput, impl->visual,
                      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &attributes);
    if (connection->inputMethod != nullptr)
    {
        impl->inputContext =
            XCreateIC(connection->inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                      XNClientWindow, impl->window, XNFocusWindow, impl->window, nullptr);
        long filterMask = 0;
        if (impl->inputContext != nullptr &&
            XGetICValues(impl->inputContext, XNFilterEvents, &filterMask, nullptr) == nullptr)
            XSelectInput(display, impl->window, kEventMask | filterMask);
    }
    XMapWindow(display, impl->window);
    // The parent may have gone since we looked: then the window was never made.
    XSync(display, False);
    if (detail::ErrorSince(mark))
    {
        if (impl->inputContext != nullptr)
            XDestroyIC(impl->inputContext);
        XDestroyWindow(display, impl->window);
        XSync(display, False);
        detail::ReleaseConnection();
        return nullptr;
    }
    impl->presenter = std::make_unique<detail::Presenter>(display, impl->window, impl->visual, impl->depth,
                                                          detail::CompletionTypeForNewPresenter(*connection));
    detail::AddTarget(impl->window, impl.get());
    return std::unique_ptr<PluginWindow>(new PluginWindow(impl.release()));
}

PluginWindow::~PluginWindow()
{
    if (impl == nullptr)
        return;
    if (detail::ConnectionHere() == &impl->connection)
    {
        impl->destroy();
        delete impl;
        return;
    }
    // No X call from this thread: the GUI thread destroys the window at its next pump.
    Impl* retired = impl;
    retired->retired.store(true);
    detail::Retire(
        [retired]
        {
            retired->destroy();
            delete retired;
        });
}

void PluginWindow::Impl::destroy()
{
    if (popup != nullptr)
        detail::OwnerLeavesPopup(popup, true);
    detail::RemoveTarget(this);
    Display* d = display();
    presenter.reset();
    if (inputContext != nullptr)
        XDestroyIC(inputContext);
    inputContext = nullptr;
    if (open)
    {
        if (holdsFocus)
        {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            if (focus == window)
                XSetInputFocus(d, focusBefore, revertBefore, CurrentTime);
        }
        XDestroyWindow(d, window);
        XFlush(d);
    }
    open = false;
    detail::ReleaseConnection();
}

void PluginWindow::Impl::lost()
{
    if (!open)
        return;
    open = false;
    parentWindow = 0;
    holdsFocus = false;
    if (popup != nullptr)
        detail::OwnerLeavesPopup(popup, false);
    if (!retired.load())
        client->onWindowGone();
}

void PluginWindow::Impl::handleError(unsigned long resource)
{
    if (open && resource != 0 && (resource == window || resource == parentWindow))
        lost();
}

void PluginWindow::Impl::paintIfDue()
{
    if (!open || !paintDue || retired.load())
        return;
    paintDue = false;
    client->onPaint();
}

void PluginWindow::Impl::dispatchButton(XButtonEvent& event, bool press)
{
    detail::Connection& c = connection;
    const uint32_t time = c.lastEventTime;
    // X's buttons 4 and 5 are the wheel's steps, 6 and 7 its sideways steps; none of their
    // releases mean anything.
    if (event.button >= 4 && event.button <= 7)
    {
        if (press && event.button <= 5)
            client->onWheel(WheelEvent{event.x, event.y, event.button == 4 ? 1.0f : -1.0f,
                                       detail::ButtonsOfState(event.state) | c.sideButtonsHeld, time});
        return;
    }
    const uint32_t changed = detail::ButtonOfNumber(event.button);
    if (changed == 0)
        return;
    // X's state is the one before the event: it lacks a pressed button and still has a released one.
    uint32_t buttons = detail::ButtonsOfState(event.state) | c.sideButtonsHeld;
    if (press)
    {
        if (changed & (kButton4 | kButton5))
            c.sideButtonsHeld |= changed;
        buttons |= changed;
        if (IsDoubleClick(c.lastPress, event))
            buttons |= kDoubleClick;
        client->onMouseDown(MouseEvent{event.x, event.y, buttons, changed, time});
    }
    else
    {
        c.sideButtonsHeld &= ~changed;
        client->onMouseUp(MouseEvent{event.x, event.y, buttons & ~changed, changed, time});
    }
}

void PluginWindow::Impl::handleEvent(XEvent& event)
{
    if (event.type == connection.shmCompletionType && connection.shmCompletionType >= 0)
    {
        if (presenter)
            presenter->completed(reinterpret_cast<XShmCompletionEvent&>(event).shmseg);
        return;
    }
    if (!open || retired.load())
        return;
    const uint32_t time = connection.lastEventTime;
    switch (event.type)
    {
    case Expose:
        paintDue = true;
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == window)
        {
            width = event.xconfigure.width;
            height = event.xconfigure.height;
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window)
            lost();
        break;
    case ButtonPress:
    case ButtonRelease:
        dispatchButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify:
        client->onMouseMoved(
            MouseEvent{event.xmotion.x, event.xmotion.y,
                       detail::ButtonsOfState(event.xmotion.state) | connection.sideButtonsHeld, 0, time});
        break;
    case EnterNotify:
    case LeaveNotify:
    {
        const MouseEvent mouse{event.xcrossing.x, event.xcrossing.y,
                               detail::ButtonsOfState(event.xcrossing.state) | connection.sideButtonsHeld, 0,
                               time};
        if (event.type == EnterNotify)
            client->onMouseEntered(mouse);
        else
            client->onMouseExited(mouse);
        break;
    }
    case KeyPress:
    case KeyRelease:
    {
        KeyEvent key = detail::TranslateKey(event.xkey, inputContext);
        key.time = time;
        if (event.type == KeyPress)
            client->onKeyDown(key);
        else
            client->onKeyUp(key);
        break;
    }
    case FocusIn:
        if (inputContext != nullptr)
            XSetICFocus(inputContext);
        break;
    case FocusOut:
        // Only the focus we took (for a text field) is lost: grabs (a menu's) merely borrow the
        // keyboard, and the pointer's wanderings say nothing about the focus. Nor does a focus
        // out the server made before our last take (an event's serial is the last of our
        // requests it had handled): our own give back's, read only after the focus was taken
        // again (a click from one text field into the next), or a move that the take undid.
        if (!holdsFocus || event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior ||
            event.xfocus.serial < focusTakenAt)
            break;
        if (inputContext != nullptr)
            XUnsetICFocus(inputContext);
        holdsFocus = false;
        client->onFocusOut();
        break;
    default:
        break;
    }
}

bool PluginWindow::isOpen() const
{
    return Usable(impl) != nullptr;
}

unsigned long PluginWindow::id() const
{
    return isOpen() ? impl->window : 0;
}

unsigned long PluginWindow::parent() const
{
    return isOpen() ? impl->parentWindow : 0;
}

void PluginWindow::invalidate()
{
    if (Impl* w = Usable(impl))
        w->paintDue = true;
}

void PluginWindow::paintIfDue()
{
    if (Impl* w = Usable(impl))
        w->paintIfDue();
}

bool PluginWindow::present(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Impl* w = Usable(impl);
    return w != nullptr && w->presenter->present(rows, x, y, width, height);
}

bool PluginWindow::present(const PixelRows& rows)
{
    return present(rows, 0, 0, rows.width, rows.height);
}

bool PluginWindow::presentedThroughSharedMemory() const
{
    const Impl* w = Usable(impl);
    return w != nullptr && w->presenter->lastWasShared();
}

bool PluginWindow::setSize(int32_t width, int32_t height)
{
    Impl* w = Usable(impl);
    if (w == nullptr || width < 1 || height < 1)
        return false;
    XResizeWindow(w->display(), w->window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XFlush(w->display());
    w->width = width;
    w->height = height;
    return true;
}

bool PluginWindow::getSize(int32_t& width, int32_t& height) const
{
    if (!isOpen())
        return false;
    width = impl->width;
    height = impl->height;
    return true;
}

bool PluginWindow::screenSize(int32_t& width, int32_t& height) const
{
    const Impl* w = Usable(impl);
    if (w == nullptr)
        return false;
    Screen* screen = ScreenOfDisplay(w->display(), w->screen);
    width = WidthOfScreen(screen);
    height = HeightOfScreen(screen);
    return true;
}

void PluginWindow::setCursor(MouseCursor shape)
{
    Impl* w = Usable(impl);
    if (w == nullptr)
        return;
    unsigned int font = 0;
    switch (shape)
    {
    case MouseCursor::Wait:
        font = XC_watch;
        break;
    case MouseCursor::SizeWestEast:
        font = XC_sb_h_double_arrow;
        break;
    case MouseCursor::SizeNorthSouth:
        font = XC_sb_v_double_arrow;
        break;
    case MouseCursor::SizeAll:
        font = XC_fleur;
        break;
    case MouseCursor::SizeNorthEastSouthWest:
        font = XC_top_right_corner;
        break;
    case MouseCursor::SizeNorthWestSouthEast:
        font = XC_top_left_corner;
        break;
    case MouseCursor::NotAllowed:
        font = XC_X_cursor;
        break;
    case MouseCursor::Hand:
        font = XC_hand2;
        break;
    case MouseCursor::Default:
        // The parent's cursor shows through again.
        XUndefineCursor(w->display(), w->window);
        XFlush(w->display());
        return;
    }
    Cursor cursor = detail::FontCursor(font, static_cast<int>(shape));
    if (cursor != 0)
        XDefineCursor(w->display(), w->window, cursor);
    XFlush(w->display());
}

bool PluginWindow::takeWaitingPress(uint32_t button)
{
    Impl* w = Usable(impl);
    // 0 would match the wheel's steps, which have no button of their own.
    if (w == nullptr || button == 0)
        return false;
    struct Wanted
    {
        Window window;
        uint32_t button;
    } wanted{w->window, button};
    // Looks through what is queued and what the server has sent meanwhile; never waits.
    auto isWanted = [](Display*, XEvent* event, XPointer argument) -> Bool
    {
        const Wanted& want = *reinterpret_cast<const Wanted*>(argument);
        return event->type == ButtonPress && event->xbutton.window == want.window &&
                       detail::ButtonOfNumber(event->xbutton.button) == want.button
                   ? True
                   : False;
    };
    XEvent event;
    if (!XCheckIfEvent(w->display(), &event, isWanted, reinterpret_cast<XPointer>(&wanted)))
        return false;
    w->connection.lastEventTime = TickCount();
    w->connection.lastPress = detail::LastPress{};
    if (button & (kButton4 | kButton5))
        w->connection.sideButtonsHeld |= button;
    return true;
}

bool PluginWindow::takeKeyboardFocus()
{
    Impl* w = Usable(impl);
    if (w == nullptr)
        return false;
    // Asked also while we think we hold it: it may have moved on in a way no pump has told us
    // yet, and then it goes back to where it went.
    Window focus = 0;
    int revert = RevertToParent;
    XGetInputFocus(w->display(), &focus, &revert);
    if (focus != w->window)
    {
        w->focusBefore = focus;
        w->revertBefore = revert;
    }
    w->focusTakenAt = NextRequest(w->display());
    // Should our window go while it has the focus, the focus falls back to the host's window.
    XSetInputFocus(w->display(), w->window, RevertToParent, CurrentTime);
    if (w->inputContext != nullptr)
        XSetICFocus(w->inputContext);
    XFlush(w->display());
    w->holdsFocus = true;
    return true;
}

void PluginWindow::giveBackKeyboardFocus()
{
    Impl* w = Usable(impl);
    if (w == nullptr || !w->holdsFocus)
        return;
    w->holdsFocus = false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(w->display(), &focus, &revert);
    // Only when it is still ours: the user may have moved it on meanwhile. A window that had it
    // and has gone answers with an error, which the trap takes; the focus then stays with us.
    if (focus == w->window)
        XSetInputFocus(w->display(), w->focusBefore, w->revertBefore, CurrentTime);
    XFlush(w->display());
}

uint32_t PluginWindow::ticks() const
{
    return TickCount();
}

uint32_t PluginWindow::lastEventTime() const
{
    return impl != nullptr && detail::ConnectionHere() == &impl->connection ? impl->connection.lastEventTime
                                                                            : 0;
}

bool PluginWindow::pointerPosition(int32_t& x, int32_t& y)
{
    Impl* w = Usable(impl);
    if (w == nullptr)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(w->display(), w->window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        return false;
    x = windowX;
    y = windowY;
    return true;
}

uint32_t PluginWindow::pointerButtons()
{
    Impl* w = Usable(impl);
    if (w == nullptr)
        return 0;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The mask is right even with the pointer on another screen.
    XQueryPointer(w->display(), w->window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    return detail::ButtonsOfState(mask) | w->connection.sideButtonsHeld;
}

bool PluginWindow::windowOrigin(int32_t& x, int32_t& y)
{
    Impl* w = Usable(impl);
    if (w == nullptr)
        return false;
    Window child = 0;
    int rootX = 0, rootY = 0;
    if (!XTranslateCoordinates(w->display(), w->window, RootWindow(w->display(), w->screen), 0, 0, &rootX,
                               &rootY, &child))
        return false;
    x = rootX;
    y = rootY;
    return true;
}

} // namespace x11
} // namespace os
