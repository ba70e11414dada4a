/*
 * Computes one gain per sample from both channels and multiplies it with the make-up gain and the
 * master volume. Update picks the run state and takes the parameters at the current position, and
 * Render dispatches on that state. In the modulated state the parameters are taken once per Render
 * call, from its first sample, while the master volume is read per sample in both the compressing
 * and the bypass path.
 */
#include "synth/modules/mod_compr.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

CModCompr::CModCompr() : CModEffect(kOutputL, kOutputR), compressor(new chunkware_simple::SimpleCompRms) {}

bool CModCompr::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&ratio, kPortInput, kPortSignal, "Ratio", 0},
        {&threshold, kPortInput, kPortSignal, "Threshold", 0},
        {&attack, kPortInput, kPortSignal, "Attack", 0},
        {&release, kPortInput, kPortSignal, "Release", 0},
        {&mode, kPortInput, kPortInt, "Mode", kModeRms},
        {&gain, kPortInput, kPortSignal, "Gain", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModCompr::Init()
{
    compressor->setSampleRate(sampleRate);
    compressor->setRatio(0.1f);
    compressor->setAttack(0.0);
    compressor->setRelease(100.0);
    compressor->setThresh(-8.0);
    compressor->initRuntime();
    makeup = 1.0f;
}

void CModCompr::ApplyParameters(int32_t at)
{
    // A ratio input of 0.05 and a threshold input of -0.8 give slope 0.5 and threshold -8, so
    // reach is 4 and the make-up 16 * 0.003 + 1 = 1.048. The square keeps the make-up at 1 or
    // above; slope 1 or threshold 0 gives exactly 1.
    const float slope = ratio[at] * 10.0f;
    const float thresholdDb = threshold[at] * 10.0f;
    const float reach = (slope - 1.0f) * thresholdDb;
    makeup = reach * reach * 0.003f + 1.0f;
    compressor->setRatio(slope);
    compressor->setThresh(thresholdDb);
    compressor->setAttack(attack[at] * 10.0f);
    compressor->setRelease(release[at] * 10.0f);
}

void CModCompr::Update(CModPort* changed)
{
    // A zero counts as volume off only while the gain port is not running: a moving volume may be
    // 0 at this one sample and audible at the next.
    const bool volumeOff = ports[kGain]->activity != kActivityRunning && gain[position] == 0.0f;
    if (InputsSilent() || volumeOff)
    {
        EnterDraining();
        return;
    }
    SendOutputsRunningIfNot();
    // The envelope starts again from silence.
    if (InputBecameLive(changed))
        compressor->initRuntime();
    ApplyParameters(position);
    // Gain is left out of this list because RenderCompressor reads it for each sample anyway.
    if (onOff != 0)
        TakeOnState(AnyRunning({kRatio, kAttack, kRelease, kThreshold}));
    else
        TakeBypassState();
}

void CModCompr::RenderCompressor(int32_t start, int32_t n)
{
    if (mode != kModePeak && mode != kModeRms)
        return;
    chunkware_simple::SimpleCompRms& c = *compressor;
    const double up = makeup;
    for (int32_t i = start; i < start + n; ++i)
    {
        const double x = inputL[i];
        const double y = inputR[i];
        // In peak mode the louder channel sets the level: 0.3 and -0.5 give 0.5.
        const double level = mode == kModePeak ? std::max(std::fabs(x), std::fabs(y)) : c.rmsLevel(x, y);
        // One gain for both channels: the stereo image stays where it is.
        const double g = c.gainFor(level);
        const double volume = gain[i];
        outputL[i] = static_cast<float>(g * x * up * volume);
        outputR[i] = static_cast<float>(g * y * up * volume);
    }
}

void CModCompr::RenderCompressorModulated(int32_t start, int32_t n)
{
    ApplyParameters(start);
    RenderCompressor(start, n);
}

void CModCompr::RenderGainOnly(int32_t start, int32_t n)
{
    for (int32_t i = start; i < start + n; ++i)
    {
        outputL[i] = inputL[i] * gain[i];
        outputR[i] = inputR[i] * gain[i];
    }
}

void CModCompr::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        Drain(position, n);
        break;
    case kRunRunning:
        RenderCompressor(position, n);
        break;
    case kRunModulated:
        RenderCompressorModulated(position, n);
        break;
    case kRunBypass:
        RenderGainOnly(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
