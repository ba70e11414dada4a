#pragma once
// Our Display connection and the state of its pump (inside the layer; the contract is in
// plugin_window.h). One per loaded library, opened by the first user and closed by the last.

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace os
{
namespace x11
{
namespace detail
{

// A window of ours or a popup, told of its events by the pump.
class EventTarget
{
public:
    virtual void handleEvent(XEvent& event) = 0;
    // An error named resource, which may be one of the target's windows or its parent.
    virtual void handleError(unsigned long resource) = 0;
    virtual void paintIfDue() = 0;

protected:
    ~EventTarget() = default;
};

// The last press, for telling double clicks.
struct LastPress
{
    bool valid = false;
    Window window = 0;
    unsigned int button = 0;
    Time time = 0; // the server's time, so a late pump does not stretch the interval
    int x = 0;
    int y = 0;
};

struct Connection
{
    Display* display = nullptr;
    int screen = 0;
    int shmCompletionType = -1; // -1: the server offers no shared memory we can use
    XIM inputMethod = nullptr;
    Cursor cursors[9] = {};

    int users = 0;
    int pumpDepth = 0;
    bool closeAfterPump = false;
    uint32_t errorsSeen = 0; // trapped errors the pump has acted on
    uint32_t lastEventTime = 0;
    LastPress lastPress;
    uint32_t sideButtonsHeld = 0; // buttons 8 and 9, which X's state does not carry

    // Windows and popup levels by window id; several ids may share a target.
    std::vector<std::pair<Window, EventTarget*>> targets;
    // The popup that holds the grabs, if any.
    EventTarget* openPopup = nullptr;
    // Work for the pump to run after the event at hand: popup results.
    std::vector<std::pair<const void*, std::function<void()>>> deferred;

    // Read from any thread, so that calls off the GUI thread can be refused.
    std::atomic<bool> isOpen{false};
    std::atomic<std::thread::id> guiThread{};
    // Windows deleted on another thread, destroyed by the GUI thread at its next pump.
    std::mutex retiredMutex;
    std::vector<std::function<void()>> retired;
};

// The connection, opened when there is none; null when no display can be opened or when it is
// open on another thread. Each success is matched by one ReleaseConnection.
Connection* AcquireConnection();
void ReleaseConnection();
// The open connection when called on its GUI thread, else null.
Connection* ConnectionHere();
// True when the connection is open on a thread other than this one.
bool OpenElsewhere();
// Called off the GUI thread: the GUI thread runs work at its next pump.
void Retire(std::function<void()> work);
// On the GUI thread: runs the retired work.
void RunRetired(Connection& connection);
// After the outermost pump: closes the connection when its last user left during the pump.
void CloseIfLeft(Connection& connection);

void AddTarget(Window window, EventTarget* target);
void RemoveTarget(const EventTarget* target);
void RemoveTargetWindow(Window window);
EventTarget* FindTarget(Window window);

// Runs work from the pump after the event at hand (or at the next pump when none is running);
// dropped again by CancelDeferred(key).
void Defer(const void* key, std::function<void()> work);
void CancelDeferred(const void* key);

// Whether presents may use shared memory (pump.h's AllowSharedMemory).
bool SharedMemoryAllowed();
// The completion event type a new presenter should watch for, -1 for none.
inline int CompletionTypeForNewPresenter(const Connection& c)
{
    return SharedMemoryAllowed() ? c.shmCompletionType : -1;
}

// A cursor of the font's shape, made once per connection.
Cursor FontCursor(unsigned int shape, int slot);

} // namespace detail
} // namespace x11
} // namespace os
