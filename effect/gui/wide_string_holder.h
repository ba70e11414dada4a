#pragma once
// A text handed between the text controls and the platform, which may come as UTF-16 or already
// as UTF-8. It does not own the text it holds; the UTF-8 copy of a wide text is made on the first
// request and lives as long as the holder.
//
// Threads: GUI thread only.

#include <memory>

namespace Tessim
{

class WideStringHolder
{
public:
    explicit WideStringHolder(const char* narrowText) : text(narrowText), isNarrow(true) {}
    explicit WideStringHolder(const char16_t* wideText) : text(wideText), isNarrow(false) {}
    WideStringHolder(const WideStringHolder&) = delete;
    WideStringHolder& operator=(const WideStringHolder&) = delete;

    // The text as UTF-8: a narrow text itself, else the copy (unpaired surrogates become U+FFFD;
    // an empty text when it cannot be made). Null for a null text.
    const char* getNarrow();

private:
    const void* text;
    std::unique_ptr<char[]> narrowCopy;
    bool isNarrow;
};

} // namespace Tessim
