#pragma once
// The notes whose keys are down, or held by the sustain pedal, in the order they were pressed,
// with their velocities. The engine keeps one for last-note priority, the pedal and the editor's
// keyboard; the mono voice gate keeps one keyed by voice number. A fixed array of 64: every
// operation is a short walk that allocates nothing, so the audio thread may use it. One owner,
// one thread.

#include <cstdint>

namespace OSVEL
{

constexpr int32_t kHeldNoteCapacity = 64;

struct HeldNote
{
    uint32_t note;
    uint32_t velocity;
    uint8_t held; // 1 key down, 0 released while the sustain pedal holds it
};

struct HeldNoteList
{
    int32_t count = 0; // 0 .. 64, oldest entry first
    HeldNote entries[kHeldNoteCapacity] = {};
};

// Appends a pressed note. An entry of the same note goes first (the note moves to the newest
// place with the new velocity); a full list drops its oldest entry.
void AddHeldNote(HeldNoteList& list, uint32_t note, uint32_t velocity);

// Removes the first entry of `note`; the later ones move down. False when the note is not held.
bool RemoveHeldNote(HeldNoteList& list, uint32_t note);

// Marks every entry of `note` as released while the pedal holds it.
void ReleaseHeldNote(HeldNoteList& list, uint32_t note);

// Removes every released entry (the pedal has come up); the held ones keep their order.
void PurgeReleasedNotes(HeldNoteList& list);

} // namespace OSVEL
