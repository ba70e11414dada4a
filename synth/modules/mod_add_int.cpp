/*
 * Combines four integers into one and sends the result when it differs from the last one sent;
 * pending events are applied one at a time, so each can produce its own output.
 */
#include "synth/modules/mod_add_int.h"

namespace OSVEL
{

bool CModAddInt::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&input1, kPortInput, kPortInt, "Input1", 0},  {&input2, kPortInput, kPortInt, "Input2", 0},
        {&input3, kPortInput, kPortInt, "Input3", 0},  {&input4, kPortInput, kPortInt, "Input4", 0},
        {&output, kPortOutput, kPortInt, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModAddInt::Update(CModPort* changed)
{
    const int32_t others = input2 + input3 + input4;
    int32_t sum = input1 + others;
    if (mode == kModeOr || mode == kModeOrRetrigger)
    {
        sum = sum > 0 ? 1 : 0;
        // The result is 0 or 1 here, so -1 never equals it and the send below is forced: a 1
        // arriving on input3 while output is 1 sends 1 again.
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
    // Events are chained by index through next, so array order need not be time order.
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
