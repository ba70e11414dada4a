#include "effect/framework/idle_list.h"

namespace Tovrik
{

namespace
{

// The module's one timer, shared by every list: running while a list exists.
struct IdleTimer
{
    int32_t lists = 0;
    bool started = false; // the cadence has begun
    uint32_t due = 0;
    bool driving = false;
};

IdleTimer& Timer()
{
    static IdleTimer timer;
    return timer;
}

// Created when the library is loaded, destroyed when it is unloaded.
IdleList g_moduleIdleList;

} // namespace

IdleList::IdleList()
{
    ++Timer().lists;
}

IdleList::~IdleList()
{
    entries_.clear();
    count_ = 0;
    IdleTimer& timer = Timer();
    if (--timer.lists == 0)
        timer.started = false;
}

void IdleList::add(AEffEditor* client)
{
    entries_.push_back(Entry{client, false});
    ++count_;
}

void IdleList::remove(AEffEditor* client)
{
    for (Entry& entry : entries_)
        if (entry.client == client)
            entry.removed = true;
}

void IdleList::tick()
{
    if (ticking_ || entries_.empty())
        return;
    ticking_ = true;
    for (auto it = entries_.begin(); it != entries_.end();)
    {
        if (it->removed)
        {
            it = entries_.erase(it);
            --count_;
        }
        else
        {
            ++it;
        }
    }
    // An editor added during the walk is idled in the same tick; one removed is skipped.
    for (Entry& entry : entries_)
        if (!entry.removed && entry.client != nullptr)
            entry.client->idle();
    ticking_ = false;
}

IdleList& IdleList::Module()
{
    return g_moduleIdleList;
}

bool IdleList::TimerRunning()
{
    return Timer().lists > 0;
}

bool IdleList::DriveTimer(uint32_t now)
{
    IdleTimer& timer = Timer();
    if (timer.lists <= 0 || timer.driving)
        return false;
    if (!timer.started)
    {
        timer.started = true;
        timer.due = now;
    }
    // Tick counts wrap: compare by their difference.
    if (static_cast<int32_t>(now - timer.due) < 0)
        return false;
    timer.due += kIntervalMs;
    if (static_cast<int32_t>(now - timer.due) >= 0)
        timer.due = now + kIntervalMs;
    timer.driving = true;
    Module().tick();
    timer.driving = false;
    return true;
}

} // namespace Tovrik
