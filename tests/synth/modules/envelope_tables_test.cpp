/*
 * Checks two precomputed curves. The envelope curve is a shared table, a normalised exponential
 * falling from 1 to 0, that is read between its entries by linear interpolation. The kill fade is
 * filled into the caller's array: KillFadeLength derives a length from the sample rate, and
 * FillKillFadeTable then writes length + 1 entries.
 */
#include "synth/modules/envelope_curve_table.h"
#include "synth/modules/kill_fade_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace OSVEL;

TEST(EnvelopeCurveTable, FallsFromOneToZero)
{
    const float* curve = EnvelopeCurveTable();
    EXPECT_EQ(curve[0], 1.0f);
    EXPECT_EQ(curve[kEnvelopeCurvePoints], 0.0f);
    const double e2 = std::exp(2.0) - 1.0;
    for (int j = 0; j <= kEnvelopeCurvePoints; ++j)
    {
        // The division scales the ends to exactly 1 at j = 0 and 0 at j = 128.
        EXPECT_NEAR(curve[j], (std::exp((128.0 - j) / 64.0) - 1.0) / e2, 1e-6) << j;
        if (j > 0)
        {
            EXPECT_LT(curve[j], curve[j - 1]) << j;
        }
    }
    // Half way through a release the level is 1/(e + 1), through an attack 1 minus that.
    EXPECT_NEAR(ReadEnvelopeCurve(curve, 64.0f), 0.269, 5e-4);
    EXPECT_NEAR(1.0f - ReadEnvelopeCurve(curve, 64.0f), 0.731, 5e-4);
    EXPECT_FLOAT_EQ(ReadEnvelopeCurve(curve, 0.25f), curve[0] + (curve[1] - curve[0]) * 0.25f);
    EXPECT_EQ(EnvelopeCurveTable(), curve);
}

TEST(KillFade, LastsThirtyMillisecondsAndAtLeastFiveSamples)
{
    struct Case
    {
        float rate;
        int32_t length;
    };
    // 0.03 * 44100 is 1323. At 100 Hz the product is only 3, so the minimum of 5 applies, as it
    // does for zero, negative and NaN rates.
    const Case cases[] = {
        {44100.0f, 1323},
        {48000.0f, 1440},
        {96000.0f, 2880},
        {100.0f, 5},
        {0.0f, 5},
        {-44100.0f, 5},
        {std::numeric_limits<float>::quiet_NaN(), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KillFadeLength(c.rate), c.length) << c.rate;
}

// A half cosine: 1 at the start, symmetric about its middle, never quite 0, and no more entries
// than fadeLength + 1.
TEST(KillFade, TableIsAHalfCosine)
{
    for (int32_t length : {kDefaultKillFadeLength, KillFadeLength(44100.0f), 5})
    {
        // One element more than the table needs; its -7 must survive the fill.
        std::vector<float> table(static_cast<size_t>(length) + 2, -7.0f);
        FillKillFadeTable(table.data(), length);
        EXPECT_EQ(table[0], 1.0f) << length;
        EXPECT_EQ(table[static_cast<size_t>(length) + 1], -7.0f) << length;
        EXPECT_GT(table[static_cast<size_t>(length)], 0.0f) << length;
        for (int32_t i = 1; i <= length; ++i)
        {
            EXPECT_LT(table[static_cast<size_t>(i)], table[static_cast<size_t>(i - 1)])
                << length << ", " << i;
            // With length 5, entries 1 and 5 add up to 1, as do 2 and 4, and entry 3 is one half.
            // The partner of entry 0 would be entry 6, the zero that is not stored.
            EXPECT_NEAR(table[static_cast<size_t>(i)] + table[static_cast<size_t>(length + 1 - i)], 1.0f,
                        1e-6f);
        }
    }
}

} // namespace
