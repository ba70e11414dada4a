#pragma once
// The notes whose keys are down, or held by the sustain pedal, in the order they were pressed,
// with their velocities. The engine keeps one for last-note priority, the pedal and the editor's
// keyboard; the mono voice gate keeps one keyed by voice number. A fixed array of 64: every
// operation is a short walk that allocates nothing, so the audio thread may use it. One owner,
// one thread.

#include <atomic>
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

// Which of the 128 notes the engine's held-note list holds, published for an editor that opens
// while keys are down. The audio thread, the list's owner, publishes after every change; the
// editor's thread reads. One relaxed byte per note: a reader sees each key as it was or as it
// is, and the next change publishes again.
class HeldKeyStates
{
public:
    static constexpr int32_t kNoteCount = 128;

    void Publish(const HeldNoteList& list);
    bool IsDown(int32_t note) const
    {
        return note >= 0 && note < kNoteCount && down_[note].load(std::memory_order_relaxed) != 0;
    }

private:
    std::atomic<uint8_t> down_[kNoteCount] = {};
};

} // namespace OSVEL
