#include "effect/dsp/cpu_features.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{

using namespace DSP;

// A processor that reports a chosen highest leaf and chosen leaf-1 registers.
struct FakeProcessor
{
    static uint32_t highestLeaf;
    static uint32_t ecx;
    static uint32_t edx;
    static int leafOneQueries;

    static CpuIdRegisters Query(uint32_t leaf, uint32_t)
    {
        if (leaf == 0)
            return {highestLeaf, 0, 0, 0};
        ++leafOneQueries;
        return {0, 0, ecx, edx};
    }
};
uint32_t FakeProcessor::highestLeaf = 0;
uint32_t FakeProcessor::ecx = 0;
uint32_t FakeProcessor::edx = 0;
int FakeProcessor::leafOneQueries = 0;

class CpuFeatures : public ::testing::Test
{
protected:
    // The tests replay other processors; put the real answer back for whatever runs next.
    void TearDown() override { DetectCpuFeatures(); }
};

TEST_F(CpuFeatures, DetectionRanAtLoadAndMatchesTheProcessor)
{
    // Every x86_64 processor has MMX, FXSR and SSE, so set bytes show the load-time detection ran.
    const CpuFeatureFlags& loaded = DetectedCpuFeatures();
    EXPECT_EQ(1, loaded.mmx);
    EXPECT_EQ(1, loaded.fxsr);
    EXPECT_EQ(1, loaded.sse);
    EXPECT_EQ(__builtin_cpu_supports("sse3") ? 1 : 0, loaded.sse3);
    EXPECT_EQ(__builtin_cpu_supports("ssse3") ? 1 : 0, loaded.ssse3);
    EXPECT_EQ(__builtin_cpu_supports("sse4.1") ? 1 : 0, loaded.sse41);
    EXPECT_EQ(__builtin_cpu_supports("sse4.2") ? 1 : 0, loaded.sse42);

    EXPECT_EQ(__builtin_cpu_supports("avx2") != 0, CanUseAvx2());

    const CpuFeatureFlags* again = DetectCpuFeatures();
    EXPECT_EQ(&loaded, again);
    EXPECT_EQ(0, memcmp(&loaded, again, sizeof(CpuFeatureFlags)));
}

TEST_F(CpuFeatures, SseFlagStaysClearSoNoVectorPathIsTaken)
{
    for (uint32_t edx : {0u, 0xffffffffu})
    {
        FakeProcessor::highestLeaf = 7;
        FakeProcessor::ecx = edx;
        FakeProcessor::edx = edx;
        DetectCpuFeaturesWith(&FakeProcessor::Query);
        EXPECT_FALSE(SseFlag());
        for (int32_t count : {INT32_MIN, -1, 0, 3, 4, 5, 512, INT32_MAX})
            EXPECT_FALSE(CanUseVectorBlock(&count)) << count;
    }
    DetectCpuFeatures();
    EXPECT_FALSE(SseFlag());
}

TEST_F(CpuFeatures, EachByteComesFromItsRegisterBit)
{
    struct Case
    {
        bool inEdx;
        int bit;
        uint8_t CpuFeatureFlags::*flag;
    };
    const Case cases[] = {
        {true, 23, &CpuFeatureFlags::mmx},    {true, 24, &CpuFeatureFlags::fxsr},
        {true, 25, &CpuFeatureFlags::sse},    {false, 0, &CpuFeatureFlags::sse3},
        {false, 9, &CpuFeatureFlags::ssse3},  {false, 19, &CpuFeatureFlags::sse41},
        {false, 20, &CpuFeatureFlags::sse42},
    };
    for (const Case& c : cases)
    {
        FakeProcessor::highestLeaf = 1;
        FakeProcessor::ecx = c.inEdx ? 0 : (1u << c.bit);
        FakeProcessor::edx = c.inEdx ? (1u << c.bit) : 0;
        const CpuFeatureFlags* flags = DetectCpuFeaturesWith(&FakeProcessor::Query);
        for (const Case& other : cases)
            EXPECT_EQ(&other == &c ? 1 : 0, flags->*other.flag) << "bit " << c.bit << " vs " << other.bit;
    }
}

TEST_F(CpuFeatures, NoLeafOneMeansNoFeatures)
{
    // A signed comparison: a highest leaf of 0 or one with the top bit set does not count as 1.
    for (uint32_t highest : {0u, 0x80000001u})
    {
        FakeProcessor::highestLeaf = 1;
        FakeProcessor::ecx = FakeProcessor::edx = 0xffffffffu;
        DetectCpuFeaturesWith(&FakeProcessor::Query);
        FakeProcessor::highestLeaf = highest;
        FakeProcessor::leafOneQueries = 0;
        const CpuFeatureFlags* flags = DetectCpuFeaturesWith(&FakeProcessor::Query);
        const CpuFeatureFlags none = {};
        EXPECT_EQ(0, memcmp(&none, flags, sizeof(none))) << highest;
        EXPECT_EQ(0, FakeProcessor::leafOneQueries);
    }
}

// A processor with leaf 7, and the system's control register.
struct WideProcessor
{
    static uint32_t leafOneEcx;
    static uint32_t leafSevenEbx;
    static uint64_t control;
    static int controlReads;

    static CpuIdRegisters Query(uint32_t leaf, uint32_t)
    {
        if (leaf == 0)
            return {7, 0, 0, 0};
        if (leaf == 7)
            return {0, leafSevenEbx, 0, 0};
        return {0, 0, leafOneEcx, 1u << 25};
    }
    static uint64_t Control()
    {
        ++controlReads;
        return control;
    }
};
uint32_t WideProcessor::leafOneEcx = 0;
uint32_t WideProcessor::leafSevenEbx = 0;
uint64_t WideProcessor::control = 0;
int WideProcessor::controlReads = 0;

TEST_F(CpuFeatures, Avx2OnlyWithTheInstructionsAndTheSystemSavingTheirRegisters)
{
    const uint32_t avx = 1u << 28, osxsave = 1u << 27, avx2 = 1u << 5;
    struct Case
    {
        uint32_t ecx;
        uint32_t ebx;
        uint64_t control;
        bool usable;
    };
    const Case cases[] = {
        {avx | osxsave, avx2, 6, true},  {avx | osxsave, avx2, 0xE7, true}, {avx | osxsave, 0, 6, false},
        {avx, avx2, 6, false},           {osxsave, avx2, 6, false},         {avx | osxsave, avx2, 2, false},
        {avx | osxsave, avx2, 4, false}, {avx | osxsave, ~avx2, 6, false},
    };
    for (const Case& c : cases)
    {
        WideProcessor::leafOneEcx = c.ecx;
        WideProcessor::leafSevenEbx = c.ebx;
        WideProcessor::control = c.control;
        WideProcessor::controlReads = 0;
        const CpuFeatureFlags* flags = DetectCpuFeaturesWith(&WideProcessor::Query, &WideProcessor::Control);
        EXPECT_EQ(c.usable, CanUseAvx2()) << std::hex << c.ecx << " " << c.ebx << " " << c.control;
        EXPECT_EQ((c.ecx & osxsave) != 0 && (c.ecx & avx) != 0 ? 1 : 0, WideProcessor::controlReads)
            << "the register is read only where the system enables it";
        EXPECT_EQ(1, flags->sse);
        EXPECT_FALSE(SseFlag());
    }
    // A processor without leaf 7 has no AVX2, whatever leaf 1 says.
    FakeProcessor::highestLeaf = 6;
    FakeProcessor::ecx = FakeProcessor::edx = 0xffffffffu;
    DetectCpuFeaturesWith(&FakeProcessor::Query, &WideProcessor::Control);
    EXPECT_FALSE(CanUseAvx2());
}

} // namespace
