#include "effect/framework/value_text.h"
#include "effect/product/parameter_table.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;

// The table as the effect has always had it, written out independently of the source; init
// is the value a parameter holds after creation (clamped into its range).
struct Row
{
    const char* key;
    const char* shortLabel;
    const char* longName;
    float min, max, init, def;
    bool automatable;
    float skew;
    int display;
};

const Row kExpected[41] = {
    {"INPUTGAIN", "Input Gain", "Input Gain", 0, 2, 1, 1, true, 0, 3},
    {"LOWPASSFREQ", "LowPass Frequency", "LowPass.Freq.", 40, 22050, 22050, 22050, true, 30, 5},
    {"LOWPASSQ", "LowPass Resonance", "LowPass.Res.", 0, 1, 0, 0, true, 0, 1},
    {"LOWPASSQWIDTH", "LowPass Res.Width", "LowPass.Res.Width", 0.54f, 1.5f, 1, 1, true, 0, 1},
    {"LOWPASSSLOPE", "LowPass Slope", "LowPass.Slope", 1, 4, 2, 2, true, 0, 13},
    {"HIGHPASSFREQ", "HighPass Frequency", "HighPass.Freq.", 0.001f, 22050, 0.001f, 0.001f, true, 25, 5},
    {"HIGHPASSQ", "HighPass Resonance", "HighPass.Res.", 0, 1, 0, 0, true, 0, 1},
    {"HIGHPASSQWIDTH", "HighPass Res.Width", "HighPass.Res. Width", 0.54f, 1.5f, 1, 1, true, 0, 1},
    {"HIGHPASSSLOPE", "HighPass Slope", "HighPass.Slope", 1, 4, 2, 2, true, 0, 13},
    {"OUTPUTGAIN", "Output Gain", "Output Gain", 0, 2, 1, 1, true, 0, 3},
    {"LINKFILTERS", "Link Filters", "Link Filters", 0, 1, 0, 0, true, 0, 8},
    {"FILTERMODE", "Filter Mode", "Filter Mode", 0, 1, 0, 0, true, 0, 8},
    {"LP Attack", "LP Atk", "Env.LP Attack", 1, 1000, 5, 50, true, 18, 0},
    {"LP Release", "LP Rls", "Env.LP Release", 10, 1000, 10, 50, true, 18, 0},
    {"LP Strength", "LP Str", "Env.LP Strength", -1, 1, 0, 0, true, 0, 1},
    {"HP Attack", "HP Atk", "Env.HP Attack", 1, 1000, 50, 50, true, 18, 0},
    {"HP Release", "HP Rls", "Env.HP Release", 10, 1000, 100, 50, true, 18, 0},
    {"HP Strength", "HP Str", "Env.HP Strength", -1, 1, 0, 0, true, 0, 1},
    {"MEASUREPOINT", "Area", "Env.Measure Point", 100, 16000, 4000, 4000, true, 30, 5},
    {"ENV_BOOST", "Boost", "Env.Envelope Boost", -12, 12, 1, 1, true, 0, 4},
    {"LFO Rate", "Speed", "LFO.Rate", 0, 10, 0.15f, 0.15f, true, 10, 5},
    {"LFO Shape", "Shape", "LFO.Shape", 0, 4, 0, 0, true, 0, 13},
    {"LFO Sync", "Sync", "LFO.Sync", 0, 1, 1, 1, true, 0, 8},
    {"LP StrengthLFO", "LP Str.", "LFO.LP Strength", -1, 1, 0, 0, true, 0, 1},
    {"HP StrengthLFO", "HP Str.", "LFO.HP Strength", -1, 1, 0, 0, true, 0, 1},
    {"LFO BPM", "BPM", "LFO.BPM Override", 29, 200, 29, 29, true, 0, 13},
    {"LFO Shift", "Shift", "LFO.Shift", 0, 1, 0, 0, true, 0, 1},
    {"DISTLEVEL", "Drv. Lvl", "Drive.Level", 0, 1, 0, 0, true, 0, 1},
    {"DISTPREPOST", "Pre/Post", "Dist.Pre/Post", 0, 1, 0, 0, true, 0, 8},
    {"RATEREDUCE_LEVEL", "Rate", "Rate.Reduction", 0, 1, 1, 1, true, 0, 1},
    {"RATE_LPLINK", "LP Link", "Rate.LP Link", 0, 1, 0, 0, true, 0, 8},
    {"RATE_LINK_AMOUNT", "Amount", "Rate.LP Link Amount", -1, 1, 1, 1, true, 0, 1},
    {"RATE_PREPOST", "Pre/Post", "Rate.pre / post", 0, 1, 1, 1, true, 20, 8},
    {"RATE_FLIP", "Flip Link", "Rate.Flip", 0, 1, 0, 0, false, 0, 8},
    {"LimitRelease", "Rls", "Limiter.Release", 1, 1000, 110, 50, true, 20, 0},
    {"LimiterBypass", "On/Off", "Limiter.Bypass", 0, 1, 0, 0, true, 0, 8},
    {"LimiterOutGain", "Out.Gain", "Limiter.OutGain", -1, 0, -0.1f, -0.1f, true, 0, 4},
    {"RingModFreq", "Freq.", "RingMod.Freq.", 200, 12000, 200, 200, true, 30, 5},
    {"RingModeStrength", "Mix", "RingMod.Mix", 0, 1, 0, 0, true, 0, 1},
    {"RinkModLinkFreq", "LP Link.", "RingMod.Lnk.LP.", 0, 1, 1, 1, true, 0, 8},
    {"RinkModLinkFreqPerc.", "Amount", "RingMod.Lnk.Amnt", -1, 1, 0, 0, true, 0, 1},
};

class ProductListener : public ParameterChangeListener
{
public:
    void valueChanged(CParameter* p) override { heard.push_back(p->id); }
    std::vector<int32_t> heard;
};

class ParameterTable : public ::testing::Test
{
protected:
    ParameterTable() { RegisterBruskoParameters(&manager, &product); }
    ~ParameterTable() override
    {
        for (int32_t i = 0; i < manager.GetParameterCount(); ++i)
            ParameterChangeListener::detach(&product, manager.GetParameter(i));
    }

    std::string Text(int32_t row, bool withUnit = false)
    {
        char text[64];
        ValueToText(manager.GetParameter(row), text, sizeof text, true, withUnit, true);
        return text;
    }

    ProductListener product;
    CPropertyManager manager;
};

TEST_F(ParameterTable, RowsAreCreatedWithTheirExactTextsAndClampedValues)
{
    ASSERT_EQ(41, manager.GetParameterCount());
    for (int32_t row = 0; row < 41; ++row)
    {
        const Row& e = kExpected[row];
        const CParameter* p = manager.GetParameter(row);
        SCOPED_TRACE(e.key);
        EXPECT_EQ(row, p->id);
        EXPECT_STREQ(e.key, p->key);
        EXPECT_STREQ(e.shortLabel, p->shortLabel);
        EXPECT_STREQ(e.longName, p->longName);
        EXPECT_STREQ("", p->unitText);
        EXPECT_EQ(e.min, p->min);
        EXPECT_EQ(e.max, p->max);
        EXPECT_EQ(e.init, p->value);
        EXPECT_EQ(e.def, p->defaultValue);
        EXPECT_EQ(e.automatable, p->automatable);
        EXPECT_EQ(e.skew, p->skew);
        EXPECT_EQ(e.display, p->displayType);
        EXPECT_EQ(1, p->flag);
    }
}

TEST_F(ParameterTable, ManagerIsNamedAfterTheEffectAndStoresItsChunkUncompressed)
{
    EXPECT_STREQ("KRX brusko", manager.GetName());
    void* chunk = nullptr;
    EXPECT_EQ(48 + 41 * 64, manager.BuildParameterChunk(&chunk));
    EXPECT_EQ(0, static_cast<uint8_t*>(chunk)[28]);
}

TEST_F(ParameterTable, ProductHearsEveryRowOnceAtRegistration)
{
    std::vector<int32_t> rows(41);
    for (int32_t i = 0; i < 41; ++i)
        rows[i] = i;
    EXPECT_EQ(rows, product.heard);
}

TEST_F(ParameterTable, HostSeesFortyParametersWithLimitReleaseAtThirtyThree)
{
    ASSERT_EQ(40, manager.GetAutomatableCount());
    for (int32_t host = 0; host < 40; ++host)
        EXPECT_EQ(host < 33 ? host : host + 1, manager.GetAutomatableParameter(host)->id);
    EXPECT_STREQ("LimitRelease", manager.GetAutomatableParameter(33)->key);
    EXPECT_EQ(nullptr, manager.GetAutomatableParameter(40));
}

TEST_F(ParameterTable, EveryRowRoundTripsPlainThroughNormalized)
{
    for (int32_t row = 0; row < 41; ++row)
    {
        const CParameter* p = manager.GetParameter(row);
        const float range = p->max - p->min;
        SCOPED_TRACE(p->key);
        for (float plain : {p->min, p->max, p->value.load(), p->defaultValue})
            EXPECT_NEAR(plain, NormalizedToPlain(p, PlainToNormalized(p, plain)), range * 1e-6f);
        // Across the whole range a float position limits the round trip to a few 1e-6 of it.
        for (int i = 0; i <= 1000; ++i)
        {
            const float plain = p->min + range * (i / 1000.0f);
            EXPECT_NEAR(plain, NormalizedToPlain(p, PlainToNormalized(p, plain)), range * 3e-6f);
        }
    }
}

TEST_F(ParameterTable, RowsShowTheirOwnValueTexts)
{
    EXPECT_EQ("Bandpass", Text(kRowFilterMode));
    SetValue(manager.GetParameter(kRowFilterMode), 1.0f);
    EXPECT_EQ("Notch", Text(kRowFilterMode));
    EXPECT_EQ("4.00kHz", Text(kRowMeasurePoint, true));
    EXPECT_EQ("Sine", Text(kRowLfoShape));
    SetValue(manager.GetParameter(kRowLfoShape), 4.0f);
    EXPECT_EQ("Mod. Sine", Text(kRowLfoShape));
    EXPECT_EQ("Host", Text(kRowLfoBpm));
    EXPECT_EQ("pre Filter", Text(kRowDistPrePost));
    EXPECT_EQ("post Filter", Text(kRowRatePrePost));
    EXPECT_EQ("110 ms", Text(kRowLimitRelease, true));
    EXPECT_EQ(" 110", Text(kRowLimitRelease, false));
    EXPECT_EQ("+0.00", Text(kRowInputGain));
    EXPECT_EQ("On", Text(kRowLfoSync));
    EXPECT_EQ("66.67", Text(kRowLowPassQWidth));
    EXPECT_EQ("2", Text(kRowLowPassSlope));
}

TEST_F(ParameterTable, LfoRateFollowsTheSyncSwitch)
{
    CParameter* rate = manager.GetParameter(kRowLfoRate);
    EXPECT_EQ(manager.GetParameter(kRowLfoSync), rate->userData);
    SetValue(rate, rate->min);
    EXPECT_EQ("4/1", Text(kRowLfoRate));
    SetValue(rate, rate->max);
    EXPECT_EQ("1/16D", Text(kRowLfoRate));
    SetValue(manager.GetParameter(kRowLfoSync), 0.0f);
    SetValue(rate, 0.15f);
    EXPECT_EQ("0.150Hz", Text(kRowLfoRate, true));
}

TEST_F(ParameterTable, StateChunkOfTheTableRoundTrips)
{
    SetValue(manager.GetParameter(kRowLowPassFreq), 1234.0f);
    SetValue(manager.GetParameter(kRowRateFlip), 1.0f);
    void* chunk = nullptr;
    const int32_t size = manager.BuildParameterChunk(&chunk);
    const std::vector<uint8_t> bytes(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);

    CPropertyManager other;
    RegisterBruskoParameters(&other, nullptr);
    ASSERT_TRUE(other.ReadParameterChunk(bytes.data(), size));
    for (int32_t row = 0; row < 41; ++row)
        EXPECT_EQ(manager.GetParameter(row)->value, other.GetParameter(row)->value) << row;
}

} // namespace
