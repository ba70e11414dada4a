#pragma once
// The events of the next host block, each stamped with its sample offset in that block: MIDI
// messages from the host and parameter changes. Records are used in the order of arrival and
// linked in time order from the head; events of equal time keep their order of arrival.
//
// Threads: the queue belongs to the audio thread alone (processEvents, and each block, which
// first moves the parameter changes posted by other threads into it). No other thread reads
// or writes it, so it needs no lock and nothing waits for it.
// Storage: a fixed array of kCapacity records inside the object; nothing allocates.

#include <cstdint>

namespace OSVEL
{

enum EventType : int32_t
{
    kMidiEvent = 0,
    kParameterEvent = 1,
    // The plug-in's own: a program change clears the engine's effects here, ahead of the
    // program's values; never handed to DispatchEvent.
    kResetEffectsEvent = 2,
};

struct EventRecord
{
    int32_t time; // sample offset from the start of the next host block
    float value;  // parameter value; 0 for MIDI
    int32_t data; // parameter index, or the packed MIDI message (status in bits 0-7)
    int32_t type; // EventType
    int32_t next; // index of the next record in time order
};

// Status in bits 0-7, the data bytes in 8-15 and 16-23, the fourth byte in 24-31.
inline int32_t PackMidi(uint8_t status, uint8_t data1, uint8_t data2, uint8_t fourth = 0)
{
    return static_cast<int32_t>(static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8 |
                                static_cast<uint32_t>(data2) << 16 | static_cast<uint32_t>(fourth) << 24);
}

class EventQueue
{
public:
    static constexpr int32_t kCapacity = 512;

    // Inserts one event after every queued event of the same or an earlier time. An event
    // with a negative time is dropped. A parameter change with the same time and index as a
    // queued one replaces that one's value (a second change of a parameter at one time wins); a
    // MIDI message that repeats the last queued message of its time is kept once, and any other
    // is queued, so that MIDI keeps its order. When every record is used, a new event is
    // dropped: the newest go first, and nothing is written past the records. True when queued.
    bool QueueEvent(int32_t time, int32_t type, int32_t data, float value);

    int32_t Count() const { return count_; }
    // Records still unused until the next Clear.
    int32_t Free() const { return kCapacity - used_; }
    // The earliest event; only while Count() > 0. The caller may move its time earlier.
    EventRecord& Front() { return records_[head_]; }
    void PopFront();
    void Clear();

private:
    EventRecord records_[kCapacity] = {};
    int32_t count_ = 0;
    int32_t head_ = 0;
    // Records are used in the order of arrival: the next free one is records_[used_].
    int32_t used_ = 0;
};

} // namespace OSVEL
