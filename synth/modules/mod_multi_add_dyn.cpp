/*
 * Builds an adder whose inputs appear one by one during wiring, and switches its output between
 * running and resting as they change. InitDynModule must run first, since AddInput fills port
 * slots reserved there. The ConnectToNewInput overloads join a source output to a fresh input, for
 * one adder or for a whole container of them. Once wired, Update chooses between running and
 * draining from the changed input and the count of running ones.
 */
#include "synth/modules/mod_multi_add_dyn.h"

#include <cstdio>

namespace OSVEL
{

bool CModMultiAddDyn::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {{&output, kPortOutput, kPortSignal, "Output", 0}};
    return DescribePort(table, port, info);
}

void CModMultiAddDyn::InitDynModule(ModEngineContext* context, int32_t number, const char* text)
{
    BindContext(context, number, text);
    BuildPorts(1 + kMaxInputs, 1, kEventCapacity);
    Init();
}

CModPort* CModMultiAddDyn::AddInput()
{
    if (dynamicCount >= kMaxInputs)
        throw WiringError("more than 16 inputs", name, "Input17");
    // Inputs are never removed, so the smallest free number is the next one.
    const int32_t number = dynamicCount + 1;
    // With two inputs present, this fills slot 3 as "Input3" and portCount becomes 4; slot 0 stays
    // the output.
    ports[number].reset(new CModPort);
    CModPort& port = *ports[number];
    port.owner = this;
    port.index = number;
    std::snprintf(port.ownName, sizeof port.ownName, "Input%d", static_cast<int>(number));
    port.name = port.ownName;
    port.direction = kPortInput;
    port.kind = kPortSignal;
    port.bufferLength = blockLength;
    port.member = &port.cell;
    port.buffer = Silent();
    port.cell = port.buffer;
    portCount = number + 1;
    dynamicCount = number;
    return &port;
}

void CModMultiAddDyn::Update(CModPort* changed)
{
    Regroup(changed);
    if (changed->activity == kActivityIdle)
    {
        // An input that comes to rest while another still runs changes neither the run state nor
        // the output's activity; the last one to rest starts the drain.
        if (runningCount != 0)
            return;
        runState = kRunDraining;
        Activate();
        drain = blockLength;
        Send(kOutput, kActivityIdle);
        return;
    }
    runState = kRunRunning;
    Activate();
    Send(kOutput, kActivityRunning);
}

void ConnectToNewInput(CModMultiAddDyn* adder, CModBase* source, const char* output)
{
    CModPort* from = PortByName(source, output, kPortOutput);
    ConnectPorts(from, adder->AddInput());
}

void ConnectToNewInput(CProcessHandler<CModMultiAddDyn>* adders, CModContainer* source, const char* output)
{
    // Modules pair by index, so a larger source is accepted and its surplus modules are left out.
    if (source->count < adders->count)
        throw WiringError("source container too small", adders->name, output);
    for (int32_t i = 0; i < adders->count; ++i)
        ConnectToNewInput(adders->GetModule(i), source->GetModule(i), output);
}

void ConnectToNewInput(CProcessHandler<CModMultiAddDyn>* adders, CModBase* source)
{
    for (int32_t i = 0; i < adders->count; ++i)
        ConnectToNewInput(adders->GetModule(i), source, "Output");
}

} // namespace OSVEL
