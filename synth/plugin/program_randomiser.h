#pragma once
// The generator behind the editor's "randomise": a 24-bit linear congruential sequence whose
// state is one process-wide word, so every plug-in object of the process draws from the same
// sequence (randomising in one advances what the others see).
//
// Threads: any. The state is an atomic word advanced by compare-and-swap, so two threads
// drawing at once each get a number of their own, never the same one twice.

#include <cstdint>

namespace OSVEL
{

// The next number, 0 .. 2^24 - 1.
uint32_t DrawRandom24();
// The state (the last number drawn; 0 before the first) and its replacement.
uint32_t RandomiserState();
void SetRandomiserState(uint32_t state);

} // namespace OSVEL
