#pragma once
// Aligned heap blocks and the 16-byte-aligned, zero-filled float arrays that every sample
// buffer of the DSP code and the buses is made of. Arrays from AlignedFloatAlloc go back only
// through AlignedFloatFree (blocks from AlignedAlloc through AlignedFree).
//
// Safe on any thread: the C library's heap serialises its own calls.

#include <cstddef>
#include <cstdint>

namespace DSP
{

// A block of size bytes starting on a multiple of alignment; null when alignment is not a
// power of two or the heap refuses the block.
void* AlignedAlloc(size_t size, size_t alignment);
// Null is ignored.
void AlignedFree(void* p);

// n zero floats on a 16-byte boundary; null when n is 0 or negative or memory runs out.
float* AlignedFloatAlloc(int32_t n);
// Null is ignored.
void AlignedFloatFree(float* p);
// Puts a new array of n floats (null for n <= 0) into *field, then releases the old one.
void ReplaceAlignedFloats(float** field, int32_t n);

} // namespace DSP
