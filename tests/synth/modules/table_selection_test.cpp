/*
 * Checks how a pitch is turned into a phase step and a choice of wavetables. A pitch becomes a
 * table index by p * 20480 + offset; the entry there gives the step, the band's table and any
 * crossfade to its neighbour, and VoiceIncrement then scales the step by a voice's detune. The
 * tests aim at exact indices by searching for the float pitch that hits them, then cover the band
 * steps, both ends of the table and the rounding of the index. The fixture keeps wavetables, pitch
 * table and offset for a single rate, since the offset only fits a table of the same rate.
 */
#include "synth/modules/table_selection.h"

#include "synth/modules/phase_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using namespace OSVEL;

constexpr int32_t kRate = 44100;

class TableSelection : public ::testing::Test
{
protected:
    const WaveTableSet& waves = SharedWaveTables();
    std::shared_ptr<const PitchTable> table = AcquirePitchTable(kRate);
    const float offset = PitchOffset(static_cast<float>(kRate));

    // The float pitch whose index p * 20480 + offset comes nearest to k.
    float PitchAt(double k) const
    {
        // Solving for p gives a value only near the wanted one, as both the division and the later
        // product round. The search therefore starts 200 floats lower and tries 400 neighbours in
        // turn.
        float p = static_cast<float>((k - offset) / kPitchRange);
        for (int i = 0; i < 200; ++i)
            p = std::nextafter(p, -10.0f);
        float best = p;
        double bestError = std::numeric_limits<double>::infinity();
        for (int i = 0; i < 400; ++i, p = std::nextafter(p, 10.0f))
        {
            // The product and sum are done in float and widened afterwards, so the error includes
            // the rounding that the index itself undergoes.
            const double error = std::fabs(static_cast<double>(p * kPitchRange + offset) - k);
            if (error < bestError)
            {
                bestError = error;
                best = p;
            }
        }
        return best;
    }

    TableChoice Select(float p, int32_t waveform) const
    {
        return SelectTables(waves, *table, offset, p, waveform);
    }
};

TEST_F(TableSelection, NoteSixtyNineAtFortyFourKiloHertz)
{
    const TableChoice c = Select(0.5f, 1);
    EXPECT_FALSE(c.belowRange);
    // The index is 0.5 * 20480 + 10962.68 = 21202.68, which reads entry 21202 without
    // interpolation. The step is thus slightly flat of 440 Hz, by about 0.1 Hz, which the
    // tolerance allows.
    EXPECT_EQ(c.increment, table->entries[21202].increment);
    EXPECT_NEAR(c.increment * kRate, 440.0, 440.0 * 4e-4);
    EXPECT_EQ(c.tableIndex, 3);
    EXPECT_EQ(c.mainTable, waves.Table(1, 3));
    EXPECT_FALSE(c.crossfade);
    EXPECT_FALSE(c.hardEdge);
}

// Around the first band step and the top of the table, for the saw (jumps), the triangle (none)
// and the sine (one table).
TEST_F(TableSelection, ChoosesTablesAndCrossfadesByPitch)
{
    struct Case
    {
        std::string name;
        double k;
        int32_t waveform;
        int32_t mainIndex;
        int32_t secondIndex;
        bool crossfade;
        float weight;
        bool hardEdge;
    };
    const float below = 128 * 0.003921569f; // entry 19455: fade 128, still the lower table
    // Both weights come to about 0.502, so the weight does not jump where the main and second
    // tables change places.
    const float above = 1.0f - 127 * 0.003921569f;
    const Case cases[] = {
        {"naive saw below sr/256", 18431.5, 1, 0, 0, false, 0.0f, true},
        {"naive triangle interpolates", 18431.5, 2, 0, 0, false, 0.0f, false},
        {"first band-limited saw", 18432.5, 1, 1, 1, false, 0.0f, false},
        {"just below a step fades up", 19455.5, 1, 1, 2, true, below, false},
        {"at a step fades back down", 19456.5, 1, 2, 1, true, above, false},
        {"sine never fades", 19455.5, 0, 0, 0, false, 0.0f, false},
        {"top of the table", 32766.0, 3, 14, 14, false, 0.0f, false},
        {"beyond the table reads its last entry", 40000.0, 3, 14, 14, false, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        const TableChoice choice = Select(PitchAt(c.k), c.waveform);
        EXPECT_FALSE(choice.belowRange) << c.name;
        // The sine has a single table, so its reported index is left open and only the table
        // pointers are compared.
        if (c.waveform != 0)
        {
            EXPECT_EQ(choice.tableIndex, c.mainIndex) << c.name;
        }
        EXPECT_EQ(choice.mainTable, waves.Table(c.waveform, c.mainIndex)) << c.name;
        EXPECT_EQ(choice.secondTable, waves.Table(c.waveform, c.secondIndex)) << c.name;
        EXPECT_EQ(choice.crossfade, c.crossfade) << c.name;
        EXPECT_FLOAT_EQ(choice.weight, c.weight) << c.name;
        EXPECT_EQ(choice.hardEdge, c.hardEdge) << c.name;
    }
    EXPECT_EQ(Select(3.0f, 1).increment, table->entries[32767].increment);
}

// 1 + k/32768 rounds k to 1/256 before the whole part is read: an index within 1/512 of the next
// entry reads that entry, not its truncation.
TEST_F(TableSelection, IndexIsRoundedToAFraction256th)
{
    // The fraction 511/512 lies exactly halfway between two steps of 1/256, and the tie goes to
    // the even neighbour, which is the whole number 21203.
    const double k = 21202.0 + 511.0 / 512.0;
    const float p = PitchAt(k);
    ASSERT_EQ(static_cast<double>(p * kPitchRange + offset), k);
    EXPECT_EQ(Select(p, 1).increment, table->entries[21203].increment);
}

// Below the table's range the step comes from the power law, the naive table plays, and the
// shapes with jumps keep them sharp.
TEST_F(TableSelection, BelowTheRangeUsesThePowerLaw)
{
    // The index would be -12288 + 10962.68, about -1325, which is below entry 0; the range ends
    // near p = -0.535.
    const float p = -0.6f;
    for (int32_t w = 0; w < 7; ++w)
    {
        const TableChoice c = Select(p, w);
        EXPECT_TRUE(c.belowRange) << w;
        EXPECT_EQ(c.mainTable, waves.Table(w, 0)) << w;
        EXPECT_EQ(c.secondTable, c.mainTable) << w;
        EXPECT_FALSE(c.crossfade) << w;
        EXPECT_EQ(c.hardEdge, w != 0 && w != 2) << w;
    }
    const float scale = IncrementScale(kRate);
    const TableChoice c = Select(p, 1);
    const float hz = std::pow(2.0f, 10.0f * p) * 13.75f;
    EXPECT_EQ(VoiceIncrement(c, p, 1.25f, scale), static_cast<uint32_t>(hz * 1.25f * scale));
    // Converting a NaN to an unsigned integer is undefined in C++, so it has to be caught before
    // the cast; the voice then stands still with a step of 0.
    EXPECT_EQ(VoiceIncrement(c, p, std::nanf(""), scale), 0u);
}

TEST_F(TableSelection, VoiceStepsScaleTheEntryByTheirDetune)
{
    const TableChoice c = Select(0.5f, 2);
    for (float detune : {1.0f, 1.0f / 1.2378524f, 1.2378524f})
        EXPECT_EQ(VoiceIncrement(c, 0.5f, detune, IncrementScale(kRate)),
                  PhaseFromCycles(c.increment * detune))
            << detune;
    // A full cycle is 2^32 phase units, so dividing by that and multiplying by the rate turns the
    // step back into hertz.
    EXPECT_NEAR(VoiceIncrement(c, 0.5f, 1.0f, IncrementScale(kRate)) / 4294967296.0 * kRate, 440.0, 0.2);
}

} // namespace
