#pragma once
// The framework's list type (listeners, parameters, presets). It keeps no spare capacity:
// every append and removal reallocates, which is fine for the short lists it holds and
// keeps the storage exactly count pointers long.
//
// Not thread-safe: each list is owned and changed by one thread at a time.

#include <cstdint>

namespace Tovrik
{

struct PointerArray
{
    void** storage = nullptr;
    int32_t count = 0;
};

void PointerArrayInit(PointerArray* array);
// Appends p; false (and the array unchanged) when memory runs out.
bool PointerArrayAppend(PointerArray* array, void* p);
// Grows by one and returns the new last slot (set to null) for the caller to fill; null on failure.
void** PointerArrayGrow(PointerArray* array);
void PointerArrayRemoveAt(PointerArray* array, int32_t index);
void PointerArrayRemove(PointerArray* array, void* p);
void PointerArrayClear(PointerArray* array);

} // namespace Tovrik
