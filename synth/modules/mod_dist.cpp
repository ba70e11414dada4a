/*
 * Runs left and right together through one DistCore and chooses in Update how the next sub-blocks
 * are rendered. With steady controls the mix and amount are taken once, in Update; with running
 * ones Render takes them again for each short run of samples. Silent inputs lead to draining, and
 * a zero mix or the off switch to bypass, both without touching the core.
 */
#include "synth/modules/mod_dist.h"

#include "synth/modules/effect_math.h"

namespace OSVEL
{

CModDist::CModDist() : CModEffect(kOutputL, kOutputR), core(new DistCore) {}

bool CModDist::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&amount, kPortInput, kPortSignal, "Amount", 0},
        {&dryWet, kPortInput, kPortSignal, "DryWet", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModDist::Init()
{
    // Like every module that the build reseeds the engine's noise with (the chorus does it last).
    engine->m_NoiseState.Seed();
    core->oversampler = HalfBandOversampler();
    core->decimateCount = 0.0f;
    core->distMode = DistCore::kOverDrive;
    core->prechargePending = false;
    core->sampleRate = sampleRate;
    core->downGain = Lanes4::Fill(0.25f);
    core->denormOffset = Lanes4::Fill(1e-18f);
    core->postGain = Lanes4::Zero();
    core->ChangeType(mode);
}

void CModDist::TakeControls(int32_t at)
{
    core->SetMix(ClampUnit(dryWet[at]));
    core->SetDistParams(ClampUnit(amount[at]));
}

void CModDist::Update(CModPort*)
{
    if (InputsSilent())
    {
        // Every such change starts the block of zeros again.
        runState = kRunDraining;
        drain = blockLength;
        // The drain count restarts on each update with silent inputs, but the idle message goes
        // out only if the outputs are not idle yet.
        if (!OutputsIdle())
            SendOutputs(kActivityIdle);
        return;
    }
    SendOutputsRunningIfNot();
    if (dryWet[position] == 0.0f || onOff == 0)
    {
        runState = kRunBypass;
        return;
    }
    // The type is taken up only here, after the early returns, so a mode changed during bypass or
    // draining reaches the core with the next update that gets this far.
    core->ChangeType(mode);
    TakeControls(position);
    runState = AnyRunning({kAmount, kDryWet}) ? kRunModulated : kRunRunning;
}

void CModDist::RenderDist(int32_t start, int32_t n)
{
    DistCore& c = *core;
    for (int32_t i = start; i < start + n; ++i)
    {
        // Lanes 0 and 1 carry left and right; the other two are fed zeros and their results
        // ignored.
        const Lanes4 out = c.Process(Lanes4::Of(inputL[i], inputR[i], 0.0f, 0.0f));
        outputL[i] = out.Lane(0);
        outputR[i] = out.Lane(1);
    }
}

void CModDist::RenderDistModulated(int32_t start, int32_t n)
{
    // With start 0 and n 12 the controls are read at samples 0, 4 and 8.
    InRuns(4, start, n,
           [this](int32_t at, int32_t m)
           {
               TakeControls(at);
               RenderDist(at, m);
           });
}

void CModDist::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        Drain(position, n);
        break;
    case kRunRunning:
        RenderDist(position, n);
        break;
    case kRunModulated:
        RenderDistModulated(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
