#pragma once
// The pending lists of the modules: records in a fixed array, linked through `next` in order
// of time, then port index, so that delivery is one walk. Shared by the module base (its
// pending events) and the mono reducer (the events it collects from every voice).
//
// Inserting allocates nothing. A full list drops whichever record is latest in time, the new
// one or a pending one, and stays ordered and well formed.

#include <cstdint>

namespace OSVEL
{

// A record type has int32 members time, portIndex and next.
template <typename Record> struct TimedList
{
    Record* records;
    int32_t& count;
    int32_t& head;
    int32_t capacity;

    // Files record in order. A pending record for which replaces(pending) holds (the same
    // time and the same port) is overwritten in place and keeps its place.
    template <typename Replaces> void Insert(const Record& record, Replaces&& replaces)
    {
        const auto before = [](const Record& a, const Record& b)
        { return a.time < b.time || (a.time == b.time && a.portIndex < b.portIndex); };

        // Walk to the first pending record that comes after the new one, collapsing onto a
        // record it replaces.
        int32_t previous = -1;
        int32_t at = head;
        int32_t walked = 0;
        for (; walked < count; ++walked)
        {
            Record& pending = records[at];
            if (replaces(pending))
            {
                const int32_t next = pending.next;
                pending = record;
                pending.next = next;
                return;
            }
            if (before(record, pending))
                break;
            previous = at;
            at = pending.next;
        }
        const bool atEnd = walked == count;

        int32_t slot;
        if (count < capacity)
        {
            slot = count++;
        }
        else
        {
            // Full: the latest record in time goes. When that is the new one, nothing changes.
            if (atEnd)
                return;
            // The tail (the latest pending record) lies at or after the insertion point. Its
            // predecessor becomes the last record; walks go by count, so its link is not read.
            int32_t tail = at;
            for (int32_t i = walked + 1; i < count; ++i)
                tail = records[tail].next;
            slot = tail;
            if (tail == at)
            {
                // The new record takes the place of the tail it would have preceded.
                records[slot] = record;
                return;
            }
        }

        records[slot] = record;
        records[slot].next = atEnd ? 0 : at;
        if (previous < 0)
            head = slot;
        else
            records[previous].next = slot;
    }
};

} // namespace OSVEL
