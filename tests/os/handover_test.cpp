#include "os/activity_clock.h"
#include "os/posted_slots.h"
#include "os/spsc_queue.h"
#include "os/try_claim.h"

#include <gtest/gtest.h>

namespace
{

TEST(SpscQueue, RefusesWhenFullAndKeepsOrder)
{
    os::SpscQueue<int, 4> q;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(q.push(i));
    EXPECT_FALSE(q.push(99));
    EXPECT_EQ(q.size(), 4u);
    int v = -1;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(q.pop(&v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.pop(&v));
    EXPECT_TRUE(q.push(5));
    q.drop();
    EXPECT_TRUE(q.empty());
}

TEST(PostedSlots, NewestWinsOldestFirstAndARepostSurvivesTheSettle)
{
    os::PostedSlots slots(4);
    EXPECT_FALSE(slots.post(4, 1.0f));
    EXPECT_FALSE(slots.post(-1, 1.0f));
    slots.post(2, 0.1f);
    slots.post(0, 0.2f);
    slots.post(2, 0.3f); // replaces 0.1 and is now the newest
    os::SlotPost out[4];
    ASSERT_EQ(slots.collect(out), 2);
    EXPECT_EQ(out[0].slot, 0);
    EXPECT_EQ(out[1].slot, 2);
    EXPECT_EQ(out[1].value, 0.3f);
    // Nothing new until a slot is posted again.
    EXPECT_EQ(slots.collect(out + 2), 0);
    slots.post(0, 0.4f);
    slots.settle(0, out[0].ticket); // the old ticket leaves the new post in place
    slots.settle(2, out[1].ticket);
    float v = 0.0f;
    EXPECT_TRUE(slots.pending(0, &v));
    EXPECT_EQ(v, 0.4f);
    EXPECT_FALSE(slots.pending(2, nullptr));
    int calls = 0;
    EXPECT_EQ(slots.drain(out, [&](int32_t slot, float value) { calls += slot == 0 && value == 0.4f; }), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(slots.pending(0, nullptr));
}

TEST(TryClaim, TakesOnlyWhenFreeAndGuardsRelease)
{
    os::TryClaim claim;
    {
        os::ClaimGuard a(claim, 1);
        EXPECT_TRUE(a.held());
        os::ClaimGuard b(claim, 2);
        EXPECT_FALSE(b.held());
        EXPECT_EQ(claim.owner(), 1);
    }
    EXPECT_FALSE(claim.held());
    claim.takeWaiting(3);
    EXPECT_EQ(claim.owner(), 3);
    claim.release();
}

TEST(ActivityClock, RunsOnlyWithinItsWindowAfterAMark)
{
    os::ActivityClock clock;
    EXPECT_FALSE(clock.runningWithin(1000000000));
    clock.markAt(5000);
    EXPECT_TRUE(clock.runningWithin(1000, 5999));
    EXPECT_FALSE(clock.runningWithin(1000, 6000));
    clock.clear();
    EXPECT_FALSE(clock.runningWithin(1000, 5001));
    clock.mark();
    EXPECT_TRUE(clock.runningWithin(1000000000));
}

} // namespace
