#include "sdk/vst3/utf16_text.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

std::u16string Utf16(const char* text, int32 capacity = 128)
{
    char16 out[256];
    for (char16& unit : out)
        unit = u'#';
    CopyToUtf16(out, capacity, text);
    return std::u16string(out);
}

std::string Utf8(const char16* text, int32 capacity, int32 maxUnits = 128)
{
    char out[256];
    CopyToUtf8(out, capacity, text, maxUnits);
    return out;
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

TEST(Utf16Text, String128HoldsAtMost127UnitsAndATerminator)
{
    const std::string longText(300, 'x');
    String128 field;
    for (TChar& unit : field)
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
    const char16 unpaired[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(Utf8(unpaired, 64), std::string("a\xEF\xBF\xBD") + "b") << "unpaired surrogate";
    EXPECT_EQ(Utf8(u"\u20AC\u20AC", 6), "\xE2\x82\xAC") << "the second sign does not fit whole";
    EXPECT_EQ(Utf8(u"abcdef", 64, 3), "abc") << "a text without terminator is read only so far";
    EXPECT_EQ(Utf8(nullptr, 64), "");

    char tiny[1] = {'#'};
    CopyToUtf8(tiny, 1, u"abc", 3);
    EXPECT_EQ(tiny[0], 0);
}

TEST(Utf16Text, CopyTextIsBoundedAndTerminated)
{
    char out[5] = {'#', '#', '#', '#', '#'};
    CopyText(out, 5, "abcdefgh");
    EXPECT_STREQ(out, "abcd");
    CopyText(out, 5, nullptr);
    EXPECT_STREQ(out, "");
}

} // namespace
