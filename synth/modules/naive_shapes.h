#pragma once
// Naive (not band-limited) single cycles of 256 samples, the raw material of the oscillators' and
// the LFOs' wave tables. Ramps are accumulated sample by sample in single precision, so their
// values are exact multiples of 1/128.

#include <cstdint>

namespace OSVEL
{

// Rises from 0 by 2/256 per sample; the sample that reaches 1.0 becomes -1.0 and the rise goes on
// (-1/128 at the end).
void RisingSawCycle(float* cycle);
// Falls from 1 by 2/256 per sample (-127/128 at the end).
void FallingSawCycle(float* cycle);
// From 0 by 4/256 per sample, turning after the samples at the peaks 1.0 (64) and -1.0 (192).
void TriangleCycle(float* cycle);
// Falls from 1.0 to 1/128, jumps to -1.0 at 128 and rises to -1/128.
void TriSawCycle(float* cycle);
// `first` for the samples below `edge`, `second` from there on.
void StepCycle(float* cycle, int32_t edge, float first, float second);

} // namespace OSVEL
