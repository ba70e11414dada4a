/*
 * Keeps one count of running envelopes per oscillator group and derives from them a sounding flag
 * and two voice numbers. Each accepted value is applied at once, moves a count if it came from an
 * ADSR port, and ends in Recompute, which passes on just what differs from the last results.
 */
#include "synth/modules/mod_active_voices.h"

#include <algorithm>

namespace OSVEL
{

bool CModActiveVoices::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&adsr1, kPortInput, kPortInt, "ADSR1", 0},       {&adsr2, kPortInput, kPortInt, "ADSR2", 0},
        {&oscA1, kPortInput, kPortInt, "OscA1", 0},       {&oscA2, kPortInput, kPortInt, "OscA2", 0},
        {&oscB1, kPortInput, kPortInt, "OscB1", 0},       {&oscB2, kPortInput, kPortInt, "OscB2", 0},
        {&monoMode, kPortInput, kPortInt, "MonoMode", 0}, {&activeOut, kPortOutput, kPortInt, "ActiveOut", 0},
    };
    return DescribePort(table, port, info);
}

void CModActiveVoices::ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                                     int32_t portIndex)
{
    // Also keeps out kActiveOut, an output, and indices that would read past ports.
    if (portIndex < kADSR1 || portIndex > kMonoMode)
        return;
    ApplyEvent(PortEvent{time, activity, portIndex, ports[portIndex].get(), intValue, floatValue, 0});
    // An envelope's start counts its voice in, any other value its end; an end that finds the
    // count at 0 leaves it there.
    if (portIndex == kADSR1)
        activeA = std::max(0, activeA + (intValue == 1 ? 1 : -1));
    else if (portIndex == kADSR2)
        activeB = std::max(0, activeB + (intValue == 1 ? 1 : -1));
    Recompute(time);
}

void CModActiveVoices::Reset()
{
    // Only the counts restart; activeOut and the shown numbers keep their values until the next
    // Recompute.
    activeA = 0;
    activeB = 0;
}

void CModActiveVoices::Recompute(int32_t time)
{
    const int32_t n = monoMode >= 1 ? 1 : polyphony;
    // The copies are limited, not the counts, so later ends still balance their starts. With
    // polyphony 8, counts 3 and 2, both A oscillators and one B oscillator on, active is 2 x 3 + 1
    // x 2 = 8 and maximum 3 x 8 = 24.
    const int32_t a = std::min(activeA, n);
    const int32_t b = std::min(activeB, n);
    const int32_t active = (oscA1 + oscA2) * a + (oscB1 + oscB2) * b;
    const int32_t maximum = (oscA1 + oscA2 + oscB1 + oscB2) * n;
    const int32_t any = a + b > 0 ? 1 : 0;
    if (any != activeOut)
    {
        activeOut = any;
        SendPortValue(ports[kActiveOut].get(), time, kActivityIdle);
    }
    if (active == shownActive && maximum == shownMaximum)
        return;
    shownActive = active;
    shownMaximum = maximum;
    if (engine != nullptr)
    {
        engine->m_Displays.activeVoices.Store(active);
        engine->m_Displays.maximumVoices.Store(maximum);
    }
}

} // namespace OSVEL
