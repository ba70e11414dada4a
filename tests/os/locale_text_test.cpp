#include "os/locale_text.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Runs the body with a comma-decimal LC_NUMERIC, as some hosts do, and restores the locale.
class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous_ = setlocale(LC_NUMERIC, nullptr);
        if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "de_DE.UTF-8 is not installed (the test command installs it)";
        char check[16];
        snprintf(check, sizeof check, "%.1f", 0.5);
        ASSERT_STREQ("0,5", check) << "the locale switch must take effect for this test to mean anything";
    }
    void TearDown() override { setlocale(LC_NUMERIC, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(CommaLocale, FormattingUsesAPoint)
{
    char text[32];
    EXPECT_EQ(4, os::FormatText(text, sizeof text, "%.2f", 0.5));
    EXPECT_STREQ("0.50", text);
    EXPECT_EQ("-12.250 dB", os::FormatString("%.3f %s", -12.25, "dB"));
}

TEST_F(CommaLocale, ParsingReadsAPoint)
{
    char* end = nullptr;
    const char* text = "1.25kHz";
    EXPECT_DOUBLE_EQ(1.25, os::ParseDouble(text, &end));
    EXPECT_STREQ("kHz", end);
    EXPECT_FLOAT_EQ(-0.5f, os::ParseFloat("-0.5"));
    // A comma is not a decimal separator here: parsing stops at it.
    EXPECT_DOUBLE_EQ(1.0, os::ParseDouble("1,5"));
}

TEST(LocaleText, OutputIsBoundedAndTerminated)
{
    char text[6];
    EXPECT_EQ(11, os::FormatText(text, sizeof text, "%s", "hello world"));
    EXPECT_STREQ("hello", text);
    EXPECT_EQ(3, os::FormatText(nullptr, 0, "%d", 123));
    EXPECT_EQ(0.0, os::ParseDouble(nullptr));
    EXPECT_EQ("", os::FormatString("%s", ""));
}

} // namespace

namespace
{

TEST_F(CommaLocale, IntegersAreReadTheSameWay)
{
    char* end = nullptr;
    EXPECT_EQ(-42, os::ParseLong("  -42,5", &end));
    EXPECT_STREQ(",5", end);
    EXPECT_EQ(255, os::ParseLong("ff", nullptr, 16));
    EXPECT_EQ(0, os::ParseLong(nullptr, &end));
    EXPECT_EQ(nullptr, end);
}

} // namespace
