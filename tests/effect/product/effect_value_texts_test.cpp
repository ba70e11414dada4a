#include "effect/product/effect_value_texts.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

using Tovrik::CParameter;

using Formatter = void (*)(float, char*, size_t, bool);

std::string Text(Formatter formatter, float value, bool withUnit)
{
    char text[32];
    std::memset(text, '#', sizeof text);
    formatter(value, text, sizeof text, withUnit);
    return text;
}

struct TextCase
{
    Formatter formatter;
    float value;
    bool withUnit;
    const char* expected;
};

TEST(EffectValueTexts, WordsAndNumbersOfEachText)
{
    const TextCase cases[] = {
        // The mode and the slope step the handler applies: floor(value + 0.1), in double.
        {FilterModeText, 0.0f, true, "Bandpass"},
        {FilterModeText, 0.01f, false, "Bandpass"},
        {FilterModeText, 0.85f, true, "Bandpass"},
        {FilterModeText, 0.9f, true, "Bandpass"}, // 0.9f lies below 0.9
        {FilterModeText, 0.9000001f, true, "Notch"},
        {FilterModeText, 1.0f, true, "Notch"},
        {SlopeText, 0.85f, true, "1"},
        {SlopeText, 0.9f, true, "1"},
        {SlopeText, 1.0f, true, "1"},
        {SlopeText, 1.9f, true, "1"},
        {SlopeText, 1.91f, true, "2"},
        {SlopeText, 2.9f, true, "3"},
        {SlopeText, 3.89f, false, "3"},
        {SlopeText, 3.95f, true, "4"},
        {SlopeText, 4.0f, true, "4"},
        {MeasurePointText, 100.0f, true, "All"},
        {MeasurePointText, 99.0f, false, "All"},
        {MeasurePointText, 440.5f, true, "440.50Hz"},
        {MeasurePointText, 440.5f, false, "440.50"},
        {MeasurePointText, 1000.0f, true, "1.00kHz"},
        {MeasurePointText, 16000.0f, false, "16.00k"},
        {LfoShapeText, 0.0f, true, "Sine"},
        {LfoShapeText, 1.0f, true, "Triangle"},
        {LfoShapeText, 2.7f, true, "Saw"},
        {LfoShapeText, 3.0f, true, "Dbl Sine"},
        {LfoShapeText, 4.0f, true, "Mod. Sine"},
        {LfoShapeText, 5.0f, true, ""},
        {LfoShapeText, -2.0f, true, ""},
        {LfoBpmText, 29.0f, true, "Host"},
        {LfoBpmText, 29.99f, true, "Host"},
        {LfoBpmText, 30.0f, true, "30"},
        {LfoBpmText, 119.95f, false, "120"},
        {PrePostFilterText, 0.0f, true, "pre Filter"},
        {PrePostFilterText, 1.0f, true, "post Filter"},
        {LimiterReleaseText, 1.0f, true, "Auto"},
        {LimiterReleaseText, 1.95f, true, "2 ms"},
        {LimiterReleaseText, 110.0f, false, " 110"},
        {GlobalLimiterText, 1.0f, true, "Preset"},
        {GlobalLimiterText, 0.99f, true, "Gbl.OFF"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, Text(c.formatter, c.value, c.withUnit)) << c.expected << " from " << c.value;
}

TEST(EffectValueTexts, TextsStayInsideTheBuffer)
{
    char text[8];
    std::memset(text, '#', sizeof text);
    MeasurePointText(12345.0f, text, 5, true);
    EXPECT_STREQ("12.3", text);
    EXPECT_EQ('#', text[5]);
}

class LfoRate : public ::testing::Test
{
protected:
    LfoRate()
    {
        rate.min = 0.0f;
        rate.max = 10.0f;
        rate.skew = 10.0f;
        sync.value = 1.0f;
    }

    std::string Text(bool withUnit, void* linked) { return TextOf(rate.value, withUnit, linked); }

    std::string TextOf(float value, bool withUnit, void* linked)
    {
        char text[32];
        LfoRateText(&rate, value, text, sizeof text, withUnit, linked);
        return text;
    }

    CParameter rate, sync;
};

TEST_F(LfoRate, SyncedShowsTheDivisionOfTheKnobPosition)
{
    rate.value = 0.0f;
    EXPECT_EQ("4/1", Text(true, &sync));
    rate.value = 10.0f;
    EXPECT_EQ("1/16D", Text(true, &sync));
    const char* expected[] = {"4/1",  "3/1",  "2/1",  "1/1",  "1/2",  "1/4",  "1/8",  "1/16",
                              "4/1T", "3/1T", "2/1T", "1/1T", "1/2T", "1/4T", "1/8T", "1/16T",
                              "4/1D", "3/1D", "2/1D", "1/1D", "1/2D", "1/4D", "1/8D", "1/16D"};
    for (int step = 0; step < 24; ++step)
    {
        Tovrik::SkewMap(&rate, step / 23.0f);
        EXPECT_EQ(expected[step], Text(false, &sync)) << "step " << step;
    }
}

TEST_F(LfoRate, SyncedTextIsOfTheValueAskedAboutNotOfTheCurrentOne)
{
    // A host asks the text of values the parameter does not hold (its automation lane).
    rate.value = 0.0f;
    EXPECT_EQ("1/16D", TextOf(10.0f, true, &sync));
    EXPECT_EQ("1/1T", TextOf(Tovrik::NormalizedToPlain(&rate, 11.0f / 23.0f), true, &sync));
    EXPECT_EQ(0.0f, rate.value);
    EXPECT_EQ("4/1", Text(true, &sync));
}

TEST_F(LfoRate, FreeRunningShowsHertzAndNoLinkIsAnError)
{
    sync.value = 0.49f;
    rate.value = 0.15f;
    EXPECT_EQ("0.150Hz", Text(true, &sync));
    EXPECT_EQ("0.150", Text(false, &sync));
    rate.value = 2.5f;
    EXPECT_EQ("2.50Hz", Text(true, &sync));
    EXPECT_EQ("Error", Text(true, nullptr));
}

} // namespace
