#include "synth/modules/arp_pattern.h"

namespace OSVEL
{

namespace
{

// Appends to the sequence, up to its capacity (a large octave range over many keys).
struct SequenceWriter
{
    void Put(const ArpNote& note, int32_t transpose)
    {
        if (length >= kArpSequence)
            return;
        sequence[length] = note;
        sequence[length].pitch += transpose;
        ++length;
    }
    ArpNote* sequence;
    int32_t length = 0;
};

} // namespace

void ArpPattern::Build(const ArpNote* held, int32_t heldCount)
{
    const int32_t n = heldCount;
    // Ascending by pitch, a stable insertion sort of at most 16 keys.
    for (int32_t i = 0; i < n; ++i)
    {
        ArpNote key = held[i];
        int32_t at = i;
        for (; at > 0 && sorted[at - 1].pitch > key.pitch; --at)
            sorted[at] = sorted[at - 1];
        sorted[at] = key;
    }

    const int32_t octaves = octaveCount;
    const int32_t steps = wrap > 0 && wrap < kArpSteps ? wrap : kArpSteps;
    SequenceWriter out{sequence};
    const auto up = [&]
    {
        for (int32_t o = 0; o < octaves; ++o)
            for (int32_t i = 0; i < n; ++i)
                out.Put(sorted[i], 12 * o);
    };
    const auto down = [&]
    {
        for (int32_t o = octaves - 1; o >= 0; --o)
            for (int32_t i = n - 1; i >= 0; --i)
                out.Put(sorted[i], 12 * o);
    };
    // The second run starts over the first one's last entry, and the result's last entry goes:
    // the turns are not played twice.
    const auto turn = [&](auto&& first, auto&& second)
    {
        first();
        if (out.length > 0)
            --out.length;
        second();
        if (out.length > 0)
            --out.length;
    };
    switch (patternMode)
    {
    case kArpDown:
        down();
        break;
    case kArpUpDown:
        turn(up, down);
        break;
    case kArpUpDown2:
        up();
        down();
        break;
    case kArpDownUp:
        turn(down, up);
        break;
    case kArpDownUp2:
        down();
        up();
        break;
    case kArpOrdered:
        for (int32_t o = 0; o < octaves; ++o)
            for (int32_t i = 0; i < n; ++i)
                out.Put(held[i], 12 * o);
        break;
    case kArpStep:
    case kArpChord:
    {
        // Chord mode plays the grid's transposition over every held key when the step sounds.
        const int32_t key = patternMode == kArpStep && n > 0 ? held[n - 1].pitch : 0;
        for (int32_t o = 0; o < octaves; ++o)
            for (int32_t i = 0; i < steps; ++i)
                out.Put(grid[i], key + 12 * o);
        break;
    }
    default: // Up, Random
        up();
        break;
    }
    sequenceLength = out.length < 1 ? 1 : out.length;
    if (patternPos >= sequenceLength)
        patternPos = 0;
}

} // namespace OSVEL
