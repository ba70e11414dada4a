#include "sdk/vst3/run_loop_link.h"

#include "tests/host/vst3/host_objects.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;

namespace
{

struct Owner
{
    int timers = 0;
    int events = 0;
    static void timer(void* owner) { ++static_cast<Owner*>(owner)->timers; }
    static void event(void* owner) { ++static_cast<Owner*>(owner)->events; }
};

// A run loop that keeps every handler it was given, as a sloppy host might, to call it later.
class KeepingRunLoop : public HostObject<Linux::IRunLoop>
{
public:
    ~KeepingRunLoop() override
    {
        if (kept)
            kept->release();
    }
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        return kResultFalse;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        handler->addRef();
        kept = handler;
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override { return kResultOk; }
    Linux::ITimerHandler* kept = nullptr;
};

TEST(RunLoopLink, PrefersThePlugFrameAndFallsBackOnTheHostContext)
{
    RunLoop frameLoop;
    RunLoop contextLoop;
    PlugFrame frame(&frameLoop);
    PlugFrame bareFrame;
    HostApplication context(&contextLoop);
    Owner owner;
    RunLoopLink link(&owner, &Owner::timer, &Owner::event);

    ASSERT_TRUE(link.attach(&frame, &context, 5, -1));
    EXPECT_EQ(frameLoop.timerCount(), 1u);
    EXPECT_EQ(contextLoop.timerCount(), 0u);
    EXPECT_EQ(frameLoop.eventHandlerCount(), 0u) << "no descriptor was given";

    ASSERT_TRUE(link.attach(&bareFrame, &context, 5, -1));
    EXPECT_EQ(frameLoop.timerCount(), 0u) << "attaching again leaves the old loop";
    EXPECT_EQ(contextLoop.timerCount(), 1u);
    link.detach();
    EXPECT_FALSE(link.isAttached());
    EXPECT_EQ(contextLoop.timerCount(), 0u);
    EXPECT_EQ(frameLoop.references(), 1);
    EXPECT_EQ(contextLoop.references(), 1);
    EXPECT_EQ(frame.references(), 1);
    EXPECT_EQ(context.references(), 1);
}

TEST(RunLoopLink, WithoutARunLoopNothingIsRegistered)
{
    PlugFrame frame;
    HostApplication context;
    Owner owner;
    RunLoopLink link(&owner, &Owner::timer, &Owner::event);
    EXPECT_FALSE(link.attach(&frame, &context, 5, 0));
    EXPECT_FALSE(link.attach(nullptr, nullptr, 5, 0));
    EXPECT_FALSE(link.isAttached());

    // A run loop but nothing to run on it.
    RunLoop loop;
    PlugFrame withLoop(&loop);
    RunLoopLink idle(&owner, nullptr, nullptr);
    EXPECT_FALSE(idle.attach(&withLoop, nullptr, 5, 0));
    EXPECT_EQ(loop.references(), 1);
}

TEST(RunLoopLink, CallsTimerAndDescriptorWorkUntilDetached)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    RunLoop loop;
    PlugFrame frame(&loop);
    Owner owner;
    {
        RunLoopLink link(&owner, &Owner::timer, &Owner::event);
        ASSERT_TRUE(link.attach(&frame, nullptr, 5, fds[0]));
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        EXPECT_TRUE(loop.pumpUntil([&] { return owner.timers >= 3 && owner.events >= 1; }, 10000));
        char byte;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
    }
    // The destructor unregistered both.
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_EQ(loop.eventHandlerCount(), 0u);
    EXPECT_EQ(loop.references(), 1);
    close(fds[0]);
    close(fds[1]);
}

TEST(RunLoopLink, AHandlerCalledAfterDetachDoesNothing)
{
    KeepingRunLoop loop;
    PlugFrame frame;
    HostApplication context;
    Owner owner;
    {
        RunLoopLink link(&owner, &Owner::timer, &Owner::event);
        // The loop refuses the descriptor but takes the timer: attach still succeeds.
        ASSERT_TRUE(link.attach(nullptr, static_cast<FUnknown*>(&loop), 5, 3));
        ASSERT_NE(loop.kept, nullptr);
        loop.kept->onTimer();
        EXPECT_EQ(owner.timers, 1);
    }
    loop.kept->onTimer();
    EXPECT_EQ(owner.timers, 1);
}

} // namespace
