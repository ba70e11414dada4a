// Host threads post while an audio thread collects and applies, and readers ask what the host
// set, all at once: nothing is lost, nothing goes back in time, and nobody waits.

#include "effect/hosts/common/host_change_inbox.h"
#include "effect/hosts/common/parameter_change_queue.h"

#include "effect/framework/parameter_change_listener.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using namespace Tovrik;

constexpr int kSlots = 4;
constexpr int kPostsPerProducer = 20000;

// Hears every applied value, as the product does, and notes one older than the last.
class Watcher : public ParameterChangeListener
{
public:
    void valueChanged(CParameter* p) override
    {
        if (p->value < last)
            wentBack = true;
        last = p->value;
    }
    float last = 0.0f;
    bool wentBack = false;
};

TEST(HostChangeInboxThreads, ProducersConsumerAndReadersAtOnce)
{
    CParameter params[kSlots];
    HostChangeInbox inbox(kSlots);
    std::vector<std::unique_ptr<Watcher>> watchers;
    for (int i = 0; i < kSlots; ++i)
    {
        params[i].min = 0.0f;
        params[i].max = 1e9f;
        inbox.bind(i, &params[i]);
        watchers.emplace_back(new Watcher);
        ParameterChangeListener::attach(watchers.back().get(), &params[i]);
    }
    ParameterChangeQueue queue;
    ASSERT_TRUE(queue.reserve(kSlots));

    std::atomic<bool> producing{true};
    std::atomic<bool> readerWentBack{false};
    // Slot i belongs to producer i; each posts rising values, so a newer one is always larger.
    std::vector<std::thread> threads;
    for (int i = 0; i < kSlots; ++i)
        threads.emplace_back(
            [&, i]
            {
                for (int v = 1; v <= kPostsPerProducer; ++v)
                    inbox.post(i, static_cast<float>(v));
            });
    std::thread reader(
        [&]
        {
            float last[kSlots] = {};
            while (producing.load())
                for (int i = 0; i < kSlots; ++i)
                {
                    const float v = inbox.value(i);
                    if (v < last[i])
                        readerWentBack = true;
                    last[i] = v;
                }
        });
    std::thread audio(
        [&]
        {
            auto block = [&]
            {
                inbox.collect(&queue);
                for (int sub = 0; sub < 4; ++sub)
                    queue.apply(64);
                queue.removeApplied();
            };
            while (producing.load())
                block();
            block();
        });
    for (auto& t : threads)
        t.join();
    producing = false;
    audio.join();
    reader.join();

    EXPECT_FALSE(readerWentBack.load()) << "a reader saw an older value after a newer one";
    for (int i = 0; i < kSlots; ++i)
    {
        EXPECT_EQ(static_cast<float>(kPostsPerProducer), params[i].value) << "the last post of slot " << i;
        EXPECT_EQ(static_cast<float>(kPostsPerProducer), inbox.value(i));
        EXPECT_FALSE(watchers[i]->wentBack) << "slot " << i;
        ParameterChangeListener::detach(watchers[i].get(), &params[i]);
    }
    EXPECT_FALSE(inbox.anyPending());
    EXPECT_TRUE(queue.empty());
}

TEST(HostChangeInboxThreads, TwoProducersOnOneSlotLeaveOneOfTheirLastValues)
{
    CParameter param;
    param.max = 1e9f;
    HostChangeInbox inbox(1);
    inbox.bind(0, &param);
    ParameterChangeQueue queue;
    queue.reserve(1);
    std::atomic<bool> producing{true};
    std::thread a(
        [&]
        {
            for (int v = 1; v <= kPostsPerProducer; ++v)
                inbox.post(0, static_cast<float>(v));
        });
    std::thread b(
        [&]
        {
            for (int v = 1; v <= kPostsPerProducer; ++v)
                inbox.post(0, -static_cast<float>(v));
        });
    std::thread audio(
        [&]
        {
            do
            {
                inbox.collect(&queue);
                queue.apply(128);
                queue.removeApplied();
            } while (producing.load());
            inbox.collect(&queue);
            queue.apply(128);
            queue.removeApplied();
        });
    a.join();
    b.join();
    producing = false;
    audio.join();
    // The range clamps the negative posts to 0.
    EXPECT_TRUE(param.value == static_cast<float>(kPostsPerProducer) || param.value == 0.0f) << param.value;
    EXPECT_FALSE(inbox.anyPending());
}

} // namespace
