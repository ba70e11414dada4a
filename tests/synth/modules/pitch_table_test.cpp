#include "synth/modules/pitch_table.h"

#include "synth/modules/lfo_pitch_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;

const int32_t kRates[] = {44100, 48000, 96000};

struct Layout
{
    int32_t k;
    int tableIndex;
    int fade;
};

// The band steps fall at the same indices at every rate: the first band-limited entry is 18432
// (sr/256), then one step every 1024 entries, each centred in a 256-entry crossfade.
const Layout kLayout[] = {
    {0, 0, 255},     {18431, 0, 255}, {18432, 1, 255}, {19328, 1, 255}, {19329, 1, 254},  {19455, 1, 128},
    {19456, 2, 127}, {19584, 2, 0},   {19585, 2, 255}, {20480, 3, 127}, {31744, 14, 127}, {32767, 14, 255},
};

template <class Table> void ExpectLayout(const Table& table, int32_t rate)
{
    for (const Layout& l : kLayout)
    {
        EXPECT_EQ(table.entries[l.k].tableIndex, l.tableIndex) << "rate " << rate << ", k " << l.k;
        EXPECT_EQ(table.entries[l.k].fade, l.fade) << "rate " << rate << ", k " << l.k;
    }
    int highest = 0;
    for (const PitchTableEntry& e : table.entries)
        highest = std::max(highest, static_cast<int>(e.tableIndex));
    EXPECT_EQ(highest, 14) << "rate " << rate;
}

// Entry k steps f(k)/sr = 2^(k/2048 - 17) cycles per sample, whatever the rate.
template <class Table> void ExpectSteps(const Table& table, int32_t rate)
{
    for (int32_t k : {0, 1, 2048, 18432, 21202, 32767})
    {
        const double expected = std::pow(2.0, k / 2048.0 - 17.0);
        EXPECT_NEAR(table.entries[k].increment, expected, expected * 1e-6) << "rate " << rate << ", k " << k;
    }
}

template <class Table> void ExpectTable(const std::shared_ptr<const Table>& table, int32_t rate)
{
    ASSERT_TRUE(table);
    EXPECT_EQ(table->sampleRate, rate);
    ExpectLayout(*table, rate);
    ExpectSteps(*table, rate);
}

TEST(PitchTable, LaysOutTheBandStepsAtEveryRate)
{
    for (int32_t rate : kRates)
        ExpectTable(AcquirePitchTable(rate), rate);
}

TEST(PitchTable, TheLfoHasATableOfItsOwnWithTheSameLayout)
{
    for (int32_t rate : kRates)
    {
        const auto table = AcquireLfoPitchTable(rate);
        ExpectTable(table, rate);
        EXPECT_NE(static_cast<const void*>(table.get()),
                  static_cast<const void*>(AcquirePitchTable(rate).get()));
    }
}

// An instance at another rate gets its own table instead of rewriting one in use; the same rate
// shares the one already built.
TEST(PitchTable, OneTablePerRate)
{
    const auto first = AcquirePitchTable(44100);
    const auto again = AcquirePitchTable(44100);
    const auto other = AcquirePitchTable(48000);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    EXPECT_EQ(first->sampleRate, 44100);
    EXPECT_EQ(AcquireLfoPitchTable(48000).get(), AcquireLfoPitchTable(48000).get());
}

TEST(PitchTable, OffsetPutsPitchZeroAtThirteenPointSevenFiveHertz)
{
    EXPECT_NEAR(PitchOffset(44100.0f), 10962.68f, 0.01f);
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        const double k = PitchOffset(rate);
        EXPECT_NEAR(rate * std::pow(2.0, k / 2048.0 - 17.0), 13.75, 13.75 * 1e-5) << rate;
    }
    EXPECT_FLOAT_EQ(IncrementScale(44100), 4294967296.0f / 44100.0f);
}

} // namespace
