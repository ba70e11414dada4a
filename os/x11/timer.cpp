#include "os/x11/timer.h"

#include "os/clock.h"

#include <algorithm>
#include <vector>

namespace os
{
namespace x11
{
namespace
{

// The running timers in start order. A timer that stops while a pass walks the list leaves a
// null behind, swept out when no pass is running (passes nest when a callback pumps).
struct RunningTimers
{
    std::vector<Timer*> timers;
    int passes = 0;
    bool holes = false;
};

RunningTimers& Running()
{
    static RunningTimers running;
    return running;
}

void Remove(Timer* timer)
{
    RunningTimers& running = Running();
    auto found = std::find(running.timers.begin(), running.timers.end(), timer);
    if (found == running.timers.end())
        return;
    if (running.passes > 0)
    {
        *found = nullptr;
        running.holes = true;
    }
    else
        running.timers.erase(found);
}

// True when now has reached due, both wrapping tick counts.
bool Reached(uint32_t now, uint32_t due)
{
    return static_cast<int32_t>(now - due) >= 0;
}

} // namespace

Timer::Timer(std::function<void()> onFire) : onFire(std::move(onFire)) {}

Timer::~Timer()
{
    if (deletedWhileFiring != nullptr)
        *deletedWhileFiring = true;
    stop();
}

void Timer::start(uint32_t milliseconds)
{
    intervalMs = milliseconds;
    due = TickCount() + milliseconds;
    // A restarted timer moves to the end, as a new one would.
    Remove(this);
    Running().timers.push_back(this);
    running = true;
}

void Timer::stop()
{
    if (!running)
        return;
    running = false;
    Remove(this);
}

void FireDueTimers(uint32_t now)
{
    RunningTimers& running = Running();
    ++running.passes;
    // Timers started by a callback are appended; the pass ends before them.
    const size_t count = running.timers.size();
    for (size_t i = 0; i < count && i < running.timers.size(); ++i)
    {
        Timer* timer = running.timers[i];
        if (timer == nullptr || timer->firing || !Reached(now, timer->due))
            continue;
        // Due again one interval after this drive, however late it came: a slow drive
        // never makes a timer fire twice in a row to catch up.
        timer->due = now + timer->intervalMs;
        // The callback may delete the timer, and with it the function that is running.
        std::function<void()> callback = timer->onFire;
        bool deleted = false;
        timer->firing = true;
        timer->deletedWhileFiring = &deleted;
        if (callback)
            callback();
        if (!deleted)
        {
            timer->firing = false;
            timer->deletedWhileFiring = nullptr;
        }
    }
    if (--running.passes == 0 && running.holes)
    {
        running.timers.erase(std::remove(running.timers.begin(), running.timers.end(), nullptr),
                             running.timers.end());
        running.holes = false;
    }
}

} // namespace x11
} // namespace os
