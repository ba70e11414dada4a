#pragma once
// A periodic timer of the GUI library: while it runs, it tells its target kMsgTimer every fire
// time. There is no thread behind it: it ticks from the window layer's timers (os/x11/timer.h),
// which whoever drives the GUI thread runs, the host's editor idle calls or its run loop. A fire
// time shorter than the drive's period therefore fires once per drive, never twice to catch up.
//
// Threads and lifetime: GUI thread only: start, stop, setFireTime, the ticks and the destructor
// (the running timers are one unlocked list). The target is not owned and outlives the timer
// while it runs; its notify may stop, restart or forget the timer that tells it.

#include "effect/gui/base_object.h"

#include <cstdint>
#include <memory>

namespace os
{
namespace x11
{
class Timer;
}
} // namespace os

namespace Tessim
{

// The message a running timer sends its target, compared by address.
extern const char kMsgTimer[];

class CVSTGUITimer : public CBaseObject
{
public:
    // Stopped; a negative fire time counts as 0 (due at every drive).
    CVSTGUITimer(CBaseObject* target, int32_t fireTime);
    // A running timer stops first, so no tick reaches the target afterwards.
    ~CVSTGUITimer() override;
    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    // Whether the timer runs afterwards; a running one changes nothing.
    virtual bool start();
    // False when it was not running.
    virtual bool stop();
    // False, changing nothing, for the fire time it has; a running timer restarts with the new
    // one and answers start()'s answer, a stopped one only keeps it.
    virtual bool setFireTime(int32_t ms);

    int32_t getFireTime() const { return fireTime; }
    bool isRunning() const;

private:
    void fired();

    int32_t fireTime;
    CBaseObject* target;
    std::unique_ptr<os::x11::Timer> timer;
};

} // namespace Tessim
