#pragma once
// The arpeggiator's note sequence: built from the held keys (sorted or in press order) or from
// the 16-step grid, over one or more octaves, in the ten pattern modes. Pure data, rebuilt on key
// and parameter changes on the audio thread; nothing allocates.

#include <cstdint>

namespace OSVEL
{

struct ArpNote
{
    int32_t pitch = 0;
    int32_t velocity = 0;
    int32_t hold = 0;
};

constexpr int32_t kArpKeys = 16;
constexpr int32_t kArpSteps = 16;
constexpr int32_t kArpSequence = 256;

// Pattern modes, by the "Mode" values.
constexpr int32_t kArpUp = 0, kArpDown = 1, kArpUpDown = 2, kArpUpDown2 = 3, kArpDownUp = 4, kArpDownUp2 = 5,
                  kArpRandom = 6, kArpOrdered = 7, kArpStep = 8, kArpChord = 9;

struct ArpPattern
{
    // The sequence for the keys held[0 .. heldCount - 1] (press order) and the grid. Step mode
    // transposes the grid by the most recently pressed key, by 0 while none is held. Keeps the
    // playing position inside the sequence.
    void Build(const ArpNote* held, int32_t heldCount);

    ArpNote sorted[kArpKeys];
    ArpNote sequence[kArpSequence];
    int32_t sequenceLength = 1;
    int32_t patternPos = 0;
    int32_t patternMode = kArpUp;
    int32_t octaveCount = 1;
    int32_t wrap = 0;
    bool wrapEnabled = false;
    int32_t wrapCounter = 0;
    ArpNote grid[kArpSteps];
};

} // namespace OSVEL
