#pragma once
// The bounded, always terminated text copy that every fixed-size text field is written with:
// the plug-ins' own fields, the VST 2.4 host buffers and the VST 3 records. Header-only, so any
// folder (the SDK layers, the test host) can use it without linking anything.

#include <cstddef>
#include <cstring>

namespace os
{

// Copies as much of text as fits into out (size bytes, the terminator included) and terminates
// it; text and out may overlap. A null text gives the empty text; a null out or a size of 0
// writes nothing. Returns out.
inline char* CopyBounded(char* out, size_t size, const char* text)
{
    if (out == nullptr || size == 0)
        return out;
    const size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length > 0)
        std::memmove(out, text, length);
    out[length] = '\0';
    return out;
}

} // namespace os
