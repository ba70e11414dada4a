#pragma once
// Process-wide tables that depend on a rate only. Each table is built once for its rate, under the
// registry's lock, on the thread that builds a graph, and never changes afterwards: an instance that
// starts at another rate gets a table of its own instead of rewriting the one another instance is
// rendering from. Whoever holds a table keeps it alive; the last holder frees it, so a host that
// wanders through many rates does not pile them up.
//
// Threads: Acquire may be called from any thread but the audio thread (it locks and allocates).
// The audio thread only reads through the pointer its module acquired while the graph was built.

#include <memory>
#include <mutex>
#include <vector>

namespace OSVEL
{

template <class Table> class RateTableRegistry
{
public:
    // The table for `rate`, built by build(table, rate) when no holder has one. An allocation
    // failure propagates and leaves the registry as it was.
    template <class Build> std::shared_ptr<const Table> Acquire(double rate, Build&& build)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto slot = slots_.begin(); slot != slots_.end();)
        {
            std::shared_ptr<const Table> held = slot->table.lock();
            if (!held)
            {
                slot = slots_.erase(slot);
                continue;
            }
            if (slot->rate == rate)
                return held;
            ++slot;
        }
        // Own allocation rather than make_shared: the registry's weak reference must not keep
        // a released table's memory alive.
        std::shared_ptr<Table> table(new Table());
        build(*table, rate);
        slots_.push_back(Slot{rate, table});
        return table;
    }

private:
    struct Slot
    {
        double rate;
        std::weak_ptr<const Table> table;
    };

    std::mutex mutex_;
    std::vector<Slot> slots_;
};

} // namespace OSVEL
