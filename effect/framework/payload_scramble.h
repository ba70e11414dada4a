#pragma once
// The keyless byte permutation over the payload of chunk containers and resource archives:
// the 4 bytes of a window are reversed at every multiple of the stride, from offset 0 up while
// 4 bytes remain. With a stride of 3 neighbouring windows share one byte. Undoing it reverses
// the same windows from the highest offset down.
//
// Stored files depend on these values: the stride is 3, and it never changes.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

constexpr size_t kScrambleStride = 3;
constexpr size_t kScrambleWindow = 4;

void ScramblePayload(uint8_t* payload, size_t size);
void UnscramblePayload(uint8_t* payload, size_t size);

} // namespace Tovrik
