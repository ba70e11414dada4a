/*
 * Feeds the input through an EchoModel and decides when its tail is over. Update passes the
 * changed port's value on to the model, then picks the run state that Render dispatches on. While
 * the echo is on, each rendered segment finishes with CheckEchoTail, which waits out a hold after
 * a new input before it may end the tail. Init has to run before the other steps, because it
 * creates the model they use.
 */
#include "synth/modules/mod_echo.h"

#include "synth/modules/effect_math.h"

#include <algorithm>

namespace OSVEL
{

bool CModEcho::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&delayL, kPortInput, kPortSignal, "DelayL", 0},
        {&delayR, kPortInput, kPortSignal, "DelayR", 0},
        {&dryWet, kPortInput, kPortSignal, "DryWet", 0},
        {&feedbackInput, kPortInput, kPortSignal, "Feedback", 0},
        {&width, kPortInput, kPortSignal, "Width", 0},
        {&spread, kPortInput, kPortSignal, "Spread", 0},
        {&smearing, kPortInput, kPortSignal, "Smearing", 0},
        {&lpFreq, kPortInput, kPortSignal, "LPFreq", 0},
        {&hpFreq, kPortInput, kPortSignal, "HPFreq", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModEcho::Init()
{
    model.reset(new EchoModel(sampleRate));
    tailHold = 0;
    shorterDelay = 0;
    feedback = 0.0f;
}

// The value is kept here as well as in the model because SetEchoFilters writes it to the model
// again.
void CModEcho::SetFeedback(float value)
{
    feedback = value;
    model->feedback = value;
}

void CModEcho::SetEchoFilters(float lp, float hp)
{
    const float lowCut = FrequencyOf(lp);
    const float highCut = FrequencyOf(hp);
    model->lowpassL.SetCutoff(lowCut);
    model->lowpassR.SetCutoff(lowCut);
    model->highpassL.SetCutoff(highCut);
    model->highpassR.SetCutoff(highCut);
    model->feedback = feedback;
}

void CModEcho::Update(CModPort* changed)
{
    // This runs whether the echo is on or off, so settings changed while it is off still reach the
    // model. The port is dereferenced, so it must not be null.
    switch (changed->index)
    {
    case kDryWet:
        model->SetDryWet(dryWet[position]);
        break;
    case kFeedback:
        SetFeedback(feedbackInput[position]);
        break;
    case kDelayL:
    case kDelayR:
    {
        // Seconds become whole samples with the fraction cut off: 0.25 at a rate of 44100 gives
        // 11025. Both sides are read even if one changed, as SetDelays takes the pair.
        const int32_t l = static_cast<int32_t>(sampleRate * delayL[position]);
        const int32_t r = static_cast<int32_t>(sampleRate * delayR[position]);
        model->SetDelays(l, r);
        shorterDelay = std::min(l, r);
        break;
    }
    case kWidth:
        model->SetWidth(width[position]);
        break;
    case kSpread:
        model->SetSpread(spread[position]);
        break;
    case kSmearing:
        model->SetSmearing(smearing[position]);
        break;
    case kMode:
        model->mode = mode;
        break;
    case kLPFreq:
    case kHPFreq:
        SetEchoFilters(lpFreq[position], hpFreq[position]);
        break;
    default:
        break;
    }
    if (onOff != 0)
    {
        // Rendering can fill the lines again, so the next switch-off has to clear them.
        modelCleared = false;
        // A new input has not come round yet.
        if (InputBecameLive(changed))
            tailHold = shorterDelay;
        // The delays and the mode are not in this list: they reach the model only through Update,
        // and RenderEchoModulated does not follow them.
        TakeOnState(AnyRunning({kDryWet, kFeedback, kLPFreq, kHPFreq, kWidth, kSpread, kSmearing}));
        return;
    }
    // Further updates while the echo stays off skip the clearing.
    if (!modelCleared)
    {
        model->ClearEchoModel();
        modelCleared = true;
    }
    TakeBypassOrDrain();
}

void CModEcho::RenderEcho(int32_t start, int32_t n)
{
    model->ProcessEchoModel(inputL + start, inputR + start, outputL + start, outputR + start, n);
    CheckEchoTail(start, n);
}

void CModEcho::RenderEchoModulated(int32_t start, int32_t n)
{
    model->SetWidth(width[start]);
    model->SetSmearing(smearing[start]);
    model->SetSpread(spread[start]);
    SetFeedback(feedbackInput[start]);
    SetEchoFilters(lpFreq[start], hpFreq[start]);
    InRuns(4, start, n,
           [this](int32_t at, int32_t m)
           {
               model->SetDryWet(dryWet[at]);
               model->ProcessEchoModel(inputL + at, inputR + at, outputL + at, outputR + at, m);
           });
    // Called once for the whole segment and not in each run, so the hold is counted down with the
    // full n.
    CheckEchoTail(start, n);
}

void CModEcho::CheckEchoTail(int32_t start, int32_t n)
{
    if (HoldingTail(&tailHold, n))
        return;
    // The count must exceed the line length: with a length of 11025, a count of 11025 goes on and
    // 11026 passes.
    if (model->silentCount <= model->length)
        return;
    // Cleared even if the inputs are still live, so a quiet stretch within a live input does not
    // end the echo, and the count has to build up again before the next look.
    model->silentCount = 0;
    if (!InputsSilent())
        return;
    EndTail(start, n);
}

void CModEcho::ResetEcho(bool enterDraining)
{
    model->ClearEchoModel();
    modelCleared = true;
    if (enterDraining)
        EnterDraining();
}

void CModEcho::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        if (Drain(position, n))
            ResumeIfLive(n);
        break;
    case kRunRunning:
        RenderEcho(position, n);
        break;
    case kRunModulated:
        RenderEchoModulated(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
