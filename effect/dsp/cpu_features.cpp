#include "effect/dsp/cpu_features.h"

#include <cpuid.h>

namespace DSP
{

namespace
{

CpuFeatureFlags featureFlags = {};
uint8_t sseFlag = 0;

CpuIdRegisters ProcessorIdentify(uint32_t leaf, uint32_t subLeaf)
{
    CpuIdRegisters r = {};
    __cpuid_count(leaf, subLeaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

uint8_t Bit(uint32_t word, int bit)
{
    return static_cast<uint8_t>((word >> bit) & 1u);
}

} // namespace

const CpuFeatureFlags* DetectCpuFeaturesWith(CpuIdQuery query)
{
    featureFlags.sse42 = 0;
    const int32_t highestLeaf = static_cast<int32_t>(query(0, 0).eax);
    featureFlags = CpuFeatureFlags{};
    if (highestLeaf >= 1)
    {
        const CpuIdRegisters r = query(1, 0);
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

bool SseFlag()
{
    return sseFlag != 0;
}

bool CanUseVectorBlock(const int32_t* count)
{
    return sseFlag != 0 && *count >= 4;
}

} // namespace DSP
