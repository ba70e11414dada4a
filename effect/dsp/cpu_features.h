#pragma once
// Processor features, detected once while the library loads, and the process-wide SSE flag
// that block routines consult before taking a vector path.
//
// The flag is cleared by the detection and never set, so every routine runs its plain path.
// The seven feature bytes are recorded for inspection only. The detection also finds out
// whether AVX2 can be used (the processor has it and the system saves its registers); the
// filter cache pairs' lane runs take their wider form then, which gives the same bits.
// All of it is written on the loading thread before any other code of the library runs and
// only read afterwards, so it needs no lock.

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
// The system's extended control register 0 (which register sets it saves on a task switch).
using ExtendedControlQuery = uint64_t (*)();

// Runs the identification instruction, records the feature bytes, clears the SSE flag and
// returns the recorded bytes. Runs once at library load; callable again (it gives the same result).
const CpuFeatureFlags* DetectCpuFeatures();
// The same detection over a given query in place of the instruction (tests use it to play a
// processor the machine is not). The control register is read only when the query reports
// that the system enables it; without a control query that is the processor's own register,
// read only when this processor reports it too.
const CpuFeatureFlags* DetectCpuFeaturesWith(CpuIdQuery query, ExtendedControlQuery control = nullptr);

// The bytes recorded by the last detection.
const CpuFeatureFlags& DetectedCpuFeatures();

// AVX2 instructions (leaf 7, EBX bit 5), with AVX (leaf 1, ECX bit 28) and the system saving the
// SSE and AVX registers (leaf 1, ECX bit 27, and bits 1 and 2 of the control register).
bool CanUseAvx2();

bool SseFlag();
// True when the SSE flag is set and *count is at least 4; with the flag clear, always false.
bool CanUseVectorBlock(const int32_t* count);

} // namespace DSP
