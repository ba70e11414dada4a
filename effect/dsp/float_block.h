#pragma once
// Plain loops over blocks of single-precision samples. Each element is read, combined and
// written once, in increasing index order, so in-place calls (out == a, dst == src) are fine.
// A count of 0 or less writes nothing. They keep no state, allocate nothing and may run on
// any thread; the arrays belong to the caller.

#include <cstdint>

namespace DSP
{

// out[i] = a[i] + b[i]
void AddBlock(const float* a, const float* b, float* out, int32_t n);
// dst[i] = (dst[i] + src[i]) * 0.5
void AverageBlock(const float* src, float* dst, int32_t n);
// dst[i] += src[i]
void AccumulateBlock(const float* src, float* dst, int32_t n);
// dst[i] += src[i] * gain, the product rounded first; a gain of exactly 1 is AccumulateBlock.
void AccumulateBlockScaled(const float* src, float* dst, int32_t n, float gain);
// The largest magnitude in the block (NaN samples are skipped); 0 for an empty block.
float BlockPeakMagnitude(const float* src, int32_t n);
void ClearFloats(float* dst, int32_t n);
void ClearDoubles(double* dst, int32_t n);

} // namespace DSP
