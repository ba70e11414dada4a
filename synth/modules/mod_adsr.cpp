/*
 * Drives an envelope generator from gate and control signals and decides when the module renders.
 * Update turns port events into generator stages and steps, then picks a run state; Render acts on
 * that state and moves on to holding by itself when the level becomes constant. Holding writes one
 * block of holdValue, marks the output idle and lets the module rest until an event wakes it. A
 * kill fade is multiplied over the normal release and takes precedence over control changes until
 * a new gate-on.
 */
#include "synth/modules/mod_adsr.h"

#include <algorithm>

namespace OSVEL
{

bool CModADSR::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&killVoice, kPortInput, kPortFloat, "KillVoice", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&gate, kPortInput, kPortSignal, "Gate", 0},
        {&attack, kPortInput, kPortSignal, "Attack", 0},
        {&decay, kPortInput, kPortSignal, "Decay", 0},
        {&sustain, kPortInput, kPortSignal, "Sustain", 0},
        {&release, kPortInput, kPortSignal, "Release", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
        {&activeOut, kPortOutput, kPortInt, "Active", 0},
    };
    return DescribePort(table, port, info);
}

void CModADSR::Init()
{
    generator = EnvelopeGenerator(sampleRate);
    activeOut = 0;
    holdValue = 0.0f;
    fade = AcquireKillFadeTable(sampleRate);
    // The raw pointer is valid as long as the shared fade member holds the table.
    fadeTable = fade->gains.data();
    fadeLength = fade->length;
}

void CModADSR::Reset()
{
    generator.GoIdle();
    // Whoever counts active voices starts over with the engine; nothing is told.
    activeOut = 0;
    holdValue = 0.0f;
    EnterHold(position);
}

void CModADSR::Update(CModPort* changed)
{
    const int32_t port = changed->index;
    const float g = gate[position];
    switch (port)
    {
    case kAttack:
        generator.attackStep = EnvelopeStep(attack[position], sampleRate);
        break;
    case kDecay:
        generator.decayStep = EnvelopeStep(decay[position], sampleRate);
        break;
    case kRelease:
        generator.releaseStep = EnvelopeStep(release[position], sampleRate);
        break;
    case kSustain:
        generator.SetSustain(sustain[position]);
        break;
    case kGate:
        // Only a change of value counts: 0.8 after 0.6 restarts the attack, 0.8 after 0.8 does
        // nothing.
        if (g != generator.lastGate)
        {
            // A new gate-on restarts the attack from 0, whatever the level now.
            if (g >= 0.5f)
            {
                generator.stage = EnvelopeGenerator::kAttack;
                generator.attackPos = generator.decayPos = generator.releasePos = 0.0f;
            }
            else
            {
                generator.stage = EnvelopeGenerator::kRelease;
                // Starting from the last output rather than the sustain level avoids a jump when
                // the gate ends during attack or decay.
                generator.releaseStart = generator.lastOutput;
            }
            generator.lastGate = g;
        }
        break;
    default:
        break;
    }

    if (onOff == 0)
    {
        // Already resting at 0, so no further block of zeros is needed.
        if (ports[kOutput]->activity == kActivityIdle && holdValue == 0.0f)
            return;
        // Switched off: a constant 0, with "Active" left as it is.
        generator.GoIdle();
        holdValue = 0.0f;
        holdCount = blockLength;
        runState = kRunDraining;
        Activate();
        Send(kOutput, kActivityIdle);
        return;
    }

    if (port == kKillVoice)
    {
        if (generator.stage == EnvelopeGenerator::kIdle)
            return;
        // With the gate already at 0 a release is under way and keeps its own starting level.
        // Clearing lastGate makes the next non-zero gate count as new, even at the same value as
        // before.
        if (generator.lastGate != 0.0f)
        {
            generator.stage = EnvelopeGenerator::kRelease;
            generator.lastGate = 0.0f;
            generator.releaseStart = generator.lastOutput;
        }
        StartKillFade();
    }
    if (port == kGate && g > 0.5f)
        SetActive(1);
    // Without an active note a control change is only noted in the generator; nothing is rendered.
    if (activeOut == 0)
        return;
    if (ports[kOutput]->activity != kActivityRunning)
        Send(kOutput, kActivityRunning);
    // Only a new gate-on leaves the fade.
    if (runState == kRunKillFade && !(port == kGate && g != 0.0f))
        return;
    // This also wakes a sleeping sustain: after a control change Render finds the sustain stage
    // and holds one block of the generator's current level.
    runState = ControlsRunning() ? kRunModulatedTimes : kRunConstantTimes;
    Activate();
}

void CModADSR::StartKillFade()
{
    fadeEnd = 0.0f;
    fadeStart = 1.0f;
    fadeIndex = 0;
    fading = true;
    // With start 1 and end 0 the scale is 1 and the offset 0, so the table's gains apply
    // unchanged.
    fadeOffset = fadeEnd;
    fadeScale = fadeStart - fadeEnd;
    runState = kRunKillFade;
    Activate();
}

bool CModADSR::ControlsRunning() const
{
    for (int32_t port : {kAttack, kDecay, kSustain, kRelease})
        if (ports[port]->activity == kActivityRunning)
            return true;
    return false;
}

void CModADSR::TakeAllControls()
{
    // Read once per Render call, so a running control moves the envelope in steps of one call, not
    // per sample.
    generator.attackStep = EnvelopeStep(attack[position], sampleRate);
    generator.decayStep = EnvelopeStep(decay[position], sampleRate);
    generator.releaseStep = EnvelopeStep(release[position], sampleRate);
    generator.SetSustain(sustain[position]);
}

void CModADSR::EnterHold(int32_t time)
{
    // A whole block is counted from here, and may therefore finish in a later Render call.
    holdCount = blockLength;
    runState = kRunDraining;
    Activate();
    SendPortValue(ports[kOutput].get(), time, kActivityIdle);
}

void CModADSR::RenderHold(int32_t n)
{
    const int32_t m = TakeDrain(&holdCount, n);
    std::fill(output + position, output + position + m, holdValue);
}

void CModADSR::SetActive(int32_t value)
{
    // Repeats are not sent, because a receiver that counts starts and ends, as CModActiveVoices
    // does, would count the same voice twice.
    if (value == activeOut)
        return;
    activeOut = value;
    Send(kActive, kActivityIdle);
}

void CModADSR::HoldAt(float value, int32_t n)
{
    holdValue = value;
    EnterHold(position);
    // Filling starts within the same call, so the samples that triggered the hold are not left
    // unwritten.
    RenderHold(n);
}

void CModADSR::RenderOrFinish(int32_t n)
{
    // Checked before rendering, so an envelope that goes idle during one call is finished off by
    // the next.
    if (generator.stage == EnvelopeGenerator::kIdle)
    {
        // Finished: "Active" drops and one block of 0 follows.
        SetActive(0);
        HoldAt(0.0f, n);
        return;
    }
    generator.Render(output + position, n);
}

void CModADSR::Render(int32_t n)
{
    switch (runState)
    {
    case kRunConstantTimes:
        // A sustain with constant times is a constant: one block of it, then sleep.
        if (generator.stage == EnvelopeGenerator::kSustain)
            HoldAt(generator.sustain, n);
        else
            RenderOrFinish(n);
        break;
    case kRunModulatedTimes:
        TakeAllControls();
        RenderOrFinish(n);
        break;
    case kRunDraining:
        RenderHold(n);
        break;
    case kRunKillFade:
    {
        // The loop below clears fading when the table runs out, and the note ends one call later.
        // With 10 gains left and n = 64, 10 samples are faded, 54 get gain 0, and the next call
        // comes here.
        if (!fading)
        {
            generator.GoIdle();
            HoldAt(0.0f, n);
            SetActive(0);
            break;
        }
        TakeAllControls();
        // If the release finishes before the fade does, this already switches to holding 0; the
        // gains below then multiply zeros, and the next call continues the hold.
        RenderOrFinish(n);
        float* out = output + position;
        for (int32_t i = 0; i < n; ++i)
        {
            float gain = fadeEnd;
            if (fadeIndex < fadeLength)
                gain = fadeTable[fadeIndex++] * fadeScale + fadeOffset;
            else
                fading = false;
            out[i] *= gain;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace OSVEL
