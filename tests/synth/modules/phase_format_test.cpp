#include "synth/modules/phase_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using OSVEL::PhaseFromCycles;

TEST(PhaseFormat, ConvertsCyclesModuloOneCycle)
{
    struct Case
    {
        float cycles;
        uint32_t phase;
    };
    const Case cases[] = {
        {0.0f, 0u},
        {0.25f, 0x40000000u},
        {0.5f, 0x80000000u},
        {0.75f, 0xC0000000u},
        {0.0078125f, 0x02000000u},
        {-0.25f, 0xC0000000u}, // not the doubled step 0x80000000 of the mantissa of 0.75 + 0.0
        {-0.0078125f, 0xFE000000u},
        {1.0f, 0u},
        {1.25f, 0x40000000u},
        {2.5f, 0x80000000u},
        {-1.75f, 0x40000000u},
        {-1e-10f, 0u}, // its fraction rounds to a whole cycle
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhaseFromCycles(c.cycles), c.phase) << c.cycles;
}

// Fractions in [0, 1) keep exactly their float bits, and a step down is the exact negative of the
// same step up, so a symmetric phase modulation returns the phase to where it was.
TEST(PhaseFormat, StepsDownUndoStepsUp)
{
    for (float x : {1.0f / 3.0f, 0.1f, 0.0001f, 0.4999f, 3e-7f})
    {
        const float biased = x + 1.0f;
        uint32_t bits;
        std::memcpy(&bits, &biased, sizeof bits);
        EXPECT_EQ(PhaseFromCycles(x), bits << 9) << x;
        EXPECT_EQ(static_cast<uint32_t>(PhaseFromCycles(x) + PhaseFromCycles(-x)), 0u) << x;
    }
    EXPECT_EQ(static_cast<uint32_t>(PhaseFromCycles(1.3f) + PhaseFromCycles(-1.3f)), 0u);
}

} // namespace
