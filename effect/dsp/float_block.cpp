#include "effect/dsp/float_block.h"

#include <cmath>
#include <cstring>

namespace DSP
{

// The mixing loops take four samples per step and then the one to three left over; each
// element is still handled on its own, so the results equal a one-by-one loop.

void AddBlock(const float* a, const float* b, float* out, int32_t n)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        out[i] = a[i] + b[i];
        out[i + 1] = a[i + 1] + b[i + 1];
        out[i + 2] = a[i + 2] + b[i + 2];
        out[i + 3] = a[i + 3] + b[i + 3];
    }
    for (; i < n; ++i)
        out[i] = a[i] + b[i];
}

void AverageBlock(const float* src, float* dst, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const float sum = dst[i] + src[i];
        dst[i] = sum * 0.5f;
    }
}

void AccumulateBlock(const float* src, float* dst, int32_t n)
{
    // The same sum, dst[i] + src[i], written back in place.
    AddBlock(dst, src, dst, n);
}

void AccumulateBlockScaled(const float* src, float* dst, int32_t n, float gain)
{
    if (gain == 1.0f)
    {
        AccumulateBlock(src, dst, n);
        return;
    }
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        dst[i] = dst[i] + src[i] * gain;
        dst[i + 1] = dst[i + 1] + src[i + 1] * gain;
        dst[i + 2] = dst[i + 2] + src[i + 2] * gain;
        dst[i + 3] = dst[i + 3] + src[i + 3] * gain;
    }
    for (; i < n; ++i)
        dst[i] = dst[i] + src[i] * gain;
}

float BlockPeakMagnitude(const float* src, int32_t n)
{
    float m = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const float s = src[i] * src[i];
        if (s > m)
            m = s;
    }
    return std::sqrt(m);
}

void ClearFloats(float* dst, int32_t n)
{
    if (n > 0)
        memset(dst, 0, static_cast<size_t>(n) * sizeof(float));
}

void ClearDoubles(double* dst, int32_t n)
{
    if (n > 0)
        memset(dst, 0, static_cast<size_t>(n) * sizeof(double));
}

} // namespace DSP
