#include "synth/modules/mod_add_int.h"

namespace OSVEL
{

bool CModAddInt::GetPortInfo(int32_t port, PortInfo* info)
{
    static const char* const kNames[] = {"Input1", "Input2", "Input3", "Input4"};
    int32_t* const members[] = {&input1, &input2, &input3, &input4};
    if (port >= 0 && port < 4)
    {
        *info = PortInfo{members[port], kPortInput, kPortInt, kNames[port], 0};
        return true;
    }
    if (port == kOutput)
    {
        *info = PortInfo{&output, kPortOutput, kPortInt, "Output", 0};
        return true;
    }
    return false;
}

void CModAddInt::Update(CModPort* changed)
{
    const int32_t others = input2 + input3 + input4;
    int32_t sum = input1 + others;
    if (mode == kModeOr || mode == kModeOrRetrigger)
    {
        sum = sum > 0 ? 1 : 0;
        if (mode == kModeOrRetrigger && (others == 0 || changed->index != kInput1))
            output = -1;
    }
    if (sum == output)
        return;
    output = sum;
    Send(kOutput, kActivityIdle);
}

void CModAddInt::RunStep(int32_t, int32_t)
{
    if (eventCount == 0)
        return;
    int32_t at = eventHead;
    for (int32_t i = 0; i < eventCount; ++i)
    {
        const PortEvent& event = events[at];
        position = event.time;
        ApplyEvent(event);
        Update(event.port);
        at = event.next;
    }
    eventCount = 0;
    eventHead = 0;
    Deactivate();
}

} // namespace OSVEL
