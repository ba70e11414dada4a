/*
 * Carries out the state changes the global effects share: on, bypassed, draining and idle. An
 * effect's Update picks the state through TakeOnState, TakeBypassState or EnterDraining, which
 * also tell the next effect when the outputs begin to run or come to rest. While draining, the
 * render step calls Drain until the block of zeros is written, and ResumeIfLive can then bring the
 * effect back.
 */
#include "synth/modules/mod_effect.h"

#include "synth/modules/effect_math.h"

#include <algorithm>

namespace OSVEL
{

void CModEffect::PassThrough(int32_t start, int32_t n)
{
    std::copy(inputL + start, inputL + start + n, outputL + start);
    std::copy(inputR + start, inputR + start + n, outputR + start);
}

bool CModEffect::InputsSilent() const
{
    // An input at rest can still hold a constant other than 0, so its activity alone does not
    // prove silence.
    return ports[kInputL]->activity != kActivityRunning && inputL[position] == 0.0f &&
           ports[kInputR]->activity != kActivityRunning && inputR[position] == 0.0f;
}

bool CModEffect::AnyRunning(std::initializer_list<int32_t> portIndices) const
{
    for (int32_t port : portIndices)
        if (ports[port]->activity == kActivityRunning)
            return true;
    return false;
}

bool CModEffect::InputBecameLive(const CModPort* changed) const
{
    return (changed->index == kInputL || changed->index == kInputR) &&
           (ports[kInputL]->activity == kActivityRunning || ports[kInputR]->activity == kActivityRunning);
}

void CModEffect::TakeOnState(bool moving)
{
    SendOutputsRunningIfNot();
    runState = moving ? kRunModulated : kRunRunning;
    Activate();
}

void CModEffect::SendOutputs(int32_t activity) const
{
    Send(outputPortL_, activity);
    Send(outputPortR_, activity);
}

bool CModEffect::EnterDraining()
{
    runState = kRunDraining;
    Activate();
    // With the outputs at rest already, drain keeps what is left of it, so a repeated silent event
    // neither restarts the countdown nor sends idle twice.
    if (OutputsIdle())
        return false;
    drain = blockLength;
    SendOutputs(kActivityIdle);
    return true;
}

void CModEffect::TakeBypassState()
{
    SendOutputsRunningIfNot();
    runState = kRunBypass;
    Activate();
}

void CModEffect::TakeBypassOrDrain()
{
    if (InputsSilent())
        EnterDraining();
    else
        TakeBypassState();
}

void CModEffect::EndTail(int32_t start, int32_t n)
{
    runState = kRunDraining;
    drain = blockLength;
    Activate();
    SendOutputs(kActivityIdle);
    Drain(start, n);
}

bool CModEffect::Drain(int32_t start, int32_t n)
{
    const int32_t m = TakeDrain(&drain, n);
    if (runState == kRunIdle)
        return true;
    std::fill(outputL + start, outputL + start + m, 0.0f);
    std::fill(outputR + start, outputR + start + m, 0.0f);
    return false;
}

void CModEffect::ResumeIfLive(int32_t n)
{
    if (InputsSilent())
        return;
    // Input L stands in for the changed port, so an Update that asks InputBecameLive sees a change
    // of an input. Update may choose draining again, hence the state check before Render.
    Update(ports[kInputL].get());
    if (runState != kRunIdle && runState != kRunDraining)
        Render(n);
}

bool CModEffect::OutputsSilentOver(int32_t start, int32_t n) const
{
    for (int32_t i = start + n - 1; i >= start; --i)
    {
        if (!IsSilentSample(outputL[i]) || !IsSilentSample(outputR[i]))
            return false;
    }
    return true;
}

} // namespace OSVEL
