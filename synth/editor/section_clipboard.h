#pragma once
// The editor's copy and paste of sections: the parameters of one section (an oscillator, an
// envelope, a filter, an effect page, the arpeggiator or half of its steps) copied into the
// store of its kind and written back into any section of that kind, so a section can be pasted
// into its twin.
//
// Sections are numbered as the editor's commands call them: 0 to 7 the pages of the central
// display (arpeggiator, distortion, phaser, chorus, EQ, delay, reverb, compressor), 8 and 9
// steps 1 to 8 and 9 to 16, and the copy or paste tag of the others (1011 to 1030).
//
// Before the first copy of its kind a store holds nothing to paste: each carries an empty mark
// from construction, and a paste into an empty kind writes nothing, so a stray paste never sets
// a program's sound to made-up values.
//
// Threads: the host's GUI thread. Lifetime: the editor's (the stores outlive its windows).

#include <cstdint>

namespace VSTGUI
{

class SectionClipboard
{
public:
    // The most parameters a section has: the whole arpeggiator page.
    static constexpr int32_t kMaxParameters = 6 + 3 * 16;

    // The parameters of section in the order they are copied and pasted; 0 for an unknown one.
    static int32_t Parameters(int32_t section, int32_t (&indices)[kMaxParameters]);

    // Reads each parameter of the section through read(index) into its store.
    template <typename Read> void copy(int32_t section, Read&& read)
    {
        int32_t indices[kMaxParameters];
        const int32_t count = Parameters(section, indices);
        Store* store = StoreOf(section);
        if (store == nullptr || count == 0)
            return;
        for (int32_t i = 0; i < count; ++i)
            store->values[i] = read(indices[i]);
        store->filled = true;
    }
    // Writes the store's values into the section's parameters through write(index, value), in
    // the order they were copied; false (nothing written) while the kind was never copied.
    template <typename Write> bool paste(int32_t section, Write&& write) const
    {
        int32_t indices[kMaxParameters];
        const int32_t count = Parameters(section, indices);
        const Store* store = StoreOf(section);
        if (store == nullptr || count == 0 || !store->filled)
            return false;
        for (int32_t i = 0; i < count; ++i)
            write(indices[i], store->values[i]);
        return true;
    }

private:
    struct Store
    {
        bool filled = false;
        float values[kMaxParameters] = {};
    };
    enum Kind : int32_t
    {
        kArpeggiator,
        kDistortion,
        kPhaser,
        kChorus,
        kEq,
        kDelay,
        kReverb,
        kCompressor,
        kStepHalf,
        kFilter,
        kOscillator,
        kEnvelope,
        kKindCount
    };

    static int32_t KindOf(int32_t section);
    Store* StoreOf(int32_t section);
    const Store* StoreOf(int32_t section) const;

    Store stores_[kKindCount];
};

} // namespace VSTGUI
