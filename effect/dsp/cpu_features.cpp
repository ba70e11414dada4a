#include "effect/dsp/cpu_features.h"

#include <cpuid.h>

namespace DSP
{

namespace
{

CpuFeatureFlags featureFlags = {};
uint8_t sseFlag = 0;
uint8_t avx2Usable = 0;

CpuIdRegisters ProcessorIdentify(uint32_t leaf, uint32_t subLeaf)
{
    CpuIdRegisters r = {};
    __cpuid_count(leaf, subLeaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

// The instruction that reads the register faults where the system has not enabled it.
uint64_t ProcessorExtendedControl()
{
    if (__get_cpuid_max(0, nullptr) < 1 || ((ProcessorIdentify(1, 0).ecx >> 27) & 1u) == 0)
        return 0;
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

uint8_t Bit(uint32_t word, int bit)
{
    return static_cast<uint8_t>((word >> bit) & 1u);
}

} // namespace

const CpuFeatureFlags* DetectCpuFeaturesWith(CpuIdQuery query, ExtendedControlQuery control)
{
    featureFlags.sse42 = 0;
    const int32_t highestLeaf = static_cast<int32_t>(query(0, 0).eax);
    featureFlags = CpuFeatureFlags{};
    avx2Usable = 0;
    if (highestLeaf >= 1)
    {
        const CpuIdRegisters r = query(1, 0);
        const bool systemSavesRegisters = Bit(r.ecx, 27) != 0;
        if (highestLeaf >= 7 && Bit(r.ecx, 28) != 0 && systemSavesRegisters)
        {
            const uint64_t saved = control != nullptr ? control() : ProcessorExtendedControl();
            avx2Usable = static_cast<uint8_t>(Bit(query(7, 0).ebx, 5) != 0 && (saved & 6u) == 6u);
        }
        featureFlags.mmx = Bit(r.edx, 23);
        featureFlags.fxsr = Bit(r.edx, 24);
        featureFlags.sse = Bit(r.edx, 25);
        featureFlags.sse3 = Bit(r.ecx, 0);
        featureFlags.ssse3 = Bit(r.ecx, 9);
        featureFlags.sse41 = Bit(r.ecx, 19);
        featureFlags.sse42 = Bit(r.ecx, 20);
    }
    sseFlag = 0;
    return &featureFlags;
}

const CpuFeatureFlags* DetectCpuFeatures()
{
    return DetectCpuFeaturesWith(&ProcessorIdentify);
}

const CpuFeatureFlags& DetectedCpuFeatures()
{
    return featureFlags;
}

bool CanUseAvx2()
{
    return avx2Usable != 0;
}

bool SseFlag()
{
    return sseFlag != 0;
}

bool CanUseVectorBlock(const int32_t* count)
{
    return sseFlag != 0 && *count >= 4;
}

} // namespace DSP
