/*
 * Checks the shared LFO table set from three sides: which harmonics each band-limited table may
 * hold, what the raw shapes in table 0 look like, and whether the set has storage of its own. The
 * waveform numbers and harmonic limits declared first serve as the expected values for the tests
 * after them.
 */
#include "synth/modules/lfo_wave_tables.h"

#include "synth/modules/wave_table_set.h"
#include "tests/synth/modules/band_limit_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace OSVEL;

// The order matters: each name is passed to Table() as a plain waveform number, so moving one
// would check the wrong shape.
enum LfoWaveform
{
    Sine,
    Saw,
    Ramp,
    Triangle,
    Pulse,
    HPulse,
    QPulse,
    TriSaw
};

// Entry k - 1 belongs to table k, since table 0 is raw and has no limit. Comparing whole vectors
// also pins the number of tables.
const std::vector<int32_t> kKept = {23, 16, 11, 8, 6, 4, 3, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(LfoWaveTables, KeptHarmonicsStartAtTwentyThree)
{
    std::vector<int32_t> kept;
    for (int32_t k = 1; k < kBandLimitedTables; ++k)
        kept.push_back(LfoKeptHarmonic(k));
    EXPECT_EQ(kept, kKept);
}

TEST(LfoWaveTables, EachTableHoldsNoHarmonicAboveItsLimit)
{
    bandlimit::ExpectHarmonicLimits(SharedLfoWaveTables(), kKept, Saw);
}

// The raw shapes at full level, with the LFO's own numbering and polarities.
TEST(LfoWaveTables, RawTablesAreTheShapes)
{
    const LfoWaveTables& set = SharedLfoWaveTables();
    struct Sample
    {
        LfoWaveform waveform;
        int index;
        float value;
    };
    // A cycle has 256 entries and the values are steps of 1/128, which a float holds exactly. Saw
    // at 255 is 1 - 255/128 = -0.9921875.
    const Sample samples[] = {
        {Saw, 0, 1.0f},
        {Saw, 128, 0.0f},
        {Saw, 255, -0.9921875f},
        {Ramp, 0, 0.0f},
        {Ramp, 127, 0.9921875f},
        {Ramp, 128, -1.0f},
        {Ramp, 255, -0.0078125f},
        {Triangle, 64, 1.0f},
        {Triangle, 192, -1.0f},
        {Pulse, 127, 1.0f},
        {Pulse, 128, -1.0f},
        {HPulse, 63, 1.0f},
        {HPulse, 64, -1.0f},
        {QPulse, 31, 1.0f},
        {QPulse, 32, -1.0f},
        {TriSaw, 0, 1.0f},
        {TriSaw, 127, 0.0078125f},
        {TriSaw, 128, -1.0f},
        {TriSaw, 255, -0.0078125f},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(set.Table(s.waveform, 0)[s.index], s.value) << "waveform " << s.waveform << ", " << s.index;
    EXPECT_NEAR(set.Table(Sine, 0)[64], 1.0f, 1e-7f);
    EXPECT_NEAR(set.Table(Sine, 0)[192], -1.0f, 1e-7f);
}

TEST(LfoWaveTables, AreTheirOwnAndGuarded)
{
    // Compares addresses, not samples: two sets with equal sines still pass as long as each has
    // its own memory.
    EXPECT_NE(SharedLfoWaveTables().Table(Sine, 0), SharedWaveTables().Table(0, 0));
    bandlimit::ExpectGuardedTables(SharedLfoWaveTables());
}

} // namespace
