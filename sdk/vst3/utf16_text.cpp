#include "sdk/vst3/utf16_text.h"

#include "os/bounded_copy.h"

namespace Steinberg
{
namespace Vst
{
namespace
{

// Decodes one well-formed UTF-8 sequence at text; answers its length, or 0 when the bytes there
// are not one (overlong forms, surrogates and values above U+10FFFF included).
int DecodeUtf8(const unsigned char* text, uint32& codePoint)
{
    const unsigned char lead = text[0];
    int length;
    uint32 value;
    uint32 minimum;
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

void CopyToUtf16(char16* out, int32 capacity, const char8* text)
{
    if (!out || capacity <= 0)
        return;
    int32 used = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*bytes)
    {
        uint32 codePoint = *bytes;
        int length = 1;
        if (codePoint >= 0x80)
        {
            length = DecodeUtf8(bytes, codePoint);
            if (length == 0)
            {
                codePoint = *bytes;
                length = 1;
            }
        }
        if (codePoint >= 0x10000)
        {
            if (used + 2 > capacity - 1)
                break;
            codePoint -= 0x10000;
            out[used++] = static_cast<char16>(0xD800 + (codePoint >> 10));
            out[used++] = static_cast<char16>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            if (used + 1 > capacity - 1)
                break;
            out[used++] = static_cast<char16>(codePoint);
        }
        bytes += length;
    }
    out[used] = 0;
}

void CopyToUtf8(char8* out, int32 capacity, const char16* text, int32 maxUnits)
{
    if (!out || capacity <= 0)
        return;
    int32 used = 0;
    for (int32 i = 0; text && i < maxUnits && text[i] != 0; ++i)
    {
        uint32 codePoint = static_cast<uint16>(text[i]);
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < maxUnits &&
            static_cast<uint16>(text[i + 1]) >= 0xDC00 && static_cast<uint16>(text[i + 1]) <= 0xDFFF)
        {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (static_cast<uint16>(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            codePoint = 0xFFFD;

        unsigned char encoded[4];
        int length;
        if (codePoint < 0x80)
        {
            encoded[0] = static_cast<unsigned char>(codePoint);
            length = 1;
        }
        else if (codePoint < 0x800)
        {
            encoded[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
            encoded[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            length = 2;
        }
        else if (codePoint < 0x10000)
        {
            encoded[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            encoded[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            encoded[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            length = 3;
        }
        else
        {
            encoded[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            encoded[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            encoded[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            encoded[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
            length = 4;
        }
        if (used + length > capacity - 1)
            break;
        for (int k = 0; k < length; ++k)
            out[used++] = static_cast<char8>(encoded[k]);
    }
    out[used] = 0;
}

void CopyText(char8* out, int32 capacity, const char8* text)
{
    if (capacity > 0)
        os::CopyBounded(out, static_cast<size_t>(capacity), text);
}

} // namespace Vst
} // namespace Steinberg
