/*
 * Turns a module's own port table into run-time records, wires those records into a graph and
 * moves values through it while blocks render. InitModule builds in a fixed order, and
 * ConnectPorts relies on the records made there. At run time Send latches a value and files it
 * with the connected modules; a receiver's RunStep later cuts its samples at the filed times,
 * storing each value and calling Update before it renders on. The position field ties the two
 * halves together: the delivery loop moves it, and Send stamps outgoing values with it.
 */
#include "synth/modules/mod_base.h"

#include "synth/modules/mod_container.h"
#include "synth/modules/timed_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace OSVEL
{

WiringError::WiringError(const char* what, const char* module, const char* port)
{
    // snprintf cuts an overlong text to fit message_ and still terminates it; a null name prints
    // as an empty one.
    std::snprintf(message_, sizeof message_, "%s: \"%s\" of \"%s\"", what, port != nullptr ? port : "",
                  module != nullptr ? module : "");
}

CModPort::~CModPort()
{
    // Nodes are released without following their targets: no port reaches into another.
    PortConnection* node = first;
    while (node != nullptr)
    {
        // The link is read before the delete, because the node's memory is gone afterwards.
        PortConnection* next = node->next;
        delete node;
        node = next;
    }
}

void CModPort::OwnBuffer()
{
    // ConnectPorts asks again for each signal connection; returning here keeps valid the address
    // that earlier inputs have already copied.
    if (ownsBuffer)
        return;
    ownedBuffer.reset(new float[static_cast<size_t>(bufferLength)]());
    ownsBuffer = true;
    buffer = ownedBuffer.get();
    if (member != nullptr)
        BufferMember() = buffer;
}

CModBase::~CModBase() = default;

void CModBase::Update(CModPort*) {}
void CModBase::Reset() {}
void CModBase::Init() {}
void CModBase::Activate() {}
void CModBase::Deactivate() {}
void CModBase::HandleMidiEvent(int32_t, uint32_t) {}
bool CModBase::GetPortInfo(int32_t, PortInfo*)
{
    // A refusal of port 0 ends the count in InitModule at once, so a module without an override
    // gets no ports.
    return false;
}
void CModBase::Render(int32_t) {}

void CModBase::InitModule(ModEngineContext* context, int32_t number, const char* text)
{
    // The context must come first: BuildPorts sizes the buffers by blockLength and takes the
    // silent buffer from engine.
    BindContext(context, number, text);
    int32_t count = 0;
    // Ports are counted by asking until the first refusal, so the numbers a module describes must
    // run from 0 without a gap.
    for (PortInfo scratch; GetPortInfo(count, &scratch); scratch = PortInfo())
        ++count;
    BuildPorts(count, count);
    Init();
}

void CModBase::BindContext(ModEngineContext* context, int32_t number, const char* text)
{
    engine = context;
    blockLength = context->m_BlockLength;
    sampleRate = context->m_SampleRate;
    index = number;
    std::snprintf(name, sizeof name, "%s %d", text, static_cast<int>(number));
}

void CModBase::BuildPorts(int32_t slots, int32_t built, int32_t capacity)
{
    ports.reset(new std::unique_ptr<CModPort>[static_cast<size_t>(slots)]);
    int32_t inputs = 0;
    for (int32_t i = 0; i < built; ++i)
    {
        // Owned by the array at once, so a later failure of the build releases it.
        ports[i].reset(new CModPort);
        // The count grows with the build, so after an exception it still covers no slot that was
        // never reached.
        portCount = i + 1;
        CModPort& port = *ports[i];
        port.owner = this;
        port.bufferLength = blockLength;
        PortInfo info;
        GetPortInfo(i, &info);
        port.index = i;
        port.name = info.name;
        port.direction = info.direction;
        port.kind = info.kind;
        port.member = info.member;
        if (port.kind == kPortInt)
        {
            // The default goes into both the record and the member, so the two agree before the
            // first event arrives.
            port.intValue = info.defaultValue;
            port.IntMember() = info.defaultValue;
        }
        else if (port.kind == kPortFloat)
        {
            port.floatValue = static_cast<float>(info.defaultValue);
            port.FloatMember() = port.floatValue;
        }
        if (port.direction == kPortInput)
            ++inputs;
    }
    // Ten inputs, for example, get 80 event slots; outputs add none.
    eventCapacity = capacity >= 0 ? capacity : 8 * inputs;
    events.reset(new PortEvent[static_cast<size_t>(eventCapacity)]);
    for (int32_t i = 0; i < built; ++i)
    {
        CModPort& port = *ports[i];
        if (port.kind != kPortSignal)
            continue;
        if (port.direction == kPortInput)
        {
            port.buffer = Silent();
            port.BufferMember() = port.buffer;
        }
        else
        {
            // Every output writes a buffer of its own, connected or not, so a module whose
            // output feeds nothing never writes the silent buffer all unconnected inputs read.
            port.OwnBuffer();
        }
    }
}

void CModBase::ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                             int32_t portIndex)
{
    // An unknown index is dropped before Activate, so it does not wake the module.
    if (portIndex < 0 || portIndex >= portCount || ports[portIndex] == nullptr)
        return;
    Activate();
    const PortEvent record{time, activity, portIndex, ports[portIndex].get(), intValue, floatValue, 0};
    TimedList<PortEvent>{events.get(), eventCount, eventHead, eventCapacity}.Insert(
        record, [&record](const PortEvent& pending)
        { return pending.time == record.time && pending.portIndex == record.portIndex; });
}

void CModBase::RunStep(int32_t start, int32_t count)
{
    position = start;
    if (eventCount != 0)
    {
        // With start 16, count 16 and one event at 20, four samples are rendered, the event is
        // applied and the remaining twelve follow.
        DeliverEvents(count);
        return;
    }
    segmentLength = count;
    Render(count);
}

void CModBase::DeliverEvents(int32_t count)
{
    DeliverRecords(events.get(), eventCount, eventHead, count,
                   [this](const PortEvent& event)
                   {
                       // The value is stored first, so that Update already reads the new member.
                       ApplyEvent(event);
                       Update(event.port);
                   });
}

void CModBase::ApplyEvent(const PortEvent& event)
{
    CModPort& port = *event.port;
    port.activity = event.activity;
    if (port.kind == kPortInt)
    {
        port.intValue = event.intValue;
        port.IntMember() = event.intValue;
    }
    else if (port.kind == kPortFloat)
    {
        port.floatValue = event.floatValue;
        port.FloatMember() = event.floatValue;
    }
}

int32_t CModBase::TakeDrain(int32_t* drain, int32_t n)
{
    // A drain of 10 with calls of 8 samples yields 8, then 2; only the third call finds it spent,
    // goes idle and returns 0.
    if (*drain < 1)
    {
        runState = kRunIdle;
        Deactivate();
        return 0;
    }
    const int32_t m = std::min(n, *drain);
    *drain -= m;
    return m;
}

void CModBase::JoinActiveList()
{
    if (container != nullptr)
        container->Enlist(this);
    else
        active = true;
}

void CModBase::LeaveActiveList()
{
    if (container != nullptr)
        container->Delist(this);
    else
        active = false;
}

void CModBase::Send(int32_t portIndex, int32_t activity) const
{
    SendPortValue(ports[portIndex].get(), position, activity);
}

int32_t FindPort(const CModBase* module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return -1;
    for (int32_t i = 0; i < module->portCount; ++i)
    {
        const CModPort* port = module->ports[i].get();
        if (port != nullptr && port->name != nullptr && std::strcmp(port->name, name) == 0)
            return i;
    }
    return -1;
}

void SendPortValue(CModPort* port, int32_t time, int32_t activity)
{
    // The module works on its member; without this latch the events below would carry the
    // previously sent value.
    if (port->kind == kPortInt)
        port->intValue = port->IntMember();
    else if (port->kind == kPortFloat)
        port->floatValue = port->FloatMember();
    port->activity = activity;
    PortConnection* node = port->first;
    for (int32_t i = 0; i < port->sendCount && node != nullptr; ++i, node = node->next)
        node->target->owner->ScheduleEvent(time, activity, port->intValue, port->floatValue,
                                           node->target->index);
}

void ConnectPorts(CModPort* output, CModPort* input)
{
    if (output->kind == kPortSignal)
    {
        output->OwnBuffer();
        if (input->kind == kPortSignal)
        {
            // An input holds a single buffer pointer, so a second signal connection replaces the
            // first one's buffer instead of mixing the two.
            input->buffer = output->buffer;
            input->BufferMember() = output->buffer;
        }
    }
    // The node is made for every kind of port: a signal connection also needs it to pass on
    // activity changes.
    PortConnection* node = new PortConnection;
    node->target = input;
    if (output->last != nullptr)
        output->last->next = node;
    else
        output->first = node;
    output->last = node;
    ++output->connectionCount;
    output->sendCount = output->connectionCount;
}

CModPort* PortByName(CModBase* module, const char* name, int32_t direction)
{
    const int32_t index = FindPort(module, name);
    // A null module arrives here as -1 too, hence the check before its name is read.
    if (index < 0)
        throw WiringError("no such port", module != nullptr ? module->name : nullptr, name);
    CModPort* port = module->ports[index].get();
    if (port->direction != direction)
        throw WiringError(direction == kPortOutput ? "not an output" : "not an input", module->name, name);
    return port;
}

void ConnectByName(CModBase* source, const char* output, CModBase* target, const char* input)
{
    // Both ports are looked up before anything is linked, so a throw leaves neither of them
    // changed.
    CModPort* from = PortByName(source, output, kPortOutput);
    CModPort* to = PortByName(target, input, kPortInput);
    ConnectPorts(from, to);
}

} // namespace OSVEL
