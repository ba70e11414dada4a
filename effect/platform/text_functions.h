#pragma once
// Small text functions of the framework. They do not depend on the host's locale.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

// Writes text into out (size bytes) with its first non-zero decimal number replaced by
// value: the number is read as strtol reads it in the "C" locale, so blanks and a sign in
// front of it are replaced along with it ("Take 1 of 3" with 7 gives "Take7 of 3"); a 0 is
// never chosen. Returns out, or null (out untouched) when there is no such number or the
// result does not fit. text and out may be the same buffer.
char* ReplaceFirstNumber(const char* text, char* out, size_t size, int32_t value);

// Upper-cases the ASCII letters a to z in place; other bytes stay as they are.
void ToUpperInPlace(char* text);

// True when part occurs in text.
bool ContainsText(const char* text, const char* part);

} // namespace Tovrik
