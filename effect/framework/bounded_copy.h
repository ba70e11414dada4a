#pragma once

#include <cstddef>
#include <cstring>

namespace Tovrik
{

// Copies as much of text as fits into out (size bytes) and terminates it; a null text gives
// the empty text, a null out or a size of 0 writes nothing.
inline void CopyBounded(char* out, size_t size, const char* text)
{
    if (out == nullptr || size == 0)
        return;
    const size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length > 0)
        std::memmove(out, text, length);
    out[length] = '\0';
}

} // namespace Tovrik
