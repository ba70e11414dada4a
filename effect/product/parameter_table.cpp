#include "effect/product/parameter_table.h"

#include "effect/product/effect_value_texts.h"

namespace Tovrik
{

// key, shortLabel, longName, unitText, min, max, initialValue, defaultValue, automatable, skew,
// displayType, id, flag. Initial values outside a row's range are clamped when it is created.
const ParamDescriptor kBruskoParameterTable[kBruskoParameterCount] = {
    {"INPUTGAIN", "Input Gain", "Input Gain", "", 0.0f, 2.0f, 1.0f, 1.0f, 1, 0.0f, 3, 0, 1},
    {"LOWPASSFREQ", "LowPass Frequency", "LowPass.Freq.", "", 40.0f, 22050.0f, 22050.0f, 22050.0f, 1, 30.0f,
     5, 1, 1},
    {"LOWPASSQ", "LowPass Resonance", "LowPass.Res.", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 2, 1},
    {"LOWPASSQWIDTH", "LowPass Res.Width", "LowPass.Res.Width", "", 0.54f, 1.5f, 1.0f, 1.0f, 1, 0.0f, 1, 3,
     1},
    {"LOWPASSSLOPE", "LowPass Slope", "LowPass.Slope", "", 1.0f, 4.0f, 2.0f, 2.0f, 1, 0.0f, 13, 4, 1},
    {"HIGHPASSFREQ", "HighPass Frequency", "HighPass.Freq.", "", 0.001f, 22050.0f, 0.0f, 0.0f, 1, 25.0f, 5, 5,
     1},
    {"HIGHPASSQ", "HighPass Resonance", "HighPass.Res.", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 6, 1},
    {"HIGHPASSQWIDTH", "HighPass Res.Width", "HighPass.Res. Width", "", 0.54f, 1.5f, 1.0f, 1.0f, 1, 0.0f, 1,
     7, 1},
    {"HIGHPASSSLOPE", "HighPass Slope", "HighPass.Slope", "", 1.0f, 4.0f, 2.0f, 2.0f, 1, 0.0f, 13, 8, 1},
    {"OUTPUTGAIN", "Output Gain", "Output Gain", "", 0.0f, 2.0f, 1.0f, 1.0f, 1, 0.0f, 3, 9, 1},
    {"LINKFILTERS", "Link Filters", "Link Filters", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 10, 1},
    {"FILTERMODE", "Filter Mode", "Filter Mode", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 11, 1},
    {"LP Attack", "LP Atk", "Env.LP Attack", "", 1.0f, 1000.0f, 5.0f, 50.0f, 1, 18.0f, 0, 12, 1},
    {"LP Release", "LP Rls", "Env.LP Release", "", 10.0f, 1000.0f, 5.0f, 50.0f, 1, 18.0f, 0, 13, 1},
    {"LP Strength", "LP Str", "Env.LP Strength", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 14, 1},
    {"HP Attack", "HP Atk", "Env.HP Attack", "", 1.0f, 1000.0f, 50.0f, 50.0f, 1, 18.0f, 0, 15, 1},
    {"HP Release", "HP Rls", "Env.HP Release", "", 10.0f, 1000.0f, 100.0f, 50.0f, 1, 18.0f, 0, 16, 1},
    {"HP Strength", "HP Str", "Env.HP Strength", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 17, 1},
    {"MEASUREPOINT", "Area", "Env.Measure Point", "", 100.0f, 16000.0f, 4000.0f, 4000.0f, 1, 30.0f, 5, 18, 1},
    {"ENV_BOOST", "Boost", "Env.Envelope Boost", "", -12.0f, 12.0f, 1.0f, 1.0f, 1, 0.0f, 4, 19, 1},
    {"LFO Rate", "Speed", "LFO.Rate", "", 0.0f, 10.0f, 0.15f, 0.15f, 1, 10.0f, 5, 20, 1},
    {"LFO Shape", "Shape", "LFO.Shape", "", 0.0f, 4.0f, 0.0f, 0.0f, 1, 0.0f, 13, 21, 1},
    {"LFO Sync", "Sync", "LFO.Sync", "", 0.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 8, 22, 1},
    {"LP StrengthLFO", "LP Str.", "LFO.LP Strength", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 23, 1},
    {"HP StrengthLFO", "HP Str.", "LFO.HP Strength", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 24, 1},
    {"LFO BPM", "BPM", "LFO.BPM Override", "", 29.0f, 200.0f, 0.0f, 0.0f, 1, 0.0f, 13, 25, 1},
    {"LFO Shift", "Shift", "LFO.Shift", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 26, 1},
    {"DISTLEVEL", "Drv. Lvl", "Drive.Level", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 27, 1},
    {"DISTPREPOST", "Pre/Post", "Dist.Pre/Post", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 28, 1},
    {"RATEREDUCE_LEVEL", "Rate", "Rate.Reduction", "", 0.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 1, 29, 1},
    {"RATE_LPLINK", "LP Link", "Rate.LP Link", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 30, 1},
    {"RATE_LINK_AMOUNT", "Amount", "Rate.LP Link Amount", "", -1.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 1, 31, 1},
    {"RATE_PREPOST", "Pre/Post", "Rate.pre / post", "", 0.0f, 1.0f, 1.0f, 1.0f, 1, 20.0f, 8, 32, 1},
    {"RATE_FLIP", "Flip Link", "Rate.Flip", "", 0.0f, 1.0f, 0.0f, 0.0f, 0, 0.0f, 8, 33, 1},
    {"LimitRelease", "Rls", "Limiter.Release", "", 1.0f, 1000.0f, 110.0f, 50.0f, 1, 20.0f, 0, 34, 1},
    {"LimiterBypass", "On/Off", "Limiter.Bypass", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 35, 1},
    {"LimiterOutGain", "Out.Gain", "Limiter.OutGain", "", -1.0f, 0.0f, -0.1f, -0.1f, 1, 0.0f, 4, 36, 1},
    {"RingModFreq", "Freq.", "RingMod.Freq.", "", 200.0f, 12000.0f, 100.0f, 100.0f, 1, 30.0f, 5, 37, 1},
    {"RingModeStrength", "Mix", "RingMod.Mix", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 38, 1},
    {"RinkModLinkFreq", "LP Link.", "RingMod.Lnk.LP.", "", 0.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 8, 39, 1},
    {"RinkModLinkFreqPerc.", "Amount", "RingMod.Lnk.Amnt", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 40, 1},
};

namespace
{

ValueFormatter OwnValueText(int32_t row)
{
    switch (row)
    {
    case kRowFilterMode:
        return FilterModeText;
    case kRowLowPassSlope:
    case kRowHighPassSlope:
        return SlopeText;
    case kRowMeasurePoint:
        return MeasurePointText;
    case kRowLfoShape:
        return LfoShapeText;
    case kRowLfoBpm:
        return LfoBpmText;
    case kRowDistPrePost:
    case kRowRatePrePost:
        return PrePostFilterText;
    case kRowLimitRelease:
        return LimiterReleaseText;
    default:
        return nullptr;
    }
}

} // namespace

void RegisterBruskoParameters(CPropertyManager* manager, ParameterChangeListener* product)
{
    manager->SetName("KRX brusko");
    manager->DisableCompression();
    manager->SetMinVersion(0);
    for (int32_t row = 0; row < kBruskoParameterCount; ++row)
    {
        CParameter* parameter = manager->CreateParameter(&kBruskoParameterTable[row]);
        if (parameter == nullptr)
            continue;
        parameter->valueFormatter = OwnValueText(row);
        if (product != nullptr)
            ParameterChangeListener::attach(product, parameter);
    }
    if (manager->GetParameterCount() > kRowLfoRate)
    {
        CParameter* rate = manager->GetParameter(kRowLfoRate);
        rate->valueFormatterEx = LfoRateText;
        rate->userData =
            manager->GetParameterCount() > kRowLfoSync ? manager->GetParameter(kRowLfoSync) : nullptr;
    }
}

} // namespace Tovrik
