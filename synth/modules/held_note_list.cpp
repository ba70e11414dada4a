/*
 * Keeps pressed notes in a gapless array ordered by age. A release either removes an entry or only
 * marks it, a purge later drops the marked ones, and Publish turns the list into one flag per note
 * for another thread.
 */
#include "synth/modules/held_note_list.h"

namespace OSVEL
{

namespace
{

void RemoveAt(HeldNoteList& list, int32_t index)
{
    for (int32_t i = index + 1; i < list.count; ++i)
        list.entries[i - 1] = list.entries[i];
    if (list.count > 0)
        --list.count;
}

} // namespace

void AddHeldNote(HeldNoteList& list, uint32_t note, uint32_t velocity)
{
    // Removing first also frees a slot, so pressing a note again in a full list does not push out
    // the oldest entry.
    RemoveHeldNote(list, note);
    if (list.count >= kHeldNoteCapacity)
    {
        list.count = kHeldNoteCapacity;
        RemoveAt(list, 0);
    }
    list.entries[list.count] = HeldNote{note, velocity, 1};
    ++list.count;
}

bool RemoveHeldNote(HeldNoteList& list, uint32_t note)
{
    for (int32_t i = 0; i < list.count; ++i)
    {
        if (list.entries[i].note == note)
        {
            RemoveAt(list, i);
            return true;
        }
    }
    return false;
}

void ReleaseHeldNote(HeldNoteList& list, uint32_t note)
{
    for (int32_t i = 0; i < list.count; ++i)
    {
        if (list.entries[i].note == note)
            list.entries[i].held = 0;
    }
}

void PurgeReleasedNotes(HeldNoteList& list)
{
    // Notes are unique in the list, so removing the released entry itself is removing its note.
    int32_t i = 0;
    while (i < list.count)
    {
        // A removal moves the next entry into slot i, so i advances only past an entry that stays.
        if (list.entries[i].held == 0)
            RemoveAt(list, i);
        else
            ++i;
    }
}

void HeldKeyStates::Publish(const HeldNoteList& list)
{
    // Collected locally so that each flag is stored once with its final value; clearing the shared
    // flags first could show a held key as up.
    bool down[kNoteCount] = {};
    for (int32_t i = 0; i < list.count && i < kHeldNoteCapacity; ++i)
        if (list.entries[i].note < static_cast<uint32_t>(kNoteCount))
            down[list.entries[i].note] = true;
    for (int32_t note = 0; note < kNoteCount; ++note)
        down_[note].store(down[note] ? 1 : 0, std::memory_order_relaxed);
}

} // namespace OSVEL
