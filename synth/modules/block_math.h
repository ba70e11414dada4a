#pragma once
// Loops over a block of samples that the modules run in every sub-block, four samples at a
// time in vector lanes: every lane makes the plain single-precision operation of its sample,
// so the results are those of the scalar loop. The buffers may be the same or overlap only
// where a loop says so.

#include "synth/modules/four_lanes.h"

#include <cstdint>

namespace OSVEL
{

// out[k] += in[k] for n samples (out and in the same buffer, or apart).
inline void AddInto(float* out, const float* in, int32_t n)
{
    int32_t k = 0;
    for (; k + 4 <= n; k += 4)
        (Lanes4::Load(out + k) + Lanes4::Load(in + k)).Store(out + k);
    for (; k < n; ++k)
        out[k] += in[k];
}

// The oscillator's levels: a = volume x envelope and b = a x pan scale the left side by a - b
// and the right by b, in place.
inline void ApplyPannedLevel(float* left, float* right, const float* volume, const float* envelope,
                             const float* pan, int32_t n)
{
    int32_t k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const Lanes4 a = Lanes4::Load(volume + k) * Lanes4::Load(envelope + k);
        const Lanes4 b = a * Lanes4::Load(pan + k);
        ((a - b) * Lanes4::Load(left + k)).Store(left + k);
        (b * Lanes4::Load(right + k)).Store(right + k);
    }
    for (; k < n; ++k)
    {
        const float a = volume[k] * envelope[k];
        const float b = a * pan[k];
        left[k] = (a - b) * left[k];
        right[k] = b * right[k];
    }
}

} // namespace OSVEL
