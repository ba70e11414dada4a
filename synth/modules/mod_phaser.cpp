/*
 * Runs the stereo signal through a PhaserCore and chooses, on each input event, between plain,
 * modulated, bypassed and fading-tail rendering. Update first brings the core's settings up to
 * date, even in bypass, then sets runState, on which Render dispatches. Once the inputs are silent
 * the core keeps processing them while a falling gain fades its output, and EndTail closes the
 * fade.
 */
#include "synth/modules/mod_phaser.h"

#include "synth/modules/effect_math.h"

#include <algorithm>

namespace OSVEL
{

CModPhaser::CModPhaser() : CModEffect(kOutputL, kOutputR), core(new PhaserCore) {}

bool CModPhaser::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&centerFreq, kPortInput, kPortSignal, "CenterFreq", 0},
        {&lrOffset, kPortInput, kPortSignal, "LROffset", 0},
        {&spread, kPortInput, kPortSignal, "Spread", 0},
        {&feedback, kPortInput, kPortSignal, "Feedback", 0},
        {&depth, kPortInput, kPortSignal, "Depth", 0},
        {&stereoWidth, kPortInput, kPortSignal, "StereoWidth", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
    };
    return DescribePort(table, port, info);
}

void CModPhaser::Init()
{
    core->InitPhaserCore(sampleRate);
    // A tail fades over one second.
    tailLength = sampleRate > 0.0f ? sampleRate : 5.0f;
    tailStart = 1.0f;
    tailTarget = 0.0f;
    tailActive = true;
    tailCount = static_cast<int32_t>(tailLength);
    tailStep = -tailGain / tailLength;
}

void CModPhaser::TakePitches(int32_t at)
{
    // The two sides sit LROffset apart: a centerFreq of 60 and an offset of 2 give 59 left and 61
    // right. SetPhaserPoles takes no arguments, so it must follow the three assignments.
    core->centerL = centerFreq[at] - 1.0f;
    core->centerR = core->centerL + lrOffset[at];
    core->spread = spread[at];
    core->SetPhaserPoles();
}

void CModPhaser::TakeControls(int32_t at)
{
    TakePitches(at);
    core->SetFeedback(feedback[at]);
    core->SetDepthAndWidth(depth[at], stereoWidth[at]);
}

// At 48000 Hz the gain starts at 1 and loses 1/48000 per sample, so it is at 0.75 after 12000
// samples.
void CModPhaser::RestartFade()
{
    tailActive = true;
    tailCount = static_cast<int32_t>(tailLength);
    tailGain = tailStart;
    tailStep = (tailTarget - tailStart) / tailLength;
}

void CModPhaser::Update(CModPort* changed)
{
    switch (changed->index)
    {
    case kCenterFreq:
    case kLROffset:
    case kSpread:
        TakePitches(position);
        break;
    case kFeedback:
        core->SetFeedback(feedback[position]);
        break;
    case kDepth:
    case kStereoWidth:
        core->SetDepthAndWidth(depth[position], stereoWidth[position]);
        break;
    default:
        break;
    }
    if (InputsSilent())
    {
        // Any change while the tail fades starts the fade again from the beginning.
        RestartFade();
        runState = kRunTail;
    }
    else
    {
        SendOutputsRunningIfNot();
        // Only the inputs behind the core's settings count here; running audio inputs alone keep
        // the plain loop.
        const bool moving = AnyRunning({kDepth, kLROffset, kCenterFreq, kFeedback, kStereoWidth, kSpread});
        runState = onOff == 0 ? kRunBypass : moving ? kRunModulated : kRunRunning;
    }
    Activate();
}

void CModPhaser::RenderPhaser(int32_t start, int32_t n)
{
    PhaserCore& c = *core;
    for (int32_t i = start; i < start + n; ++i)
    {
        const Lanes4 out = c.Process(inputL[i], inputR[i]);
        outputL[i] = out.Lane(1);
        outputR[i] = out.Lane(0);
    }
}

void CModPhaser::RenderPhaserModulated(int32_t start, int32_t n)
{
    for (int32_t k = 1; k <= n; ++k)
    {
        // With start 100 and n 20, the controls of sample 100 are taken before sample 107 is
        // rendered and those of 108 before 115; the samples up to 119 keep the latter.
        if (k % 8 == 0)
            TakeControls(start + k - 8);
        RenderPhaser(start + k - 1, 1);
    }
}

void CModPhaser::RenderPhaserTail(int32_t start, int32_t n)
{
    RenderPhaser(start, n);
    bool audible = false;
    for (int32_t i = start; i < start + n; ++i)
    {
        // The step after the last counted one lands exactly on tailTarget, which removes the
        // rounding left by repeated addition.
        if (tailCount < 1)
        {
            tailActive = false;
            tailStep = 0.0f;
            tailGain = tailTarget;
        }
        --tailCount;
        tailGain += tailStep;
        outputL[i] *= tailGain;
        outputR[i] *= tailGain;
        audible = audible || !IsSilentSample(outputL[i]) || !IsSilentSample(outputR[i]);
    }
    // The tail ends early when the whole faded segment counts as silent by IsSilentSample;
    // otherwise it ends with the segment in which the count ran out.
    if (audible && tailActive)
        return;
    EndTail(start, n);
}

void CModPhaser::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        Drain(position, n);
        break;
    case kRunRunning:
        RenderPhaser(position, n);
        break;
    case kRunModulated:
        RenderPhaserModulated(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    case kRunTail:
        RenderPhaserTail(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
