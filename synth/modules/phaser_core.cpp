/*
 * Runs a stereo phaser on four lanes, one input pair per Process call. InitPhaserCore comes first,
 * since the pole lookups depend on the rate it sets. Centre and spread are plain fields that take
 * effect at the next SetPhaserPoles, while the feedback and depth setters refresh the gains at
 * once.
 */
#include "synth/modules/phaser_core.h"

#include "synth/modules/effect_math.h"

namespace OSVEL
{

void PhaserCore::InitPhaserCore(float sampleRate)
{
    rate = 2.0f * sampleRate;
    outputStore = Lanes4::Zero();
    centerL = centerR = 0.5f;
    spread = 0.0f;
    feedback = feedbackStore = Lanes4::Zero();
    configured = false;
    // Reads rate, centres and spread, so it follows their assignments.
    ConfigurePhaserStages();
    // The gains that SetFeedback(0) and SetDepthAndWidth(1, 1) would give.
    directGain = Lanes4::Fill(1.0f);
    crossGain = Lanes4::Zero();
    depthComp = Lanes4::Fill(0.5f);
    feedbackComp = Lanes4::Fill(1.0f);
    outGain = Lanes4::Fill(0.5f);
    dcBlocker.Setup(sampleRate, 40.0f);
}

void PhaserCore::ConfigurePhaserStages()
{
    configured = true;
    stageCount = kStageCount;
    for (PhaserStage& stage : stages)
    {
        stage.sectionA.Clear();
        stage.sectionB.Clear();
        InitPoleTableInfo(stage.poleInfo, rate);
        stage.poleL = stage.poleR = 0.0f;
        // The remembered pitch of 0 differs from a centre of 0.5, which makes SetPhaserPoles look
        // the poles up.
        stage.cutoffL = stage.cutoffR = 0.0f;
    }
    centerIndex = static_cast<float>(stageCount - 1) * 0.5f;
    SetPhaserPoles();
}

void PhaserCore::SetPhaserPoles()
{
    for (int32_t j = 0; j < stageCount; ++j)
    {
        PhaserStage& stage = stages[j];
        // With centre 0.5 and spread 0.1 the three stages sit at 0.4, 0.5 and 0.6.
        const float offset = (static_cast<float>(j) - centerIndex) * spread;
        float cL = centerL + offset;
        float cR = centerR + offset;
        if (cL < 0.0f)
            cL = 0.0f;
        if (cR < 0.0f)
            cR = 0.0f;
        if (cL != stage.cutoffL)
        {
            stage.cutoffL = cL;
            stage.poleL = LookupPole(stage.poleInfo, cL);
        }
        if (cR != stage.cutoffR)
        {
            stage.cutoffR = cR;
            stage.poleR = LookupPole(stage.poleInfo, cR);
        }
        // Written even when no lookup ran. The order right, left, right, left matches the lanes of
        // Process.
        stage.sectionA.coef = stage.sectionB.coef =
            Lanes4::Of(stage.poleR, stage.poleL, stage.poleR, stage.poleL);
    }
}

void PhaserCore::SetFeedback(float fb)
{
    feedback = Lanes4::Fill(fb);
    feedbackComp = Lanes4::Fill(1.0f - fb * 0.5f);
    // Both setters multiply the two stored factors, so neither undoes the other and their order is
    // free.
    outGain = depthComp * feedbackComp;
}

void PhaserCore::SetDepthAndWidth(float depth, float width)
{
    const float w = ClampUnit(width);
    // Depth 1 gives d = 0.5: width 1 then yields direct 1 and cross 0, width 0 yields 0.5 for
    // both.
    const float d = depth * 0.5f;
    depthComp = Lanes4::Fill(1.0f - d);
    outGain = feedbackComp * depthComp;
    directGain = Lanes4::Fill((1.0f + w) * d);
    crossGain = Lanes4::Fill((1.0f - w) * d);
}

Lanes4 PhaserCore::Chain(Lanes4 u)
{
    for (int32_t j = 0; j < stageCount; ++j)
        u = stages[j].sectionB.Step(stages[j].sectionA.Step(u));
    return u;
}

Lanes4 PhaserCore::Process(float left, float right)
{
    // Lane 0 second pass right, 1 second pass left, 2 first pass right, 3 first pass left.
    const Lanes4 x = Lanes4::Of(outputStore.Lane(2), outputStore.Lane(3), right, left);
    const Lanes4 h = dcBlocker.Step(x);
    // Both runs take the same h, but the second feeds back the first one's result; the store then
    // carries over to the next sample.
    feedbackStore = Chain(h + feedback * feedbackStore);
    feedbackStore = Chain(h + feedback * feedbackStore);
    const Lanes4 z = feedbackStore;
    // The dry part is x, taken ahead of the DC blocker.
    outputStore = (z.SwapPairs() * crossGain + z * directGain + x) * outGain;
    return outputStore;
}

void PhaserCore::ClearMemories()
{
    for (PhaserStage& stage : stages)
    {
        stage.sectionA.Clear();
        stage.sectionB.Clear();
    }
    dcBlocker.Clear();
    feedbackStore = Lanes4::Zero();
    outputStore = Lanes4::Zero();
}

} // namespace OSVEL
