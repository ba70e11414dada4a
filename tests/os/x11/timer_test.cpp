#include "os/x11/timer.h"

#include "os/clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using os::x11::FireDueTimers;
using os::x11::Timer;

// Drives the timers at times after a start read before the timers start (start() reads the clock
// a moment later), so the test decides what time it is.
struct Drive
{
    uint32_t start = os::TickCount();
    void at(uint32_t milliseconds) const { FireDueTimers(start + milliseconds); }
};

TEST(Timer, FiresOncePerDriveWhenDueAndNeverCatchesUp)
{
    const struct
    {
        const char* name;
        uint32_t interval;
        std::vector<uint32_t> drives; // milliseconds after the start
        int fired;
    } cases[] = {
        {"shorter than the drive's period: once per drive", 5, {30, 60, 90}, 3},
        {"not before it is due", 100, {50, 99}, 0},
        {"a late drive fires once, and the next interval counts from it", 100, {350, 400, 449, 450}, 2},
        {"0 fires on every drive", 0, {2, 2, 3}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int fired = 0;
        Timer timer([&] { ++fired; });
        Drive drive;
        timer.start(c.interval);
        for (uint32_t at : c.drives)
            drive.at(at);
        EXPECT_EQ(c.fired, fired);
    }
}

TEST(Timer, StoppedAndDeletedTimersFireNoMore)
{
    int fired = 0;
    Drive drive;
    auto timer = std::make_unique<Timer>([&] { ++fired; });
    timer->start(10);
    drive.at(20);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    drive.at(40);
    timer->start(10);
    timer.reset();
    drive.at(100);
    EXPECT_EQ(1, fired);
}

TEST(Timer, CallbacksMayStopStartAndDeleteTimers)
{
    Drive drive;
    int firstFired = 0, secondFired = 0, thirdFired = 0;
    std::unique_ptr<Timer> second;
    std::unique_ptr<Timer> third;
    std::unique_ptr<Timer> first;
    first = std::make_unique<Timer>(
        [&]
        {
            ++firstFired;
            second.reset();  // another timer, due in this pass
            third->start(0); // started during the pass: waits for the next one
            first.reset();   // itself
        });
    second = std::make_unique<Timer>([&] { ++secondFired; });
    third = std::make_unique<Timer>([&] { ++thirdFired; });
    first->start(0);
    second->start(0);
    drive.at(2);
    EXPECT_EQ(1, firstFired);
    EXPECT_EQ(0, secondFired);
    EXPECT_EQ(0, thirdFired);
    EXPECT_EQ(nullptr, first);
    drive.at(3);
    EXPECT_EQ(1, thirdFired);
}

TEST(Timer, ACallbackThatDrivesAgainDoesNotFireItself)
{
    Drive drive;
    int outer = 0, other = 0;
    Timer nested([&] { ++other; });
    Timer timer(
        [&]
        {
            ++outer;
            drive.at(5); // a tracking loop pumping from inside the callback
        });
    timer.start(0);
    nested.start(0);
    drive.at(2);
    EXPECT_EQ(1, outer);
    EXPECT_EQ(1, other) << "other timers are due in the nested drive; the outer pass then skips it";
    timer.stop();
    nested.stop();
}

} // namespace
