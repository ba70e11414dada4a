#pragma once
// The phaser's signal path: a 40 Hz DC blocker, then three stages of two all-pass sections each
// inside a feedback loop run twice per sample (the doubled rate), then the mix of the wet signal,
// its cross-channel share and the dry signal.
//
// The whole phaser runs twice in series: the four lanes hold the first pass (lane 3 left,
// lane 2 right) and the second pass (lane 1 left, lane 0 right), and the second pass takes the
// first pass's output of the previous sample, so that one vector chain serves both.

#include "synth/modules/dc_blocker.h"
#include "synth/modules/four_lanes.h"
#include "synth/modules/phaser_stage.h"

#include <cstdint>

namespace OSVEL
{

struct PhaserCore
{
    static constexpr int32_t kStageCount = 3;

    // The processing rate (twice the sample rate), the resting gains, the DC blocker, and stages
    // at the centre pitch 0.5.
    void InitPhaserCore(float sampleRate);
    // Stages with clear sections and poles, acquiring the pole table of the processing rate,
    // then the poles of the current centre and spread.
    void ConfigurePhaserStages();
    // Stage j sits at the centre + (j - 1) spread, a pitch below 0 raised to 0; a pole is looked
    // up only when its pitch changed.
    void SetPhaserPoles();
    void SetFeedback(float fb);
    void SetDepthAndWidth(float depth, float width);
    // One input pair (left, right) through both passes; returns the output of all four lanes.
    Lanes4 Process(float left, float right);
    // The engine's effect reset: sections, DC blocker, feedback and output stores to 0. Poles and
    // gains stay; the section coefficients come back with the next pole computation.
    void ClearMemories();

    PhaserStage stages[kStageCount];
    DcBlocker dcBlocker;
    bool configured = false;
    int32_t stageCount = kStageCount;
    float rate = 0.0f;
    float centerL = 0.5f;
    float centerR = 0.5f;
    float spread = 0.0f;
    float centerIndex = 1.0f;
    Lanes4 outputStore = Lanes4::Zero();
    Lanes4 feedback = Lanes4::Zero();
    Lanes4 feedbackStore = Lanes4::Zero();
    Lanes4 directGain = Lanes4::Fill(1.0f);
    Lanes4 crossGain = Lanes4::Zero();
    Lanes4 depthComp = Lanes4::Fill(0.5f);
    Lanes4 feedbackComp = Lanes4::Fill(1.0f);
    Lanes4 outGain = Lanes4::Fill(0.5f);

private:
    Lanes4 Chain(Lanes4 u);
};

} // namespace OSVEL
