/*
 * Runs a stereo reverb model under the control of ports that may rest or change within a block.
 * Update passes a changed setting to the model and then picks the run state from the on/off switch
 * and from which controls are running; Render follows that state. Both rendering paths end in
 * CheckReverbTail, which stops the work after the sound has died away. modelCleared keeps a
 * switched-off reverb from being cleared again on each update.
 */
#include "synth/modules/mod_reverb.h"

namespace OSVEL
{

bool CModReverb::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&roomSize, kPortInput, kPortSignal, "RoomSize", 0},
        {&damp, kPortInput, kPortSignal, "Damp", 0},
        {&width, kPortInput, kPortSignal, "Width", 0},
        {&preDelay, kPortInput, kPortSignal, "PreDelay", 0},
        {&dryWet, kPortInput, kPortSignal, "DryWet", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModReverb::Init()
{
    model.reset(new ReverbModel(sampleRate));
    model->ClearReverbModel();
    tailCheckCounter = 0;
    tailHold = 0;
    preDelaySamples = 0;
}

void CModReverb::ClearOnce()
{
    // The flag drops only when Update finds the reverb on, so controls moved while it is off do
    // not repeat the clearing.
    if (modelCleared)
        return;
    model->ClearReverbModel();
    modelCleared = true;
}

void CModReverb::Update(CModPort* changed)
{
    // Settings reach the model even while the reverb is off, so they are current when it is
    // switched on.
    switch (changed->index)
    {
    case kRoomSize:
        model->SetRoomSize(roomSize[position]);
        break;
    case kDamp:
        model->SetDamp(damp[position]);
        break;
    case kWidth:
        model->SetWidth(width[position]);
        break;
    case kPreDelay:
        // A control value of 1 means 10 ms: 480 samples at 48 kHz.
        preDelaySamples = static_cast<int32_t>(preDelay[position] * sampleRate * 0.01f);
        model->SetPreDelay(preDelaySamples);
        break;
    case kDryWet:
        model->SetDryWet(dryWet[position]);
        break;
    default:
        break;
    }
    if (onOff != 0)
    {
        modelCleared = false;
        // The first reflections of a new input are still in the pre-delay line.
        if (InputBecameLive(changed))
            tailHold = preDelaySamples;
        // "PreDelay" is not in this list because the modulated path does not reread it; the delay
        // changes only through Update.
        TakeOnState(AnyRunning({kRoomSize, kDamp, kWidth, kDryWet}));
        return;
    }
    ClearOnce();
    TakeBypassOrDrain();
}

void CModReverb::RenderReverb(int32_t start, int32_t n)
{
    model->ProcessReverbModel(inputL + start, inputR + start, outputL + start, outputR + start, n);
    CheckReverbTail(start, n);
}

void CModReverb::RenderReverbModulated(int32_t start, int32_t n)
{
    model->SetDamp(damp[start]);
    model->SetRoomSize(roomSize[start]);
    model->SetWidth(width[start]);
    InRuns(4, start, n,
           [this](int32_t at, int32_t m)
           {
               model->SetDryWet(dryWet[at]);
               model->ProcessReverbModel(inputL + at, inputR + at, outputL + at, outputR + at, m);
           });
    CheckReverbTail(start, n);
}

void CModReverb::CheckReverbTail(int32_t start, int32_t n)
{
    // The hold comes first, so the call counter stands still while it lasts.
    if (HoldingTail(&tailHold, n))
        return;
    // Calls 1 to 11 return here with the counter going from 0 to 11; the 12th goes on and starts
    // the count anew.
    if (tailCheckCounter++ < kTailCheckEvery - 1)
        return;
    tailCheckCounter = 0;
    // Output silence alone is not enough, since live input may still be on its way through the
    // model. The outputs must already be rendered for this segment, hence the call after
    // processing.
    if (!InputsSilent() || !OutputsSilentOver(start, n))
        return;
    EndTail(start, n);
}

void CModReverb::ResetReverb(bool enterDraining)
{
    ClearOnce();
    if (enterDraining)
        EnterDraining();
}

void CModReverb::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        if (Drain(position, n))
            ResumeIfLive(n);
        break;
    case kRunRunning:
        RenderReverb(position, n);
        break;
    case kRunModulated:
        RenderReverbModulated(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
