/*
 * Checks the functions that turn parameter values into short display texts, and the conversion of
 * slashes in paths. Formatters with one common signature run from a table through a helper that
 * owns the buffer. The LFO rate text also needs its own parameter and a linked sync parameter, so
 * a fixture holds both and the tests change their values between calls. Buffer limits, unknown
 * values, a missing link and null or empty paths are covered beside the ordinary texts.
 */
#include "effect/editor/effect_value_texts.h"
#include "effect/editor/slash_conversion.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

using Tovrik::CParameter;

using Formatter = void (*)(float, char*, size_t, bool);

// The buffer starts full of '#' and not of zeros, so a formatter has to write its own terminator
// and cannot pass on one that was there already.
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
    // Many values sit just beside a limit: 2.7 gives Saw, so the shape index is cut and not
    // rounded, while 1.95 ms is rounded to 2. 29.99 is still Host although it would round to 30,
    // and shapes outside 0 to 4 give an empty text.
    const TextCase cases[] = {
        {FilterModeText, 0.0f, true, "Bandpass"},
        {FilterModeText, 1.0f, true, "Notch"},
        {FilterModeText, 0.01f, false, "Notch"},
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
    // The limit passed is 5 although the array holds 8, so four characters and the terminator fit.
    // The unit and the last digits fall away, and text[5], the first byte past the limit, must
    // keep its mark.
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

    std::string Text(bool withUnit, void* linked)
    {
        char text[32];
        LfoRateText(&rate, rate.value, text, sizeof text, withUnit, linked);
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
        // The division goes by knob position, not by the skewed value: the 24 entries lie evenly
        // at step / 23, so step 0 is position 0, step 23 is position 1 and step 8, about 0.35, is
        // the first triplet.
        Tovrik::SkewMap(&rate, step / 23.0f);
        EXPECT_EQ(expected[step], Text(false, &sync)) << "step " << step;
    }
}

TEST_F(LfoRate, FreeRunningShowsHertzAndNoLinkIsAnError)
{
    // Just under 0.5 counts as not synced. Below, 0.15 shows three decimals and 2.5 shows two.
    sync.value = 0.49f;
    rate.value = 0.15f;
    EXPECT_EQ("0.150Hz", Text(true, &sync));
    EXPECT_EQ("0.150", Text(false, &sync));
    rate.value = 2.5f;
    EXPECT_EQ("2.50Hz", Text(true, &sync));
    EXPECT_EQ("Error", Text(true, nullptr));
}

TEST(SlashConversion, TurnsEverySlashIntoABackslash)
{
    char path[] = "C:/Users/Public/Documents/Kestrune/brusko/Presets/";
    ConvertSlashesToBackslashes(path);
    EXPECT_STREQ("C:\\Users\\Public\\Documents\\Kestrune\\brusko\\Presets\\", path);
    char empty[] = "";
    // Neither an empty nor a null path has anything to convert, and both calls must simply return.
    ConvertSlashesToBackslashes(empty);
    ConvertSlashesToBackslashes(nullptr);
    EXPECT_STREQ("", empty);
}

} // namespace
