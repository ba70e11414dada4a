/*
 * Compares the chorus sine table with std::sin at each index up to and including
 * kChorusSineLength, so the closing sample is a stored entry, and checks that a second call
 * returns the same pointer.
 */
#include "synth/modules/chorus_sine_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OSVEL;

TEST(ChorusSineTable, OneCycleWithItsEndpoint)
{
    const float* sine = ChorusSineTable();
    const double pi = std::acos(-1.0);
    for (int i = 0; i <= kChorusSineLength; ++i)
        EXPECT_NEAR(sine[i], std::sin(2.0 * pi * i / kChorusSineLength), 1e-6) << i;
    EXPECT_EQ(sine[0], 0.0f);
    EXPECT_NEAR(sine[64], 1.0f, 1e-7f);
    EXPECT_NEAR(sine[192], -1.0f, 1e-7f);
    EXPECT_NEAR(sine[256], 0.0f, 1e-6f);
    EXPECT_EQ(ChorusSineTable(), sine);
}

} // namespace
