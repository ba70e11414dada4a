/*
 * Turns one four-lane sample into four and four back into one through a two-level tree of
 * half-band stages, whose memories carry over from call to call.
 */
#include "synth/modules/half_band_oversampler.h"

namespace OSVEL
{

void HalfBandOversampler::Up(Lanes4 x, Lanes4* s)
{
    Lanes4 p, q;
    up[0].Up(x, &p, &q);
    // Stage 1 runs twice per input on a single set of memories, so p must pass before q.
    up[1].Up(p, &s[0], &s[1]);
    up[1].Up(q, &s[2], &s[3]);
}

Lanes4 HalfBandOversampler::Down(const Lanes4* s)
{
    const Lanes4 d0 = down[1].Down(s[0], s[1]);
    const Lanes4 d1 = down[1].Down(s[2], s[3]);
    return down[0].Down(d0, d1);
}

void HalfBandOversampler::Clear()
{
    for (int32_t j = 0; j < kStageCount; ++j)
    {
        up[j].Preset(Lanes4::Zero());
        down[j].Preset(Lanes4::Zero());
    }
}

void HalfBandOversampler::Precharge(float q)
{
    for (int32_t j = 0; j < kStageCount; ++j)
    {
        up[j].Preset(Lanes4::Fill(q));
        down[j].Preset(Lanes4::Fill(static_cast<float>(1 << (kStageCount - j - 1)) * q));
    }
}

} // namespace OSVEL
