#include "synth/engine/knob_settings.h"

#include <cstdint>

namespace OSVEL
{

namespace
{

// Knobs first ... last of a row; a plain number is a span of one.
struct KnobSpan
{
    constexpr KnobSpan() = default;
    constexpr KnobSpan(int32_t knob) : first(knob), last(knob) {}

    int32_t first = 0;
    int32_t last = -1; // empty
};

constexpr KnobSpan Range(int32_t first, int32_t last)
{
    KnobSpan span(first);
    span.last = last;
    return span;
}

struct KnobSettingsRow
{
    KnobSpan knobs[8];
    int32_t outputMode; // 0 "Output" only, 1 "OutputFloat" only, 2 "OutputInt" only
    float scale;        // the value sent is scale x input + offset
    float offset;
    int32_t intMin; // the integer range, intMax below intMin for a falling one
    int32_t intMax;
    int32_t smooth; // 1 the signal glides to a new value, 0 it steps
};

// Columns: the knobs, outputMode, scale, offset, intMin, intMax, smooth. Every scale and offset
// is the single-precision float nearest to the decimal written, except the delay times' scale:
// the float with the bits BED38EF4, one step beyond the float nearest to -0.4132. The selectors
// and "Distort Type" take their intMax as their scale. Some signal knobs carry an integer range as well: it
// matters only when a knob's mode changes at run time.
// clang-format off
const KnobSettingsRow kKnobSettings[] = {
    {{8},                         0, 0.99f,        0.01f,     0,    1, 1}, // "Arp Gate"
    {{9},                         2, 1.0f,         0.0f,      0,    9, 1}, // "Arp Mode"
    {{10},                        2, 1.0f,         0.0f,      0,    3, 1}, // "Arp Octave"
    {{11},                        0, 0.52f,        0.28f,     0,    0, 1}, // "Arp Time"
    {{12},                        2, 1.0f,         0.0f,      0,    4, 1}, // "Arp Velo"
    {{13},                        2, 1.0f,         0.0f,      0,   16, 1}, // "Arp Wrap"
    {{14},                        0, 3.9f,         0.1f,      0,    4, 1}, // "Chorus Delay"
    {{17},                        0, 0.9999f,      0.0f,      0,    0, 1}, // "Chorus Feedback"
    {{18},                        2, 1.0f,         0.0f,      0,    1, 1}, // "Chorus Mode"
    {{19},                        0, 1.1f,         -1.0f,    -1,    0, 1}, // "Chorus Rate"
    {{21},                        0, 29.999f,      0.001f,    0,   30, 1}, // "Comp Attack"
    {{22},                        0, -0.099f,      0.1f,      0,    0, 1}, // "Comp Ratio"
    {{23},                        0, 49.9f,        0.1f,      0,   50, 1}, // "Comp Release"
    {{24},                        0, -3.0f,        0.0f,      0,   -3, 1}, // "Comp Threshold"
    {{27},                        0, -0.8f,        1.1f,      1,    0, 1}, // "Delay HighCut"
    {{28},                        0, 1.3f,         -0.25f,    0,    1, 1}, // "Delay LowCut"
    {{29},                        2, 1.0f,         0.0f,      0,    1, 1}, // "Delay PingPong"
    {{32, 33},                    0, -0.41320002f, 0.79f,     0,    0, 1}, // "Delay Time Left", "... Right"
    {{37},                        2, 4.0f,         0.0f,      0,    4, 1}, // "Distort Type"
    {{38, 40},                    0, 1.5f,         0.0f,      0,    1, 1}, // "EQ Bass", "EQ Treble"
    {{39},                        0, 0.6f,         0.0f,      0,    0, 1}, // "EQ Bass Freq"
    {{41},                        0, 0.6f,         0.5f,      0,    1, 1}, // "EQ Treble Freq"
    {{42, 48, 54},                0, 1.438f,       -0.378f,   0,    1, 1}, // the three cutoffs
    {{43, 49},                    0, 25.0f,        0.1f,      0,   25, 1}, // "Filter A Drive", "... B Drive"
    {{44, 50},                    2, 2.0f,         0.0f,      0,    2, 1}, // "Filter A Input", "... B Input"
    {{45, 51, 56},                0, 1.2f,         0.0f,      0,    1, 1}, // the three resonances
    {{46, 52},                    2, 3.0f,         0.0f,      0,    3, 1}, // "Filter A Type", "... B Type"
    {{47, 53},                    2, -1.0f,        1.0f,      1,    0, 1}, // "Filter A dB", "Filter B dB"
    {{57},                        2, 1.0f,         0.0f,      0,    1, 1}, // "FilterCtl WarmDrive"
    {{58, 63},                    2, 1.0f,         0.0f,      0,    1, 1}, // "LFO 1 Free", "LFO 2 Free"
    {{59, 64},                    0, 0.5f,         0.0f,      0,    0, 1}, // "LFO 1 Gain", "LFO 2 Gain"
    {{60, 65},                    0, 2.0f,         -1.0f,    -1,    1, 1}, // "LFO 1 Offset", "LFO 2 Offset"
    {{62, 67},                    2, 10.0f,        0.0f,      0,   10, 1}, // "LFO 1 Wave", "LFO 2 Wave"
    {{68},                        0, 2.0f,         0.0f,      0,    2, 1}, // "Main Volume"
    {{69, 70},                    0, 1.5f,         0.0f,      0,    1, 1}, // "Mix A", "Mix B"
    {{80},                        2, 1.0f,         0.0f,      0,    1, 1}, // "Mono Legato"
    {{83, 95, 107, 119},          0, 1.0f,         0.0f,      0,    1, 0}, // "Osc A1 Invert" ... "Osc B2 ..."
    {{88, 100, 112, 124},         0, 1.0f,         0.0f,      0,    1, 0}, // "Osc A1 Retrig" ... "Osc B2 ..."
    {{90, 102, 114, 126},         2, 8.0f,         0.0f,      0,    8, 1}, // "Osc A1 Voices" ... "Osc B2 ..."
    {{92, 104, 116, 128},         2, 7.0f,         0.0f,      0,    7, 1}, // "Osc A1 Wave" ... "Osc B2 ..."
    {{129},                       0, 3.0f,         0.0f,      0,    3, 1}, // "Phaser CenterFreq"
    {{131},                       0, 0.9f,         0.0f,      0,    0, 1}, // "Phaser Feedback"
    {{132},                       0, 2.0f,         0.0f,      0,    2, 1}, // "Phaser LFO Gain"
    {{134},                       0, 2.0f,         -1.0f,    -1,    1, 1}, // "Phaser LR-Offset"
    {{138},                       2, 23.0f,        1.0f,      1,   24, 1}, // "PitchBend Range"
    {{140},                       2, 1.0f,         0.0f,      0,    1, 1}, // "Porta Mode"
    {{141},                       1, 1.0f,         0.0f,      0,    1, 1}, // "Porta Time"
    {{144},                       0, 20.0f,        0.0f,      0,   20, 1}, // "Reverb Predelay"
    {{147, 148},                  2, 1.0f,         0.0f,      0,    1, 1}, // "Solo", "Sync"
    {{Range(149, 164)},           2, 1.0f,         0.0f,      0,    1, 1}, // "xArpHold01" ... "xArpHold16"
    {{Range(165, 180)},           2, 1.0f,         0.0f,      0,   48, 1}, // "xArpTransp01" ... 16
    {{Range(181, 196)},           2, 1.0f,         0.0f,      0,  127, 1}, // "xArpVelo01" ... 16
    // the 16 slot amounts
    {{Range(197, 206), 208, 209, 211, 212, 214, 215}, 0, 2.0f, -1.0f, -1, 1, 1},
    {{207, 210, 213, 216},        2, 11.0f,        0.0f,      0,   11, 1}, // the four source selectors
    {{Range(217, 224)},           2, 1.0f,         0.0f,      0,    1, 1}, // the eight effect switches
    {{Range(225, 240)},           2, 32.0f,        0.0f,      0,   32, 1}, // the 16 destination selectors
    {{241, 242},                  2, 1.0f,         0.0f,      0,    1, 1}, // "yPart Select", "zEQ Mode"
    {{245},                       0, 1.0f,         0.0f,      0,    1, 0}, // the host tempo
};
// clang-format on

} // namespace

void ConfigureKnobs(CProcessHandler<CModKnob>* knobs)
{
    for (const KnobSettingsRow& row : kKnobSettings)
        for (const KnobSpan& span : row.knobs)
            for (int32_t k = span.first; k <= span.last; ++k)
            {
                if (k < 0 || k >= knobs->count)
                    throw WiringError("no such knob", knobs->name, "");
                CModKnob* knob = knobs->GetModule(k);
                knob->outputMode = row.outputMode;
                knob->scale = row.scale;
                knob->offset = row.offset;
                knob->intMin = row.intMin;
                knob->intMax = row.intMax;
                knob->smooth = row.smooth != 0;
            }
}

} // namespace OSVEL
