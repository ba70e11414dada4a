// Listeners attached and detached on one thread while other threads broadcast to the same
// parameter, as controls come and go on the GUI thread under host automation: a broadcast never
// reaches a listener after its detach has returned (the test deletes it then), never allocates,
// and sees every listener that stays attached.

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Tovrik;

// Writes into its own memory on every call, so that a call after its deletion is a use after
// free and a race with the deleting thread.
class CountingListener : public ParameterChangeListener
{
public:
    void valueChanged(CParameter*) override { calls.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int64_t> calls{0};
};

TEST(ListenerArrayThreads, ListenersComeAndGoWhileOtherThreadsBroadcast)
{
    CParameter parameter;
    CountingListener stays;
    ParameterChangeListener::attach(&stays, &parameter);
    stays.calls = 0;

    constexpr int kBroadcasters = 2;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> broadcasts{0};
    std::atomic<int64_t> allocations{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kBroadcasters; ++t)
        threads.emplace_back(
            [&, t]
            {
                testsupport::AllocationScope scope;
                float v = 0.0f;
                while (!stop.load())
                {
                    v = v < 0.9f ? v + 0.01f * static_cast<float>(t + 1) : 0.0f;
                    SetValue(&parameter, v);
                    ParameterBroadcastChange(&parameter, nullptr);
                    broadcasts.fetch_add(2);
                }
                allocations += scope.allocations();
            });

    // Come and go for a while, some one at a time and some in groups, in both orders.
    for (int round = 0; round < 3000; ++round)
    {
        const int group = 1 + round % 4;
        std::vector<std::unique_ptr<CountingListener>> listeners;
        for (int i = 0; i < group; ++i)
        {
            listeners.push_back(std::make_unique<CountingListener>());
            ParameterChangeListener::attach(listeners.back().get(), &parameter);
        }
        if (round % 2 == 0)
            std::this_thread::yield();
        for (int i = 0; i < group; ++i)
        {
            auto& listener = listeners[(round % 3 == 0) ? group - 1 - i : i];
            ParameterChangeListener::detach(listener.get(), &parameter);
            EXPECT_GE(listener->calls.load(), 1); // attach tells it once
            listener.reset();
        }
    }
    stop = true;
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(0, allocations.load()) << "broadcasts allocate nothing";
    EXPECT_EQ(broadcasts.load(), stays.calls.load()) << "the listener that stays hears every broadcast";
    EXPECT_EQ(1, parameter.listeners.count());
    ParameterChangeListener::detach(&stays, &parameter);
}

// The changing thread broadcasts too, and a listener changes the list from inside that walk
// while another thread walks the same list: the change waits for the other thread's walk, never
// for its own, and the lists end right.
TEST(ListenerArrayThreads, ChangesFromInsideABroadcastDoNotWaitForThemselves)
{
    CParameter parameter;
    CountingListener other;
    struct Changer : ParameterChangeListener
    {
        void valueChanged(CParameter* p) override
        {
            // Only the changing thread changes the list.
            if (std::this_thread::get_id() != changingThread)
                return;
            ParameterChangeListener::detach(victim, p);
            ParameterChangeListener::attach(victim, p);
        }
        std::thread::id changingThread = std::this_thread::get_id();
        ParameterChangeListener* victim = nullptr;
    } changer;
    changer.victim = &other;
    ParameterChangeListener::attach(&other, &parameter);
    ParameterChangeListener::attach(&changer, &parameter);

    std::atomic<bool> stop{false};
    std::thread broadcaster(
        [&]
        {
            while (!stop.load())
                ParameterBroadcastChange(&parameter, nullptr);
        });
    CountingListener guest;
    for (int i = 0; i < 2000; ++i)
    {
        ParameterBroadcastChange(&parameter, nullptr);
        ParameterChangeListener::attach(&guest, &parameter);
        ParameterChangeListener::detach(&guest, &parameter);
    }
    stop = true;
    broadcaster.join();
    EXPECT_EQ(2, parameter.listeners.count());
    ParameterChangeListener::detach(&other, &parameter);
    ParameterChangeListener::detach(&changer, &parameter);
}

} // namespace
