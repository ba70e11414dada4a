#pragma once
// The module framework every unit of the synthesis graph is built on. A module describes its
// ports through GetPortInfo; InitModule turns the descriptions into run-time port records.
// Outputs are wired to inputs by name; a signal connection shares the output's buffer, and
// every connection carries time-stamped values (PortEvent) that the receiving module keeps
// in a list ordered by time, then port, and applies at their samples while it renders.
//
// Time stamps are sample indices into the engine's block buffers (0 ... blockLength - 1).
// Every allocation happens while the graph is built (InitModule, wiring); ScheduleEvent,
// SendPortValue and the sub-block code allocate nothing.
//
// Threads: built and wired while no block renders; afterwards used by the audio thread only.
// Nothing here is locked.

#include "synth/modules/mod_engine_context.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace OSVEL
{

// Port kinds, as stored in CModPort::kind.
constexpr int32_t kPortInt = 0;
constexpr int32_t kPortSignal = 5;
constexpr int32_t kPortFloat = 6;
// Port directions.
constexpr int32_t kPortInput = 0;
constexpr int32_t kPortOutput = 1;
// Activity flags of ports and events.
constexpr int32_t kActivityIdle = 1;    // the value or signal stays as it is from here on
constexpr int32_t kActivityRunning = 2; // the signal changes from sample to sample
// Common run states of the modules.
constexpr int32_t kRunIdle = 0;
constexpr int32_t kRunDraining = 2; // writes a counted number of samples more, then idles
constexpr int32_t kRunRunning = 3;

constexpr int32_t kModuleNameLength = 64;

// The allocation policy of the library: every module, port, buffer and event array comes
// from operator new, which on this platform already gives the 16-byte alignment the
// modules' vector code relies on.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "operator new must align to 16 bytes");

class CModBase;
class CModContainer;
struct CModPort;

// A fault of the graph builder: a port name that does not exist, a connection against a
// port's direction, more inputs than a module holds. It ends the build; the engine catches
// it and leaves no graph. The message is kept in the object (no allocation).
class WiringError : public std::exception
{
public:
    WiringError(const char* what, const char* module, const char* port);
    const char* what() const noexcept override { return message_; }

private:
    char message_[160];
};

// What GetPortInfo fills in; the caller clears it before each call.
struct PortInfo
{
    void* member = nullptr; // the module member that carries the port's value
    int32_t direction = 0;
    int32_t kind = 0;
    const char* name = nullptr;
    int32_t defaultValue = 0;
};

// One node of an output's connection list; appended at the end, never removed.
struct PortConnection
{
    CModPort* target = nullptr;
    PortConnection* next = nullptr;
};

struct CModPort
{
    CModPort() = default;
    ~CModPort();
    CModPort(const CModPort&) = delete;
    CModPort& operator=(const CModPort&) = delete;

    int32_t& IntMember() const { return *static_cast<int32_t*>(member); }
    float& FloatMember() const { return *static_cast<float*>(member); }
    float*& BufferMember() const { return *static_cast<float**>(member); }
    // Gives the port a zeroed buffer of bufferLength samples of its own, once; the buffer
    // and the member then name it.
    void OwnBuffer();

    float* buffer = nullptr; // signal ports: the buffer written (output) or read (input)
    int32_t activity = kActivityIdle;
    CModBase* owner = nullptr;
    int32_t index = 0;
    const char* name = nullptr; // not copied: a constant or a buffer of the module
    int32_t direction = kPortInput;
    int32_t kind = kPortInt;
    int32_t connectionCount = 0;
    PortConnection* first = nullptr;
    PortConnection* last = nullptr;
    int32_t sendCount = 0; // bounds the sending loop; equals connectionCount after wiring
    bool ownsBuffer = false;
    int32_t bufferLength = 0;
    void* member = nullptr;
    int32_t intValue = 0;    // last latched integer
    float floatValue = 0.0f; // last latched float
    std::unique_ptr<float[]> ownedBuffer;
    // Storage for ports made at wiring time (dynamic adder inputs): their member cell and name.
    float* cell = nullptr;
    char ownName[kModuleNameLength] = {};
};

// One pending value change for an input.
struct PortEvent
{
    int32_t time = 0;
    int32_t activity = kActivityIdle;
    int32_t portIndex = 0;
    CModPort* port = nullptr;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    int32_t next = 0; // array index of the following event in time order
};

class CModBase
{
public:
    CModBase() = default;
    virtual ~CModBase();
    CModBase(const CModBase&) = delete;
    CModBase& operator=(const CModBase&) = delete;

    // The input that has just changed; sends what follows from it.
    virtual void Update(CModPort* changed);
    // Activates the module and files the value in the pending list (ordered by time, then
    // port; the same time and port overwrite in place). A full list drops whichever event is
    // latest in time, the new one or a pending one, and stays ordered.
    virtual void ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                               int32_t portIndex);
    virtual void Reset();
    // Called once at the end of InitModule, after the ports exist.
    virtual void Init();
    virtual void Activate();
    virtual void Deactivate();
    virtual void HandleMidiEvent(int32_t time, uint32_t message);
    virtual bool GetPortInfo(int32_t port, PortInfo* info);

    // The module's part of one sub-block (samples start ... start + count - 1): the pending
    // events are applied at their samples with the samples between them rendered, then the
    // list is emptied and an idle module leaves its container's active list. Without events
    // the whole sub-block is rendered in one step. Modules with their own step override it.
    virtual void RunStep(int32_t start, int32_t count);
    // Renders n samples from position in the current runState (segmentLength = n). A run
    // state without a render rule renders nothing.
    virtual void Render(int32_t n);

    void InitModule(ModEngineContext* engine, int32_t index, const char* name);
    // How a container initialises its modules; a family that builds its ports differently
    // hides it with its own.
    void InitInContainer(ModEngineContext* context, int32_t number, const char* text)
    {
        InitModule(context, number, text);
    }

    // Latches the output's member and sends it to every connection, in connection order,
    // stamped with the module's position.
    void Send(int32_t portIndex, int32_t activity) const;
    float* Silent() const { return engine != nullptr ? engine->m_pSilentBuffer : nullptr; }

    int32_t index = -1;
    std::unique_ptr<std::unique_ptr<CModPort>[]> ports;
    int32_t portCount = 0;
    std::unique_ptr<PortEvent[]> events;
    int32_t eventCount = 0;
    int32_t eventHead = 0;
    int32_t runState = kRunIdle;
    int32_t segmentLength = 0;
    int32_t blockLength = 0;
    float sampleRate = 0.0f;
    int32_t position = 0;
    bool active = false;
    int32_t eventCapacity = 0;
    char name[kModuleNameLength] = {};
    ModEngineContext* engine = nullptr;
    // The container whose active list the module joins; null for a standalone module.
    CModContainer* container = nullptr;

protected:
    // The pieces of InitModule, shared with modules that build their ports differently.
    void BindContext(ModEngineContext* engine, int32_t index, const char* name);
    // Builds ports 0 ... built - 1 from GetPortInfo in an array with room for slots ports,
    // then sizes the event list (8 per input unless capacity is given) and points the
    // signal ports at their buffers.
    void BuildPorts(int32_t slots, int32_t built, int32_t capacity = -1);

    // The active-list operations of modules that have them: in the container's list, or for
    // a standalone module only the flag.
    void JoinActiveList();
    void LeaveActiveList();

    // Applies pending events at their samples, rendering between them; empties the list.
    void DeliverEvents(int32_t count);
    // The delivery loop over any list of timed records (a TimedList's array, count and head):
    // the samples before each record are rendered, then apply(record) runs at its time; the
    // rest is rendered, the list emptied, and an idle module leaves its active list.
    template <typename Record, typename Apply>
    void DeliverRecords(const Record* records, int32_t& count, int32_t& head, int32_t samples, Apply&& apply)
    {
        int32_t remaining = samples;
        int32_t at = head;
        for (int32_t i = 0; i < count; ++i)
        {
            const Record& record = records[at];
            const int32_t d = record.time - position;
            segmentLength = d;
            remaining -= d;
            if (d > 0)
                Render(d);
            position = record.time;
            apply(record);
            at = record.next;
        }
        segmentLength = remaining;
        if (remaining > 0)
            Render(remaining);
        count = 0;
        head = 0;
        if (runState == kRunIdle)
            Deactivate();
    }
    // Sets the port from the event's activity and value (a signal port keeps its buffer).
    static void ApplyEvent(const PortEvent& event);
    // For the draining state: the samples still to write of n, counting drain down; at a
    // drain already spent the module goes idle and leaves, and nothing is written.
    int32_t TakeDrain(int32_t* drain, int32_t n);
};

// A module whose Activate and Deactivate keep its container's active list (or, standalone,
// only its flag): the families that render per block.
class CModInContainer : public CModBase
{
public:
    void Activate() override { JoinActiveList(); }
    void Deactivate() override { LeaveActiveList(); }
};

// GetPortInfo from a table of the module's ports in port order; false beyond its end.
template <size_t N> bool DescribePort(const PortInfo (&table)[N], int32_t port, PortInfo* info)
{
    if (port < 0 || static_cast<size_t>(port) >= N)
        return false;
    *info = table[port];
    return true;
}

// Index of the first port whose name equals name byte for byte, or -1.
int32_t FindPort(const CModBase* module, const char* name);
// Sends an output's current value to all its connections at time.
void SendPortValue(CModPort* port, int32_t time, int32_t activity);
// Connects two port records: a signal input then reads the output's buffer (every signal
// output owns one, made at initialisation or here); the connection is appended to the
// output's list.
void ConnectPorts(CModPort* output, CModPort* input);
// Module to module, by port names; an unknown name or a port of the wrong direction throws
// WiringError.
void ConnectByName(CModBase* source, const char* output, CModBase* target, const char* input);
// The port of that name, or WiringError.
CModPort* PortByName(CModBase* module, const char* name, int32_t direction);

} // namespace OSVEL
