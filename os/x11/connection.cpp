#include "os/x11/connection.h"

#include "os/x11/error_trap.h"

#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace os
{
namespace x11
{
namespace detail
{
namespace
{

// Never destroyed: a host may unload the library on any thread, where no X call may run. Built
// in the library's own storage rather than on the heap, so that unloading loses no memory (a
// host that loads and unloads plug-ins while it scans would lose it each time).
template <typename T> T& Undestroyed()
{
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* object = new (storage) T();
    return *object;
}

Connection& TheConnection()
{
    return Undestroyed<Connection>();
}

// Opening and closing may be asked for from two threads at once; everything else is the GUI
// thread's alone.
std::mutex& OpenMutex()
{
    return Undestroyed<std::mutex>();
}

// Shared memory needs the server on this machine, in reach of our segments: a display named
// ":n" or "unix:n". Whether attaching works is still checked for each image.
bool SharedMemoryReachable(Display* display)
{
    const char* name = DisplayString(display);
    if (name == nullptr || !(name[0] == ':' || std::strncmp(name, "unix:", 5) == 0))
        return false;
    return XShmQueryExtension(display) == True;
}

void Open(Connection& c)
{
    c.screen = DefaultScreen(c.display);
    c.shmCompletionType = SharedMemoryReachable(c.display) ? XShmGetEventBase(c.display) + ShmCompletion : -1;
    // Without an input method keys are still read, as Latin-1 through XLookupString.
    c.inputMethod = XOpenIM(c.display, nullptr, nullptr, nullptr);
    c.errorsSeen = TrappedErrorCount();
    c.lastPress = LastPress{};
    c.sideButtonsHeld = 0;
    c.guiThread.store(std::this_thread::get_id());
    c.isOpen.store(true);
}

void Close(Connection& c)
{
    for (Cursor& cursor : c.cursors)
    {
        if (cursor != 0)
            XFreeCursor(c.display, cursor);
        cursor = 0;
    }
    if (c.inputMethod != nullptr)
        XCloseIM(c.inputMethod);
    c.inputMethod = nullptr;
    // Their memory goes too: the connection is never destroyed, so what it kept would be lost
    // when the library is unloaded.
    decltype(c.targets)().swap(c.targets);
    c.openPopup = nullptr;
    decltype(c.deferred)().swap(c.deferred);
    XCloseDisplay(c.display);
    c.display = nullptr;
    ReleaseErrors();
    c.isOpen.store(false);
    c.guiThread.store(std::thread::id());
}

} // namespace

Connection* AcquireConnection()
{
    std::lock_guard<std::mutex> lock(OpenMutex());
    Connection& c = TheConnection();
    if (c.isOpen.load())
    {
        if (c.guiThread.load() != std::this_thread::get_id())
            return nullptr;
        ++c.users;
        c.closeAfterPump = false;
        return &c;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    c.display = display;
    // Before anything else goes to the server: the first request may already fail.
    TrapErrors(display);
    Open(c);
    c.users = 1;
    c.closeAfterPump = false;
    return &c;
}

void ReleaseConnection()
{
    std::lock_guard<std::mutex> lock(OpenMutex());
    Connection& c = TheConnection();
    if (!c.isOpen.load() || c.guiThread.load() != std::this_thread::get_id() || c.users <= 0)
        return;
    if (--c.users > 0)
        return;
    // The pump still holds the display: it closes it on its way out.
    if (c.pumpDepth > 0)
    {
        c.closeAfterPump = true;
        return;
    }
    Close(c);
}

Connection* ConnectionHere()
{
    Connection& c = TheConnection();
    if (!c.isOpen.load() || c.guiThread.load() != std::this_thread::get_id())
        return nullptr;
    return &c;
}

bool OpenElsewhere()
{
    Connection& c = TheConnection();
    return c.isOpen.load() && c.guiThread.load() != std::this_thread::get_id();
}

void Retire(std::function<void()> work)
{
    Connection& c = TheConnection();
    std::lock_guard<std::mutex> lock(c.retiredMutex);
    c.retired.push_back(std::move(work));
}

void RunRetired(Connection& c)
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(c.retiredMutex);
        work.swap(c.retired);
    }
    for (auto& item : work)
        item();
}

void CloseIfLeft(Connection& c)
{
    std::lock_guard<std::mutex> lock(OpenMutex());
    if (c.isOpen.load() && c.closeAfterPump && c.users == 0 && c.pumpDepth == 0)
        Close(c);
}

void AddTarget(Window window, EventTarget* target)
{
    TheConnection().targets.emplace_back(window, target);
}

void RemoveTarget(const EventTarget* target)
{
    auto& targets = TheConnection().targets;
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [target](const auto& entry) { return entry.second == target; }),
                  targets.end());
    if (TheConnection().openPopup == target)
        TheConnection().openPopup = nullptr;
}

void RemoveTargetWindow(Window window)
{
    auto& targets = TheConnection().targets;
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [window](const auto& entry) { return entry.first == window; }),
                  targets.end());
}

EventTarget* FindTarget(Window window)
{
    for (const auto& entry : TheConnection().targets)
    {
        if (entry.first == window)
            return entry.second;
    }
    return nullptr;
}

void Defer(const void* key, std::function<void()> work)
{
    TheConnection().deferred.emplace_back(key, std::move(work));
}

void CancelDeferred(const void* key)
{
    auto& deferred = TheConnection().deferred;
    deferred.erase(std::remove_if(deferred.begin(), deferred.end(),
                                  [key](const auto& entry) { return entry.first == key; }),
                   deferred.end());
}

Cursor FontCursor(unsigned int shape, int slot)
{
    Connection& c = TheConnection();
    if (slot < 0 || slot >= static_cast<int>(sizeof(c.cursors) / sizeof(c.cursors[0])))
        return 0;
    if (c.cursors[slot] == 0)
        c.cursors[slot] = XCreateFontCursor(c.display, shape);
    return c.cursors[slot];
}

} // namespace detail
} // namespace x11
} // namespace os
