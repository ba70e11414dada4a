#pragma once
// The editors of a plug-in object whose windows are open, and what they have not shown yet.
//
// Parameter changes reach the editors without any thread calling into one: whoever changes
// a value (host, editor, the audio thread for a learned controller) stores it in the bank and
// counts the parameter's change generation up; at its idle each editor asks for the
// parameters whose generation moved since it last looked and shows their current values.
// Notices (a program selected, the program list changed, a message, the MIDI-learn switch, ...)
// travel the same way: each has a generation that Notify counts up, and an editor takes those
// that moved; what it then shows is read at that moment from where the plug-in keeps it.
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

// What an editor is told besides parameter values (the plug-in turns each into its
// notification codes when the editor takes it).
enum class EditorNotice : int32_t
{
    kProgramList,     // refill the program list's page and select the current program
    kProgramSelected, // select the current program
    kProgramRenamed,  // one program's entry shows a new name
    kMessage,         // the status text
    kLearnSwitch,     // the MIDI-learn switch (identifier 17)
    kLearnReset,      // MIDI learn was reset
    kValue14,         // identifier 14
    kValue18,         // identifier 18
    kCount,
};

class EditorList
{
public:
    static constexpr int32_t kCapacity = 8;
    static constexpr int32_t kNoticeCount = static_cast<int32_t>(EditorNotice::kCount);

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

    // Any thread.
    void Notify(EditorNotice notice)
    {
        notices_[static_cast<int32_t>(notice)].fetch_add(1, std::memory_order_release);
    }
    // The notices raised since a listed, open editor last took them, one bit per notice
    // (1 << notice); 0 for an editor that is not listed or not open.
    uint32_t TakeNotices(CEditorServices* editor);
    // True once for an editor after it entered the list (and is open): it is then shown what
    // stands already (keys held, voice counts, levels).
    bool TakeWelcome(CEditorServices* editor);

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
        // The user-interface thread's own.
        uint32_t shown[kParameterCount] = {};
        uint32_t noticesShown[kNoticeCount] = {};
        bool welcomed = false;
    };

    int32_t Find(const CEditorServices* editor) const;

    Entry entries_[kCapacity];
    std::atomic<uint32_t> generations_[kParameterCount] = {};
    std::atomic<uint32_t> notices_[kNoticeCount] = {};
};

} // namespace OSVEL
