#pragma once
// Bounded conversions between the plug-ins' 8-bit texts and the UTF-16 fields of the VST 3 records.

#include "pluginterfaces/base/ftypes.h"

namespace Steinberg
{
namespace Vst
{

// Writes text into a UTF-16 field of capacity units: at most capacity - 1 units and always a
// terminator (nothing when capacity is 0). Well-formed UTF-8 sequences are decoded; any other byte
// stands for its Latin-1 character, so 8-bit texts read the same. A character that needs a
// surrogate pair is left out whole when only one unit is left. Null text gives an empty field.
void CopyToUtf16(char16* out, int32 capacity, const char8* text);

// Writes at most maxUnits units of a UTF-16 text (fewer when it ends earlier) as UTF-8 into a
// field of capacity bytes: at most capacity - 1 bytes and always a terminator. Unpaired surrogates
// become U+FFFD; a character that does not fit whole is left out. Null text gives an empty field.
void CopyToUtf8(char8* out, int32 capacity, const char16* text, int32 maxUnits);

// Bounded, always terminated copy of an 8-bit text (null gives an empty field).
void CopyText(char8* out, int32 capacity, const char8* text);

} // namespace Vst
} // namespace Steinberg
