/*
 * Adds a number of inputs fixed at construction and decides when the sum is worth announcing.
 * Update has the base class regroup the inputs, then picks a state for the base class to render.
 */
#include "synth/modules/mod_multi_add.h"

#include <cstdio>

namespace OSVEL
{

CModMultiAdd::CModMultiAdd(int32_t count)
    : CModMultiAddBase(count), outputPort(count), inputCount(count),
      inputs(new float*[static_cast<size_t>(count)]()),
      inputNames(new char[static_cast<size_t>(count)][kModuleNameLength]())
{
}

bool CModMultiAdd::GetPortInfo(int32_t port, PortInfo* info)
{
    if (port >= 0 && port < inputCount)
    {
        // Each port has its own name storage, so a call for another port does not overwrite this
        // name.
        std::snprintf(inputNames[port], kModuleNameLength, "Input%d", static_cast<int>(port));
        *info = PortInfo{&inputs[port], kPortInput, kPortSignal, inputNames[port], 0};
        return true;
    }
    if (port == outputPort)
    {
        *info = PortInfo{&output, kPortOutput, kPortSignal, "Output", 0};
        return true;
    }
    return false;
}

void CModMultiAdd::Update(CModPort* changed)
{
    // Must come first: it refreshes runningCount and constant, which the tests below read.
    const float previous = Regroup(changed);
    if (changed->activity == kActivityIdle)
    {
        if (runningCount != 0)
            return;
        runState = kRunDraining;
        Activate();
        // The second test catches the last running input coming to rest at 0, which leaves the
        // constant unchanged.
        if (constant != previous || ports[outputPort]->activity != kActivityIdle)
        {
            drain = blockLength;
            Send(outputPort, kActivityIdle);
        }
        return;
    }
    runState = kRunRunning;
    Activate();
    if (ports[outputPort]->activity != kActivityRunning)
        Send(outputPort, kActivityRunning);
}

} // namespace OSVEL
