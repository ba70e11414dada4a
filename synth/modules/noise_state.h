#pragma once
// The noise generator that oscillator noise, the LFOs' sample-and-hold and random shapes, the
// arpeggiator's random order and the chorus draw from: a 24-bit linear congruential generator,
// state = (state * 0xFD43FD + 0xC39EC3) mod 2^24, seeded from the clocks.
//
// One per engine, in its context, rather than one per process: two instances rendering on two
// threads then never share a value that both step. The modules of one engine all run on its
// audio thread; Seed runs while the graph is built.

#include <cstdint>

namespace OSVEL
{

class NoiseState
{
public:
    // The next state, 0 ... 2^24 - 1.
    uint32_t Next()
    {
        state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return state_;
    }
    uint32_t state() const { return state_; }

    // Starts the generator from the time of day and the process clock, so two sessions never
    // draw the same noise; after FixSeed, from that seed instead.
    void Seed();
    // For tests: from now on every Seed starts the generator at `seed`, so renders repeat.
    void FixSeed(uint32_t seed)
    {
        fixed_ = true;
        fixedSeed_ = seed;
        state_ = seed;
    }

private:
    uint32_t state_ = 0;
    uint32_t fixedSeed_ = 0;
    bool fixed_ = false;
};

} // namespace OSVEL
