/*
 * Merges four integer inputs into one 0/1 output. Each accepted event goes straight to its input,
 * then the inputs are summed and a changed result is sent on with the event's own time.
 */
#include "synth/modules/mod_voice_on_off.h"

namespace OSVEL
{

bool CModVoiceOnOff::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&input1, kPortInput, kPortInt, "Input1", 0},  {&input2, kPortInput, kPortInt, "Input2", 0},
        {&input3, kPortInput, kPortInt, "Input3", 0},  {&input4, kPortInput, kPortInt, "Input4", 0},
        {&output, kPortOutput, kPortInt, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModVoiceOnOff::ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                                   int32_t portIndex)
{
    // The check comes before ports[portIndex] is read; the output port, 4, is turned away too.
    if (portIndex < kInput1 || portIndex > kInput4)
        return;
    // Applied now, not pended: the gate is not rendered.
    ApplyEvent(PortEvent{time, activity, portIndex, ports[portIndex].get(), intValue, floatValue, 0});
    const int32_t result = input1 + input2 + input3 + input4 > 0 ? 1 : 0;
    // A second input going to 1 moves the sum from 1 to 2; the result stays 1 and nothing is sent.
    if (result == output)
        return;
    output = result;
    SendPortValue(ports[kOutput].get(), time, kActivityIdle);
}

} // namespace OSVEL
