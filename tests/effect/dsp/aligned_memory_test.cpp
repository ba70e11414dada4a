#include "effect/dsp/aligned_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

using namespace DSP;

bool AlignedTo(const void* p, uintptr_t alignment)
{
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

bool AllZero(const float* p, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (p[i] != 0.0f || std::signbit(p[i]))
            return false;
    return true;
}

TEST(AlignedMemory, FloatArraysAreAlignedZeroedAndWholeForEveryCount)
{
    for (int32_t n = 1; n <= 67; ++n)
    {
        float* p = AlignedFloatAlloc(n);
        ASSERT_NE(nullptr, p) << n;
        EXPECT_TRUE(AlignedTo(p, 16)) << n;
        EXPECT_TRUE(AllZero(p, n)) << n;
        // Writing every element must stay inside the block (the sanitizer build checks it).
        for (int32_t i = 0; i < n; ++i)
            p[i] = -1.5f;
        AlignedFloatFree(p);
    }
}

TEST(AlignedMemory, ReusedMemoryIsZeroedAgain)
{
    // The heap tends to hand a freed block straight back: dirty it so the fill is what is seen.
    for (int round = 0; round < 4; ++round)
    {
        float* p = AlignedFloatAlloc(1000);
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(AllZero(p, 1000)) << round;
        memset(p, 0xa5, 1000 * sizeof(float));
        AlignedFloatFree(p);
    }
}

TEST(AlignedMemory, NoArrayForZeroOrNegativeCounts)
{
    for (int32_t n : {0, -1, -3, INT32_MIN})
        EXPECT_EQ(nullptr, AlignedFloatAlloc(n)) << n;
    AlignedFloatFree(nullptr);
    AlignedFree(nullptr);
}

TEST(AlignedMemory, AlignmentMustBeAPowerOfTwo)
{
    for (size_t alignment : {size_t{0}, size_t{3}, size_t{12}, size_t{24}, size_t{100}})
        EXPECT_EQ(nullptr, AlignedAlloc(100, alignment)) << alignment;
    for (size_t alignment : {size_t{2}, size_t{4}, size_t{16}, size_t{64}, size_t{4096}})
    {
        void* p = AlignedAlloc(100, alignment);
        ASSERT_NE(nullptr, p) << alignment;
        EXPECT_TRUE(AlignedTo(p, alignment)) << alignment;
        memset(p, 0x5a, 100);
        AlignedFree(p);
    }
}

TEST(AlignedMemory, ReplaceAlignedFloatsSwapsAndReleases)
{
    float* field = nullptr;
    ReplaceAlignedFloats(&field, 8);
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(AlignedTo(field, 16));
    EXPECT_TRUE(AllZero(field, 8));
    field[7] = 3.0f;

    ReplaceAlignedFloats(&field, 20);
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(AllZero(field, 20)); // a new array, not the old contents

    // The sanitizer build reports the old arrays if they were not released.
    ReplaceAlignedFloats(&field, 0);
    EXPECT_EQ(nullptr, field);
    ReplaceAlignedFloats(&field, -5);
    EXPECT_EQ(nullptr, field);
}

} // namespace
