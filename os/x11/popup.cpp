/*
 * Keeps a stack of X windows, the first holding both grabs, and turns their events into client
 * calls. The pump looks up a window's target and finds one Impl for the whole stack, which works
 * out the level itself: by window for exposes and destroys, by screen position for the pointer.
 * Painting is only marked here and happens when the pump calls paintIfDue. All closing runs
 * through teardown, after which end queues the client's result. A client may delete the popup
 * inside a call, so no member is touched after such a call without a check.
 */
#include "os/x11/popup.h"

#include "os/clock.h"
#include "os/x11/key_translation.h"
#include "os/x11/window_impl.h"

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace os
{
namespace x11
{

struct Popup::Impl final : detail::EventTarget
{
    explicit Impl(Popup& popup) : popup(popup) {}

    struct Level
    {
        Window window = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<detail::Presenter> presenter;
        // Starts true, so a new level gets its first paint from the next paintIfDue, never from
        // inside open or addLevel.
        bool paintDue = true;
    };

    void handleEvent(XEvent& event) override;
    void handleError(unsigned long resource) override;
    void paintIfDue() override;

    // The thread first: the popup's own state is the GUI thread's to read.
    bool usable() const
    {
        return detail::ConnectionHere() != nullptr && open && owner != nullptr && !retired.load();
    }
    // Needs owner, which teardown clears: take the Display before that.
    Display* display() const { return owner->connection.display; }
    bool openLevel(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t levelOf(Window window) const;
    int32_t levelAt(int rootX, int rootY) const;
    void pointer(XEvent& event);
    // Grabs and windows go at once; the result, when reported, follows from the pump.
    void end(int32_t result, bool report);
    void teardown();

    Popup& popup;
    PopupClient* client = nullptr;
    // Set from open until teardown; null while closed.
    PluginWindow::Impl* owner = nullptr;
    std::vector<Level> levels;
    bool open = false;
    // Set while a client call runs: the client may delete the popup in it.
    bool* deletedDuringCall = nullptr;
    // Deleted on another thread: waits for the GUI thread and tells the client nothing more.
    std::atomic<bool> retired{false};
};

namespace
{

// The start of a span of length that lies on [0, limit) as far as it fits.
int32_t KeptOn(int32_t start, int32_t length, int32_t limit)
{
    // The far end is pulled in first, then the start wins. Start 1900, length 200, limit 1920
    // gives 1720; a length of 2000 gives -80 and so 0, leaving the excess off the far end.
    return std::max(0, std::min(start, limit - length));
}

} // namespace

bool Popup::Impl::openLevel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Display* d = display();
    Level level;
    level.width = std::max(width, 1);
    level.height = std::max(height, 1);
    Screen* screen = ScreenOfDisplay(d, owner->screen);
    level.x = KeptOn(x, level.width, WidthOfScreen(screen));
    level.y = KeptOn(y, level.height, HeightOfScreen(screen));
    XSetWindowAttributes attributes{};
    // Not managed by a window manager: shown at once, where we say, above everything.
    attributes.override_redirect = True;
    attributes.save_under = True;
    // With no background the server does not fill the window before the first present, so no blank
    // flash shows.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(d, owner->screen);
    // No button or key events are asked for: those come through the grabs on the first level.
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    level.window = XCreateWindow(
        d, RootWindow(d, owner->screen), level.x, level.y, static_cast<unsigned int>(level.width),
        static_cast<unsigned int>(level.height), 0, owner->depth, InputOutput, owner->visual,
        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
        &attributes);
    // The id is made on our side without waiting for the server. If the server refuses the window,
    // later requests that name it fail with BadWindow, which the pump passes to handleError.
    if (level.window == 0)
        return false;
    XMapRaised(d, level.window);
    level.presenter =
        std::make_unique<detail::Presenter>(d, level.window, owner->visual, owner->depth,
                                            detail::CompletionTypeForNewPresenter(owner->connection));
    // Each level's window is registered with the same target; levelOf tells them apart again.
    detail::AddTarget(level.window, this);
    levels.push_back(std::move(level));
    return true;
}

int32_t Popup::Impl::levelOf(Window window) const
{
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (levels[i].window == window)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Popup::Impl::levelAt(int rootX, int rootY) const
{
    // From the last opened down, as each level is mapped above the earlier ones: where a sub-menu
    // overlaps its parent, the sub-menu wins. The right and bottom edges are outside: x 100 with
    // width 50 covers 100 to 149.
    for (size_t i = levels.size(); i-- > 0;)
    {
        const Level& l = levels[i];
        if (rootX >= l.x && rootX < l.x + l.width && rootY >= l.y && rootY < l.y + l.height)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void Popup::Impl::teardown()
{
    // Fetched while owner is still set; the calls below need it to the end.
    Display* d = display();
    XUngrabPointer(d, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    detail::RemoveTarget(this);
    while (!levels.empty())
    {
        levels.back().presenter.reset();
        XDestroyWindow(d, levels.back().window);
        levels.pop_back();
    }
    // Gone on the server, not just sent, before anyone hears the result: the result may start
    // something (a dialog, another program) that wants the pointer and the keyboard.
    XSync(d, False);
    owner->popup = nullptr;
    owner = nullptr;
    open = false;
}

void Popup::Impl::end(int32_t result, bool report)
{
    // Makes a second end harmless: teardown clears open, so the first result stands.
    if (!open)
        return;
    teardown();
    if (report && client != nullptr && !retired.load())
    {
        PopupClient* told = client;
        Popup* which = &popup;
        // Queued under this Impl as key, so that deleting or reopening the popup can withdraw it.
        // The captured popup pointer would otherwise dangle after a deletion.
        detail::Defer(this, [told, which, result] { told->onPopupClosed(*which, result); });
    }
}

void Popup::Impl::pointer(XEvent& event)
{
    PopupPointerEvent pointer;
    // Our own tick count, taken by the pump just before it dispatched this event, not the server's
    // timestamp.
    pointer.time = owner->connection.lastEventTime;
    unsigned int state = 0;
    if (event.type == MotionNotify)
    {
        pointer.type = PopupPointerEvent::Moved;
        pointer.rootX = event.xmotion.x_root;
        pointer.rootY = event.xmotion.y_root;
        state = event.xmotion.state;
        pointer.buttons = detail::ButtonsOfState(state);
    }
    else
    {
        // The wheel neither chooses nor cancels.
        if (event.xbutton.button >= 4 && event.xbutton.button <= 7)
            return;
        pointer.type = event.type == ButtonPress ? PopupPointerEvent::Pressed : PopupPointerEvent::Released;
        pointer.rootX = event.xbutton.x_root;
        pointer.rootY = event.xbutton.y_root;
        pointer.changed = detail::ButtonOfNumber(event.xbutton.button);
        const uint32_t held = detail::ButtonsOfState(event.xbutton.state);
        // X reports the buttons as they were before the event, so the change is applied here.
        // Pressing right with left held arrives as left and becomes left and right; releasing
        // right arrives as both and becomes left.
        pointer.buttons = event.type == ButtonPress ? held | pointer.changed : held & ~pointer.changed;
    }
    pointer.level = levelAt(pointer.rootX, pointer.rootY);
    if (pointer.level >= 0)
    {
        pointer.x = pointer.rootX - levels[static_cast<size_t>(pointer.level)].x;
        pointer.y = pointer.rootY - levels[static_cast<size_t>(pointer.level)].y;
    }
    // Moves and releases outside still go to the client, with level -1 and x and y left at 0.
    if (pointer.type == PopupPointerEvent::Pressed && pointer.level < 0)
    {
        end(kCancelled, true);
        return;
    }
    // Must stay the last step: the client may delete the popup in it, and no flag is set here to
    // tell us.
    client->onPopupPointer(popup, pointer);
}

void Popup::Impl::handleEvent(XEvent& event)
{
    // A shared memory completion has its drawable where other events have their window, so this
    // lookup serves it too.
    const int32_t level = levelOf(event.xany.window);
    // Handled before the open and retired checks: it only frees the presenter's segment for the
    // next present and calls no client.
    if (event.type == owner->connection.shmCompletionType && owner->connection.shmCompletionType >= 0)
    {
        if (level >= 0)
            levels[static_cast<size_t>(level)].presenter->completed(
                reinterpret_cast<XShmCompletionEvent&>(event).shmseg);
        return;
    }
    if (!open || retired.load())
        return;
    switch (event.type)
    {
    case Expose:
        if (level >= 0)
            levels[static_cast<size_t>(level)].paintDue = true;
        break;
    case DestroyNotify:
    case UnmapNotify:
        // Only someone else unmaps or destroys a level that is still ours; our grabs went with it.
        if (level >= 0)
            end(kCancelled, true);
        break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        pointer(event);
        break;
    case KeyPress:
    {
        const KeyEvent key = detail::TranslateKey(event.xkey, nullptr);
        bool deleted = false;
        deletedDuringCall = &deleted;
        const bool used = client->onPopupKey(popup, key);
        if (deleted)
            return;
        deletedDuringCall = nullptr;
        // If the client already finished the popup during the call, end finds it closed and does
        // nothing.
        if (!used && key.virtualKey == kKeyEscape)
            end(kCancelled, true);
        break;
    }
    default:
        break;
    }
}

void Popup::Impl::handleError(unsigned long resource)
{
    // Losing any one level cancels the whole popup. Errors about other windows reach this target
    // as well and are ignored.
    if (open && resource != 0 && levelOf(resource) >= 0)
        end(kCancelled, true);
}

void Popup::Impl::paintIfDue()
{
    if (retired.load())
        return;
    // Indexed, with open and the size read anew each round, because the client may add levels,
    // close them or finish the popup while painting.
    for (size_t i = 0; open && i < levels.size(); ++i)
    {
        if (!levels[i].paintDue)
            continue;
        // Cleared before the call, so an invalidate made during the paint is kept for another
        // paint.
        levels[i].paintDue = false;
        bool deleted = false;
        deletedDuringCall = &deleted;
        client->onPopupPaint(popup, static_cast<int32_t>(i));
        if (deleted)
            return;
        deletedDuringCall = nullptr;
    }
}

namespace detail
{

void OwnerLeavesPopup(Popup::Impl* popup, bool deleted)
{
    // An owner being deleted gets no result sent; an owner that merely lost its window still has
    // the client told.
    popup->end(Popup::kCancelled, !deleted);
}

} // namespace detail

Popup::Popup() : impl(new Impl(*this)) {}

Popup::~Popup()
{
    if (detail::OpenElsewhere())
    {
        // No X call from this thread: the GUI thread takes the popup down at its next pump.
        Impl* retired = impl;
        // Set before the hand-over, so handlers on the GUI thread stop calling the client even
        // before the retired work runs.
        retired->retired.store(true);
        detail::Retire(
            [retired]
            {
                detail::CancelDeferred(retired);
                retired->end(kCancelled, false);
                delete retired;
            });
        return;
    }
    detail::CancelDeferred(impl);
    // Tells the handler further up this stack to return without touching the Impl deleted below.
    if (impl->deletedDuringCall != nullptr)
        *impl->deletedDuringCall = true;
    impl->end(kCancelled, false);
    delete impl;
}

bool Popup::open(PluginWindow& owner, PopupClient& client, int32_t x, int32_t y, int32_t width,
                 int32_t height)
{
    PluginWindow::Impl* window = owner.impl;
    // Requires the calling thread to be the one that has the owner's connection, and allows one
    // popup per connection.
    if (window == nullptr || detail::ConnectionHere() != &window->connection || impl->open || !window->open ||
        window->connection.openPopup != nullptr)
        return false;
    // A result still queued from an earlier opening is withdrawn, so it cannot be mistaken for
    // this one's.
    detail::CancelDeferred(impl);
    impl->owner = window;
    impl->client = &client;
    if (!impl->openLevel(x, y, width, height))
    {
        impl->owner = nullptr;
        return false;
    }
    Display* d = impl->display();
    const Window grabWindow = impl->levels.front().window;
    // Everything the pointer does goes to the first level, in its coordinates and the screen's;
    // the level under the pointer is found from the screen position.
    const bool pointerGrabbed =
        XGrabPointer(d, grabWindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    // Tried only once the pointer is held, so true here means that both grabs succeeded.
    const bool keyboardGrabbed = pointerGrabbed && XGrabKeyboard(d, grabWindow, False, GrabModeAsync,
                                                                 GrabModeAsync, CurrentTime) == GrabSuccess;
    // Both are set before the grab result is checked, because teardown undoes them along with the
    // window.
    window->popup = impl;
    impl->open = true;
    if (!keyboardGrabbed)
    {
        // Not end: the false return is the whole answer, and no result is queued.
        impl->teardown();
        return false;
    }
    window->connection.openPopup = impl;
    return true;
}

bool Popup::isOpen() const
{
    return impl->usable();
}

int32_t Popup::addLevel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!impl->usable() || !impl->openLevel(x, y, width, height))
        return -1;
    return static_cast<int32_t>(impl->levels.size()) - 1;
}

void Popup::closeLevelsFrom(int32_t level)
{
    if (!impl->usable())
        return;
    Display* d = impl->display();
    // Level 0 holds the grabs and must survive, so 0 or less acts as 1. With levels 0, 1 and 2,
    // passing 2 leaves two levels and passing 0 leaves one.
    const size_t first = static_cast<size_t>(std::max(level, 1));
    while (impl->levels.size() > first)
    {
        // The DestroyNotify that our own destroy brings then finds no target, so it is not taken
        // for someone else closing the popup.
        detail::RemoveTargetWindow(impl->levels.back().window);
        impl->levels.back().presenter.reset();
        XDestroyWindow(d, impl->levels.back().window);
        impl->levels.pop_back();
    }
    XFlush(d);
}

int32_t Popup::levelCount() const
{
    return impl->usable() ? static_cast<int32_t>(impl->levels.size()) : 0;
}

bool Popup::levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    if (!impl->usable() || level < 0 || level >= static_cast<int32_t>(impl->levels.size()))
        return false;
    const Impl::Level& l = impl->levels[static_cast<size_t>(level)];
    x = l.x;
    y = l.y;
    width = l.width;
    height = l.height;
    return true;
}

void Popup::invalidate(int32_t level)
{
    // Only marks the level: several calls before the next paintIfDue cost one paint.
    if (impl->usable() && level >= 0 && level < static_cast<int32_t>(impl->levels.size()))
        impl->levels[static_cast<size_t>(level)].paintDue = true;
}

bool Popup::present(int32_t level, const PixelRows& rows)
{
    if (!impl->usable() || level < 0 || level >= static_cast<int32_t>(impl->levels.size()))
        return false;
    return impl->levels[static_cast<size_t>(level)].presenter->present(rows, 0, 0, rows.width, rows.height);
}

void Popup::finish(int32_t result)
{
    if (impl->usable())
        impl->end(result, true);
}

} // namespace x11
} // namespace os
