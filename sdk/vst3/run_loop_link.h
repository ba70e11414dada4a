#pragma once
// Lets a plug view run its periodic work and read its file descriptor (its X connection) through
// the host's run loop, which Linux hosts offer from the plug frame or from the host context.

#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg
{
namespace Vst
{

// Threads and lifetime: used from the host's user-interface thread only. attach registers a timer
// and a file-descriptor handler with the host's run loop, detach (or the destructor) unregisters
// them. The handler object the host holds may outlive the link; once detached it forwards nothing.
// Without a run loop attach answers false and registers nothing: the view then works without a
// timer and must never wait for one.
class RunLoopLink
{
public:
    using Callback = void (*)(void* owner);

    // onTimer and onFileDescriptor may be null; owner is passed back to them.
    RunLoopLink(void* owner, Callback onTimer, Callback onFileDescriptor);
    ~RunLoopLink();
    RunLoopLink(const RunLoopLink&) = delete;
    RunLoopLink& operator=(const RunLoopLink&) = delete;

    // Looks for the run loop on plugFrame first, then on hostContext (either may be null); registers
    // the timer (when milliseconds > 0 and there is onTimer) and the handler for fd (when fd >= 0
    // and there is onFileDescriptor). True when at least one of them was registered.
    bool attach(FUnknown* plugFrame, FUnknown* hostContext, Linux::TimerInterval milliseconds,
                Linux::FileDescriptor fd);
    void detach();
    bool isAttached() const { return runLoop != nullptr; }

private:
    class Handler;

    void* owner;
    Callback onTimer;
    Callback onFileDescriptor;
    Linux::IRunLoop* runLoop = nullptr;
    Handler* handler = nullptr;
    bool timerRegistered = false;
    bool eventsRegistered = false;
};

} // namespace Vst
} // namespace Steinberg
