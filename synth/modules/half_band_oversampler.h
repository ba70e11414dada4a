#pragma once
// Four times oversampling through two half-band stages each way. Up: stage 0 turns x into
// (p, q), then stage 1 turns p into (s0, s1) and q into (s2, s3). Down: stage 1 turns (s0, s1)
// into d0 and (s2, s3) into d1, then stage 0 turns (d0, d1) into z, four times the level.

#include "synth/modules/half_band_stage.h"

#include <cstdint>

namespace OSVEL
{

struct HalfBandOversampler
{
    static constexpr int32_t kStageCount = 2;
    static constexpr int32_t kFactor = 4;

    void Up(Lanes4 x, Lanes4* s);
    Lanes4 Down(const Lanes4* s);
    // All memories of every stage to 0.
    void Clear();
    // The memories a constant input q leaves behind: q in the up-sampling stages; in down-sampling
    // stage j, whose inputs carry 2^(kStageCount - j - 1) q, that value.
    void Precharge(float q);

    int32_t stageCount = kStageCount;
    int32_t oversampleFactor = kFactor;
    HalfBandStage down[kStageCount];
    HalfBandStage up[kStageCount];
};

} // namespace OSVEL
