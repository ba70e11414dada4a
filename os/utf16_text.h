#pragma once
// The plug-ins' 8-bit texts and UTF-16. Our texts are UTF-8, but a text may also hold bytes of
// an 8-bit code page (old preset names, host strings): a byte that does not start a well-formed
// UTF-8 sequence stands for its Latin-1 character, so such texts still read the same. Used by
// the VST 3 records' fields and by the GUI's wide texts and glyph lookup.

#include <cstdint>

namespace os
{

// The character at text, which must not be the terminator, and moves text past it: a
// well-formed UTF-8 sequence gives its code point; any other byte (overlong forms, surrogates,
// values above U+10FFFF, cut-off sequences) gives itself as a Latin-1 character.
uint32_t NextCodePoint(const char*& text);

// The UTF-8 form of a code point into out (room for 4 bytes, no terminator): how many bytes it
// takes, 0 for a value above U+10FFFF.
int EncodeUtf8(uint32_t codePoint, char* out);

// Writes text into a UTF-16 field of capacity units: at most capacity - 1 units and always a
// terminator (nothing when capacity is 0). A character that needs a surrogate pair is left out
// whole when only one unit is left. Null text gives an empty field.
void CopyToUtf16(char16_t* out, int32_t capacity, const char* text);

// Writes at most maxUnits units of a UTF-16 text (fewer when it ends earlier) as UTF-8 into a
// field of capacity bytes: at most capacity - 1 bytes and always a terminator. Unpaired surrogates
// become U+FFFD; a character that does not fit whole is left out. Null text gives an empty field.
void CopyToUtf8(char* out, int32_t capacity, const char16_t* text, int32_t maxUnits);

// The most bytes CopyToUtf8 writes for units UTF-16 units, terminator excluded: a unit never
// takes more than three bytes (a surrogate pair, two units, takes four).
constexpr int64_t MaxUtf8Length(int64_t units)
{
    return units * 3;
}

} // namespace os
