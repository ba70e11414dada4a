/*
 * Adds two signals sample by sample, with Update choosing between running and a last constant
 * block, and Render writing whichever was chosen.
 */
#include "synth/modules/mod_add2.h"

namespace OSVEL
{

bool CModAdd2::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&input1, kPortInput, kPortSignal, "Input1", 0},
        {&input2, kPortInput, kPortSignal, "Input2", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModAdd2::Update(CModPort*)
{
    if (ports[kInput1]->activity != kActivityRunning && ports[kInput2]->activity != kActivityRunning)
    {
        runState = kRunDraining;
        // A full block is counted again on each update at rest, so a constant that changes during
        // an earlier drain still gets a whole block of its new sum.
        drain = blockLength;
        Activate();
        Send(kOutput, kActivityIdle);
        return;
    }
    runState = kRunRunning;
    Activate();
    Send(kOutput, kActivityRunning);
}

void CModAdd2::Render(int32_t n)
{
    if (runState == kRunDraining)
        n = TakeDrain(&drain, n);
    else if (runState != kRunRunning)
        return;
    for (int32_t k = position; k < position + n; ++k)
        output[k] = input1[k] + input2[k];
}

} // namespace OSVEL
