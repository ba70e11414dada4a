// The event queue by itself: time order with arrival order among equal times, one record per
// parameter change (time, index) and no MIDI message moved, negative times dropped, and a full queue that
// drops the newest and never writes past its records.

#include "synth/plugin/event_queue.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using OSVEL::EventQueue;
using OSVEL::EventRecord;

struct Taken
{
    int32_t time;
    int32_t type;
    int32_t data;
    float value;
    bool operator==(const Taken& o) const
    {
        return time == o.time && type == o.type && data == o.data && value == o.value;
    }
};

std::ostream& operator<<(std::ostream& out, const Taken& t)
{
    return out << "{" << t.time << ", " << t.type << ", " << t.data << ", " << t.value << "}";
}

std::vector<Taken> TakeAll(EventQueue& queue)
{
    std::vector<Taken> taken;
    while (queue.Count() > 0)
    {
        const EventRecord& e = queue.Front();
        taken.push_back({e.time, e.type, e.data, e.value});
        queue.PopFront();
    }
    return taken;
}

TEST(EventQueue, TakesEventsInTimeOrderAndEqualTimesInArrivalOrder)
{
    struct Case
    {
        std::vector<Taken> arrivals;
        std::vector<Taken> taken;
    };
    const Case cases[] = {
        // Two at 10 and one at 5, in that order: 5, then the two at 10 as they came.
        {{{10, 0, 60, 0}, {10, 0, 61, 0}, {5, 0, 62, 0}}, {{5, 0, 62, 0}, {10, 0, 60, 0}, {10, 0, 61, 0}}},
        {{{3, 1, 7, 0.1f}, {0, 0, 9, 0}, {3, 0, 9, 0}, {1, 1, 2, 0.5f}},
         {{0, 0, 9, 0}, {1, 1, 2, 0.5f}, {3, 1, 7, 0.1f}, {3, 0, 9, 0}}},
        // A later event of equal time goes after every earlier one, also after an insertion.
        {{{4, 0, 1, 0}, {2, 0, 2, 0}, {4, 0, 3, 0}, {2, 0, 4, 0}, {9, 0, 5, 0}, {0, 0, 6, 0}},
         {{0, 0, 6, 0}, {2, 0, 2, 0}, {2, 0, 4, 0}, {4, 0, 1, 0}, {4, 0, 3, 0}, {9, 0, 5, 0}}},
        // The same time, type and data is one record whose value the later one sets.
        {{{0, 1, 7, 0.2f}, {0, 1, 7, 0.4f}}, {{0, 1, 7, 0.4f}}},
        {{{0, 1, 7, 0.2f}, {1, 1, 7, 0.4f}, {0, 0, 7, 0}}, {{0, 1, 7, 0.2f}, {0, 0, 7, 0}, {1, 1, 7, 0.4f}}},
        {{{5, 0, 0x403C90, 0}, {5, 0, 0x403C90, 0}}, {{5, 0, 0x403C90, 0}}},
        // A MIDI message equal to an earlier one of its time, but not to the last, keeps its
        // place: a note struck twice at one time with two velocities ends released.
        {{{0, 0, 0x643C90, 0}, {0, 0, 0x003C80, 0}, {0, 0, 0x503C90, 0}, {0, 0, 0x003C80, 0}},
         {{0, 0, 0x643C90, 0}, {0, 0, 0x003C80, 0}, {0, 0, 0x503C90, 0}, {0, 0, 0x003C80, 0}}},
        // A negative time is dropped.
        {{{-1, 0, 60, 0}, {0, 0, 61, 0}}, {{0, 0, 61, 0}}},
    };
    for (const Case& c : cases)
    {
        EventQueue queue;
        for (const Taken& a : c.arrivals)
            queue.QueueEvent(a.time, a.type, a.data, a.value);
        EXPECT_EQ(c.taken, TakeAll(queue));
    }
}

TEST(EventQueue, AFullQueueDropsTheNewestAndStaysInItsRecords)
{
    EventQueue queue;
    // Times running backwards, so that every insertion walks and relinks the whole list.
    for (int32_t i = 0; i < 600; ++i)
        EXPECT_EQ(i < EventQueue::kCapacity, queue.QueueEvent(1000 - i, 0, i, 0.0f)) << i;
    EXPECT_EQ(EventQueue::kCapacity, queue.Count());
    EXPECT_EQ(0, queue.Free());
    // A queued one can still take a new value when full.
    EXPECT_TRUE(queue.QueueEvent(1000, 0, 0, 0.5f));
    std::vector<Taken> taken = TakeAll(queue);
    ASSERT_EQ(static_cast<size_t>(EventQueue::kCapacity), taken.size());
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(1000 - EventQueue::kCapacity + 1 + static_cast<int32_t>(i), taken[i].time) << i;
    EXPECT_EQ(0.5f, taken.back().value);

    queue.Clear();
    EXPECT_EQ(EventQueue::kCapacity, queue.Free());
    EXPECT_TRUE(queue.QueueEvent(3, 0, 1, 0.0f));
    EXPECT_EQ((std::vector<Taken>{{3, 0, 1, 0}}), TakeAll(queue));
}

} // namespace
