#pragma once
// Process-wide tables that depend on a rate only. Each table is built once for its rate on the
// thread that builds a graph, and never changes afterwards: an instance that starts at another
// rate gets a table of its own instead of rewriting the one another instance is rendering from.
// Whoever holds a table keeps it alive; the last holder frees it and its place in the registry,
// so a host that wanders through many rates does not pile them up, and once every engine is gone
// nothing of the registry's stays allocated.
//
// Threads: Acquire may be called from any thread but the audio thread (it locks and allocates).
// The audio thread only reads through the pointer its module acquired while the graph was built.

#include <array>
#include <memory>
#include <mutex>

namespace OSVEL
{

template <class Table> class RateTableRegistry
{
public:
    // Rates whose tables are shared at once; a table beyond them is built for its holder alone.
    static constexpr size_t kSlots = 16;

    // The table for `rate`, built by build(table, rate) when no holder has one. An allocation
    // failure propagates and leaves the registry as it was.
    template <class Build> std::shared_ptr<const Table> Acquire(double rate, Build&& build)
    {
        if (std::shared_ptr<const Table> held = Find(rate))
            return held;
        // Built outside the lock (a table takes a while); a twin built meanwhile by another
        // thread wins, and this one goes when the function returns, after the lock.
        std::unique_ptr<Table> fresh(new Table());
        build(*fresh, rate);
        // From here the shared pointer owns it (its constructor frees it should it fail).
        std::shared_ptr<const Table> built(fresh.release(), Release{this});
        std::lock_guard<std::mutex> lock(mutex_);
        for (Slot& slot : slots_)
            if (slot.table != nullptr && slot.rate == rate)
                if (std::shared_ptr<const Table> twin = slot.holders.lock())
                    return twin;
        for (Slot& slot : slots_)
        {
            if (slot.table != nullptr)
                continue;
            slot.rate = rate;
            slot.table = built.get();
            slot.holders = built;
            break;
        }
        return built;
    }

private:
    struct Slot
    {
        double rate = 0.0;
        const Table* table = nullptr; // names the slot's table while it is registered
        std::weak_ptr<const Table> holders;
    };

    // The last holder is gone: the table's place is freed before the table.
    struct Release
    {
        void operator()(const Table* table) const
        {
            registry->Forget(table);
            delete table;
        }
        RateTableRegistry* registry;
    };

    std::shared_ptr<const Table> Find(double rate)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Slot& slot : slots_)
            if (slot.table != nullptr && slot.rate == rate)
                if (std::shared_ptr<const Table> held = slot.holders.lock())
                    return held;
        return nullptr;
    }

    void Forget(const Table* table)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Slot& slot : slots_)
            if (slot.table == table)
                slot = Slot();
    }

    std::mutex mutex_;
    std::array<Slot, kSlots> slots_;
};

} // namespace OSVEL
