#include "effect/framework/value_text.h"
#include "tests/effect/framework/recording_listener.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;

std::string Text(CParameter& p, bool precise, bool withUnit = false, bool withoutLabel = true)
{
    char out[64];
    ValueToText(&p, out, sizeof out, withoutLabel, withUnit, precise);
    return out;
}

struct DisplayCase
{
    int type;
    float min, max, v;
    const char* precise;
    const char* plain;
};

TEST(ValueText, EveryDisplayTypeShowsItsValue)
{
    const DisplayCase cases[] = {
        {0, 0, 1000, 12.0f, "12.0", "12"},
        {1, -1, 1, 0.5f, "+50.00", "+50"},
        {1, -1, 1, -0.25f, "-25.00", "-25"},
        {1, -1, 1, 0.0f, "+0.00", "+0"},
        {1, 0, 1, 0.5f, "50.00", "50"},
        {1, 0.54f, 1.5f, 1.0f, "66.67", "67"},
        {2, 0, 100, 33.3f, "33.3", "33"},
        {3, 0, 2, 1.0f, "+0.00", "+ 0"},
        {3, 0, 2, 0.0f, "-oo", "-oo"},
        {3, 0, 2, 0.5f, "-6.02", "-6"},
        {3, 0, 2, 2.0f, "+6.02", "+ 6"},
        {4, -12, 12, -1.5f, "-1.5", "-2"},
        {5, 40, 22050, 440.0f, "440.0", "440"},
        {6, -1, 1, 0.5f, "+50.00%", "+50%"},
        {6, -1, 1, -0.5f, "-50.00%", "-50%"},
        {6, 0, 1, 0.0f, "0.00%", "0%"},
        {7, -5, 5, 1.5f, "+1 +50 cent", "+1 +50 cent"},
        {7, -5, 5, -1.25f, "-1 -25 cent", "-1 -25 cent"},
        {7, -5, 5, 0.0f, "0 0 cent", "0 0 cent"},
        {8, 0, 1, 0.5f, "On", "On"},
        {8, 0, 1, 0.49f, "Off", "Off"},
        {9, -1, 1, 0.0f, "Center", "Center"},
        {9, -1, 1, -0.5f, "Left 50", "Left 50"},
        {9, -1, 1, 0.25f, "Right 25", "Right 25"},
        {9, -1, 0, -0.5f, "Left  0", "Left  0"},
        {10, 0, 10, 2.25f, "2.2", "2"},
        {12, -12, 127, 60.0f, "C 3", "C 3"},
        {12, -12, 127, 61.0f, "C#3", "C#3"},
        {12, -12, 127, 69.0f, "A 3", "A 3"},
        {12, -12, 127, 0.0f, "C -2", "C -2"},
        {12, -12, 127, -1.0f, "B -3", "B -3"},
        {12, -12, 127, 127.0f, "G 8", "G 8"},
        {12, -12, 127, 71.9f, "B 3", "B 3"},
        {13, -4, 4, 2.9f, "2", "2"},
        {13, -4, 4, -2.9f, "-2", "-2"},
        {14, 1, 20, 4.0f, " 1 : 4.00", " 1 : 4.00"},
        {14, 1, 20, 10.0f, " 1 : inf", " 1 : inf"},
        {15, 0, 10, 3.0f, "3.0", "3"},
        {42, 0, 10, 3.0f, "3.0", "3"},
    };
    for (const DisplayCase& c : cases)
    {
        CParameter p;
        p.displayType = c.type;
        p.min = c.min;
        p.max = c.max;
        p.value = c.v;
        EXPECT_EQ(c.precise, Text(p, true)) << "type " << c.type << " v " << c.v;
        EXPECT_EQ(c.plain, Text(p, false)) << "type " << c.type << " v " << c.v;
    }
}

TEST(ValueText, UnitTextsFollowTheDisplayType)
{
    const std::pair<int, const char*> units[] = {{0, "ms"}, {1, "%"},    {2, "%"}, {3, "dB"},
                                                 {4, "dB"}, {5, "Hz"},   {6, ""},  {8, ""},
                                                 {11, ""},  {15, "Oct"}, {16, ""}};
    for (const auto& unit : units)
    {
        CParameter p;
        p.displayType = unit.first;
        p.unitText = "Oct";
        char out[8];
        GetUnitText(&p, out, sizeof out);
        EXPECT_STREQ(unit.second, out) << "type " << unit.first;
    }
}

TEST(ValueText, LabelValueAndUnitAreJoinedWithoutABlankBeforeTheUnit)
{
    CParameter p;
    p.displayType = 0;
    p.shortLabel = "Att";
    p.max = 100.0f;
    p.value = 12.0f;
    EXPECT_EQ("Att: 12ms", Text(p, false, true, false));
    p.displayType = 3;
    p.value = 1.0f;
    EXPECT_EQ("+0.00dB", Text(p, true, true));
}

TEST(ValueText, OwnFormattersWriteTheWholeValueText)
{
    CParameter p;
    p.displayType = 0;
    p.shortLabel = "L";
    p.value = 0.5f;
    p.valueFormatter = [](float v, char* text, size_t size, bool withUnit)
    { std::snprintf(text, size, "%s%s", v > 0.25f ? "high" : "low", withUnit ? "!" : ""); };
    EXPECT_EQ("L: high!", Text(p, true, true, false));

    static int context;
    p.valueFormatter = nullptr;
    p.userData = &context;
    p.valueFormatterEx = [](CParameter* parameter, float, char* text, size_t size, bool, void* userData)
    { std::snprintf(text, size, "%s", userData == &context && parameter->value == 0.5f ? "ex" : "wrong"); };
    EXPECT_EQ("ex", Text(p, true, true));
}

TEST(ValueText, TextsAreBoundedByTheBuffer)
{
    CParameter p;
    p.displayType = 7;
    p.min = -5.0f;
    p.max = 5.0f;
    p.value = 1.5f;
    char out[8];
    std::memset(out, '#', sizeof out);
    ValueToText(&p, out, 5, true, false, true);
    EXPECT_STREQ("+1 +", out);
    EXPECT_EQ('#', out[5]);

    // A label that fills the buffer leaves no room for a formatter, which is then not called.
    p.shortLabel = "Label";
    p.valueFormatter = [](float, char*, size_t, bool) { FAIL() << "no room was left"; };
    ValueToText(&p, out, 7, false, false, true);
    EXPECT_STREQ("Label:", out);
    ValueToText(nullptr, out, sizeof out, true, true, true);
    EXPECT_STREQ("", out);
}

TEST(ValueText, CommaLocaleOfTheHostDoesNotChangeTextsOrParsing)
{
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (the test command installs it)";
    CParameter p;
    p.displayType = 1;
    p.min = -1.0f;
    p.value = 0.5f;
    const std::string text = Text(p, true);
    TextToValue(&p, "-12.5");
    setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ("+50.00", text);
    EXPECT_FLOAT_EQ(-0.125f, p.value);
}

struct ParseCase
{
    int type;
    float min, max;
    const char* text;
    float expected;
};

TEST(TextToValue, ParsesAsEachDisplayTypeShows)
{
    const ParseCase cases[] = {
        {0, 0, 1000, "  12.5ms", 12.5f},
        {0, 0, 1000, "abc", 0.0f},
        {0, 0, 1000, "5000", 1000.0f},
        {1, -1, 1, "+50.00", 0.5f},
        {1, -1, 1, "-25", -0.25f},
        {1, 0.54f, 1.5f, "66.67", 1.00005f},
        {1, 0.54f, 1.5f, "100", 1.5f},
        {1, -2, 4, "-50", -1.0f},
        {3, 0, 2, "-6", 0.501187f},
        {3, 0, 2, "+0.00", 1.0f},
        {3, 0, 2, "-oo", 0.0f},
        {3, 0, 2, " -oodB", 0.0f},
        {5, 40, 22050, "440Hz", 440.0f},
        {14, 1, 20, " 1 : inf", 20.0f},
        {14, 1, 20, " 1 : -inf", 1.0f},
        {14, 1, 20, "1 : 4", 4.0f},
        {14, 1, 20, "4", 4.0f},
        {14, 1, 20, "1:6", 6.0f},
        {14, 1, 20, "1e300", 20.0f},
        // NaN is no value: the parameter keeps the 0.75 it had.
        {0, 0, 1000, "nan", 0.75f},
        {1, -1, 1, "-nan", 0.75f},
        {3, 0, 2, "NaN", 0.75f},
        {14, 1, 20, "1 : nan", 0.75f},
    };
    for (const ParseCase& c : cases)
    {
        CParameter p;
        p.displayType = c.type;
        p.min = c.min;
        p.max = c.max;
        p.value = 0.75f;
        TextToValue(&p, c.text);
        EXPECT_NEAR(c.expected, p.value, 1e-5) << "type " << c.type << " text '" << c.text << "'";
    }
}

TEST(TextToValue, PercentRowsRoundTripThroughTheirOwnText)
{
    const float ranges[][2] = {{0.54f, 1.5f}, {-1.0f, 1.0f}, {0.0f, 1.0f}, {-2.0f, 4.0f}};
    for (const auto& range : ranges)
    {
        for (int i = 0; i <= 10; ++i)
        {
            CParameter p;
            p.displayType = 1;
            p.min = range[0];
            p.max = range[1];
            const float v = range[0] + (range[1] - range[0]) * i / 10.0f;
            p.value = v;
            const std::string text = Text(p, true);
            TextToValue(&p, text.c_str());
            EXPECT_NEAR(v, p.value, (range[1] - range[0]) * 1e-4) << text;
        }
    }
}

TEST(TextToValue, TextParameterTakesTheTextIntoItsBufferAndStoresZero)
{
    char buffer[kTextParameterBufferSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    CParameter p;
    p.displayType = 11;
    p.userData = buffer;
    p.value = 1.0f;
    TextToValue(&p, "My Preset");
    EXPECT_STREQ("My Preset", buffer);
    EXPECT_EQ(0.0f, p.value);

    const std::string longText(400, 'n');
    TextToValue(&p, longText.c_str());
    EXPECT_EQ(std::string(kTextParameterBufferSize - 1, 'n'), buffer);
    EXPECT_EQ('#', buffer[kTextParameterBufferSize]);
}

TEST(TextToValue, AlwaysBroadcastsAndIgnoresANullText)
{
    std::vector<std::string> log;
    CParameter p;
    testing_support::RecordingListener listener(&log, "l");
    ParameterChangeListener::attach(&listener, &p);
    log.clear();
    TextToValue(&p, nullptr);
    EXPECT_TRUE(log.empty());
    TextToValue(&p, "0");
    TextToValue(&p, "0");
    EXPECT_EQ(2u, log.size());
    TextToValue(&p, "nan");
    EXPECT_EQ(2u, log.size());
    ParameterChangeListener::detach(&listener, &p);
}

TEST(ParseValueText, ReadsLikeTextToValueWithoutTouchingTheParameter)
{
    struct Case
    {
        int type;
        float min, max;
        const char* text;
        bool read;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 1000, "  12.5ms", true, 12.5f}, {0, 0, 1000, "5000", true, 5000.0f}, // not clamped
        {0, 0, 1000, "abc", false, 0.0f},      {0, 0, 1000, "", false, 0.0f},
        {0, 0, 1000, "nan", false, 0.0f},      {1, -1, 1, "-25.00%", true, -0.25f},
        {3, 0, 2, "+0.00dB", true, 1.0f},      {3, 0, 2, "-oo", true, 0.0f},
        {3, 0, 2, "dB", false, 0.0f},          {8, 0, 1, "On", true, 1.0f},
        {8, 0, 1, " off", true, 0.0f},         {8, 0, 1, "0.7", true, 0.7f},
        {8, 0, 1, "maybe", false, 0.0f},       {11, 0, 1, "My Preset", false, 0.0f},
        {14, 1, 20, " 1 : inf", true, 20.0f},  {14, 1, 20, ": 3", true, 3.0f},
    };
    for (const Case& c : cases)
    {
        CParameter p;
        p.displayType = c.type;
        p.min = c.min;
        p.max = c.max;
        p.value = 0.75f;
        std::vector<std::string> log;
        testing_support::RecordingListener listener(&log, "l");
        ParameterChangeListener::attach(&listener, &p);
        log.clear();
        float v = -123.0f;
        EXPECT_EQ(c.read, ParseValueText(&p, c.text, &v)) << "type " << c.type << " text '" << c.text << "'";
        EXPECT_NEAR(c.read ? c.expected : -123.0f, v, 1e-5)
            << "type " << c.type << " text '" << c.text << "'";
        EXPECT_EQ(0.75f, p.value);
        EXPECT_TRUE(log.empty());
        ParameterChangeListener::detach(&listener, &p);
    }
    float v = 0.0f;
    EXPECT_FALSE(ParseValueText(nullptr, "1", &v));
    CParameter p;
    EXPECT_FALSE(ParseValueText(&p, nullptr, &v));
    EXPECT_FALSE(ParseValueText(&p, "1", nullptr));
}

TEST(ValueText, NamesAreCopiedBounded)
{
    CParameter p;
    p.longName = "Env.LP Attack";
    p.shortLabel = "LP Atk";
    char out[7];
    CopyLongName(&p, out, sizeof out);
    EXPECT_STREQ("Env.LP", out);
    CopyShortLabel(&p, out, sizeof out);
    EXPECT_STREQ("LP Atk", out);
}

} // namespace
