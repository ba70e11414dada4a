#include "os/utf16_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using os::CopyToUtf16;
using os::CopyToUtf8;

namespace
{

std::u16string Utf16(const char* text, int32_t capacity = 128)
{
    char16_t out[256];
    for (char16_t& unit : out)
        unit = u'#';
    CopyToUtf16(out, capacity, text);
    return std::u16string(out);
}

std::string Utf8(const char16_t* text, int32_t capacity, int32_t maxUnits = 128)
{
    char out[256];
    CopyToUtf8(out, capacity, text, maxUnits);
    return out;
}

std::vector<uint32_t> CodePoints(const char* text)
{
    std::vector<uint32_t> points;
    while (*text)
        points.push_back(os::NextCodePoint(text));
    return points;
}

TEST(Utf16Text, DecodesUtf8AndKeepsOtherBytesAsLatin1)
{
    EXPECT_EQ(Utf16("Stereo In"), u"Stereo In");
    EXPECT_EQ(Utf16("\xC2\xB5s"), u"\u00B5s") << "UTF-8 micro sign";
    EXPECT_EQ(Utf16("\xB5s"), u"\u00B5s") << "the same sign as one Latin-1 byte";
    EXPECT_EQ(Utf16("\xE2\x82\xAC"), u"\u20AC");
    EXPECT_EQ(Utf16("\xF0\x9F\x8E\xB5"), u"\U0001F3B5");
    // Overlong, surrogate and cut-off sequences are bytes, not characters.
    EXPECT_EQ(Utf16("\xC0\xAF"), u"\u00C0\u00AF");
    EXPECT_EQ(Utf16("\xED\xA0\x80"), u"\u00ED\u00A0\u0080");
    EXPECT_EQ(Utf16("a\xE2\x82"), u"a\u00E2\u0082");
    EXPECT_EQ(Utf16(nullptr), u"");
}

// The glyph lookup walks texts one character at a time: a sequence is one character, and a byte
// that is not one moves on by exactly one byte.
TEST(Utf16Text, NextCodePointStepsOverWholeCharactersOnly)
{
    EXPECT_EQ(CodePoints("a\xC3\xA9z"), (std::vector<uint32_t>{'a', 0xE9, 'z'}));
    EXPECT_EQ(CodePoints("\xE9"), (std::vector<uint32_t>{0xE9})) << "a Latin-1 byte";
    EXPECT_EQ(CodePoints("\xF0\x9F\x8E\xB5!"), (std::vector<uint32_t>{0x1F3B5, '!'}));
    EXPECT_EQ(CodePoints("\xE2\x82"), (std::vector<uint32_t>{0xE2, 0x82})) << "cut off at the end";
    EXPECT_EQ(CodePoints("\xC0\xAF"), (std::vector<uint32_t>{0xC0, 0xAF})) << "overlong";
}

TEST(Utf16Text, String128HoldsAtMost127UnitsAndATerminator)
{
    const std::string longText(300, 'x');
    char16_t field[128];
    for (char16_t& unit : field)
        unit = u'#';
    CopyToUtf16(field, 128, longText.c_str());
    EXPECT_EQ(std::u16string(field).size(), 127u);
    EXPECT_EQ(field[127], 0);

    // A pair that would not fit whole is left out.
    EXPECT_EQ(Utf16("ab\xF0\x9F\x8E\xB5", 4), u"ab");
    EXPECT_EQ(Utf16("ab\xF0\x9F\x8E\xB5", 5), u"ab\U0001F3B5");
    EXPECT_EQ(Utf16("abc", 1), u"");
}

TEST(Utf16Text, EncodesUtf8WithinBothLimits)
{
    EXPECT_EQ(Utf8(u"12.5 dB", 64), "12.5 dB");
    EXPECT_EQ(Utf8(u"\u00B5s \u20AC \U0001F3B5", 64), "\xC2\xB5s \xE2\x82\xAC \xF0\x9F\x8E\xB5");
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(Utf8(unpaired, 64), std::string("a\xEF\xBF\xBD") + "b") << "unpaired surrogate";
    EXPECT_EQ(Utf8(u"\u20AC\u20AC", 6), "\xE2\x82\xAC") << "the second sign does not fit whole";
    EXPECT_EQ(Utf8(u"abcdef", 64, 3), "abc") << "a text without terminator is read only so far";
    EXPECT_EQ(Utf8(nullptr, 64), "");

    char tiny[1] = {'#'};
    CopyToUtf8(tiny, 1, u"abc", 3);
    EXPECT_EQ(tiny[0], 0);
}

} // namespace
