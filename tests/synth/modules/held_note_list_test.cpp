/*
 * Runs short scripts of presses, releases, removals and purges on a list of held notes and
 * compares what is left with the expected entries, from oldest to newest. Most of the work is in
 * one table: each case starts with an empty list, applies its operations in order and checks only
 * the final contents. A release just marks a note, and it takes a purge to drop the marked ones,
 * so the order of the operations matters. Separate tests cover the result of a removal and the
 * behaviour at full capacity.
 */
#include "synth/modules/held_note_list.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace OSVEL;

struct Op
{
    enum Kind
    {
        Add,
        Remove,
        Release,
        Purge
    } kind;
    // Zero by default because a purge names no note. The velocity counts for Add alone.
    uint32_t note = 0;
    uint32_t velocity = 0;
};

// (note, velocity, held) from oldest to newest
using Entry = std::tuple<uint32_t, uint32_t, int>;

struct Case
{
    std::string name;
    std::vector<Op> ops;
    std::vector<Entry> expected;
};

// Reads the first count entries only, so whatever a removal leaves behind them plays no part in
// the comparison.
std::vector<Entry> Contents(const HeldNoteList& list)
{
    std::vector<Entry> entries;
    for (int32_t i = 0; i < list.count; ++i)
        entries.emplace_back(list.entries[i].note, list.entries[i].velocity, list.entries[i].held);
    return entries;
}

TEST(HeldNoteList, KeepsPressedNotesInOrder)
{
    const Case cases[] = {
        {"notes in the order pressed",
         {{Op::Add, 60, 100}, {Op::Add, 64, 90}, {Op::Add, 67, 80}},
         {{60, 100, 1}, {64, 90, 1}, {67, 80, 1}}},
        {"same key again moves to the newest place with its new velocity",
         {{Op::Add, 60, 100}, {Op::Add, 64, 90}, {Op::Add, 60, 30}},
         {{64, 90, 1}, {60, 30, 1}}},
        {"removal closes the gap",
         {{Op::Add, 60, 1}, {Op::Add, 64, 2}, {Op::Add, 67, 3}, {Op::Remove, 64}},
         {{60, 1, 1}, {67, 3, 1}}},
        {"removing a note not held changes nothing",
         {{Op::Add, 60, 1}, {Op::Remove, 61}, {Op::Remove, 61}},
         {{60, 1, 1}}},
        {"removing from an empty list keeps it empty", {{Op::Remove, 60}}, {}},
        {"released notes stay until the purge",
         {{Op::Add, 60, 1}, {Op::Add, 64, 2}, {Op::Release, 60}},
         {{60, 1, 0}, {64, 2, 1}}},
        {"purge removes the released, the held keep their order",
         {{Op::Add, 60, 1},
          {Op::Add, 62, 2},
          {Op::Add, 64, 3},
          {Op::Add, 65, 4},
          {Op::Release, 60},
          {Op::Release, 64},
          {Op::Purge}},
         {{62, 2, 1}, {65, 4, 1}}},
        {"purge of an all-released list empties it",
         {{Op::Add, 60, 1}, {Op::Add, 62, 2}, {Op::Release, 62}, {Op::Release, 60}, {Op::Purge}},
         {}},
        {"purge of held notes only changes nothing",
         {{Op::Add, 60, 1}, {Op::Add, 62, 2}, {Op::Purge}},
         {{60, 1, 1}, {62, 2, 1}}},
        {"a released key pressed again is held again",
         {{Op::Add, 60, 1}, {Op::Release, 60}, {Op::Add, 60, 5}, {Op::Purge}},
         {{60, 5, 1}}},
    };
    for (const Case& c : cases)
    {
        // A new list for each case, so no notes carry over.
        HeldNoteList list;
        for (const Op& op : c.ops)
        {
            switch (op.kind)
            {
            case Op::Add:
                AddHeldNote(list, op.note, op.velocity);
                break;
            case Op::Remove:
                RemoveHeldNote(list, op.note);
                break;
            case Op::Release:
                ReleaseHeldNote(list, op.note);
                break;
            case Op::Purge:
                PurgeReleasedNotes(list);
                break;
            }
        }
        EXPECT_EQ(Contents(list), c.expected) << c.name;
    }
}

TEST(HeldNoteList, RemoveReportsWhetherTheNoteWasHeld)
{
    HeldNoteList list;
    AddHeldNote(list, 60, 1);
    // The first call finds the note and removes it, so the second one has nothing left to find and
    // must say so.
    EXPECT_TRUE(RemoveHeldNote(list, 60));
    EXPECT_FALSE(RemoveHeldNote(list, 60));
    EXPECT_EQ(list.count, 0);
}

// The 65th different note pushes out the oldest; the list never grows past its 64 entries.
TEST(HeldNoteList, FullListDropsItsOldestNote)
{
    HeldNoteList list;
    // Adds notes 0 to 65, two more than fit. Notes 0 and 1 are pushed out and entry i holds note i
    // + 2. Its velocity was sent as note + 1, hence i + 3.
    for (uint32_t n = 0; n < 66; ++n)
        AddHeldNote(list, n, n + 1);
    ASSERT_EQ(list.count, kHeldNoteCapacity);
    for (int32_t i = 0; i < list.count; ++i)
    {
        EXPECT_EQ(list.entries[i].note, static_cast<uint32_t>(i + 2));
        EXPECT_EQ(list.entries[i].velocity, static_cast<uint32_t>(i + 3));
    }

    // A key already in the full list moves instead of pushing another note out.
    AddHeldNote(list, 10, 99);
    // Note 10 sat at index 8. It is taken out there and added at the end, so note 2 is still the
    // oldest.
    ASSERT_EQ(list.count, kHeldNoteCapacity);
    EXPECT_EQ(list.entries[0].note, 2u);
    EXPECT_EQ(list.entries[kHeldNoteCapacity - 1].note, 10u);
    EXPECT_EQ(list.entries[kHeldNoteCapacity - 1].velocity, 99u);
}

} // namespace
