#pragma once
// The 24-bit noise generator that the oscillators' noise, the LFOs' sample-and-hold and random
// waves, the arpeggiator's random mode and the chorus draw from: a linear congruential step
// state = (state * 16598013 + 12820163) mod 2^24.
//
// One state per engine rather than per process: two plug-in instances render on their own
// threads, and a process-wide state would be written by both at once. Seeded while a graph is
// built (no block renders then); afterwards stepped by the audio thread only.

#include <cstdint>

namespace OSVEL
{

struct NoiseState
{
    static constexpr uint32_t kMask = 0xFFFFFFu;

    // The next state, 0 ... 2^24 - 1.
    uint32_t Step()
    {
        state = (state * 0xFD43FDu + 0xC39EC3u) & kMask;
        return state;
    }
    // A fresh start from the time of day and the process clock, so two instances and two runs
    // do not play the same noise.
    void Reseed();

    uint32_t state = 0;
};

} // namespace OSVEL
