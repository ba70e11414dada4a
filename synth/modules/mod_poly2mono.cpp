/*
 * Funnels the events of all voice modules into the first one, which plays them back in time order
 * and writes a single output. ScheduleEvent runs on the sender and Merge on the first module;
 * RunStep then applies each record to the sender's port and calls Update. Update keeps the held
 * voices and picks the newest, after which Render either copies that voice's input buffer or fills
 * with heldValue.
 */
#include "synth/modules/mod_poly2mono.h"

#include "synth/modules/mod_container.h"
#include "synth/modules/timed_list.h"

#include <algorithm>

namespace OSVEL
{

bool CModPoly2Mono::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&voiceOnOff, kPortInput, kPortInt, "VoiceOnOff", 0},
        {&input, kPortInput, kPortSignal, "Input", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
    };
    return DescribePort(table, port, info);
}

CModPoly2Mono* CModPoly2Mono::First()
{
    // Without a container a module is its own first one, so it merges and renders alone. The cast
    // relies on the container holding only this module type.
    if (container == nullptr || container->count < 1)
        return this;
    return static_cast<CModPoly2Mono*>(container->GetModule(0));
}

void CModPoly2Mono::ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                                  int32_t portIndex)
{
    if (portIndex < kOnOff || portIndex > kInput)
        return;
    MergedEvent record;
    record.time = time;
    record.activity = activity;
    record.portIndex = portIndex;
    record.voice = index;
    record.sender = this;
    record.port = ports[portIndex].get();
    record.intValue = intValue;
    record.floatValue = floatValue;
    First()->Merge(record);
}

void CModPoly2Mono::Merge(const MergedEvent& record)
{
    // Activates the first module, not the sender, because its RunStep is what works through the
    // list.
    Activate();
    TimedList<MergedEvent>{merged, mergedCount, mergedHead, mergedCapacity}.Insert(
        record, [&record](const MergedEvent& pending)
        { return pending.time == record.time && pending.port == record.port; });
}

void CModPoly2Mono::RunStep(int32_t start, int32_t count)
{
    position = start;
    if (mergedCount == 0)
    {
        segmentLength = count;
        Render(count);
        return;
    }
    DeliverRecords(merged, mergedCount, mergedHead, count,
                   [this](const MergedEvent& event)
                   {
                       // FollowInput reads a resting input at the voice module's own position, so
                       // the sender is moved to the event's sample before Update.
                       event.sender->position = event.time;
                       ApplyEvent(PortEvent{event.time, event.activity, event.portIndex, event.port,
                                            event.intValue, event.floatValue, 0});
                       Update(event.port);
                   });
}

void CModPoly2Mono::Render(int32_t n)
{
    if (runState == kRunRunning)
    {
        std::copy(followed + position, followed + position + n, output + position);
        return;
    }
    if (runState != kRunDraining)
        return;
    n = TakeDrain(&drain, n);
    std::fill(output + position, output + position + n, heldValue);
}

bool CModPoly2Mono::RestsAtZero() const
{
    return heldValue == 0.0f && ports[kOutput]->activity == kActivityIdle;
}

void CModPoly2Mono::HoldValue(float v)
{
    runState = kRunDraining;
    Activate();
    // Both tests are needed: after following a running voice the output is still marked running,
    // so even an unchanged value must be written for a block and announced as idle.
    if (v == heldValue && ports[kOutput]->activity == kActivityIdle)
        return;
    heldValue = v;
    drain = blockLength;
    Send(kOutput, kActivityIdle);
}

void CModPoly2Mono::FollowInput(const CModPoly2Mono* voice)
{
    const CModPort& in = *voice->ports[kInput];
    if (in.activity != kActivityIdle)
    {
        runState = kRunRunning;
        Activate();
        if (ports[kOutput]->activity != kActivityRunning)
            Send(kOutput, kActivityRunning);
        return;
    }
    HoldValue(voice->input[voice->position]);
}

void CModPoly2Mono::Update(CModPort* changed)
{
    // The port belongs to the sending voice, so voice can be another module than this one;
    // voiceOnOff is read from it, onOff from this module.
    auto* voice = static_cast<CModPoly2Mono*>(changed->owner);
    const int32_t k = voice->index;
    switch (changed->index)
    {
    case kOnOff:
        if (onOff != 0 || RestsAtZero())
            return;
        drain = blockLength;
        heldValue = 0.0f;
        runState = kRunDraining;
        Activate();
        Send(kOutput, kActivityIdle);
        return;
    case kVoiceOnOff:
        if (voice->voiceOnOff < 1)
            RemoveHeldNote(heldVoices, static_cast<uint32_t>(k));
        else
            AddHeldNote(heldVoices, static_cast<uint32_t>(k), 0);
        if (heldVoices.count == 0)
        {
            if (RestsAtZero())
                return;
            heldValue = 0.0f;
            drain = blockLength;
            runState = kRunDraining;
            Activate();
            Send(kOutput, kActivityIdle);
            return;
        }
        {
            // The newest held voice leads: after voices 2 and 5 start, 5 is followed; when 5
            // stops, 2 takes over again; when 2 stops, the output goes to 0.
            const auto last = static_cast<int32_t>(heldVoices.entries[heldVoices.count - 1].note);
            followedVoice = last;
            const auto* leader =
                static_cast<const CModPoly2Mono*>(container != nullptr ? container->GetModule(last) : this);
            followed = leader->input;
            if (onOff != 0)
                FollowInput(leader);
        }
        return;
    case kInput:
        // Voices other than the followed one may move without touching the output.
        if (onOff != 0 && k == followedVoice)
            FollowInput(voice);
        return;
    default:
        return;
    }
}

} // namespace OSVEL
