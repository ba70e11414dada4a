#include "effect/product/effect_value_texts.h"

#include "effect/framework/float_to_int.h"
#include "effect/product/brusko.h"
#include "os/locale_text.h"

using Tovrik::FloorToInt;
using Tovrik::TruncateToInt;

namespace
{

// "value rounded down after adding 0.1": whole milliseconds and beats shown without flicker.
int RoundedDown(float value)
{
    return FloorToInt(value + 0.1f);
}

} // namespace

// The mode and the slope step by the rules the parameter handler applies, so the text never
// names a mode or a slope the audio does not run.
void FilterModeText(float value, char* text, size_t size, bool)
{
    os::FormatText(text, size, "%s", CBrusko::ModeForValue(value) == 0 ? "Bandpass" : "Notch");
}

void SlopeText(float value, char* text, size_t size, bool)
{
    os::FormatText(text, size, "%i", static_cast<int>(CBrusko::SlopeStepForValue(value)));
}

void MeasurePointText(float value, char* text, size_t size, bool withUnit)
{
    if (value <= 100.0f)
        os::FormatText(text, size, "All");
    else if (value < 1000.0f)
        withUnit ? os::FormatText(text, size, "%.2fHz", static_cast<double>(value))
                 : os::FormatText(text, size, "%.2f", static_cast<double>(value));
    else
        withUnit ? os::FormatText(text, size, "%.2fkHz", value * 0.001)
                 : os::FormatText(text, size, "%.2fk", value * 0.001);
}

void LfoShapeText(float value, char* text, size_t size, bool)
{
    static const char* const kShapes[] = {"Sine", "Triangle", "Saw", "Dbl Sine", "Mod. Sine"};
    const int step = TruncateToInt(static_cast<float>(TruncateToInt(value)) + 0.02f);
    os::FormatText(text, size, "%s", step >= 0 && step < 5 ? kShapes[step] : "");
}

void LfoBpmText(float value, char* text, size_t size, bool)
{
    if (value < 30.0f)
        os::FormatText(text, size, "Host");
    else
        os::FormatText(text, size, "%i", RoundedDown(value));
}

void PrePostFilterText(float value, char* text, size_t size, bool)
{
    os::FormatText(text, size, "%s", value == 0.0f ? "pre Filter" : "post Filter");
}

void LimiterReleaseText(float value, char* text, size_t size, bool withUnit)
{
    if (value <= 1.0f)
        os::FormatText(text, size, "Auto");
    else
        withUnit ? os::FormatText(text, size, "%i ms", RoundedDown(value))
                 : os::FormatText(text, size, " %i", RoundedDown(value));
}

void GlobalLimiterText(float value, char* text, size_t size, bool)
{
    os::FormatText(text, size, "%s", value >= 1.0f ? "Preset" : "Gbl.OFF");
}

void LfoRateText(Tovrik::CParameter* parameter, float value, char* text, size_t size, bool withUnit,
                 void* linkedSync)
{
    const auto* sync = static_cast<const Tovrik::CParameter*>(linkedSync);
    if (sync == nullptr || parameter == nullptr)
    {
        os::FormatText(text, size, "Error");
        return;
    }
    if (sync->value >= 0.5f)
    {
        static const char* const kDivisions[24] = {
            "4/1",  "3/1",  "2/1",  "1/1",   "1/2",  "1/4",  "1/8",  "1/16", "4/1T", "3/1T", "2/1T", "1/1T",
            "1/2T", "1/4T", "1/8T", "1/16T", "4/1D", "3/1D", "2/1D", "1/1D", "1/2D", "1/4D", "1/8D", "1/16D"};
        // The division of the value asked about, by its position on the rate's knob: a host
        // may ask the text of a value the parameter does not hold.
        const float position = Tovrik::PlainToNormalized(parameter, value);
        const int step = FloorToInt(position * 23.0f + 0.5f) + 1;
        os::FormatText(text, size, "%s", step >= 1 && step <= 24 ? kDivisions[step - 1] : "");
        return;
    }
    const char* unit = withUnit ? "Hz" : "";
    if (value < 1.0f)
        os::FormatText(text, size, "%0.3f%s", static_cast<double>(value), unit);
    else
        os::FormatText(text, size, "%.2f%s", static_cast<double>(value), unit);
}
