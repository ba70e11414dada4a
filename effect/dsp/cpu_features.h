#pragma once
// Processor features, detected once while the library loads, and the process-wide SSE flag
// that block routines consult before taking a vector path.
//
// The flag is cleared by the detection and never set, so every routine runs its plain path.
// The feature bytes are recorded for inspection only; nothing chooses a path by them.
// Both are written on the loading thread before any other code of the library runs and
// only read afterwards, so they need no lock.

#include <cstdint>

namespace DSP
{

// Seven bytes, each 0 or 1, from standard identification leaf 1.
struct CpuFeatureFlags
{
    uint8_t mmx;   // EDX bit 23
    uint8_t fxsr;  // EDX bit 24
    uint8_t sse;   // EDX bit 25
    uint8_t sse3;  // ECX bit 0
    uint8_t ssse3; // ECX bit 9
    uint8_t sse41; // ECX bit 19
    uint8_t sse42; // ECX bit 20
};

// Registers of one identification query, in the order eax, ebx, ecx, edx.
struct CpuIdRegisters
{
    uint32_t eax, ebx, ecx, edx;
};
using CpuIdQuery = CpuIdRegisters (*)(uint32_t leaf, uint32_t subLeaf);

// Runs the identification instruction, records the feature bytes, clears the SSE flag and
// returns the recorded bytes. Runs once at library load; callable again (it gives the same result).
const CpuFeatureFlags* DetectCpuFeatures();
// The same detection over a given query in place of the instruction (tests use it to play a
// processor the machine is not).
const CpuFeatureFlags* DetectCpuFeaturesWith(CpuIdQuery query);

// The bytes recorded by the last detection.
const CpuFeatureFlags& DetectedCpuFeatures();

bool SseFlag();
// True when the SSE flag is set and *count is at least 4; with the flag clear, always false.
bool CanUseVectorBlock(const int32_t* count);

} // namespace DSP
