/*
 * Tracks which editors are listed and what each has still to be shown. Changes only raise shared
 * counters; an entry keeps the counts its editor last saw, and a difference means there is news.
 * Add copies the present counts, so earlier changes are not reported.
 */
#include "synth/plugin/editor_list.h"

namespace OSVEL
{

int32_t EditorList::Find(const CEditorServices* editor) const
{
    // Null marks a free place, so a search for it would match one.
    if (editor == nullptr)
        return -1;
    for (int32_t i = 0; i < kCapacity; ++i)
        if (At(i) == editor)
            return i;
    return -1;
}

bool EditorList::Add(CEditorServices* editor)
{
    if (editor == nullptr)
        return false;
    // Leaving the old place first prevents a double entry and lets a listed editor re-enter a full
    // list.
    Remove(editor);
    int32_t free = 0;
    while (free < kCapacity && At(free) != nullptr)
        ++free;
    if (free == kCapacity)
        return false;
    Entry& entry = entries_[free];
    for (int32_t i = 0; i < kParameterCount; ++i)
        entry.shown[i] = generations_[i].load(std::memory_order_acquire);
    for (int32_t n = 0; n < kNoticeCount; ++n)
        entry.noticesShown[n] = notices_[n].load(std::memory_order_acquire);
    entry.welcomed = false;
    // Stored last: whoever reads this pointer also sees the entry filled above.
    entry.editor.store(editor, std::memory_order_release);
    return true;
}

void EditorList::Remove(CEditorServices* editor)
{
    const int32_t at = Find(editor);
    if (at >= 0)
        entries_[at].editor.store(nullptr, std::memory_order_release);
}

uint32_t EditorList::TakeNotices(CEditorServices* editor)
{
    const int32_t at = Find(editor);
    if (at < 0 || !editor->IsOpen())
        return 0;
    Entry& entry = entries_[at];
    uint32_t taken = 0;
    for (int32_t n = 0; n < kNoticeCount; ++n)
    {
        const uint32_t generation = notices_[n].load(std::memory_order_acquire);
        // Three Notify calls between two looks still give one bit.
        if (generation != entry.noticesShown[n])
        {
            entry.noticesShown[n] = generation;
            taken |= 1u << n;
        }
    }
    return taken;
}

bool EditorList::TakeWelcome(CEditorServices* editor)
{
    const int32_t at = Find(editor);
    if (at < 0 || !editor->IsOpen() || entries_[at].welcomed)
        return false;
    entries_[at].welcomed = true;
    return true;
}

bool EditorList::Contains(const CEditorServices* editor) const
{
    return Find(editor) >= 0;
}

} // namespace OSVEL
