#include "os/x11/pump.h"

#include "os/clock.h"
#include "os/x11/connection.h"
#include "os/x11/error_trap.h"
#include "os/x11/timer.h"

#include <algorithm>
#include <atomic>

namespace os
{
namespace x11
{
namespace
{

using detail::Connection;
using detail::EventTarget;

std::atomic<bool> sharedMemoryAllowed{true};

// The targets now, each once: a call into one may add or remove others.
std::vector<EventTarget*> Snapshot(const Connection& c)
{
    std::vector<EventTarget*> targets;
    for (const auto& entry : c.targets)
    {
        if (std::find(targets.begin(), targets.end(), entry.second) == targets.end())
            targets.push_back(entry.second);
    }
    return targets;
}

bool StillThere(const Connection& c, const EventTarget* target)
{
    return std::any_of(c.targets.begin(), c.targets.end(),
                       [target](const auto& entry) { return entry.second == target; });
}

void RunDeferred(Connection& c)
{
    while (!c.deferred.empty())
    {
        std::function<void()> work = std::move(c.deferred.front().second);
        c.deferred.erase(c.deferred.begin());
        work();
    }
}

// Errors that name a window (it or its parent is gone on the server) end that window.
void ActOnErrors(Connection& c)
{
    const uint32_t total = detail::TrappedErrorCount();
    while (c.errorsSeen < total)
    {
        detail::TrappedError error;
        if (!detail::TrappedErrorAt(c.errorsSeen++, error) ||
            (error.code != BadWindow && error.code != BadDrawable))
            continue;
        for (EventTarget* target : Snapshot(c))
        {
            if (StillThere(c, target))
                target->handleError(error.resource);
        }
    }
}

// Successive moves of one window waiting in the queue: only the last is worth telling.
int CompressMotion(Display* display, XEvent& event, int queued)
{
    while (queued > 0 && XEventsQueued(display, QueuedAlready) > 0)
    {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
            break;
        XNextEvent(display, &event);
        --queued;
    }
    return queued;
}

void Dispatch(Connection& c)
{
    Display* display = c.display;
    // What is queued now, read without waiting; events that arrive meanwhile wait for the next
    // pump, so a flood of them cannot keep the host's thread here. Events a handler's round trip
    // read into the queue meanwhile are taken in a second pass, without reading more: a run loop
    // watching the descriptor would not be woken for them.
    int queued = XPending(display);
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
            queued = XEventsQueued(display, QueuedAlready);
        // A handler may have taken queued events itself (a press a view waits for): the count
        // is only an upper bound, and XNextEvent on an empty queue would wait for the server.
        while (queued-- > 0 && XEventsQueued(display, QueuedAlready) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (XFilterEvent(&event, None))
                continue;
            if (event.type == MappingNotify)
            {
                XRefreshKeyboardMapping(&event.xmapping);
                continue;
            }
            if (event.type == MotionNotify)
                queued = CompressMotion(display, event, queued);
            c.lastEventTime = TickCount();
            if (EventTarget* target = detail::FindTarget(event.xany.window))
                target->handleEvent(event);
            ActOnErrors(c);
            RunDeferred(c);
        }
    }
}

void Paint(Connection& c)
{
    for (EventTarget* target : Snapshot(c))
    {
        if (StillThere(c, target))
            target->paintIfDue();
    }
}

// The end of a pass: the due paints and what they caused.
void PaintDue(Connection& c)
{
    Paint(c);
    ActOnErrors(c);
    RunDeferred(c);
    XFlush(c.display);
}

} // namespace

void Pump()
{
    if (detail::OpenElsewhere())
        return;
    Connection* c = detail::ConnectionHere();
    if (c == nullptr)
    {
        FireDueTimers(TickCount());
        return;
    }
    ++c->pumpDepth;
    detail::RunRetired(*c);
    RunDeferred(*c);
    Dispatch(*c);
    ActOnErrors(*c);
    RunDeferred(*c);
    FireDueTimers(TickCount());
    RunDeferred(*c);
    PaintDue(*c);
    --c->pumpDepth;
    if (c->pumpDepth == 0)
        detail::CloseIfLeft(*c);
}

void RunDuePaints()
{
    if (detail::OpenElsewhere())
        return;
    Connection* c = detail::ConnectionHere();
    if (c == nullptr)
        return;
    ++c->pumpDepth;
    PaintDue(*c);
    --c->pumpDepth;
    if (c->pumpDepth == 0)
        detail::CloseIfLeft(*c);
}

int ConnectionFileDescriptor()
{
    Connection* c = detail::ConnectionHere();
    return c != nullptr ? ConnectionNumber(c->display) : -1;
}

bool ConnectionIsOpen()
{
    return detail::ConnectionHere() != nullptr;
}

uint32_t SwallowedErrorCount()
{
    return detail::TrappedErrorCount();
}

void AllowSharedMemory(bool allowed)
{
    sharedMemoryAllowed.store(allowed);
}

namespace detail
{

bool SharedMemoryAllowed()
{
    return sharedMemoryAllowed.load();
}

} // namespace detail
} // namespace x11
} // namespace os
