#include "effect/gui/vstgui_timer.h"

#include "os/x11/timer.h"

#include <algorithm>
#include <new>

namespace Tessim
{

const char kMsgTimer[] = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, int32_t fireTime)
    : fireTime(fireTime), target(target), timer(new (std::nothrow) os::x11::Timer([this] { fired(); }))
{
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (timer == nullptr)
        return false;
    if (!timer->isRunning())
        timer->start(static_cast<uint32_t>(std::max<int32_t>(fireTime, 0)));
    return timer->isRunning();
}

bool CVSTGUITimer::stop()
{
    if (timer == nullptr || !timer->isRunning())
        return false;
    timer->stop();
    return true;
}

bool CVSTGUITimer::setFireTime(int32_t ms)
{
    if (ms == fireTime)
        return false;
    const bool wasRunning = stop();
    fireTime = ms;
    return wasRunning ? start() : true;
}

bool CVSTGUITimer::isRunning() const
{
    return timer != nullptr && timer->isRunning();
}

void CVSTGUITimer::fired()
{
    if (target != nullptr)
        target->notify(this, kMsgTimer);
}

} // namespace Tessim
