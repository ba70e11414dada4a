// The registry of per-rate tables: one table per rate while it is held, freed with its last
// holder together with its place, and nothing of the registry's left allocated afterwards.

#include "synth/modules/rate_table_registry.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

using namespace OSVEL;

struct Table
{
    double rate = 0.0;
    int builds = 0;
};

TEST(RateTableRegistry, HoldersShareATableThatGoesWithTheLastOfThem)
{
    RateTableRegistry<Table> registry;
    int built = 0;
    const auto build = [&built](Table& t, double rate)
    {
        t.rate = rate;
        t.builds = ++built;
    };
    testsupport::AllocationScope scope;
    {
        // More rates at once than the registry has places: those beyond are their holders' own.
        std::vector<std::shared_ptr<const Table>> held;
        for (int i = 0; i < 20; ++i)
            held.push_back(registry.Acquire(1000.0 * i, build));
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(1000.0 * i, held[static_cast<size_t>(i)]->rate) << i;
        EXPECT_EQ(held[3].get(), registry.Acquire(3000.0, build).get());
        EXPECT_EQ(20, built);
        // A rate let go is built again; its place serves the next one.
        const Table* old = held[5].get();
        held[5].reset();
        held[5] = registry.Acquire(5000.0, build);
        EXPECT_EQ(21, held[5]->builds);
        EXPECT_NE(nullptr, old);
    }
    EXPECT_EQ(0, scope.live());
}

TEST(RateTableRegistry, AFailedBuildLeavesItAsItWas)
{
    RateTableRegistry<Table> registry;
    EXPECT_THROW(registry.Acquire(44100.0, [](Table&, double) { throw std::bad_alloc(); }), std::bad_alloc);
    for (int64_t nth : {1, 2})
    {
        testsupport::FailingAllocation failing(nth);
        EXPECT_THROW(registry.Acquire(44100.0, [](Table& t, double rate) { t.rate = rate; }), std::bad_alloc)
            << nth;
    }
    const auto table = registry.Acquire(44100.0, [](Table& t, double rate) { t.rate = rate; });
    EXPECT_EQ(44100.0, table->rate);
    EXPECT_EQ(table.get(), registry.Acquire(44100.0, [](Table&, double) { FAIL(); }).get());
}

} // namespace
