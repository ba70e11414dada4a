#include "effect/gui/vstgui_timer.h"

#include "os/clock.h"
#include "os/x11/pump.h"
#include "os/x11/timer.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Tessim::CVSTGUITimer;

// Counts the ticks it is told about and may act on each one.
class Target : public Tessim::CBaseObject
{
public:
    int32_t notify(CBaseObject* sender, const char* message) override
    {
        if (message == Tessim::kMsgTimer)
        {
            ++ticks;
            lastSender = sender;
            if (onTick)
                onTick();
        }
        return 0;
    }
    int ticks = 0;
    CBaseObject* lastSender = nullptr;
    std::function<void()> onTick;
};

// The drive as the host's idle calls or run loop give it, at a chosen time: intervals are long
// enough that the real clock never reaches them during a test.
constexpr int32_t kLong = 60000;

void DriveAfter(uint32_t milliseconds)
{
    os::x11::FireDueTimers(os::TickCount() + milliseconds);
}

TEST(GuiTimer, StartsAndStopsOnceAndTellsItsTargetEachFireTime)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, kLong);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(timer->stop()) << "stopping a stopped timer";
    DriveAfter(2 * kLong);
    EXPECT_EQ(0, target.ticks) << "a stopped timer never ticks";

    EXPECT_TRUE(timer->start());
    EXPECT_TRUE(timer->start()) << "a running timer stays as it is";
    DriveAfter(kLong / 2);
    EXPECT_EQ(0, target.ticks) << "not yet due";
    DriveAfter(kLong + 10);
    EXPECT_EQ(1, target.ticks);
    EXPECT_EQ(timer, target.lastSender);
    // A drive that comes late fires once and is due one fire time after itself.
    DriveAfter(10 * kLong);
    EXPECT_EQ(2, target.ticks);

    EXPECT_TRUE(timer->stop());
    EXPECT_FALSE(timer->isRunning());
    DriveAfter(100 * kLong);
    EXPECT_EQ(2, target.ticks);
    timer->forget();
}

TEST(GuiTimer, ANewFireTimeRestartsARunningTimerAndOnlyStoresOnAStoppedOne)
{
    Target target;
    CVSTGUITimer stopped(&target, kLong);
    EXPECT_FALSE(stopped.setFireTime(kLong)) << "the same fire time changes nothing";
    EXPECT_TRUE(stopped.setFireTime(2 * kLong));
    EXPECT_EQ(2 * kLong, stopped.getFireTime());
    EXPECT_FALSE(stopped.isRunning()) << "a stopped timer stays stopped";

    CVSTGUITimer running(&target, 4 * kLong);
    ASSERT_TRUE(running.start());
    EXPECT_TRUE(running.setFireTime(kLong));
    EXPECT_TRUE(running.isRunning());
    DriveAfter(kLong + 10);
    EXPECT_EQ(1, target.ticks) << "due at the new fire time, not the old one";
    EXPECT_FALSE(running.setFireTime(kLong));
    EXPECT_TRUE(running.isRunning()) << "an unchanged fire time leaves it running";
}

TEST(GuiTimer, AShortFireTimeTicksOncePerDrive)
{
    // A fire time below the drive's period, or a negative one, ticks once each time.
    for (int32_t fireTime : {0, 1, -5})
    {
        Target target;
        CVSTGUITimer timer(&target, fireTime);
        ASSERT_TRUE(timer.start());
        DriveAfter(1000);
        EXPECT_EQ(1, target.ticks) << fireTime << ": a late drive fires once, never to catch up";
        DriveAfter(1100);
        DriveAfter(1200);
        EXPECT_EQ(3, target.ticks) << fireTime;
    }
    // The pump is the drive the host's idle calls and run loop call; without a window it only
    // runs the timers.
    Target target;
    CVSTGUITimer timer(&target, 0);
    ASSERT_TRUE(timer.start());
    os::x11::Pump();
    os::x11::Pump();
    EXPECT_EQ(2, target.ticks);
}

TEST(GuiTimer, NoTickReachesATargetAfterItsTimerIsGone)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, kLong);
    ASSERT_TRUE(timer->start());
    timer->forget();
    DriveAfter(2 * kLong);
    EXPECT_EQ(0, target.ticks) << "destroying a running timer stops it";

    // A target may stop or even destroy the timer that tells it, and a second timer due in the
    // same drive still ticks.
    Target other;
    auto* selfDestroying = new CVSTGUITimer(&target, kLong);
    CVSTGUITimer second(&other, kLong);
    target.onTick = [&] { selfDestroying->forget(); };
    ASSERT_TRUE(selfDestroying->start());
    ASSERT_TRUE(second.start());
    DriveAfter(kLong + 10);
    EXPECT_EQ(1, target.ticks);
    EXPECT_EQ(1, other.ticks);
    DriveAfter(3 * kLong);
    EXPECT_EQ(1, target.ticks);
    EXPECT_EQ(2, other.ticks);

    Target stopping;
    CVSTGUITimer stoppedInside(&stopping, kLong);
    stopping.onTick = [&] { EXPECT_TRUE(stoppedInside.stop()); };
    ASSERT_TRUE(stoppedInside.start());
    DriveAfter(kLong + 10);
    DriveAfter(3 * kLong);
    EXPECT_EQ(1, stopping.ticks);
}

} // namespace
