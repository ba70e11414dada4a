#include "effect/platform/pointer_array.h"

#include <cstddef>
#include <new>

namespace Tovrik
{

void PointerArrayInit(PointerArray* array)
{
    array->storage = nullptr;
    array->count = 0;
}

void** PointerArrayGrow(PointerArray* array)
{
    if (array->count < 0 || array->count == INT32_MAX)
        return nullptr;
    void** grown = new (std::nothrow) void*[static_cast<size_t>(array->count) + 1];
    if (grown == nullptr)
        return nullptr;
    for (int32_t i = 0; i < array->count; ++i)
        grown[i] = array->storage[i];
    grown[array->count] = nullptr;
    delete[] array->storage;
    array->storage = grown;
    return &array->storage[array->count++];
}

bool PointerArrayAppend(PointerArray* array, void* p)
{
    void** slot = PointerArrayGrow(array);
    if (slot == nullptr)
        return false;
    *slot = p;
    return true;
}

void PointerArrayRemoveAt(PointerArray* array, int32_t index)
{
    if (index < 0 || index >= array->count || array->storage == nullptr)
        return;
    if (array->count == 1)
    {
        PointerArrayClear(array);
        return;
    }
    void** shrunk = new (std::nothrow) void*[static_cast<size_t>(array->count) - 1];
    if (shrunk == nullptr)
    {
        // Out of memory: close the gap in place; the storage keeps one unused slot.
        for (int32_t i = index; i + 1 < array->count; ++i)
            array->storage[i] = array->storage[i + 1];
        --array->count;
        return;
    }
    int32_t out = 0;
    for (int32_t i = 0; i < array->count; ++i)
        if (i != index)
            shrunk[out++] = array->storage[i];
    delete[] array->storage;
    array->storage = shrunk;
    --array->count;
}

void PointerArrayRemove(PointerArray* array, void* p)
{
    for (int32_t i = array->count - 1; i >= 0; --i)
        if (array->storage[i] == p)
            PointerArrayRemoveAt(array, i);
}

void PointerArrayClear(PointerArray* array)
{
    delete[] array->storage;
    array->storage = nullptr;
    array->count = 0;
}

} // namespace Tovrik
