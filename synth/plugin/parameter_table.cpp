/*
 * Describes every parameter in one table, indexed by parameter number, and turns normalised values
 * into display texts and unit labels. ParameterDisplay looks up the row's rule and formats the
 * value as a number, a step, a switch word, a name from a list or a tempo text. Tempo texts and
 * some labels also depend on other parameters and on the host's tempo, which come through
 * ParameterSource, so a text can change while its own parameter stays still. ParameterLabel has to
 * follow the same Sync and Free conditions as the tempo texts, so the two change together. Nothing
 * here keeps state.
 */
#include "synth/plugin/parameter_table.h"

#include "os/bounded_copy.h"
#include "os/locale_text.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{
namespace
{

// How a value is shown (see ParameterDisplay).
enum class Rule : uint8_t
{
    // Numbers through "%6.2f".
    D,  // v * 10
    // The default 0.5 of "Delay Dry/Wet" reads 50.00.
    P,  // v * 100
    // Two-sided: 0 reads -10, 0.5 reads 0 and 1 reads 10; the rows with this rule default to 0.5,
    // the middle.
    B,  // v * 20 - 10
    F,  // v * 2 - 1
    PH, // v * 360
    // The default 0.5 reads 100 ms.
    RP, // v * 200
    // The factor 0.99 keeps the divisor above 0: v = 1 gives 100:1 instead of a division by zero,
    // and the default 0.75 gives 1 / 0.2575, about 3.88:1.
    CR, // compressor ratio 1 / (1 - v * 0.99), "%6.2f:1"
    // Runs from 0.1 to 300 ms; the default 0.05 reads about 15.1.
    CA, // v * 299.9 + 0.1
    // Runs from 1 to 500 ms; the default 0.3 reads 150.70.
    CL, // v * 499 + 1
    // Falls as v rises: the default 0.5 reads -15 dB and 1 reads -30 dB.
    CT, // v * -30
    // Runs from 1 to 40 ms; the default 0.2 reads 8.80.
    CD, // v * 39 + 1
    CH, // chorus rate
    EG, // v * 15
    EB, // EQ bass frequency
    ET, // EQ treble frequency
    FC, // filter cutoff
    DH, // delay high cut
    DL, // delay low cut
        // Steps through QuantizeValue.
    N,    // -7 .. 7
    O,    // -3 .. 3
    V,    // 0 .. 8
    I16,  // 0 .. 16
    AO,   // 1 .. 4
    I127, // 0 .. 127
    // The range is symmetric, with 0 at the middle of its 48 intervals.
    TR,   // -24 .. 24
    // The 24 steps have 23 intervals, hence the 2/23 default: two intervals above 1.
    PB,   // 1 .. 24
        // Switches: the second text from 0.5 on.
    SW,
    PM,
    CM,
    EM,
    // Reversed against the numbers: below 0.5 reads 24, from 0.5 on 12.
    DB,
    PS,
    // Names chosen by step.
    OW,
    LW,
    FT,
    FA,
    FB,
    DT,
    AM,
    AV,
    MS,
    // Quantised over kModDestinationSteps, not over the number of names, unlike the other name
    // rules.
    MD,
    // Tempo texts.
    AT,  // arpeggiator time, seconds
    // Time grows with v, while the arpeggiator time AT shrinks with it.
    DTM, // delay time, seconds
    LR,  // LFO rate, free when its "Free" switch is on
    PR,  // phaser LFO rate
};

// When the label is shown.
enum class Label : uint8_t
{
    kFixed,           // always
    // A synchronised time is shown as a note value, to which the unit would not apply.
    kUnlessSync,      // empty while "Sync" is on
    // An LFO whose "Free" switch is on still shows a rate in Hz while "Sync" is on, so its label
    // stays.
    kUnlessSyncedLfo, // empty while "Sync" is on and the LFO's "Free" switch is off
};

// The position in kRows is the parameter index. The controller tables in midi_learn_table.cpp name
// parameters by that number and MidiLearn.dat stores its records in that order, so inserting or
// moving a row changes what existing bindings point to.
struct Row
{
    const char* name;
    // Normalised to 0 .. 1. Stepped rows default to a whole number of intervals: 0.1875 for
    // "Polyphony" is 3 of 16, 0.125 for "Osc A1 Voices" is 1 of 8, and the step velocities take
    // 100 of 127.
    float defaultValue;
    Rule rule;
    const char* label;
    // Has to match the rule: AT, DTM and PR rows use kUnlessSync, LR rows kUnlessSyncedLfo,
    // because those texts turn into note values.
    Label labelKind;
};

// Sorted by byte value: the lower-case prefixes put the step grid, the modulation slots, the
// effect switches, the part selector and the EQ mode last.
const Row kRows[kParameterCount] = {
    {"AmpEnv A Attack", 0.005f, Rule::D, "", Label::kFixed},        // 0
    {"AmpEnv A Decay", 0.0f, Rule::D, "", Label::kFixed},           // 1
    {"AmpEnv A Release", 0.01f, Rule::D, "", Label::kFixed},        // 2
    {"AmpEnv A Sustain", 1.0f, Rule::D, "", Label::kFixed},         // 3
    {"AmpEnv B Attack", 0.005f, Rule::D, "", Label::kFixed},        // 4
    {"AmpEnv B Decay", 0.0f, Rule::D, "", Label::kFixed},           // 5
    {"AmpEnv B Release", 0.01f, Rule::D, "", Label::kFixed},        // 6
    {"AmpEnv B Sustain", 1.0f, Rule::D, "", Label::kFixed},         // 7
    {"Arp Gate", 0.5f, Rule::P, "%", Label::kFixed},                // 8
    {"Arp Mode", 0.0f, Rule::AM, "", Label::kFixed},                // 9
    {"Arp Octave", 0.0f, Rule::AO, "", Label::kFixed},              // 10
    {"Arp Time", 0.5f, Rule::AT, "s", Label::kUnlessSync},          // 11
    {"Arp Velo", 0.0f, Rule::AV, "", Label::kFixed},                // 12
    {"Arp Wrap", 0.0f, Rule::I16, "", Label::kFixed},               // 13
    {"Chorus Delay", 0.2f, Rule::CD, "ms", Label::kFixed},          // 14
    {"Chorus Depth", 0.4f, Rule::P, "%", Label::kFixed},            // 15
    {"Chorus Dry/Wet", 0.5f, Rule::P, "%", Label::kFixed},          // 16
    {"Chorus Feedback", 0.0f, Rule::P, "%", Label::kFixed},         // 17
    {"Chorus Mode", 1.0f, Rule::CM, "", Label::kFixed},             // 18
    {"Chorus Rate", 0.5f, Rule::CH, "Hz", Label::kFixed},           // 19
    {"Chorus Width", 1.0f, Rule::P, "%", Label::kFixed},            // 20
    {"Comp Attack", 0.05f, Rule::CA, "ms", Label::kFixed},          // 21
    {"Comp Ratio", 0.75f, Rule::CR, "", Label::kFixed},             // 22
    {"Comp Release", 0.3f, Rule::CL, "ms", Label::kFixed},          // 23
    {"Comp Threshold", 0.5f, Rule::CT, "dB", Label::kFixed},        // 24
    {"Delay Dry/Wet", 0.5f, Rule::P, "%", Label::kFixed},           // 25
    {"Delay Feedback", 0.5f, Rule::P, "%", Label::kFixed},          // 26
    {"Delay HighCut", 0.0f, Rule::DH, "Hz", Label::kFixed},         // 27
    {"Delay LowCut", 0.0f, Rule::DL, "Hz", Label::kFixed},          // 28
    {"Delay PingPong", 1.0f, Rule::SW, "", Label::kFixed},          // 29
    {"Delay Smear", 0.0f, Rule::D, "", Label::kFixed},              // 30
    {"Delay Spread", 0.5f, Rule::P, "%", Label::kFixed},            // 31
    {"Delay Time Left", 0.8f, Rule::DTM, "s", Label::kUnlessSync},  // 32
    {"Delay Time Right", 0.8f, Rule::DTM, "s", Label::kUnlessSync}, // 33
    {"Delay Width", 0.5f, Rule::P, "%", Label::kFixed},             // 34
    {"Distort Amount", 0.5f, Rule::D, "", Label::kFixed},           // 35
    {"Distort DryWet", 1.0f, Rule::P, "%", Label::kFixed},          // 36
    {"Distort Type", 0.0f, Rule::DT, "", Label::kFixed},            // 37
    {"EQ Bass", 0.5f, Rule::EG, "dB", Label::kFixed},               // 38
    {"EQ Bass Freq", 0.5f, Rule::EB, "Hz", Label::kFixed},          // 39
    {"EQ Treble", 0.5f, Rule::EG, "dB", Label::kFixed},             // 40
    {"EQ Treble Freq", 0.5f, Rule::ET, "Hz", Label::kFixed},        // 41
    {"Filter A Cutoff", 0.5f, Rule::FC, "Hz", Label::kFixed},       // 42
    {"Filter A Drive", 0.0f, Rule::D, "", Label::kFixed},           // 43
    {"Filter A Input", 0.0f, Rule::FA, "", Label::kFixed},          // 44
    {"Filter A Reso", 0.0f, Rule::D, "", Label::kFixed},            // 45
    {"Filter A Type", 0.0f, Rule::FT, "", Label::kFixed},           // 46
    {"Filter A dB", 0.0f, Rule::DB, "dB", Label::kFixed},           // 47
    {"Filter B Cutoff", 0.5f, Rule::FC, "Hz", Label::kFixed},       // 48
    {"Filter B Drive", 0.0f, Rule::D, "", Label::kFixed},           // 49
    {"Filter B Input", 0.0f, Rule::FB, "", Label::kFixed},          // 50
    {"Filter B Reso", 0.0f, Rule::D, "", Label::kFixed},            // 51
    {"Filter B Type", 0.0f, Rule::FT, "", Label::kFixed},           // 52
    {"Filter B dB", 0.0f, Rule::DB, "dB", Label::kFixed},           // 53
    {"FilterCtl Cutoff", 0.5f, Rule::FC, "Hz", Label::kFixed},      // 54
    {"FilterCtl KeyTrk", 0.0f, Rule::D, "", Label::kFixed},         // 55
    {"FilterCtl Reso", 0.0f, Rule::D, "", Label::kFixed},           // 56
    {"FilterCtl WarmDrive", 0.0f, Rule::SW, "", Label::kFixed},     // 57
    {"LFO 1 Free", 0.0f, Rule::SW, "", Label::kFixed},              // 58
    {"LFO 1 Gain", 0.0f, Rule::D, "", Label::kFixed},               // 59
    {"LFO 1 Offset", 0.5f, Rule::B, "", Label::kFixed},             // 60
    {"LFO 1 Rate", 0.0f, Rule::LR, "Hz", Label::kUnlessSyncedLfo},  // 61
    {"LFO 1 Wave", 0.0f, Rule::LW, "", Label::kFixed},              // 62
    {"LFO 2 Free", 0.0f, Rule::SW, "", Label::kFixed},              // 63
    {"LFO 2 Gain", 0.0f, Rule::D, "", Label::kFixed},               // 64
    {"LFO 2 Offset", 0.5f, Rule::B, "", Label::kFixed},             // 65
    {"LFO 2 Rate", 0.0f, Rule::LR, "Hz", Label::kUnlessSyncedLfo},  // 66
    {"LFO 2 Wave", 0.0f, Rule::LW, "", Label::kFixed},              // 67
    {"Main Volume", 0.5f, Rule::D, "", Label::kFixed},              // 68
    {"Mix A", 0.5f, Rule::D, "", Label::kFixed},                    // 69
    {"Mix B", 0.5f, Rule::D, "", Label::kFixed},                    // 70
    {"ModEnv 1 Attack", 0.0f, Rule::D, "", Label::kFixed},          // 71
    {"ModEnv 1 Decay", 0.0f, Rule::D, "", Label::kFixed},           // 72
    {"ModEnv 1 Release", 0.0f, Rule::D, "", Label::kFixed},         // 73
    {"ModEnv 1 Sustain", 0.0f, Rule::D, "", Label::kFixed},         // 74
    {"ModEnv 2 Attack", 0.0f, Rule::D, "", Label::kFixed},          // 75
    {"ModEnv 2 Decay", 0.0f, Rule::D, "", Label::kFixed},           // 76
    {"ModEnv 2 Release", 0.0f, Rule::D, "", Label::kFixed},         // 77
    {"ModEnv 2 Sustain", 0.0f, Rule::D, "", Label::kFixed},         // 78
    {"ModWheel", 0.0f, Rule::D, "", Label::kFixed},                 // 79
    {"Mono Legato", 0.0f, Rule::SW, "", Label::kFixed},             // 80
    {"Osc A1 Detune", 0.0f, Rule::D, "", Label::kFixed},            // 81
    {"Osc A1 Fine", 0.5f, Rule::F, "", Label::kFixed},              // 82
    {"Osc A1 Invert", 0.0f, Rule::SW, "", Label::kFixed},           // 83
    {"Osc A1 Note", 0.5f, Rule::N, "", Label::kFixed},              // 84
    {"Osc A1 Octave", 0.5f, Rule::O, "", Label::kFixed},            // 85
    {"Osc A1 Pan", 0.5f, Rule::B, "", Label::kFixed},               // 86
    {"Osc A1 Phase", 0.0f, Rule::PH, "deg", Label::kFixed},         // 87
    {"Osc A1 Retrig", 1.0f, Rule::SW, "", Label::kFixed},           // 88
    {"Osc A1 Stereo", 1.0f, Rule::D, "", Label::kFixed},            // 89
    {"Osc A1 Voices", 0.125f, Rule::V, "", Label::kFixed},          // 90
    {"Osc A1 Volume", 1.0f, Rule::D, "", Label::kFixed},            // 91
    {"Osc A1 Wave", 1.0f / 7.0f, Rule::OW, "", Label::kFixed},      // 92
    {"Osc A2 Detune", 0.0f, Rule::D, "", Label::kFixed},            // 93
    {"Osc A2 Fine", 0.5f, Rule::F, "", Label::kFixed},              // 94
    {"Osc A2 Invert", 0.0f, Rule::SW, "", Label::kFixed},           // 95
    {"Osc A2 Note", 0.5f, Rule::N, "", Label::kFixed},              // 96
    {"Osc A2 Octave", 0.5f, Rule::O, "", Label::kFixed},            // 97
    {"Osc A2 Pan", 0.5f, Rule::B, "", Label::kFixed},               // 98
    {"Osc A2 Phase", 0.0f, Rule::PH, "deg", Label::kFixed},         // 99
    {"Osc A2 Retrig", 1.0f, Rule::SW, "", Label::kFixed},           // 100
    {"Osc A2 Stereo", 1.0f, Rule::D, "", Label::kFixed},            // 101
    {"Osc A2 Voices", 0.0f, Rule::V, "", Label::kFixed},            // 102
    {"Osc A2 Volume", 1.0f, Rule::D, "", Label::kFixed},            // 103
    {"Osc A2 Wave", 0.0f, Rule::OW, "", Label::kFixed},             // 104
    {"Osc B1 Detune", 0.0f, Rule::D, "", Label::kFixed},            // 105
    {"Osc B1 Fine", 0.5f, Rule::F, "", Label::kFixed},              // 106
    {"Osc B1 Invert", 0.0f, Rule::SW, "", Label::kFixed},           // 107
    {"Osc B1 Note", 0.5f, Rule::N, "", Label::kFixed},              // 108
    {"Osc B1 Octave", 0.5f, Rule::O, "", Label::kFixed},            // 109
    {"Osc B1 Pan", 0.5f, Rule::B, "", Label::kFixed},               // 110
    {"Osc B1 Phase", 0.0f, Rule::PH, "deg", Label::kFixed},         // 111
    {"Osc B1 Retrig", 1.0f, Rule::SW, "", Label::kFixed},           // 112
    {"Osc B1 Stereo", 1.0f, Rule::D, "", Label::kFixed},            // 113
    {"Osc B1 Voices", 0.0f, Rule::V, "", Label::kFixed},            // 114
    {"Osc B1 Volume", 1.0f, Rule::D, "", Label::kFixed},            // 115
    {"Osc B1 Wave", 1.0f / 7.0f, Rule::OW, "", Label::kFixed},      // 116
    {"Osc B2 Detune", 0.0f, Rule::D, "", Label::kFixed},            // 117
    {"Osc B2 Fine", 0.5f, Rule::F, "", Label::kFixed},              // 118
    {"Osc B2 Invert", 0.0f, Rule::SW, "", Label::kFixed},           // 119
    {"Osc B2 Note", 0.5f, Rule::N, "", Label::kFixed},              // 120
    {"Osc B2 Octave", 0.5f, Rule::O, "", Label::kFixed},            // 121
    {"Osc B2 Pan", 0.5f, Rule::B, "", Label::kFixed},               // 122
    {"Osc B2 Phase", 0.0f, Rule::PH, "deg", Label::kFixed},         // 123
    {"Osc B2 Retrig", 1.0f, Rule::SW, "", Label::kFixed},           // 124
    {"Osc B2 Stereo", 1.0f, Rule::D, "", Label::kFixed},            // 125
    {"Osc B2 Voices", 0.0f, Rule::V, "", Label::kFixed},            // 126
    {"Osc B2 Volume", 1.0f, Rule::D, "", Label::kFixed},            // 127
    {"Osc B2 Wave", 0.0f, Rule::OW, "", Label::kFixed},             // 128
    {"Phaser CenterFreq", 0.5f, Rule::D, "", Label::kFixed},        // 129
    {"Phaser Dry/Wet", 0.5f, Rule::P, "%", Label::kFixed},          // 130
    {"Phaser Feedback", 0.3f, Rule::P, "%", Label::kFixed},         // 131
    {"Phaser LFO Gain", 0.3f, Rule::D, "", Label::kFixed},          // 132
    {"Phaser LFO Rate", 0.2f, Rule::PR, "Hz", Label::kUnlessSync},  // 133
    {"Phaser LR-Offset", 0.5f, Rule::B, "", Label::kFixed},         // 134
    {"Phaser Spread", 0.5f, Rule::D, "", Label::kFixed},            // 135
    {"Phaser Width", 1.0f, Rule::P, "%", Label::kFixed},            // 136
    {"PitchBend", 0.5f, Rule::B, "", Label::kFixed},                // 137
    {"PitchBend Range", 2.0f / 23.0f, Rule::PB, "", Label::kFixed}, // 138
    {"Polyphony", 0.1875f, Rule::I16, "", Label::kFixed},           // 139
    {"Porta Mode", 1.0f, Rule::PM, "", Label::kFixed},              // 140
    {"Porta Time", 0.0f, Rule::D, "", Label::kFixed},               // 141
    {"Reverb Damp", 0.0f, Rule::D, "", Label::kFixed},              // 142
    {"Reverb Dry/Wet", 0.5f, Rule::P, "%", Label::kFixed},          // 143
    {"Reverb Predelay", 0.5f, Rule::RP, "ms", Label::kFixed},       // 144
    {"Reverb Size", 0.75f, Rule::D, "", Label::kFixed},             // 145
    {"Reverb Width", 1.0f, Rule::P, "%", Label::kFixed},            // 146
    {"Solo", 0.0f, Rule::SW, "", Label::kFixed},                    // 147
    {"Sync", 1.0f, Rule::SW, "", Label::kFixed},                    // 148
    {"xArpHold01", 0.0f, Rule::SW, "", Label::kFixed},              // 149
    {"xArpHold02", 0.0f, Rule::SW, "", Label::kFixed},              // 150
    {"xArpHold03", 0.0f, Rule::SW, "", Label::kFixed},              // 151
    {"xArpHold04", 0.0f, Rule::SW, "", Label::kFixed},              // 152
    {"xArpHold05", 0.0f, Rule::SW, "", Label::kFixed},              // 153
    {"xArpHold06", 0.0f, Rule::SW, "", Label::kFixed},              // 154
    {"xArpHold07", 0.0f, Rule::SW, "", Label::kFixed},              // 155
    {"xArpHold08", 0.0f, Rule::SW, "", Label::kFixed},              // 156
    {"xArpHold09", 0.0f, Rule::SW, "", Label::kFixed},              // 157
    {"xArpHold10", 0.0f, Rule::SW, "", Label::kFixed},              // 158
    {"xArpHold11", 0.0f, Rule::SW, "", Label::kFixed},              // 159
    {"xArpHold12", 0.0f, Rule::SW, "", Label::kFixed},              // 160
    {"xArpHold13", 0.0f, Rule::SW, "", Label::kFixed},              // 161
    {"xArpHold14", 0.0f, Rule::SW, "", Label::kFixed},              // 162
    {"xArpHold15", 0.0f, Rule::SW, "", Label::kFixed},              // 163
    {"xArpHold16", 0.0f, Rule::SW, "", Label::kFixed},              // 164
    {"xArpTransp01", 0.5f, Rule::TR, "", Label::kFixed},            // 165
    {"xArpTransp02", 0.5f, Rule::TR, "", Label::kFixed},            // 166
    {"xArpTransp03", 0.5f, Rule::TR, "", Label::kFixed},            // 167
    {"xArpTransp04", 0.5f, Rule::TR, "", Label::kFixed},            // 168
    {"xArpTransp05", 0.5f, Rule::TR, "", Label::kFixed},            // 169
    {"xArpTransp06", 0.5f, Rule::TR, "", Label::kFixed},            // 170
    {"xArpTransp07", 0.5f, Rule::TR, "", Label::kFixed},            // 171
    {"xArpTransp08", 0.5f, Rule::TR, "", Label::kFixed},            // 172
    {"xArpTransp09", 0.5f, Rule::TR, "", Label::kFixed},            // 173
    {"xArpTransp10", 0.5f, Rule::TR, "", Label::kFixed},            // 174
    {"xArpTransp11", 0.5f, Rule::TR, "", Label::kFixed},            // 175
    {"xArpTransp12", 0.5f, Rule::TR, "", Label::kFixed},            // 176
    {"xArpTransp13", 0.5f, Rule::TR, "", Label::kFixed},            // 177
    {"xArpTransp14", 0.5f, Rule::TR, "", Label::kFixed},            // 178
    {"xArpTransp15", 0.5f, Rule::TR, "", Label::kFixed},            // 179
    {"xArpTransp16", 0.5f, Rule::TR, "", Label::kFixed},            // 180
    {"xArpVelo01", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 181
    {"xArpVelo02", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 182
    {"xArpVelo03", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 183
    {"xArpVelo04", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 184
    {"xArpVelo05", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 185
    {"xArpVelo06", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 186
    {"xArpVelo07", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 187
    {"xArpVelo08", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 188
    {"xArpVelo09", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 189
    {"xArpVelo10", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 190
    {"xArpVelo11", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 191
    {"xArpVelo12", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 192
    {"xArpVelo13", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 193
    {"xArpVelo14", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 194
    {"xArpVelo15", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 195
    {"xArpVelo16", 100.0f / 127.0f, Rule::I127, "", Label::kFixed}, // 196
    {"xModEnv1 Dest1Am", 0.5f, Rule::B, "", Label::kFixed},         // 197
    {"xModEnv1 Dest2Am", 0.5f, Rule::B, "", Label::kFixed},         // 198
    {"xModEnv2 Dest1Am", 0.5f, Rule::B, "", Label::kFixed},         // 199
    {"xModEnv2 Dest2Am", 0.5f, Rule::B, "", Label::kFixed},         // 200
    {"xModLFO1 Dest1Am", 0.5f, Rule::B, "", Label::kFixed},         // 201
    {"xModLFO1 Dest2Am", 0.5f, Rule::B, "", Label::kFixed},         // 202
    {"xModLFO2 Dest1Am", 0.5f, Rule::B, "", Label::kFixed},         // 203
    {"xModLFO2 Dest2Am", 0.5f, Rule::B, "", Label::kFixed},         // 204
    {"xModMisc1A Dest1Am", 0.5f, Rule::B, "", Label::kFixed},       // 205
    {"xModMisc1A Dest2Am", 0.5f, Rule::B, "", Label::kFixed},       // 206
    {"xModMisc1A Source", 0.0f, Rule::MS, "", Label::kFixed},       // 207
    {"xModMisc1B Dest1Am", 0.5f, Rule::B, "", Label::kFixed},       // 208
    {"xModMisc1B Dest2Am", 0.5f, Rule::B, "", Label::kFixed},       // 209
    {"xModMisc1B Source", 0.0f, Rule::MS, "", Label::kFixed},       // 210
    {"xModMisc2A Dest1Am", 0.5f, Rule::B, "", Label::kFixed},       // 211
    {"xModMisc2A Dest2Am", 0.5f, Rule::B, "", Label::kFixed},       // 212
    {"xModMisc2A Source", 0.0f, Rule::MS, "", Label::kFixed},       // 213
    {"xModMisc2B Dest1Am", 0.5f, Rule::B, "", Label::kFixed},       // 214
    {"xModMisc2B Dest2Am", 0.5f, Rule::B, "", Label::kFixed},       // 215
    {"xModMisc2B Source", 0.0f, Rule::MS, "", Label::kFixed},       // 216
    {"xSw ArpOnOff", 0.0f, Rule::SW, "", Label::kFixed},            // 217
    {"xSw ChorusOnOff", 0.0f, Rule::SW, "", Label::kFixed},         // 218
    {"xSw CompOnOff", 0.0f, Rule::SW, "", Label::kFixed},           // 219
    {"xSw DelayOnOff", 0.0f, Rule::SW, "", Label::kFixed},          // 220
    {"xSw DistOnOff", 0.0f, Rule::SW, "", Label::kFixed},           // 221
    {"xSw EQOnOff", 0.0f, Rule::SW, "", Label::kFixed},             // 222
    {"xSw PhaserOnOff", 0.0f, Rule::SW, "", Label::kFixed},         // 223
    {"xSw ReverbOnOff", 0.0f, Rule::SW, "", Label::kFixed},         // 224
    {"yModEnv1 Dest1", 0.0f, Rule::MD, "", Label::kFixed},          // 225
    {"yModEnv1 Dest2", 0.0f, Rule::MD, "", Label::kFixed},          // 226
    {"yModEnv2 Dest1", 0.0f, Rule::MD, "", Label::kFixed},          // 227
    {"yModEnv2 Dest2", 0.0f, Rule::MD, "", Label::kFixed},          // 228
    {"yModLFO1 Dest1", 0.0f, Rule::MD, "", Label::kFixed},          // 229
    {"yModLFO1 Dest2", 0.0f, Rule::MD, "", Label::kFixed},          // 230
    {"yModLFO2 Dest1", 0.0f, Rule::MD, "", Label::kFixed},          // 231
    {"yModLFO2 Dest2", 0.0f, Rule::MD, "", Label::kFixed},          // 232
    {"yModMisc1A Dest1", 0.0f, Rule::MD, "", Label::kFixed},        // 233
    {"yModMisc1A Dest2", 0.0f, Rule::MD, "", Label::kFixed},        // 234
    {"yModMisc1B Dest1", 0.0f, Rule::MD, "", Label::kFixed},        // 235
    {"yModMisc1B Dest2", 0.0f, Rule::MD, "", Label::kFixed},        // 236
    {"yModMisc2A Dest1", 0.0f, Rule::MD, "", Label::kFixed},        // 237
    {"yModMisc2A Dest2", 0.0f, Rule::MD, "", Label::kFixed},        // 238
    {"yModMisc2B Dest1", 0.0f, Rule::MD, "", Label::kFixed},        // 239
    {"yModMisc2B Dest2", 0.0f, Rule::MD, "", Label::kFixed},        // 240
    {"yPart Select", 0.0f, Rule::PS, "", Label::kFixed},            // 241
    {"zEQ Mode", 0.0f, Rule::EM, "", Label::kFixed},                // 242
};

// In the lists read by CopyName the position is the step number, and 0 .. 1 is spread over the
// list's length. Adding or removing a name therefore moves the steps of values already stored:
// with these 8 names 1/7 is one whole interval, with 9 it would not be.
const char* const kOscWaves[] = {"Sine", "Saw", "Triangle", "Pulse", "HPulse", "QPulse", "TriSaw", "Noise"};
const char* const kLfoWaves[] = {"Sine",   "Saw",    "Ramp",   "Triangle", "Pulse", "HPulse",
                                 "QPulse", "TriSaw", "Lorenz", "SmpHold",  "Random"};
const char* const kFilterTypes[] = {"Bypass", "Lowpass", "Bandpass", "Highpass"};
// The A and B lists keep the same meaning by step: own part, both parts, none. Only the wording
// differs.
const char* const kFilterAInputs[] = {"A", "A+B", "None"};
const char* const kFilterBInputs[] = {"B", "B+A", "None"};
const char* const kDistortionTypes[] = {"OverDrv", "FoldBack", "Clip", "Decimate", "BitCrush"};
const char* const kArpModes[] = {"Up",       "Down",   "Up/Down", "Up/Down2", "Down/Up",
                                 "Down/Up2", "Random", "Ordered", "Step",     "Chord"};
const char* const kArpVelocities[] = {"Key", "Hold", "Step", "StepKey", "StepHold"};
const char* const kModSources[] = {"None",     "Velocity", "ModWheel", "KeyTrack", "AmpEnv A", "AmpEnv B",
                                   "ModEnv 1", "ModEnv 2", "LFO 1",    "LFO 2",    "Aftertch", "StepVlty"};
// The 28 names cover steps 0 .. 27; CopyStep shows "DistAmnt" for steps 28 .. 32. A name appended
// here takes over step 28 without moving the others.
const char* const kModDestinations[] = {"None",     "Volume A", "Volume B", "VolumeAB", "Pitch A", "Pitch B",
                                        "Pitch AB", "Phase A",  "Phase B",  "Phase AB", "Pan A",   "Pan B",
                                        "Pan AB",   "Cutoff A", "Cutoff B", "CutoffAB", "Reso A",  "Reso B",
                                        "Reso AB",  "PhsrFreq", "Mix A",    "Mix B",    "Mix AB",  "LFO1Rate",
                                        "LFO1Gain", "LFO2Rate", "LFO2Gain", "DistAmnt"};
// The modulation destinations are chosen among 33 steps; the steps past the last name show it.
constexpr int32_t kModDestinationSteps = 33;

// Ordered from longest to shortest, D for dotted and T for triplet, so that TempoText can turn a
// rising x straight into a list position. "1/4D" is 3/8 of a whole note and comes before "1/2T",
// which is 1/3.
const char* const kNoteValues[] = {"8/1D",   "8/1",    "4/1D",  "8/1T",  "4/1",   "2/1D",   "4/1T",  "2/1",
                                   "1/1D",   "2/1T",   "1/1",   "1/2D",  "1/1T",  "1/2",    "1/4D",  "1/2T",
                                   "1/4",    "1/8D",   "1/4T",  "1/8",   "1/16D", "1/8T",   "1/16",  "1/32D",
                                   "1/16T",  "1/32",   "1/64D", "1/32T", "1/64",  "1/128D", "1/64T", "1/128",
                                   "1/256D", "1/128T", "1/256", "1/256T"};
// Position of the last name above. TempoText also spells it out as 35.0, so a change to the list
// has to reach both.
constexpr int32_t kLastNoteValue = 35;

// N is deduced from the array, so the clamp follows the list's length. A step below 0 shows the
// first name, one past the end the last.
template <size_t N> void CopyStep(const char* const (&names)[N], int32_t step, char* text)
{
    if (step < 0)
        step = 0;
    if (step >= static_cast<int32_t>(N))
        step = static_cast<int32_t>(N) - 1;
    os::CopyBounded(text, kParameterTextSize, names[step]);
}

template <size_t N> void CopyName(const char* const (&names)[N], float v, char* text)
{
    CopyStep(names, QuantizeValue(v, 0, static_cast<int32_t>(N) - 1), text);
}

// Exactly 0.5 already counts as on; SwitchOn uses the same limit, so the word shown for "Sync"
// agrees with how the tempo texts treat it.
void CopySwitch(float v, const char* off, const char* on, char* text)
{
    os::CopyBounded(text, kParameterTextSize, v >= 0.5f ? on : off);
}

// "Sync" and the LFO "Free" switches count as on from 0.5, as their knobs switch.
bool SwitchOn(float v)
{
    return v >= 0.5f;
}

// Asks the source for the stored value, since the caller of ParameterDisplay passes only the value
// of the parameter being shown.
bool SyncOn(const ParameterSource& source)
{
    return SwitchOn(source.StoredValue(kParamSync));
}

// Meant for the two LFO rate indices only: any index other than LFO 1's rate is answered with LFO
// 2's switch.
int32_t FreeSwitchOf(int32_t lfoRate)
{
    return lfoRate == kParamLfo1Rate ? kParamLfo1Free : kParamLfo2Free;
}

// The tempo texts, in double precision: a note value while synchronised, else the period
// 0.00021701389^x / tempo * 2880 seconds (24 s at x = 0 and 120 BPM) as a rate or in seconds.
// A free text runs at 120 BPM whatever the host plays.
void TempoText(double x, bool free, bool asRate, const ParameterSource& source, char* text)
{
    // The curve and the list share their ends: at 120 BPM x = 0 gives 24 s, the length of "8/1D",
    // and x = 1 gives 24 / 4608, about 0.0052 s, the length of "1/256T". The same x thus means
    // roughly the same time with or without "Sync".
    if (SyncOn(source) && !free)
    {
        // Adding 0.5 and truncating rounds to the nearest position. The arpeggiator's default 0.5
        // gives x = 0.54, so 18.9 + 0.5 = 19.4 and position 19, "1/8".
        const double step = x * 35.0 + 0.5;
        // The range is checked before the cast, because converting an out-of-range double or a NaN
        // to an integer is undefined. Such an x leaves the text empty, as ParameterDisplay cleared
        // it.
        if (step >= 0.0 && step < kLastNoteValue + 1)
            os::CopyBounded(text, kParameterTextSize, kNoteValues[static_cast<int32_t>(step)]);
        return;
    }
    // Without "Sync" the time still follows the host: the default delay value 0.8 reads 0.498 s at
    // 120 BPM and twice that at 60.
    const double tempo = free ? 120.0 : source.HostTempo();
    const double period = std::pow(0.00021701389, x) / tempo * 2880.0;
    // A rate is the reciprocal of the period: an LFO at x = 0 and 120 BPM has a period of 24 s and
    // reads 0.04 Hz.
    if (asRate)
        FloatToText(static_cast<float>(1.0 / period), text, kParameterTextSize - 1);
    else
        os::FormatText(text, kParameterTextSize, "%6.3f", period);
}

// One unit of the exponent is an octave, so equal knob travel in the frequency rules below gives
// equal musical intervals.
float Pow2(float e)
{
    return std::pow(2.0f, e);
}

} // namespace

bool IsParameterIndex(int32_t index)
{
    return index >= 0 && index < kParameterCount;
}

// An index outside the table gets an empty string, not a null pointer.
const char* ParameterName(int32_t index)
{
    return IsParameterIndex(index) ? kRows[index].name : "";
}

float ParameterDefault(int32_t index)
{
    return IsParameterIndex(index) ? kRows[index].defaultValue : 0.0f;
}

// maxLen counts characters without the terminator, so text needs maxLen + 1 bytes. The 64-byte
// buffer takes even the largest float, whose 39 digits with sign, point, decimals and terminator
// need 44 bytes; only the copy shortens. Short numbers are padded on the left to six characters.
void FloatToText(float value, char* text, size_t maxLen)
{
    char buffer[64];
    os::FormatText(buffer, sizeof buffer, "%6.2f", static_cast<double>(value));
    os::CopyBounded(text, maxLen + 1, buffer);
}

// Shows digits only while they fit eight characters, the minus sign included: 99999999 and
// -9999999 are the last ones. Beyond that a word replaces the number, because a cut number would
// read as a different one.
void IntToText(int32_t value, char* text, size_t maxLen)
{
    char buffer[32];
    if (value >= 100000000)
        os::CopyBounded(buffer, sizeof buffer, "Huge!");
    else if (value > -10000000)
        os::FormatText(buffer, sizeof buffer, "%d", value);
    else
        os::CopyBounded(buffer, sizeof buffer, "-Huge!");
    os::CopyBounded(text, maxLen + 1, buffer);
}

// text must hold kParameterTextSize bytes, since the formatters may fill it up to that size before
// the last line shortens it. v is taken as given and need not be the stored value; only "Sync" and
// the "Free" switches are read from source.
void ParameterDisplay(int32_t index, float v, const ParameterSource& source, char* text)
{
    // Cleared first, so a bad index, or a tempo text without a note value, leaves an empty string.
    text[0] = '\0';
    if (!IsParameterIndex(index))
        return;
    // FloatToText and IntToText add the terminator's byte themselves, hence the 1 less.
    constexpr size_t kMax = kParameterTextSize - 1;
    auto number = [&](float x) { FloatToText(x, text, kMax); };
    auto step = [&](int32_t lo, int32_t hi) { IntToText(QuantizeValue(v, lo, hi), text, kMax); };
    // There is no default case: a rule added to the enum without one here would leave its
    // parameters with empty text.
    switch (kRows[index].rule)
    {
    case Rule::D:
        number(v * 10.0f);
        break;
    case Rule::P:
        number(v * 100.0f);
        break;
    case Rule::B:
        number(v * 20.0f - 10.0f);
        break;
    case Rule::F:
        number(v * 2.0f - 1.0f);
        break;
    case Rule::PH:
        number(v * 360.0f);
        break;
    case Rule::RP:
        number(v * 200.0f);
        break;
    case Rule::CR:
        os::FormatText(text, kParameterTextSize, "%6.2f:1", static_cast<double>(1.0f / (1.0f - v * 0.99f)));
        break;
    case Rule::CA:
        number(v * 299.9f + 0.1f);
        break;
    case Rule::CL:
        number(v * 499.0f + 1.0f);
        break;
    case Rule::CT:
        number(v * -30.0f);
        break;
    case Rule::CD:
        number(v * 39.0f + 1.0f);
        break;
    case Rule::CH:
        // The exponent comes to 11 * v - 15: v = 0 reads 0.01 Hz, the default 0.5 about 0.61 Hz,
        // and 1 reads 27.5 Hz.
        number(440.0f * Pow2((v * 1.1f - 1.0f) * 10.0f - 5.0f));
        break;
    case Rule::EG:
        number(v * 15.0f);
        break;
    case Rule::EB:
        // Six octaves from 13.75 Hz to 880 Hz; the default 0.5 reads 110 Hz.
        number(440.0f * Pow2(v * 6.0f - 5.0f));
        break;
    case Rule::ET:
        // The two fives cancel, leaving 440 * 2^(6 * v): from 440 Hz to 28160 Hz, with 3520 Hz at
        // the default 0.5.
        number(440.0f * Pow2((v * 6.0f + 5.0f) - 5.0f));
        break;
    case Rule::FC:
        // The exponent comes to 14.38 * v - 8.78, so the knob spans about 1 Hz to 21341 Hz and the
        // default 0.5 reads about 146 Hz.
        number(440.0f * Pow2((v * 1.438f - 0.378f) * 10.0f - 5.0f));
        break;
    case Rule::DH:
        // Runs downwards: v = 0 reads 21120 Hz, 0.5 reads 1320 Hz and 1 reads 82.5 Hz. Each eighth
        // of v takes off one octave.
        number(440.0f * 0.75f * Pow2((11.0f - v * 8.0f) - 5.0f));
        break;
    case Rule::DL:
        // The exponent comes to 13 * v - 7.5: from about 3.2 Hz at v = 0 through 292.6 Hz at 0.5
        // to about 26.5 kHz at 1.
        number(440.0f * 1.33f * Pow2((v * 1.3f - 0.25f) * 10.0f - 5.0f));
        break;
    case Rule::N:
        step(-7, 7);
        break;
    case Rule::O:
        step(-3, 3);
        break;
    case Rule::V:
        step(0, 8);
        break;
    case Rule::I16:
        step(0, 16);
        break;
    case Rule::AO:
        step(1, 4);
        break;
    case Rule::I127:
        step(0, 127);
        break;
    case Rule::TR:
        step(-24, 24);
        break;
    case Rule::PB:
        step(1, 24);
        break;
    case Rule::SW:
        CopySwitch(v, "Off", "On", text);
        break;
    case Rule::PM:
        CopySwitch(v, "Slide", "Normal", text);
        break;
    case Rule::CM:
        CopySwitch(v, "Single", "Dual", text);
        break;
    case Rule::EM:
        CopySwitch(v, "1-Pole", "2-Pole", text);
        break;
    case Rule::DB:
        CopySwitch(v, "24", "12", text);
        break;
    case Rule::PS:
        CopySwitch(v, "Part A", "Part B", text);
        break;
    case Rule::OW:
        CopyName(kOscWaves, v, text);
        break;
    case Rule::LW:
        CopyName(kLfoWaves, v, text);
        break;
    case Rule::FT:
        CopyName(kFilterTypes, v, text);
        break;
    case Rule::FA:
        CopyName(kFilterAInputs, v, text);
        break;
    case Rule::FB:
        CopyName(kFilterBInputs, v, text);
        break;
    case Rule::DT:
        CopyName(kDistortionTypes, v, text);
        break;
    case Rule::AM:
        CopyName(kArpModes, v, text);
        break;
    case Rule::AV:
        CopyName(kArpVelocities, v, text);
        break;
    case Rule::MS:
        CopyName(kModSources, v, text);
        break;
    case Rule::MD:
        // Calls CopyStep directly, since CopyName would spread the range over the 28 names and
        // shift the destinations: 13/32, which is "Cutoff A", would fall at 13/32 * 27, about 11,
        // which is "Pan B".
        CopyStep(kModDestinations, QuantizeValue(v, 0, kModDestinationSteps - 1), text);
        break;
    case Rule::AT:
        // x runs from 0.28 to 0.8, so with "Sync" on the knob covers "1/1" to "1/64", and higher
        // values are shorter.
        TempoText(static_cast<double>(v) * 0.52 + 0.28, false, false, source, text);
        break;
    case Rule::DTM:
        // x falls from 0.79 to 0.3768 as v rises: synchronised, "1/64" to "1/2", with the default
        // 0.8 at x = 0.459, position 16, "1/4".
        TempoText(0.79 - static_cast<double>(v) * 0.4132, false, false, source, text);
        break;
    case Rule::LR:
        // The only caller that can pass free as true. The whole list is in reach: when
        // synchronised, v = 0 reads "8/1D" and 1 reads "1/256T".
        TempoText(v, SwitchOn(source.StoredValue(FreeSwitchOf(index))), true, source, text);
        break;
    case Rule::PR:
        // Has no "Free" switch, so it shows a note value whenever "Sync" is on: the default 0.2
        // gives 7.5, position 7, "2/1".
        TempoText(v, false, true, source, text);
        break;
    }
    // Cuts longer texts to kMaxDisplayChars; shorter ones already end before this byte and read
    // the same.
    text[kMaxDisplayChars] = '\0';
}

// Unlike the value text, this one needs only kMaxDisplayChars + 1 bytes.
void ParameterLabel(int32_t index, const ParameterSource& source, char* text)
{
    text[0] = '\0';
    if (!IsParameterIndex(index))
        return;
    const Row& row = kRows[index];
    bool shown = true;
    // For the tempo rows the label appears in exactly the cases where TempoText writes seconds or
    // Hz. That function picks a note value when "Sync" is on and "Free" is off, and the LFO branch
    // below is the opposite of that test. Changing one without the other would put a unit behind a
    // note value.
    if (row.labelKind == Label::kUnlessSync)
        shown = !SyncOn(source);
    else if (row.labelKind == Label::kUnlessSyncedLfo)
        shown = !SyncOn(source) || SwitchOn(source.StoredValue(FreeSwitchOf(index)));
    if (shown)
        os::CopyBounded(text, kMaxDisplayChars + 1, row.label);
}

} // namespace OSVEL
