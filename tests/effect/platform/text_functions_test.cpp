#include "effect/platform/text_functions.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

struct Replacement
{
    const char* text;
    int32_t value;
    const char* result; // null: no number to replace
};

TEST(ReplaceFirstNumber, ReplacesTheFirstNonZeroNumberWithWhatLeadsIt)
{
    const Replacement cases[] = {
        {"Take 1 of 3", 7, "Take7 of 3"},
        {"12 bars", 3, "3 bars"},
        {"Preset 0 copy 15", 16, "Preset 0 copy16"},
        {"Pad-2", 9, "Pad9"},
        {"Pad +2x", -4, "Pad-4x"},
        {"v007", 8, "v8"},
        {"x 0 0 00", 1, nullptr},
        {"no digits", 1, nullptr},
        {"", 1, nullptr},
        {"99999999999999999999 tail", 5, "5 tail"},
    };
    for (const Replacement& c : cases)
    {
        char out[64] = "untouched";
        char* result = Tovrik::ReplaceFirstNumber(c.text, out, sizeof out, c.value);
        if (c.result == nullptr)
        {
            EXPECT_EQ(nullptr, result) << c.text;
            EXPECT_STREQ("untouched", out) << c.text;
        }
        else
        {
            EXPECT_EQ(out, result) << c.text;
            EXPECT_STREQ(c.result, out) << c.text;
        }
    }
}

TEST(ReplaceFirstNumber, WorksInPlaceAndRefusesWhatDoesNotFit)
{
    char text[16] = "Take 1";
    EXPECT_EQ(text, Tovrik::ReplaceFirstNumber(text, text, sizeof text, 12345));
    EXPECT_STREQ("Take12345", text);

    char small[6] = "keep";
    EXPECT_EQ(nullptr, Tovrik::ReplaceFirstNumber("Take 1", small, sizeof small, 42));
    EXPECT_STREQ("keep", small);
    EXPECT_EQ(nullptr, Tovrik::ReplaceFirstNumber(nullptr, small, sizeof small, 1));
}

TEST(TextFunctions, UpperCaseAndContains)
{
    char text[] = "Bass \xC3\xA4 lead-1";
    Tovrik::ToUpperInPlace(text);
    EXPECT_STREQ("BASS \xC3\xA4 LEAD-1", text) << "bytes outside ASCII stay";
    Tovrik::ToUpperInPlace(nullptr);

    EXPECT_TRUE(Tovrik::ContainsText("Deep Bass", "p B"));
    EXPECT_TRUE(Tovrik::ContainsText("Deep Bass", ""));
    EXPECT_FALSE(Tovrik::ContainsText("Deep Bass", "bass"));
    EXPECT_FALSE(Tovrik::ContainsText(nullptr, "x"));
    EXPECT_FALSE(Tovrik::ContainsText("x", nullptr));
}

} // namespace
