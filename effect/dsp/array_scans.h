#pragma once
// Scans over a float array of n samples (n of 0 or less reads nothing). The searches start
// from fixed values, so the minimum is 9999 and the maximum -99 for an empty array or when
// no sample passes them. Magnitude scans compare squares (single precision) and return their
// square roots; an empty array has a peak magnitude of 0.
// No state; any thread.

#include <cstdint>

namespace DSP
{

float ArrayMinimum(const float* values, int32_t n);
float ArrayMaximum(const float* values, int32_t n);
// The smallest and the largest magnitude; every sample is tested for both. The smallest
// starts from a square of 9999 (so about 99.995 for an empty array), the largest is 0 then.
void ArrayMagnitudeRange(const float* values, int32_t n, float* smallest, float* largest);
float ArrayPeakMagnitude(const float* values, int32_t n);
// Also writes the index of the first sample with the peak magnitude; *index is not written
// for an empty array.
float ArrayPeakMagnitudeIndex(const float* values, int32_t n, int32_t* index);

} // namespace DSP
