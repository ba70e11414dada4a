#include "sdk/vst3/run_loop_link.h"

#include <atomic>
#include <initializer_list>
#include <new>

namespace Steinberg
{
namespace Vst
{

class RunLoopLink::Handler : public Linux::ITimerHandler, public Linux::IEventHandler
{
public:
    explicit Handler(RunLoopLink* link) : link(link) {}
    virtual ~Handler() = default;

    void disconnect() { link = nullptr; }

    void PLUGIN_API onTimer() override
    {
        if (link && link->onTimer)
            link->onTimer(link->owner);
    }

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor /*fd*/) override
    {
        if (link && link->onFileDescriptor)
            link->onFileDescriptor(link->owner);
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        QUERY_INTERFACE(iid, obj, FUnknown::iid, Linux::ITimerHandler)
        QUERY_INTERFACE(iid, obj, Linux::ITimerHandler::iid, Linux::ITimerHandler)
        QUERY_INTERFACE(iid, obj, Linux::IEventHandler::iid, Linux::IEventHandler)
        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(refCount.fetch_add(1) + 1); }

    uint32 PLUGIN_API release() override
    {
        const int32 left = refCount.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return static_cast<uint32>(left);
    }

private:
    std::atomic<int32> refCount{1};
    RunLoopLink* link;
};

RunLoopLink::RunLoopLink(void* owner, Callback onTimer, Callback onFileDescriptor)
    : owner(owner), onTimer(onTimer), onFileDescriptor(onFileDescriptor)
{
}

RunLoopLink::~RunLoopLink()
{
    detach();
}

bool RunLoopLink::attach(FUnknown* plugFrame, FUnknown* hostContext, Linux::TimerInterval milliseconds,
                         Linux::FileDescriptor fd)
{
    detach();
    Linux::IRunLoop* found = nullptr;
    for (FUnknown* source : {plugFrame, hostContext})
    {
        if (source &&
            source->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&found)) == kResultOk &&
            found)
            break;
        found = nullptr;
    }
    if (!found)
        return false;

    handler = new (std::nothrow) Handler(this);
    if (!handler)
    {
        found->release();
        return false;
    }
    runLoop = found;
    if (onTimer && milliseconds > 0)
        timerRegistered = runLoop->registerTimer(handler, milliseconds) == kResultOk;
    if (onFileDescriptor && fd >= 0)
        eventsRegistered = runLoop->registerEventHandler(handler, fd) == kResultOk;
    if (!timerRegistered && !eventsRegistered)
    {
        detach();
        return false;
    }
    return true;
}

void RunLoopLink::detach()
{
    if (runLoop)
    {
        if (timerRegistered)
            runLoop->unregisterTimer(handler);
        if (eventsRegistered)
            runLoop->unregisterEventHandler(handler);
        runLoop->release();
        runLoop = nullptr;
    }
    timerRegistered = false;
    eventsRegistered = false;
    if (handler)
    {
        handler->disconnect();
        handler->release();
        handler = nullptr;
    }
}

} // namespace Vst
} // namespace Steinberg
