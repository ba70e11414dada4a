#include "effect/framework/idle_list.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;

class CountingEditor : public AEffEditor
{
public:
    explicit CountingEditor(std::vector<std::string>* log = nullptr, std::string name = "")
        : log_(log), name_(name)
    {
    }
    void idle() override
    {
        ++idles;
        if (log_ != nullptr)
            log_->push_back(name_);
        if (onIdle)
            onIdle();
    }
    int idles = 0;
    std::function<void()> onIdle;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(IdleList, TickIdlesInOrderOfRegistration)
{
    std::vector<std::string> log;
    CountingEditor a(&log, "a"), b(&log, "b");
    IdleList list;
    list.add(&a);
    list.add(nullptr);
    list.add(&b);
    list.tick();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log);
    EXPECT_EQ(3, list.count());
}

TEST(IdleList, AnEditorClosedAndOpenedBetweenTwoTicksIsIdledOnce)
{
    CountingEditor editor;
    IdleList list;
    list.add(&editor);
    list.remove(&editor);
    list.add(&editor);
    EXPECT_EQ(2, list.count());
    list.tick();
    EXPECT_EQ(1, editor.idles);
    EXPECT_EQ(1, list.count());
}

TEST(IdleList, RemovedTwiceIsUnlinkedOnceAndNeverTouchedAgain)
{
    CountingEditor keep;
    IdleList list;
    {
        CountingEditor gone;
        list.add(&gone);
        list.add(&keep);
        list.remove(&gone);
        list.remove(&gone);
    } // a flagged client may be destroyed before the next tick
    list.tick();
    EXPECT_EQ(1, keep.idles);
    EXPECT_EQ(1, list.count());
    list.tick();
    EXPECT_EQ(2, keep.idles);
}

TEST(IdleList, AnEditorMayRemoveItselfOrAnotherFromInsideItsIdle)
{
    IdleList list;
    CountingEditor first, second;
    first.onIdle = [&]
    {
        list.remove(&first);
        list.remove(&second);
        list.tick(); // a nested tick does nothing
    };
    list.add(&first);
    list.add(&second);
    list.tick();
    EXPECT_EQ(1, first.idles);
    EXPECT_EQ(0, second.idles);
    list.tick();
    EXPECT_EQ(0, list.count());
    EXPECT_EQ(1, first.idles);
}

TEST(IdleList, TheModuleTimerTicksEvery30MillisecondsOfTheCallersClock)
{
    ASSERT_TRUE(IdleList::TimerRunning());
    CountingEditor editor;
    IdleList::Module().add(&editor);
    // The host calls more often than the timer's interval; the clock wraps on the way.
    const uint32_t start = 0xFFFFFF00u;
    int ticks = 0;
    for (uint32_t t = 0; t <= 300; t += 10)
        ticks += IdleList::DriveTimer(start + t) ? 1 : 0;
    EXPECT_EQ(11, ticks); // at 0, 30, ..., 300
    EXPECT_EQ(11, editor.idles);
    // A caller that falls far behind gets one tick, then a new cadence.
    EXPECT_TRUE(IdleList::DriveTimer(start + 1000));
    EXPECT_FALSE(IdleList::DriveTimer(start + 1010));
    EXPECT_TRUE(IdleList::DriveTimer(start + 1030));
    IdleList::Module().remove(&editor);
    IdleList::DriveTimer(start + 2000);
    EXPECT_EQ(0, IdleList::Module().count());
    EXPECT_EQ(13, editor.idles);
}

} // namespace
