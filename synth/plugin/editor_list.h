#pragma once
// The editors of a plug-in object whose windows are open, and what they have not shown yet.
//
// Parameter changes reach the editors without any thread calling into one: whoever changes
// a value (host, editor, the audio thread for a learned controller) stores it in the bank and
// counts the parameter's change generation up; at its idle each editor asks for the
// parameters whose generation moved since it last looked and shows their current values.
//
// Threads: Changed from any thread; Add, Remove and Deliver on the user-interface thread.
// The list has a fixed capacity; each entry is published with one atomic store, so a reader
// on another thread sees an editor whole or not at all. Editors die only with the plug-in.

#include "synth/plugin/editor_services.h"
#include "synth/plugin/parameter_table.h"

#include <atomic>
#include <cstdint>

namespace OSVEL
{

class EditorList
{
public:
    static constexpr int32_t kCapacity = 8;

    // Enters the editor into the first free place (leaving its old one when it is listed
    // already); false when the list is full. It is shown the changes made from now on.
    bool Add(CEditorServices* editor);
    void Remove(CEditorServices* editor);
    bool Contains(const CEditorServices* editor) const;
    // The editor at position i (0 .. kCapacity - 1), null for a free place.
    CEditorServices* At(int32_t i) const { return entries_[i].editor.load(std::memory_order_acquire); }

    // Any thread: parameter index changed (its new value is already stored).
    void Changed(int32_t index)
    {
        if (IsParameterIndex(index))
            generations_[index].fetch_add(1, std::memory_order_release);
    }

    // Shows a listed, open editor every parameter changed since it was last shown, with
    // valueOf(index) as the value. Returns how many were shown.
    template <typename ValueOf> int32_t Deliver(CEditorServices* editor, ValueOf&& valueOf)
    {
        const int32_t at = Find(editor);
        if (at < 0 || !editor->IsOpen())
            return 0;
        Entry& entry = entries_[at];
        int32_t shown = 0;
        for (int32_t i = 0; i < kParameterCount; ++i)
        {
            const uint32_t generation = generations_[i].load(std::memory_order_acquire);
            if (generation == entry.shown[i])
                continue;
            entry.shown[i] = generation;
            editor->setParameter(i, valueOf(i));
            ++shown;
        }
        return shown;
    }

private:
    struct Entry
    {
        std::atomic<CEditorServices*> editor{nullptr};
        uint32_t shown[kParameterCount] = {}; // the user-interface thread's own
    };

    int32_t Find(const CEditorServices* editor) const;

    Entry entries_[kCapacity];
    std::atomic<uint32_t> generations_[kParameterCount] = {};
};

} // namespace OSVEL
