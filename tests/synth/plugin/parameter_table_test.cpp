// The parameter table by itself: names, "Init" defaults, the step function, the number texts,
// and the displays and labels a host shows, with "Sync", the LFO "Free" switches and the
// host's tempo given by the test.

#include "synth/plugin/parameter_table.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

using namespace OSVEL;

// The "Init" values, with the few the test changes, and a host tempo.
class Values final : public ParameterSource
{
public:
    explicit Values(std::map<int32_t, float> changed = {}, double tempo = 120.0)
        : changed_(changed), tempo_(tempo)
    {
    }
    float StoredValue(int32_t index) const override
    {
        auto it = changed_.find(index);
        return it != changed_.end() ? it->second : ParameterDefault(index);
    }
    double HostTempo() const override { return tempo_; }

private:
    std::map<int32_t, float> changed_;
    double tempo_;
};

std::string Display(int32_t index, float v, const ParameterSource& source = Values())
{
    char text[kParameterTextSize];
    std::memset(text, 'x', sizeof text);
    ParameterDisplay(index, v, source, text);
    return text;
}

std::string Label(int32_t index, const ParameterSource& source = Values())
{
    char text[kParameterTextSize];
    std::memset(text, 'x', sizeof text);
    ParameterLabel(index, source, text);
    return text;
}

TEST(ParameterTable, NamesAreSortedByteForByteAndFitTheHostsBuffer)
{
    for (int32_t i = 0; i < kParameterCount; ++i)
    {
        ASSERT_GT(std::strlen(ParameterName(i)), 0u) << i;
        EXPECT_LE(std::strlen(ParameterName(i)), kMaxNameChars) << i;
        if (i > 0)
        {
            EXPECT_LT(std::strcmp(ParameterName(i - 1), ParameterName(i)), 0) << i;
        }
    }
    EXPECT_STREQ("AmpEnv A Attack", ParameterName(0));
    EXPECT_STREQ("Sync", ParameterName(kParamSync));
    EXPECT_STREQ("xArpHold01", ParameterName(149));
    EXPECT_STREQ("zEQ Mode", ParameterName(242));
    for (int32_t outside : {-1, 243, 100000})
    {
        EXPECT_STREQ("", ParameterName(outside));
        EXPECT_EQ(0.0f, ParameterDefault(outside));
    }
}

TEST(ParameterTable, DefaultsAreTheNearestFloats)
{
    // The fractions as the floats nearest to them, worked out in double precision.
    const std::pair<int32_t, float> cases[] = {
        {0, 0.005f},
        {3, 1.0f},
        {11, 0.5f},
        {32, 0.8f},
        {90, 0.125f},
        {92, static_cast<float>(1.0 / 7.0)},
        {116, static_cast<float>(1.0 / 7.0)},
        {104, 0.0f},
        {138, static_cast<float>(2.0 / 23.0)},
        {139, 0.1875f},
        {181, static_cast<float>(100.0 / 127.0)},
        {196, static_cast<float>(100.0 / 127.0)},
        {148, 1.0f},
        {165, 0.5f},
        {242, 0.0f},
    };
    for (const auto& [index, value] : cases)
        EXPECT_EQ(value, ParameterDefault(index)) << index;
}

TEST(ParameterTable, QuantizeValueCutsTheRangeIntoEqualBins)
{
    struct Case
    {
        float v;
        int32_t lo, hi, step;
    };
    const Case cases[] = {
        {0.0f, 0, 3, 0},
        {0.2499f, 0, 3, 0},
        {0.25f, 0, 3, 1},
        {0.999f, 0, 3, 3},
        {1.0f, 0, 3, 3},
        {0.0f, -7, 7, -7},
        {0.5f, -7, 7, 0},
        {1.0f, -7, 7, 7},
        {1.0f, 0, 32, 32},
        {0.125f, 0, 8, 1},
        // hi <= lo: the integer part of (n - 1) * v toward zero, n - 1 becoming n.
        {0.0f, 0, 0, 0},
        {0.7f, 0, 0, 0},
        {1.0f, 0, 0, 0},
        {0.0f, 1, 0, 1},
        {0.5f, 1, 0, 0},
        {1.0f, 1, 0, 0},
        // Outside 0..1 a value counts as the nearer end, NaN as 0.
        {1.5f, 0, 3, 3},
        {-0.5f, 0, 3, 0},
        {NAN, 0, 3, 0},
        {INFINITY, -3, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step, QuantizeValue(c.v, c.lo, c.hi)) << c.v << " in " << c.lo << ".." << c.hi;
}

TEST(ParameterTable, NumberTextsAreBoundAndCut)
{
    struct IntCase
    {
        int32_t value;
        size_t maxLen;
        const char* text;
    };
    const IntCase ints[] = {
        {100000000, 10, "Huge!"},
        {99999999, 10, "99999999"},
        {-9999999, 10, "-9999999"},
        {-10000000, 10, "-Huge!"},
        {0, 10, "0"},
        {123456, 3, "123"},
        {100000000, 2, "Hu"},
        {7, 0, ""},
    };
    for (const IntCase& c : ints)
    {
        char text[32];
        std::memset(text, 'x', sizeof text);
        IntToText(c.value, text, c.maxLen);
        EXPECT_STREQ(c.text, text) << c.value;
    }
    char text[32];
    FloatToText(0.05f, text, 8);
    EXPECT_STREQ("  0.05", text);
    FloatToText(123456.78f, text, 8);
    EXPECT_STREQ("123456.7", text);
    FloatToText(-1.0f, text, 3);
    EXPECT_STREQ(" -1", text);
}

TEST(ParameterTable, DisplaysAsTheHostShowsThem)
{
    const Values sync; // "Init": Sync on, both LFOs not free
    const Values noSync({{kParamSync, 0.0f}});
    struct Case
    {
        int32_t index;
        float v;
        Values source;
        const char* text;
    };
    const Case cases[] = {
        {90, 0.125f, sync, "1"},             // Osc A1 Voices
        {139, 0.1875f, sync, "3"},           // Polyphony
        {138, 2.0f / 23.0f, sync, "3"},      // PitchBend Range
        {181, 100.0f / 127.0f, sync, "100"}, // xArpVelo01
        {84, 0.0f, sync, "-7"},              // Osc A1 Note
        {84, 0.5f, sync, "0"},
        {84, 1.0f, sync, "7"},
        {225, 1.0f, sync, "DistAmnt"}, // step 32 shown as 27
        {225, 27.0f / 33.0f, sync, "DistAmnt"},
        {225, 0.0f, sync, "None"},
        {42, 0.5f, sync, "146.16"}, // Filter A Cutoff, 440 * 2^-1.59
        {42, 1.0f, sync, "21341.28"},
        {22, 1.0f, sync, "100.00:1"}, // Comp Ratio
        {22, 0.75f, sync, "  3.88:1"},
        {11, 0.0f, sync, "1/1"}, // Arp Time: index 10
        {11, 0.5f, sync, "1/8"},
        {11, 0.0f, noSync, " 2.262"}, // seconds at 120 BPM
        {32, 0.8f, sync, "1/4"},      // Delay Time Left
        {32, 0.8f, noSync, " 0.498"},
        {61, 0.0f, sync, "8/1D"},                               // LFO 1 Rate, synchronised
        {61, 0.0f, noSync, "  0.04"},                           // 1 / 24 s
        {61, 0.5f, Values({{kParamLfo1Free, 0.5f}}), "  2.83"}, // free from 0.5 on
        {66, 0.5f, Values({{kParamLfo1Free, 1.0f}}), "1/4T"},   // LFO 2 has its own switch
        {133, 0.2f, noSync, "  0.23"},                          // Phaser LFO Rate
        {0, 0.005f, sync, "  0.05"},                            // D
        {8, 0.5f, sync, " 50.00"},                              // P
        {60, 0.5f, sync, "  0.00"},                             // B
        {82, 0.0f, sync, " -1.00"},                             // F
        {87, 1.0f, sync, "360.00"},                             // PH
        {144, 0.5f, sync, "100.00"},                            // RP
        {21, 0.0f, sync, "  0.10"},                             // CA
        {23, 1.0f, sync, "500.00"},                             // CL
        {24, 1.0f, sync, "-30.00"},                             // CT
        {14, 1.0f, sync, " 40.00"},                             // CD
        {19, 0.0f, sync, "  0.01"},                             // CH
        {38, 1.0f, sync, " 15.00"},                             // EG
        {39, 1.0f, sync, "880.00"},                             // EB
        {41, 1.0f, sync, "28160.00"},                           // ET
        {27, 0.0f, sync, "21120.00"},                           // DH
        {28, 1.0f, sync, "26483.13"},                           // DL
        {85, 1.0f, sync, "3"},                                  // O
        {10, 1.0f, sync, "4"},                                  // AO
        {165, 0.0f, sync, "-24"},                               // TR
        {29, 0.5f, sync, "On"},                                 // SW, on from 0.5
        {29, 0.4999f, sync, "Off"},
        {140, 0.0f, sync, "Slide"},     // PM
        {18, 1.0f, sync, "Dual"},       // CM
        {242, 1.0f, sync, "2-Pole"},    // EM
        {47, 0.0f, sync, "24"},         // DB
        {241, 1.0f, sync, "Part B"},    // PS
        {92, 1.0f / 7.0f, sync, "Saw"}, // OW
        {92, 1.0f, sync, "Noise"},
        {62, 1.0f, sync, "Random"},    // LW
        {46, 1.0f, sync, "Highpass"},  // FT
        {44, 0.5f, sync, "A+B"},       // FA
        {50, 1.0f, sync, "None"},      // FB
        {37, 1.0f, sync, "BitCrush"},  // DT
        {9, 1.0f, sync, "Chord"},      // AM
        {12, 1.0f, sync, "StepHold"},  // AV
        {207, 1.0f, sync, "StepVlty"}, // MS
        // Cut to 8 characters after "%6.2f"; a tempo step past the last names nothing.
        {0, 1.0e6f, sync, "10000000"},
        {61, 1.5f, sync, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Display(c.index, c.v, c.source)) << c.index << " at " << c.v;
    for (int32_t outside : {-1, 243})
        EXPECT_EQ("", Display(outside, 0.5f));
}

TEST(ParameterTable, TempoTextsFollowTheHostOnlyWhenNotFree)
{
    const Values at60({{kParamSync, 0.0f}}, 60.0);
    EXPECT_EQ(" 4.523", Display(11, 0.0f, at60)) << "Arp Time: twice the 120 BPM period";
    EXPECT_EQ("  0.26", Display(133, 0.2f, Values({{kParamSync, 0.0f}}, 140.0))) << "Phaser LFO Rate";
    EXPECT_EQ("  0.04", Display(61, 0.0f, Values({{kParamLfo1Free, 1.0f}}, 60.0)))
        << "a free LFO runs at 120 BPM whatever the host plays";
}

TEST(ParameterTable, LabelsDependOnSyncAndTheFreeSwitches)
{
    const Values sync;
    const Values noSync({{kParamSync, 0.0f}});
    const Values halfSync({{kParamSync, 0.5f}});
    struct Case
    {
        int32_t index;
        Values source;
        const char* label;
    };
    const Case cases[] = {
        {0, sync, ""},
        {200, sync, ""},
        {7, sync, ""},
        {147, sync, ""},
        {8, sync, "%"},
        {14, sync, "ms"},
        {24, sync, "dB"},
        {42, sync, "Hz"},
        {87, sync, "deg"},
        {146, sync, "%"},
        {11, sync, ""},
        {11, noSync, "s"},
        {11, halfSync, ""}, // Sync counts as on from 0.5
        {32, noSync, "s"},
        {33, sync, ""},
        {133, sync, ""},
        {133, noSync, "Hz"},
        {61, sync, ""},
        {61, noSync, "Hz"},
        {61, Values({{kParamLfo1Free, 0.5f}}), "Hz"}, // Free counts as on from 0.5
        {61, Values({{kParamLfo1Free, 0.4999f}}), ""},
        {66, Values({{kParamLfo1Free, 1.0f}}), ""},
        {66, Values({{kParamLfo2Free, 1.0f}}), "Hz"},
        {-1, sync, ""},
        {243, sync, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, Label(c.index, c.source)) << c.index;
}

} // namespace
