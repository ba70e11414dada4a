#include "effect/framework/value_text.h"

#include "effect/dsp/numeric_helpers.h"
#include "effect/framework/float_to_int.h"
#include "os/bounded_copy.h"
#include "os/locale_text.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <strings.h>

namespace Tovrik
{

namespace
{

// Appends to a bounded, always terminated text.
class TextOut
{
public:
    TextOut(char* out, size_t size) : out_(out), size_(size)
    {
        if (size_ > 0)
            out_[0] = '\0';
    }

    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (length_ + 1 >= size_)
            return;
        va_list args;
        va_start(args, format);
        const int written = os::FormatTextV(out_ + length_, size_ - length_, format, args);
        va_end(args);
        if (written > 0)
            length_ = std::strlen(out_ + length_) + length_;
    }

    // Room left for a formatter that writes on its own; at least the terminator's byte.
    char* End() { return out_ + length_; }
    size_t Room() const { return size_ - length_; }
    bool HasRoom() const { return length_ + 1 < size_; }

private:
    char* out_;
    size_t size_;
    size_t length_ = 0;
};

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A percentage of a bound; a zero bound gives 0 instead of a division by zero. Adding 0 turns
// a negative zero into a plain one, so no "-0.00" appears.
float PercentOf(float v, float bound, float scale)
{
    if (bound == 0.0f)
        return 0.0f;
    return v / bound * scale + 0.0f;
}

void AppendNoteName(TextOut& text, float v)
{
    static const char* const kNames[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                           "F#", "G ", "G#", "A ", "A#", "B "};
    // On integers, so float rounding can never pick a neighbouring note or leave the table.
    const long note = FloorToInt(v);
    long octave = note / 12;
    long index = note % 12;
    if (index < 0)
    {
        index += 12;
        --octave;
    }
    text.Append("%s%li", kNames[index], octave - 2);
}

void AppendDisplayValue(TextOut& text, const CParameter* parameter, float v, bool precise)
{
    switch (parameter->displayType)
    {
    case 1:
        if (v >= 0.0f)
        {
            const double p = PercentOf(v, parameter->max, 100.0f);
            if (parameter->min < 0.0f)
                precise ? text.Append("+%.2f", p) : text.Append("+%.0f", p);
            else
                precise ? text.Append("%.2f", p) : text.Append("%.0f", p);
        }
        else
        {
            const double p = PercentOf(v, parameter->min, 100.0f);
            precise ? text.Append("-%.2f", p) : text.Append("-%.0f", p);
        }
        return;
    case 3:
    {
        // Zero (and anything below, which the log cannot take) is silence.
        const float d = v > 0.0f ? 20.0f * std::log10(v) : -INFINITY;
        if (d >= 0.0f)
            precise ? text.Append("+%2.2f", static_cast<double>(d))
                    : text.Append("+%2.0f", static_cast<double>(d));
        else if (d < -99.0f)
            text.Append("-oo");
        else
            precise ? text.Append("%2.2f", static_cast<double>(d))
                    : text.Append("%2.0f", static_cast<double>(d));
        return;
    }
    case 6:
        if (v > 0.0f)
        {
            const double p = PercentOf(v, parameter->max, 100.0f);
            precise ? text.Append("+%2.2f%%", p) : text.Append("+%2.0f%%", p);
        }
        else
        {
            const double p = PercentOf(v, parameter->min, -100.0f);
            precise ? text.Append("%2.2f%%", p) : text.Append("%.0f%%", p);
        }
        return;
    case 7:
        if (v > 0.0f)
        {
            const float whole = std::floor(v);
            text.Append("+%i +%i cent", TruncateToInt(whole), TruncateToInt((v - whole) * 100.0f));
        }
        else
        {
            const float whole = std::ceil(v);
            text.Append("%i %i cent", TruncateToInt(whole), TruncateToInt((v - whole) * 100.0f));
        }
        return;
    case 8:
        text.Append("%s", v >= 0.5f ? "On" : "Off");
        return;
    case 9:
        if (v > 0.0f)
            text.Append("Right %2.0f", static_cast<double>(PercentOf(v, parameter->max, 100.0f)));
        else if (v == 0.0f)
            text.Append("Center");
        else
            text.Append("Left %2.0f", static_cast<double>(PercentOf(v, parameter->max, -100.0f)));
        return;
    case 12:
        AppendNoteName(text, v);
        return;
    case 13:
        text.Append("%i", TruncateToInt(v));
        return;
    case 14:
        if (v < 10.0f)
            text.Append(" 1 : %.2f", static_cast<double>(v));
        else
            text.Append(" 1 : inf");
        return;
    default:
        precise ? text.Append("%.1f", static_cast<double>(v)) : text.Append("%.0f", static_cast<double>(v));
        return;
    }
}

const char* UnitOf(const CParameter* parameter)
{
    switch (parameter->displayType)
    {
    case 0:
        return "ms";
    case 1:
    case 2:
        return "%";
    case 3:
    case 4:
        return "dB";
    case 5:
        return "Hz";
    case 15:
        return OrEmpty(parameter->unitText);
    default:
        return "";
    }
}

// Doubles beyond the float range become the largest float, so the conversion stays defined;
// the clamp into the parameter's range follows.
float ToFloat(double v)
{
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

float ParseRatio(const CParameter* parameter, const char* text, float v, bool* read)
{
    if (const char* afterColon = std::strstr(text, ": "))
    {
        const char* rest = afterColon + 2;
        char* end = nullptr;
        v = ToFloat(os::ParseDouble(rest, &end));
        *read = *read || end != rest;
        if (std::strstr(rest, "-inf") != nullptr)
            v = parameter->min;
        else if (std::strstr(rest, "inf") != nullptr)
            v = parameter->max;
        *read = *read || std::strstr(rest, "inf") != nullptr;
    }
    else if (const char* colon = std::strchr(text, ':'))
    {
        char* end = nullptr;
        v = ToFloat(os::ParseDouble(colon + 1, &end));
        *read = *read || end != colon + 1;
    }
    return v;
}

const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

bool ReadsMinusInfinity(const char* text)
{
    return std::strncmp(SkipBlanks(text), "-oo", 3) == 0;
}

// The value of a text by the display-type table; read tells whether the text held a number
// (or, for dB and ratio texts, the display's words for the ends of the range). Type 11 texts
// are no value: 0, not read.
float ReadDisplayText(const CParameter* parameter, const char* text, bool* read)
{
    char* end = nullptr;
    const double number = os::ParseDouble(text, &end);
    *read = end != text;
    float v = ToFloat(number);
    switch (parameter->displayType)
    {
    case 1:
        // The inverse of the display: percent of max for positive texts, of -min for negative ones.
        if (number < 0.0 && parameter->min < 0.0f)
            v = ToFloat(number * 0.01 * -static_cast<double>(parameter->min));
        else
            v = ToFloat(number * 0.01 * static_cast<double>(parameter->max));
        break;
    case 3:
        if (ReadsMinusInfinity(text))
        {
            v = 0.0f;
            *read = true;
        }
        else
            v = DSP::DecibelsToGain(v);
        break;
    case 11:
        v = 0.0f;
        *read = false;
        break;
    case 14:
        v = ParseRatio(parameter, text, v, read);
        break;
    default:
        break;
    }
    return v;
}

} // namespace

void ValueToText(CParameter* parameter, char* out, size_t size, bool withoutLabel, bool withUnit,
                 bool precise)
{
    if (out == nullptr || size == 0)
        return;
    TextOut text(out, size);
    if (parameter == nullptr)
        return;
    if (!withoutLabel)
        text.Append("%s: ", OrEmpty(parameter->shortLabel));
    const float v = parameter->value;
    if (parameter->valueFormatter != nullptr)
    {
        if (text.HasRoom())
            parameter->valueFormatter(v, text.End(), text.Room(), withUnit);
        return;
    }
    if (parameter->valueFormatterEx != nullptr)
    {
        if (text.HasRoom())
            parameter->valueFormatterEx(parameter, v, text.End(), text.Room(), withUnit, parameter->userData);
        return;
    }
    AppendDisplayValue(text, parameter, v, precise);
    if (withUnit)
        text.Append("%s", UnitOf(parameter));
}

void GetUnitText(const CParameter* parameter, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    TextOut text(out, size);
    if (parameter != nullptr)
        text.Append("%s", UnitOf(parameter));
}

void TextToValue(CParameter* parameter, const char* text)
{
    if (parameter == nullptr || text == nullptr)
        return;
    bool read = false;
    const float v = ReadDisplayText(parameter, text, &read);
    // A typed "nan" is no value: the clamp would turn it into the minimum.
    if (v != v)
        return;
    if (parameter->displayType == 11)
        os::CopyBounded(static_cast<char*>(parameter->userData), parameter->textSize, text);
    SetValue(parameter, v, nullptr);
}

bool ParseValueText(const CParameter* parameter, const char* text, float* value)
{
    if (parameter == nullptr || text == nullptr || value == nullptr)
        return false;
    bool read = false;
    float v = ReadDisplayText(parameter, text, &read);
    if (!read && parameter->displayType == 8)
    {
        // The switch display's own words.
        const char* word = SkipBlanks(text);
        if (strncasecmp(word, "Off", 3) == 0)
        {
            v = 0.0f;
            read = true;
        }
        else if (strncasecmp(word, "On", 2) == 0)
        {
            v = 1.0f;
            read = true;
        }
    }
    if (!read || v != v)
        return false;
    *value = v;
    return true;
}

void CopyLongName(const CParameter* parameter, char* out, size_t size)
{
    os::CopyBounded(out, size, parameter != nullptr ? parameter->longName : nullptr);
}

void CopyShortLabel(const CParameter* parameter, char* out, size_t size)
{
    os::CopyBounded(out, size, parameter != nullptr ? parameter->shortLabel : nullptr);
}

} // namespace Tovrik
