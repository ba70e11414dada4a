// The hand-over pieces between the audio thread and the others, driven from real threads.
#include "os/posted_slots.h"
#include "os/spsc_queue.h"
#include "os/try_claim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

TEST(SpscQueueThreads, EveryRecordArrivesOnceInOrderOrIsRefused)
{
    struct Record
    {
        uint32_t number;
        float payload;
    };
    static os::SpscQueue<Record, 64> queue;
    constexpr uint32_t kCount = 200000;
    std::atomic<uint32_t> refused{0};
    std::thread producer(
        [&]
        {
            for (uint32_t i = 0; i < kCount; ++i)
                if (!queue.push(Record{i, static_cast<float>(i)}))
                    refused.fetch_add(1, std::memory_order_relaxed);
        });
    uint32_t received = 0;
    int64_t last = -1;
    bool ordered = true;
    Record r{};
    while (producer.joinable())
    {
        while (queue.pop(&r))
        {
            ordered =
                ordered && static_cast<int64_t>(r.number) > last && r.payload == static_cast<float>(r.number);
            last = r.number;
            ++received;
        }
        if (received + refused.load() == kCount)
            producer.join();
    }
    while (queue.pop(&r))
        ++received;
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received + refused.load(), kCount);
    EXPECT_TRUE(queue.empty());
}

TEST(PostedSlotsThreads, TheNewestValueOfEverySlotArrivesAndNothingIsInvented)
{
    constexpr int32_t kSlots = 16;
    constexpr int kRounds = 20000;
    os::PostedSlots slots(kSlots);
    std::atomic<bool> done{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < 2; ++t)
        producers.emplace_back(
            [&, t]
            {
                // Each producer owns half the slots and posts rising values into them.
                for (int round = 1; round <= kRounds; ++round)
                    for (int32_t s = t; s < kSlots; s += 2)
                        slots.post(s, static_cast<float>(round));
            });
    std::vector<float> seen(kSlots, 0.0f);
    bool rising = true;
    os::SlotPost scratch[kSlots];
    auto take = [&](int32_t slot, float value)
    {
        rising = rising && value >= seen[static_cast<size_t>(slot)];
        seen[static_cast<size_t>(slot)] = value;
    };
    std::thread watcher(
        [&]
        {
            for (auto& p : producers)
                p.join();
            done.store(true);
        });
    while (!done.load())
        slots.drain(scratch, take);
    slots.drain(scratch, take);
    watcher.join();
    EXPECT_TRUE(rising);
    for (int32_t s = 0; s < kSlots; ++s)
    {
        EXPECT_EQ(seen[static_cast<size_t>(s)], static_cast<float>(kRounds)) << s;
        EXPECT_FALSE(slots.pending(s, nullptr)) << s;
    }
}

TEST(TryClaimThreads, OnlyOneHolderAtATime)
{
    os::TryClaim claim;
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int who = 1; who <= 4; ++who)
        threads.emplace_back(
            [&, who]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    os::ClaimGuard guard(claim, who);
                    if (!guard.held())
                        continue;
                    if (inside.fetch_add(1) != 0)
                        overlap.store(true);
                    inside.fetch_sub(1);
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(overlap.load());
    EXPECT_FALSE(claim.held());
}

} // namespace
