#pragma once
// A parameter's value as text and typed text as a value, by the parameter's display type.
// Every text is written in the "C" locale and bounded by the caller's buffer (always
// terminated when size > 0); no host, user or file text is ever used as a format.

#include "effect/framework/parameter.h"

#include <cstddef>

namespace Tovrik
{

// The text of the current value: "label: " unless withoutLabel, then the parameter's own
// formatter's text, or the display type's value text followed (withUnit) by its unit text.
void ValueToText(CParameter* parameter, char* out, size_t size, bool withoutLabel, bool withUnit,
                 bool precise);
// The unit of the display type: "ms", "%", "dB", "Hz", the parameter's own unit (type 15) or "".
void GetUnitText(const CParameter* parameter, char* out, size_t size);
// Parses text as the display type shows it and stores the value (clamped, broadcast). A text
// that reads as NaN leaves the parameter as it was, without a broadcast.
void TextToValue(CParameter* parameter, const char* text);
// The plain value a text stands for by the same rules as TextToValue, without storing or
// broadcasting anything; the display's words "On" and "Off" also read as 1 and 0 on a switch.
// False (value untouched) when the text holds no number or the display's words, or reads as NaN.
// The value is not clamped to the parameter's range.
bool ParseValueText(const CParameter* parameter, const char* text, float* value);

void CopyLongName(const CParameter* parameter, char* out, size_t size);
void CopyShortLabel(const CParameter* parameter, char* out, size_t size);

} // namespace Tovrik
