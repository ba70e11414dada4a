#include "synth/modules/wave_table_set.h"

#include "tests/synth/modules/band_limit_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace OSVEL;

enum Waveform
{
    Sine,
    Saw,
    Triangle,
    Pulse,
    HPulse,
    QPulse,
    TriSaw
};

const std::vector<int32_t> kKept = {91, 64, 45, 32, 23, 16, 11, 8, 6, 4, 3, 2,
                                    1,  1,  1,  1,  0,  0,  0,  0, 0, 0, 0};

TEST(WaveTableSet, KeptHarmonicsHalveEveryTwoTables)
{
    std::vector<int32_t> kept;
    for (int32_t j = 1; j < kBandLimitedTables; ++j)
        kept.push_back(OscillatorKeptHarmonic(j, kBandLimitedTables));
    EXPECT_EQ(kept, kKept);
}

// The saw has every harmonic, so its tables show the limit exactly; no waveform keeps anything above it.
TEST(WaveTableSet, EachTableHoldsNoHarmonicAboveItsLimit)
{
    bandlimit::ExpectHarmonicLimits(SharedWaveTables(), kKept, Saw);
    EXPECT_EQ(bandlimit::HighestHarmonic(SharedWaveTables().Table(Saw, 0), 1e-3), 128);
}

// Table 0 is the naive shape times 0.5, accumulated exactly: the saw jumps at 128, the triangle
// turns after 64 and 192.
TEST(WaveTableSet, NaiveTablesAreTheShapesAtHalfLevel)
{
    const WaveTableSet& set = SharedWaveTables();
    struct Sample
    {
        Waveform waveform;
        int index;
        float value;
    };
    const Sample samples[] = {
        {Sine, 0, 0.0f},        {Sine, 64, 0.5f},
        {Saw, 0, 0.0f},         {Saw, 127, 0.49609375f},
        {Saw, 128, -0.5f},      {Saw, 255, -0.00390625f},
        {Triangle, 64, 0.5f},   {Triangle, 65, 0.4921875f},
        {Triangle, 192, -0.5f}, {Triangle, 255, -0.0078125f},
        {Pulse, 127, -0.5f},    {Pulse, 128, 0.5f},
        {HPulse, 63, -0.75f},   {HPulse, 64, 0.25f},
        {QPulse, 31, -0.875f},  {QPulse, 32, 0.125f},
        {TriSaw, 0, 0.5f},      {TriSaw, 127, 0.00390625f},
        {TriSaw, 128, -0.5f},   {TriSaw, 255, -0.00390625f},
    };
    for (const Sample& s : samples)
    {
        if (s.waveform == Sine)
        {
            EXPECT_NEAR(set.Table(s.waveform, 0)[s.index], s.value, 1e-7f) << "sine " << s.index;
        }
        else
        {
            EXPECT_EQ(set.Table(s.waveform, 0)[s.index], s.value)
                << "waveform " << s.waveform << ", " << s.index;
        }
    }
}

TEST(WaveTableSet, EveryTableHasAGuardSampleEqualToItsFirst)
{
    bandlimit::ExpectGuardedTables(SharedWaveTables());
}

// Once the limit reaches the mean, the tables are constant at the naive cycle's mean times 0.5
// (the saw's is -1/256 before the halving); table 14 keeps the fundamental on top of that mean.
TEST(WaveTableSet, UpperTablesKeepTheMean)
{
    const WaveTableSet& set = SharedWaveTables();
    for (int32_t w = Saw; w <= TriSaw; ++w)
    {
        const double mean = bandlimit::Mean(set.Table(w, 0));
        for (int32_t j = 17; j < kBandLimitedTables; ++j)
            for (int i = 0; i <= kWaveTableLength; ++i)
                ASSERT_NEAR(set.Table(w, j)[i], mean, 1e-6)
                    << "waveform " << w << ", table " << j << ", " << i;
    }
    EXPECT_NEAR(bandlimit::Mean(set.Table(Saw, 14)), -1.0 / 512, 1e-7);
    EXPECT_GT(bandlimit::HarmonicMagnitude(set.Table(Saw, 14), 1), 10.0);
}

TEST(WaveTableSet, OutOfRangeRequestsStayInsideTheSet)
{
    const WaveTableSet& set = SharedWaveTables();
    EXPECT_EQ(set.Table(7, 3), set.Table(Sine, 0));
    EXPECT_EQ(set.Table(-1, 0), set.Table(Sine, 0));
    EXPECT_EQ(set.Table(Saw, 30), set.Table(Saw, 23));
    EXPECT_EQ(set.Table(Saw, -2), set.Table(Saw, 0));
}

} // namespace
