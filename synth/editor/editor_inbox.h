#pragma once
// What reaches the editor from other threads, kept until its idle shows it. The plug-in and the
// engine report parameter values and notifications from whichever thread changes them (the
// audio thread among them), while only the host's GUI thread may touch a view or X11; so a
// report off the GUI thread only records here, and the idle takes the records and applies them.
//
// The storage lives as long as the editor (as long as the plug-in), so a report that races a
// close writes into memory that stays valid; the next open empties it.
//
// - Values (parameters, keys, meter levels, the learn switch and reset, the pages, the program
//   to select or reload) are newest-wins: one atomic per value and a changed mark per value; a
//   value posted again before the idle took it shows only its newest.
// - Texts (a program's new name, a status message) are copied at once into fixed slots, taken in
//   the order they were posted; when every slot is full a text is dropped and the drop is
//   remembered, so the idle can read the program names afresh.
//
// Threads: Post* from any thread, never waiting or allocating; Take* and Clear on the GUI thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace VSTGUI
{

// Newest-wins values with changed marks.
template <typename T, int32_t Count> class ChangedValues
{
public:
    void post(int32_t index, T value)
    {
        values_[index].store(value, std::memory_order_relaxed);
        marks_[index / 32].fetch_or(1u << (index % 32), std::memory_order_release);
    }
    // Hands every value marked since the last take to take(index, value), lowest index first.
    template <typename Take> void take(Take&& take)
    {
        for (int32_t word = 0; word < kWords; ++word)
        {
            uint32_t marked = marks_[word].exchange(0, std::memory_order_acquire);
            while (marked != 0)
            {
                const int32_t bit = __builtin_ctz(marked);
                marked &= marked - 1;
                const int32_t index = word * 32 + bit;
                take(index, values_[index].load(std::memory_order_relaxed));
            }
        }
    }
    void clear()
    {
        for (auto& mark : marks_)
            mark.store(0, std::memory_order_relaxed);
    }

private:
    static constexpr int32_t kWords = (Count + 31) / 32;
    std::atomic<T> values_[Count] = {};
    std::atomic<uint32_t> marks_[kWords] = {};
};

// Texts posted by any thread into a fixed number of slots.
template <size_t Capacity, size_t TextSize> class TextSlots
{
public:
    // False (and the drop remembered) when every slot is taken.
    bool post(int32_t number, const char* text)
    {
        for (Slot& slot : slots_)
        {
            uint32_t expected = kFree;
            if (!slot.state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire,
                                                    std::memory_order_relaxed))
                continue;
            slot.ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
            slot.number = number;
            const size_t length = text != nullptr ? strnlen(text, TextSize - 1) : 0;
            std::memcpy(slot.text, text != nullptr ? text : "", length);
            slot.text[length] = 0;
            slot.state.store(kReady, std::memory_order_release);
            return true;
        }
        dropped_.store(true, std::memory_order_relaxed);
        return false;
    }
    // Hands the texts posted so far to take(number, text) in the order they were posted, and
    // frees their slots. Returns whether a text was dropped since the last take.
    template <typename Take> bool take(Take&& take)
    {
        Slot* ready[Capacity];
        size_t count = 0;
        for (Slot& slot : slots_)
            if (slot.state.load(std::memory_order_acquire) == kReady)
                ready[count++] = &slot;
        for (size_t i = 1; i < count; ++i)
            for (size_t j = i; j > 0 && static_cast<int32_t>(ready[j]->ticket - ready[j - 1]->ticket) < 0;
                 --j)
                std::swap(ready[j], ready[j - 1]);
        for (size_t i = 0; i < count; ++i)
        {
            take(ready[i]->number, static_cast<const char*>(ready[i]->text));
            ready[i]->state.store(kFree, std::memory_order_release);
        }
        return dropped_.exchange(false, std::memory_order_relaxed);
    }
    void clear()
    {
        take([](int32_t, const char*) {});
    }

private:
    enum : uint32_t
    {
        kFree,
        kWriting,
        kReady,
    };
    struct Slot
    {
        std::atomic<uint32_t> state{kFree};
        uint32_t ticket = 0;
        int32_t number = 0;
        char text[TextSize] = {};
    };

    Slot slots_[Capacity];
    std::atomic<uint32_t> nextTicket_{0};
    std::atomic<bool> dropped_{false};
};

struct EditorInbox
{
    static constexpr int32_t kParameterCount = 243;
    static constexpr int32_t kNoteCount = 128;

    // The single values, by their notification code.
    enum Scalar : int32_t
    {
        kActiveVoices,  // 2
        kMaximumVoices, // 2
        kLevelLeft,     // 3
        kLevelRight,    // 4
        kLearnSwitch,   // 10
        kLearnReset,    // 11
        kPage,          // 12
        kStepPage,      // 13
        kSelectProgram, // 6
        kReloadBank,    // 8
        kScalarCount
    };

    void clear()
    {
        parameters.clear();
        keys.clear();
        scalars.clear();
        renames.clear();
        messages.clear();
    }

    ChangedValues<float, kParameterCount> parameters;
    ChangedValues<uint8_t, kNoteCount> keys;
    // Counts, pages and program numbers are whole numbers well inside a float's exact range.
    ChangedValues<float, kScalarCount> scalars;
    // Renamed programs (number, name of at most 32 bytes) and status messages.
    TextSlots<16, 33> renames;
    TextSlots<8, 256> messages;
};

} // namespace VSTGUI
