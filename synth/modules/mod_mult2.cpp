/*
 * Multiplies two signals with as little work per sample as their activity allows. Update checks
 * which inputs run, leaves what Render needs in runState, liveInput, factor and drain, and
 * announces the output's activity. Render only follows that state and does not look at the ports
 * again.
 */
#include "synth/modules/mod_mult2.h"

namespace OSVEL
{

bool CModMult2::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&input1, kPortInput, kPortSignal, "Input1", 0},
        {&input2, kPortInput, kPortSignal, "Input2", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModMult2::Update(CModPort*)
{
    if (onOff == 0)
    {
        runState = kRunDraining;
        factor = 0.0f;
        Activate();
        // Already resting at zero: nothing to tell.
        if (ports[kOutput]->activity == kActivityIdle && output[position] == 0.0f)
            return;
        // Restarts the count, so a full block of zeros replaces the old product.
        drain = blockLength;
        Send(kOutput, kActivityIdle);
        return;
    }
    const bool running1 = ports[kInput1]->activity == kActivityRunning;
    const bool running2 = ports[kInput2]->activity == kActivityRunning;
    if (running1 && running2)
    {
        runState = kRunRunning;
        Activate();
        Send(kOutput, kActivityRunning);
    }
    else if (running1 || running2)
    {
        liveInput = running1 ? input1 : input2;
        // The resting input is frozen into factor, and a new value of it counts from the next
        // Update: with 0.5 at rest, a live sample of 0.4 gives 0.2.
        factor = running1 ? input2[position] : input1[position];
        runState = kRunScaled;
        Activate();
        Send(kOutput, kActivityRunning);
    }
    else
    {
        // Resting inputs of 0.5 and 0.25 leave the constant 0.125.
        factor = input1[position] * input2[position];
        drain = blockLength;
        runState = kRunDraining;
        Activate();
        Send(kOutput, kActivityIdle);
    }
}

void CModMult2::Render(int32_t n)
{
    const int32_t end = position + n;
    switch (runState)
    {
    case kRunRunning:
        for (int32_t k = position; k < end; ++k)
            output[k] = input1[k] * input2[k];
        break;
    case kRunScaled:
        for (int32_t k = position; k < end; ++k)
            output[k] = liveInput[k] * factor;
        break;
    case kRunDraining:
    {
        // The loop is bounded by m, not n, so samples past the end of the hold are left alone.
        const int32_t m = TakeDrain(&drain, n);
        for (int32_t k = position; k < position + m; ++k)
            output[k] = factor;
        break;
    }
    default:
        break;
    }
}

} // namespace OSVEL
