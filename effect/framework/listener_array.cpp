#include "effect/framework/listener_array.h"

#include <new>
#include <thread>

namespace Tovrik
{

namespace
{

// The walks the calling thread is inside, innermost last, so that a change made from inside a
// broadcast does not wait for the broadcast that runs it. Deeper nesting than this is not
// recorded; a thread with such walks neither waits nor frees.
constexpr int kTrackedWalks = 16;

struct OwnWalk
{
    const void* array;
    uint32_t phase;
};

thread_local OwnWalk t_walks[kTrackedWalks];
thread_local int t_walkDepth = 0;

int32_t OwnWalks(const void* array, uint32_t phase)
{
    int32_t n = 0;
    for (int i = 0; i < t_walkDepth && i < kTrackedWalks; ++i)
        if (t_walks[i].array == array && t_walks[i].phase == phase)
            ++n;
    return n;
}

void WaitUntilAtMost(const std::atomic<int32_t>& walkers, int32_t own)
{
    // Only broadcasts already under way are waited for; their listeners never block.
    for (int spins = 0; walkers.load() > own; ++spins)
        if (spins >= 64)
            std::this_thread::yield();
}

} // namespace

ListenerArray::Walk::Walk(ListenerArray& array) : array(array)
{
    // A walk counts under the phase it saw before and after registering, so that a change that
    // flips the phase meanwhile either waits for it or is seen by it.
    for (;;)
    {
        phase = array.phase.load();
        array.walkers[phase].fetch_add(1);
        if (array.phase.load() == phase)
            break;
        array.walkers[phase].fetch_sub(1);
    }
    if (t_walkDepth < kTrackedWalks)
        t_walks[t_walkDepth] = OwnWalk{&array, phase};
    ++t_walkDepth;
}

ListenerArray::Walk::~Walk()
{
    --t_walkDepth;
    array.walkers[phase].fetch_sub(1);
}

ListenerArray::~ListenerArray()
{
    FreeBlock(current.load());
    while (retired != nullptr)
    {
        Block* next = retired->nextRetired;
        FreeBlock(retired);
        retired = next;
    }
}

ListenerArray::Block* ListenerArray::NewBlock(int32_t count)
{
    Block* block = new (std::nothrow) Block;
    if (block == nullptr)
        return nullptr;
    block->items = new (std::nothrow) std::atomic<ParameterChangeListener*>[static_cast<size_t>(count)];
    if (block->items == nullptr)
    {
        delete block;
        return nullptr;
    }
    block->count = count;
    return block;
}

void ListenerArray::FreeBlock(Block* block)
{
    if (block == nullptr)
        return;
    delete[] block->items;
    delete block;
}

bool ListenerArray::append(ParameterChangeListener* listener)
{
    const Block* old = current.load();
    const int32_t count = old != nullptr ? old->count : 0;
    if (count == INT32_MAX)
        return false;
    Block* grown = NewBlock(count + 1);
    if (grown == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
        grown->items[i].store(old->items[i].load());
    grown->items[count].store(listener);
    publish(grown);
    return true;
}

void ListenerArray::remove(ParameterChangeListener* listener)
{
    Block* old = current.load();
    if (old == nullptr)
        return;
    int32_t kept = 0;
    for (int32_t i = 0; i < old->count; ++i)
        if (old->items[i].load() != listener)
            ++kept;
    if (kept == old->count)
        return;
    Block* shrunk = nullptr;
    if (kept > 0)
    {
        shrunk = NewBlock(kept);
        for (int32_t i = 0, out = 0; i < old->count && shrunk != nullptr; ++i)
            if (ParameterChangeListener* entry = old->items[i].load(); entry != listener)
                shrunk->items[out++].store(entry);
    }
    // Cleared where it stands too: a walk going through the old block calls it no more.
    for (int32_t i = 0; i < old->count; ++i)
        if (old->items[i].load() == listener)
            old->items[i].store(nullptr);
    if (kept > 0 && shrunk == nullptr)
    {
        // Out of memory: the cleared entry stays as a hole of the old block.
        quiesce();
        return;
    }
    publish(shrunk);
}

void ListenerArray::clear()
{
    if (current.load() != nullptr)
        publish(nullptr);
}

int32_t ListenerArray::count() const
{
    const Block* block = current.load();
    return block != nullptr ? block->count : 0;
}

ParameterChangeListener* ListenerArray::at(int32_t index) const
{
    const Block* block = current.load();
    if (block == nullptr || index < 0 || index >= block->count)
        return nullptr;
    return block->items[index].load();
}

void ListenerArray::publish(Block* replacement)
{
    Block* old = current.exchange(replacement);
    if (old != nullptr)
    {
        old->nextRetired = retired;
        retired = old;
    }
    quiesce();
}

void ListenerArray::quiesce()
{
    const uint32_t old = phase.load();
    phase.store(old ^ 1u);
    if (t_walkDepth > kTrackedWalks)
    {
        drainBoth = true;
        return;
    }
    const int32_t ownOld = OwnWalks(this, old);
    const int32_t ownNew = OwnWalks(this, old ^ 1u);
    WaitUntilAtMost(walkers[old], ownOld);
    // A walk of the previous phase that the last change could not wait for (it ran on the
    // changing thread then) may still be under way elsewhere.
    if (drainBoth)
        WaitUntilAtMost(walkers[old ^ 1u], ownNew);
    drainBoth = ownOld + ownNew > 0;
    if (drainBoth)
        return;
    while (retired != nullptr)
    {
        Block* next = retired->nextRetired;
        FreeBlock(retired);
        retired = next;
    }
}

} // namespace Tovrik
