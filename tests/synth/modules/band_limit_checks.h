#pragma once
// Spectrum checks for the band-limited wave tables, evaluated directly in double precision so they
// do not lean on the transform that built the tables.

#include "synth/modules/band_limited_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bandlimit
{

// |X[m]| of one 256-sample cycle.
inline double HarmonicMagnitude(const float* cycle, int m)
{
    const double pi = std::acos(-1.0);
    double re = 0.0, im = 0.0;
    for (int n = 0; n < OSVEL::kWaveTableLength; ++n)
    {
        const double angle = 2.0 * pi * m * n / OSVEL::kWaveTableLength;
        re += cycle[n] * std::cos(angle);
        im -= cycle[n] * std::sin(angle);
    }
    return std::hypot(re, im);
}

// The highest harmonic of the cycle above `floor`, 0 when only the mean is left.
inline int HighestHarmonic(const float* cycle, double floor)
{
    for (int m = OSVEL::kWaveTableLength / 2; m > 0; --m)
    {
        if (HarmonicMagnitude(cycle, m) > floor)
            return m;
    }
    return 0;
}

inline double Mean(const float* cycle)
{
    double sum = 0.0;
    for (int n = 0; n < OSVEL::kWaveTableLength; ++n)
        sum += cycle[n];
    return sum / OSVEL::kWaveTableLength;
}

// Table j of every shaped waveform keeps no harmonic above kept[j - 1]; the waveform `full`, which
// has every harmonic, keeps exactly up to it.
template <class Set> void ExpectHarmonicLimits(const Set& set, const std::vector<int32_t>& kept, int32_t full)
{
    for (int32_t j = 1; j < OSVEL::kBandLimitedTables; ++j)
    {
        const int32_t limit = kept[static_cast<size_t>(j - 1)];
        EXPECT_EQ(HighestHarmonic(set.Table(full, j), 1e-3), limit) << "waveform " << full << ", table " << j;
        for (int32_t w = 1; w < Set::kWaveforms; ++w)
            EXPECT_LE(HighestHarmonic(set.Table(w, j), 1e-3), limit) << "waveform " << w << ", table " << j;
    }
}

// The sine has one table, the others 24, and every table's guard sample repeats its first.
template <class Set> void ExpectGuardedTables(const Set& set)
{
    EXPECT_EQ(sizeof(OSVEL::WaveTable::samples) / sizeof(float), 257u);
    for (int32_t w = 0; w < Set::kWaveforms; ++w)
    {
        EXPECT_EQ(set.TableCount(w), w == 0 ? 1 : OSVEL::kBandLimitedTables);
        for (int32_t j = 0; j < set.TableCount(w); ++j)
            EXPECT_EQ(set.Table(w, j)[256], set.Table(w, j)[0]) << "waveform " << w << ", table " << j;
    }
}

} // namespace bandlimit
