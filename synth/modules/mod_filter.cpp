/*
 * Runs one voice's pair of filters from control changes to output samples. Update copies modes and
 * controls into the core, then decides between draining, bypass, steady and modulated rendering,
 * and tells the outputs' receivers when they start or stop. Render follows runState, and
 * ProcessActiveFilters steps the whole container, handing steady voices to the core two at a time.
 * Silence is judged only in Update, so a voice goes on rendering until an event reports its inputs
 * at rest.
 */
#include "synth/modules/mod_filter.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

bool CModFilter::GetPortInfo(int32_t port, PortInfo* info)
{
    // The rows stand in port order and must agree with the constants in the class: row 20 is
    // SoloMode as kSoloMode, row 23 Output L as kOutputL.
    const PortInfo table[] = {
        {&input1L, kPortInput, kPortSignal, "Input1 L", 0},
        {&input1R, kPortInput, kPortSignal, "Input1 R", 0},
        {&cutoff1, kPortInput, kPortSignal, "Cutoff1", 0},
        {&resonance1, kPortInput, kPortSignal, "Resonance1", 0},
        {&drive1, kPortInput, kPortSignal, "Drive1", 0},
        {&gain1, kPortInput, kPortSignal, "Gain1", 0},
        {&vol1, kPortInput, kPortSignal, "Vol1", 0},
        {&inputMode1, kPortInput, kPortInt, "InputMode1", 0},
        {&filtMode1, kPortInput, kPortInt, "FiltMode1", 0},
        {&steepness1, kPortInput, kPortInt, "Steepness1", 0},
        {&input2L, kPortInput, kPortSignal, "Input2 L", 0},
        {&input2R, kPortInput, kPortSignal, "Input2 R", 0},
        {&cutoff2, kPortInput, kPortSignal, "Cutoff2", 0},
        {&resonance2, kPortInput, kPortSignal, "Resonance2", 0},
        {&drive2, kPortInput, kPortSignal, "Drive2", 0},
        {&gain2, kPortInput, kPortSignal, "Gain2", 0},
        {&vol2, kPortInput, kPortSignal, "Vol2", 0},
        {&inputMode2, kPortInput, kPortInt, "InputMode2", 0},
        {&filtMode2, kPortInput, kPortInt, "FiltMode2", 0},
        {&steepness2, kPortInput, kPortInt, "Steepness2", 0},
        {&soloMode, kPortInput, kPortInt, "SoloMode", 0},
        {&distortion, kPortInput, kPortInt, "Distortion", 0},
        {&gateSync, kPortInput, kPortSignal, "GateSync", 0},
        {&outputL, kPortOutput, kPortSignal, "Output L", 0},
        {&outputR, kPortOutput, kPortSignal, "Output R", 0},
    };
    return DescribePort(table, port, info);
}

void CModFilter::Init()
{
    core.reset(new FilterCore);
    InitFilterCore(*core, sampleRate);
    drain = 0;
}

void CModFilter::Reset()
{
    // Silences the voice from any state, without asking whether its outputs run. The ladders are
    // cleared right here and not at the end of the drain, so a note that starts during the zeros
    // finds them empty.
    runState = kRunDraining;
    drain = blockLength;
    Activate();
    Send(kOutputL, kActivityIdle);
    Send(kOutputR, kActivityIdle);
    ClearFilterState(*core);
}

FilterBuffers CModFilter::BuffersAt(int32_t at) const
{
    return FilterBuffers{input1L + at, input1R + at, input2L + at, input2R + at, gain1 + at,
                         gain2 + at,   vol1 + at,    vol2 + at,    outputL + at, outputR + at};
}

bool CModFilter::InputsSilent() const
{
    // Reads the modes from the core, so Update has to store them, with solo applied, before it
    // asks. If either filter takes an input, all four ports are tested, whichever part it takes.
    if (core->inputMode[0] == kInputNone && core->inputMode[1] == kInputNone)
        return true;
    // A running input is never tested for its value.
    for (int32_t port : {kInput1L, kInput1R, kInput2L, kInput2R})
    {
        const CModPort& in = *ports[port];
        if (in.activity != kActivityIdle || in.buffer[position] != 0.0f)
            return false;
    }
    return true;
}

void CModFilter::Update(CModPort*)
{
    FilterCore& c = *core;
    // Solo works by taking the other filter's input away: soloMode 1 leaves filter 1 its own mode
    // and gives filter 2 kInputNone, soloMode 2 the reverse.
    c.inputMode[0] = soloMode == 2 ? kInputNone : inputMode1;
    c.inputMode[1] = soloMode == 1 ? kInputNone : inputMode2;
    c.filtMode[0] = filtMode1;
    c.filtMode[1] = filtMode2;
    c.steep[0] = steepness1 == 1;
    c.steep[1] = steepness2 == 1;
    c.warm = distortion == 1;

    const float* cutoffs[2] = {cutoff1, cutoff2};
    const float* resonances[2] = {resonance1, resonance2};
    const float* drives[2] = {drive1, drive2};
    for (int32_t j = 0; j < 2; ++j)
    {
        // The cutoff goes first because the feedback depends on the resonance scale that comes
        // with it.
        SetFilterCutoff(c, j, cutoffs[j][position]);
        SetFilterFeedback(c, j, resonances[j][position]);
        SetFilterDrive(c, j, drives[j][position]);
    }
    LoadFilterLanes(c);

    if (InputsSilent())
    {
        // Output L speaks for both, as the two are sent together. If it rests already, the filter
        // is draining or asleep, and returning here keeps a further silent event from restarting
        // the zeros.
        if (ports[kOutputL]->activity == kActivityIdle)
            return;
        runState = kRunDraining;
        drain = blockLength;
        Activate();
        Send(kOutputL, kActivityIdle);
        Send(kOutputR, kActivityIdle);
        return;
    }
    // A signal that returns during the drain also comes through here: the outputs run again and
    // the new runState replaces draining. What is left in drain does no harm, since the next
    // silence reloads it.
    if (ports[kOutputL]->activity != kActivityRunning)
    {
        Send(kOutputL, kActivityRunning);
        Send(kOutputR, kActivityRunning);
    }
    // Gain and volume are not in this list: their buffers go to the render calls directly, so they
    // may move in the steady state too.
    bool controlsRun = false;
    for (int32_t port : {kCutoff1, kResonance1, kDrive1, kCutoff2, kResonance2, kDrive2})
        controlsRun = controlsRun || ports[port]->activity == kActivityRunning;
    // Only both filters in bypass skip the ladders; with one of them bypassed the voice still
    // renders as steady or modulated.
    if (c.filtMode[0] == kFilterBypass && c.filtMode[1] == kFilterBypass)
        runState = kRunBypass;
    else
        runState = controlsRun ? kRunModulated : kRunRunning;
    Activate();
}

void CModFilter::ApplyControls(int32_t at)
{
    FilterCore& c = *core;
    if (cutoff1[at] != c.cutoff[0])
        SetFilterCutoff(c, 0, cutoff1[at]);
    if (cutoff2[at] != c.cutoff[1])
        SetFilterCutoff(c, 1, cutoff2[at]);
    // The feedback follows the resonance scale of the cutoff, so both are set every time.
    SetFilterFeedback(c, 0, resonance1[at]);
    SetFilterFeedback(c, 1, resonance2[at]);
    if (drive1[at] != c.drive[0] || drive2[at] != c.drive[1])
    {
        SetFilterDrive(c, 0, drive1[at]);
        SetFilterDrive(c, 1, drive2[at]);
    }
    LoadFilterLanes(c);
}

void CModFilter::RenderModulated(int32_t n)
{
    // The samples from `from` to i form one segment, rendered with the controls at its first
    // sample. With slow cutoffs and n = 40, updates fall at i = 0, 16, 32 and 39, giving segments
    // of 1, 16, 16 and 7 samples.
    int32_t from = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t at = position + i;
        // The change adds up since the last update point, over both cutoffs. At 0.0015 the update
        // waits for the next i divisible by 4, above 0.002 it comes at once. Resonance and drive
        // do not hasten it. The last sample has to be an update point, or the samples after the
        // previous one would stay unrendered.
        const float change = std::fabs(cutoff1[at] - lastCutoff1) + std::fabs(cutoff2[at] - lastCutoff2);
        // The faster the cutoffs move, the more often the coefficients follow them.
        const bool update = i == n - 1 || change > 0.002f || (change > 0.001f && i % 4 == 0) ||
                            (change > 0.0002f && i % 8 == 0) || i % 16 == 0;
        if (!update)
            continue;
        ApplyControls(position + from);
        RenderFilter(*core, BuffersAt(position + from), i - from + 1);
        from = i + 1;
        lastCutoff1 = cutoff1[at];
        lastCutoff2 = cutoff2[at];
    }
}

void CModFilter::Drain(int32_t n)
{
    if (drain < 1)
    {
        // The ladders are cleared only once the silence is written: a note that starts
        // within the drain finds them as they were.
        ClearFilterState(*core);
        runState = kRunIdle;
        Deactivate();
        return;
    }
    // The countdown spans steps and blocks. Begun at position 40 of a 128-sample block, it clears
    // 40 to 127 and then 0 to 39 of the next, so no old sample stays in the output buffer.
    const int32_t m = std::min(drain, n);
    std::fill(outputL + position, outputL + position + m, 0.0f);
    std::fill(outputR + position, outputR + position + m, 0.0f);
    drain -= m;
}

void CModFilter::ProcessActiveFilters(CProcessHandler<CModFilter>& filters, int32_t start, int32_t count)
{
    CModFilter* waiting = nullptr; // a steady filter without its partner yet
    filters.WalkActiveTyped(
        [&waiting, start, count](CModFilter* filter)
        {
            // A pending event could change the state or the coefficients within the sub-block, so
            // only a steady filter without events may skip RunStep and be paired.
            if (filter->eventCount != 0 || filter->runState != kRunRunning)
            {
                filter->RunStep(start, count);
                return;
            }
            // RunStep is skipped for this filter, so its position and segment length are set by
            // hand.
            filter->position = start;
            filter->segmentLength = count;
            if (waiting == nullptr)
            {
                waiting = filter;
                return;
            }
            RenderFilterPair(*waiting->core, waiting->BuffersAt(start), *filter->core,
                             filter->BuffersAt(start), count);
            waiting = nullptr;
        });
    // With an odd number of steady voices the last one finds no partner. Of three, the first two
    // render as a pair and the third alone, here.
    if (waiting != nullptr)
        RenderFilter(*waiting->core, waiting->BuffersAt(start), count);
}

void CModFilter::Render(int32_t n)
{
    switch (runState)
    {
    case kRunRunning:
        RenderFilter(*core, BuffersAt(position), n);
        break;
    case kRunModulated:
        RenderModulated(n);
        break;
    case kRunBypass:
        RenderFilterBypass(*core, BuffersAt(position), n);
        break;
    case kRunDraining:
        Drain(n);
        break;
    // An idle filter writes nothing; its output buffers keep the zeros of the drain.
    default:
        break;
    }
}

} // namespace OSVEL
