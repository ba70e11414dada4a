#include "os/utf16_text.h"

namespace os
{
namespace
{

// Decodes one well-formed UTF-8 sequence at text; answers its length, or 0 when the bytes there
// are not one (overlong forms, surrogates and values above U+10FFFF included).
int DecodeUtf8(const unsigned char* text, uint32_t& codePoint)
{
    const unsigned char lead = text[0];
    int length;
    uint32_t value;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    }
    else
        return 0;
    for (int i = 1; i < length; ++i)
    {
        // The terminator fails this test too, so a short sequence at the end is never overrun.
        if ((text[i] & 0xC0u) != 0x80u)
            return 0;
        value = (value << 6) | (text[i] & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

uint32_t NextCodePoint(const char*& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    uint32_t codePoint = bytes[0];
    int length = 1;
    if (codePoint >= 0x80)
    {
        length = DecodeUtf8(bytes, codePoint);
        if (length == 0)
        {
            codePoint = bytes[0];
            length = 1;
        }
    }
    text += length;
    return codePoint;
}

int EncodeUtf8(uint32_t codePoint, char* out)
{
    if (codePoint < 0x80)
    {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800)
    {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000)
    {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    if (codePoint < 0x110000)
    {
        out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 4;
    }
    return 0;
}

void CopyToUtf16(char16_t* out, int32_t capacity, const char* text)
{
    if (!out || capacity <= 0)
        return;
    int32_t used = 0;
    const char* next = text ? text : "";
    while (*next)
    {
        uint32_t codePoint = NextCodePoint(next);
        if (codePoint >= 0x10000)
        {
            if (used + 2 > capacity - 1)
                break;
            codePoint -= 0x10000;
            out[used++] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out[used++] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            if (used + 1 > capacity - 1)
                break;
            out[used++] = static_cast<char16_t>(codePoint);
        }
    }
    out[used] = 0;
}

void CopyToUtf8(char* out, int32_t capacity, const char16_t* text, int32_t maxUnits)
{
    if (!out || capacity <= 0)
        return;
    int32_t used = 0;
    for (int32_t i = 0; text && i < maxUnits && text[i] != 0; ++i)
    {
        uint32_t codePoint = static_cast<uint16_t>(text[i]);
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < maxUnits &&
            static_cast<uint16_t>(text[i + 1]) >= 0xDC00 && static_cast<uint16_t>(text[i + 1]) <= 0xDFFF)
        {
            codePoint =
                0x10000 + ((codePoint - 0xD800) << 10) + (static_cast<uint16_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            codePoint = 0xFFFD;

        char encoded[4];
        const int length = EncodeUtf8(codePoint, encoded);
        if (used + length > capacity - 1)
            break;
        for (int k = 0; k < length; ++k)
            out[used++] = encoded[k];
    }
    out[used] = 0;
}

} // namespace os
