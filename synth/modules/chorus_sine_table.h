#pragma once
// The chorus LFOs' sine: 257 floats, sin(i * 2 pi / 256) for i = 0 .. 256, the last entry letting
// the interpolation read index + 1 without a wrap. Built once per process by the first call (while
// a graph is built) and never rewritten, so every thread reads it without a lock.

#include <cstdint>

namespace OSVEL
{

constexpr int32_t kChorusSineLength = 256;

// kChorusSineLength + 1 entries.
const float* ChorusSineTable();

} // namespace OSVEL
