#include "synth/plugin/event_queue.h"

namespace OSVEL
{

bool EventQueue::QueueEvent(int32_t time, int32_t type, int32_t data, float value)
{
    if (time < 0)
        return false;
    int32_t previous = -1;
    int32_t at = head_;
    for (int32_t i = 0; i < count_; ++i)
    {
        EventRecord& r = records_[at];
        // A parameter's later change at one time takes its first record: only the value counts.
        if (type != kMidiEvent && r.time == time && r.type == type && r.data == data)
        {
            r.value = value;
            return true;
        }
        if (r.time > time)
            break;
        previous = at;
        at = r.next;
    }
    // A MIDI message is kept once only when it repeats the last one of its time. Folded into an
    // earlier one it would jump the messages between them: the second note-off of on, off, on,
    // off folded into the first would leave the note held.
    if (type == kMidiEvent && previous >= 0)
    {
        EventRecord& last = records_[previous];
        if (last.time == time && last.type == type && last.data == data)
        {
            last.value = value;
            return true;
        }
    }
    if (used_ == kCapacity)
        return false;
    const int32_t slot = used_++;
    // Before `at` when the walk stopped early; `next` of the last record is never read.
    records_[slot] = EventRecord{time, value, data, type, at};
    if (previous < 0)
        head_ = slot;
    else
        records_[previous].next = slot;
    ++count_;
    return true;
}

void EventQueue::PopFront()
{
    if (count_ == 0)
        return;
    head_ = records_[head_].next;
    --count_;
}

void EventQueue::Clear()
{
    count_ = 0;
    head_ = 0;
    used_ = 0;
}

} // namespace OSVEL
