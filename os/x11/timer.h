#pragma once
// Periodic timers of the GUI thread, driven by whoever drives the pump (the host's idle calls or
// its run loop): there is no thread of ours behind them. A timer fires at most once per drive,
// so one whose interval is shorter than the drive's period fires once per drive; an interval
// of 0 fires on every drive.
//
// GUI thread only (see plugin_window.h): start, stop, the callbacks and the drive. A callback
// may start, stop or delete any timer, itself included, and may pump.

#include <cstdint>
#include <functional>

namespace os
{
namespace x11
{

class Timer
{
public:
    explicit Timer(std::function<void()> onFire);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // (Re)starts the timer: it is first due intervalMs after now.
    void start(uint32_t intervalMs);
    void stop();
    bool isRunning() const { return running; }
    uint32_t interval() const { return intervalMs; }

private:
    friend void FireDueTimers(uint32_t now);

    std::function<void()> onFire;
    uint32_t intervalMs = 0;
    uint32_t due = 0;
    bool running = false;
    bool firing = false; // a callback that pumps must not fire its own timer again
    bool* deletedWhileFiring = nullptr;
};

// Fires every running timer that is due at now (os::TickCount() milliseconds), in the order they
// were started; a timer started during the pass waits for the next one. Pump() calls it.
void FireDueTimers(uint32_t now);

} // namespace x11
} // namespace os
