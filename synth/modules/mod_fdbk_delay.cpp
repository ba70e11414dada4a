#include "synth/modules/mod_fdbk_delay.h"

namespace OSVEL
{

bool CModFdbkDelay::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputs[0], kPortInput, kPortSignal, "Input1", 0},
        {&inputs[1], kPortInput, kPortSignal, "Input2", 0},
        {&inputs[2], kPortInput, kPortSignal, "Input3", 0},
        {&inputs[3], kPortInput, kPortSignal, "Input4", 0},
        {&outputs[0], kPortOutput, kPortSignal, "Output1", 0},
        {&outputs[1], kPortOutput, kPortSignal, "Output2", 0},
        {&outputs[2], kPortOutput, kPortSignal, "Output3", 0},
        {&outputs[3], kPortOutput, kPortSignal, "Output4", 0},
    };
    return DescribePort(table, port, info);
}

void CModFdbkDelay::Init()
{
    delayedEvents.reset(new PortEvent[static_cast<size_t>(eventCapacity)]);
    delayedCount = 0;
    delayedHead = 0;
}

void CModFdbkDelay::Reset()
{
    delayedCount = 0;
    delayedHead = 0;
}

void CModFdbkDelay::Update(CModPort* changed)
{
    Send(changed->index + kOutput1, changed->activity);
}

void CModFdbkDelay::PassInputBuffers()
{
    for (int32_t n = 0; n < kChannels; ++n)
    {
        CModPort& out = *ports[kOutput1 + n];
        out.OwnBuffer();
        out.buffer = ports[kInput1 + n]->buffer;
        out.BufferMember() = out.buffer;
    }
}

void CModFdbkDelay::Replay(int32_t start, int32_t count)
{
    if (delayedCount > 0)
    {
        position = start;
        int32_t remaining = count;
        int32_t at = delayedHead;
        for (int32_t i = 0; i < delayedCount; ++i)
        {
            const PortEvent& event = delayedEvents[at];
            at = event.next;
            const int32_t d = event.time - position;
            segmentLength = d;
            if (d < 0)
                continue; // replayed by an earlier visit
            // At or beyond the end of this sub-block: the next opening visit goes on here. (A
            // record at the first sample after the sub-block would be sent here and again by
            // the visit whose sub-block holds it.)
            if (d >= remaining)
                return;
            position = event.time;
            remaining -= d;
            event.port->activity = event.activity;
            Update(event.port);
        }
        segmentLength = remaining;
        delayedCount = 0;
        delayedHead = 0;
    }
    LeaveWhenDone();
}

void CModFdbkDelay::Capture(int32_t start, int32_t count)
{
    if (start + count == blockLength)
    {
        delayedCount = eventCount;
        delayedHead = eventHead;
        for (int32_t i = 0; i < eventCount; ++i)
            delayedEvents[i] = events[i];
        eventCount = 0;
        eventHead = 0;
    }
    LeaveWhenDone();
}

void CModFdbkDelay::LeaveWhenDone()
{
    // Changes still waiting for the capture keep the delay in the list, or they would
    // never be captured.
    if (delayedCount == 0 && eventCount == 0)
        Deactivate();
}

void FeedbackDelayOpening(CProcessHandler<CModFdbkDelay>* delays, int32_t start, int32_t count)
{
    delays->WalkActiveTyped([start, count](CModFdbkDelay* delay) { delay->Replay(start, count); });
}

void FeedbackDelayClosing(CProcessHandler<CModFdbkDelay>* delays, int32_t start, int32_t count)
{
    delays->WalkActiveTyped([start, count](CModFdbkDelay* delay) { delay->Capture(start, count); });
}

} // namespace OSVEL
