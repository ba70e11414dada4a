// The older program archives: every formula and stepped row of the value conversions, the
// switches, and archives as the old releases laid them out (both string forms, the three
// number kinds, the shared single numbers, the two conversion codes), read into the plug-in
// through its chunk entry; short and malformed archives change nothing.

#include "synth/plugin/legacy_archive.h"
#include "synth/plugin/vst_effect.h"
#include "tests/synth/plugin/preset_images.h"
#include "tests/synth/plugin/test_host.h"

#include <gtest/gtest.h>

namespace
{

using namespace synthtest;
using OSVEL::ProgramImage;

ProgramImage Unset()
{
    ProgramImage record;
    for (float& v : record.values)
        v = -1.0f;
    return record;
}

// A legacy tag's value v (the stored number times 0.1) and the parameter it sets.
struct Conversion
{
    int32_t tag;
    double v;
    int32_t index;
    float expected;
};

TEST(LegacyArchive, EachFormulaRowConvertsAsTheOldReleaseDid)
{
    // One sampled tag of each formula.
    const Conversion cases[] = {
        {153, 0.37, 0, 0.37f},          {288, 0.4, 199, 0.7f},          {3557, 0.9, 168, 0.1875f},
        {2634, 12.7, 189, 1.0f},        {3035, 2.0, 238, 0.625f},       {5537, 0.3, 85, 0.5f},
        {8909, 0.0, 106, 0.5f},         {1999, 0.7, 120, 0.5f},         {6618, 0.4, 126, 0.5f},
        {9930, 0.35, 104, 0.5f},        {53, 0.55, 210, 0.5f},          {4041, 0.9, 42, 0.88873434f},
        {6334, 0.8, 13, 0.5f},          {14771, 0.5, 32, 0.70183933f},  {491, 0.75, 38, 0.5f},
        {24084, 0.5, 8, 0.49494949f},   {3728, 0.45, 9, 0.5f},          {15006, 0.15, 10, 0.5f},
        {23844, 0.2, 12, 0.5f},         {18127, 2.0, 14, 0.5f},         {18190, 0.5, 17, 0.50005001f},
        {22798, -0.5, 19, 0.45454547f}, {2995, 15.0, 21, 0.49983329f},  {11478, 0.05, 22, 0.50505048f},
        {14604, 25.0, 23, 0.5f},        {28145, -1.5, 24, 0.5f},        {20600, 0.6, 27, 0.5f},
        {32391, 0.8, 41, 0.5f},         {11323, 1.0, 138, 0.43478259f}, {12287, 10.0, 144, 0.5f},
    };
    for (const Conversion& c : cases)
        for (int32_t code : {OSVEL::kArchiveCode120, OSVEL::kArchiveCode1013})
        {
            ProgramImage record = Unset();
            OSVEL::ConvertOldPreset(c.v, c.tag, record, code);
            EXPECT_FLOAT_EQ(c.expected, record.values[c.index]) << "tag " << c.tag;
            int32_t set = 0;
            for (float v : record.values)
                set += v != -1.0f ? 1 : 0;
            EXPECT_EQ(1, set) << "tag " << c.tag << " sets one value";
        }
}

TEST(LegacyArchive, SteppedRowsAndTheTwoCodes)
{
    struct Case
    {
        int32_t tag;
        int32_t code;
        double v;
        int32_t index;
        float expected;
    };
    const Case cases[] = {
        {0, 120, 0.6, 47, 0.0f},
        {0, 120, 0.5, 47, 1.0f},
        {4664, 120, 0.3, 241, 0.0f},
        {4664, 120, 0.25, 241, 1.0f},
        {4966, 120, 0.1, 137, 1.0f}, // 0.1f * 5 + 0.5 in single precision
        {4966, 120, 0.02, 137, 0.6f},
        {4833, 120, 0.0, 52, 0.33333334f},
        {4833, 120, 0.2, 52, 1.0f},
        {4833, 120, 0.3, 52, 0.0f}, // k = 4 becomes 0
        {13931, 120, 0.1, 46, 0.6666667f},
        {7376, 120, 0.25, 53, 0.75f},
        {32757, 120, 0.9, 140, 0.1f},
        {22386, 120, 0.1, 50, 0.5f},
        {22386, 120, 0.2, 50, 1.0f},
        {22386, 120, 0.3, 50, 0.0f}, // k above 2 becomes 0
        {23655, 120, 0.14, 44, 0.5f},
        {29658, 120, 0.3, 37, 0.75f},
        {29658, 120, 0.5, 37, 0.5f},   // k = 5 becomes 2
        {29658, 120, 1e300, 37, 1.0f}, // a number too large for a step ends at the top
        // Tag 2082 and 29358 moved between the releases.
        {2082, 1013, 0.2, 203, 0.6f},
        {2082, 120, 0.8, 11, 1.0f},
        {29358, 1013, 0.3, 98, 0.3f},
        {29358, 120, 0.96, 176, 0.2f},
    };
    for (const Case& c : cases)
    {
        ProgramImage record = Unset();
        OSVEL::ConvertOldPreset(c.v, c.tag, record, c.code);
        OSVEL::ClampValues(record);
        EXPECT_FLOAT_EQ(c.expected, record.values[c.index]) << "tag " << c.tag << " v " << c.v;
    }
    ProgramImage record = Unset();
    OSVEL::ConvertOldPreset(0.5, 12345, record, 120);
    OSVEL::ConvertOldPreset(NAN, 4833, record, 120);
    EXPECT_FLOAT_EQ(0.33333334f, record.values[52]) << "NaN steps as 0";
    record.values[52] = -1.0f;
    for (float v : record.values)
        ASSERT_EQ(-1.0f, v) << "an unknown tag sets nothing";
}

TEST(LegacyArchive, SwitchesAndTheirDirections)
{
    const Conversion cases[] = {
        {22190, 0.6, 148, 1.0f}, {22190, 0.5, 148, 0.0f}, {467, 1.0, 124, 1.0f},  {3430, 0.0, 100, 0.0f},
        {11337, 1.0, 88, 1.0f},  {22483, 0.9, 112, 1.0f}, {24464, 1.0, 57, 1.0f}, {29358, 1.0, 80, 1.0f},
        {11478, 0.5, 58, 1.0f},  {11478, 0.6, 58, 0.0f},  {28145, 0.0, 63, 1.0f}, {19169, 0.25, 147, 1.0f},
        {19169, 0.3, 147, 0.0f},
    };
    for (const Conversion& c : cases)
    {
        ProgramImage record = Unset();
        OSVEL::ConvertOldSwitch(c.v, c.tag, record);
        EXPECT_EQ(c.expected, record.values[c.index]) << "tag " << c.tag << " v " << c.v;
    }
}

// An archive of two programs: two switch tags, then value tags of every kind.
Bytes TwoProgramArchive()
{
    ByteWriter w;
    w.I32(2).I32(5);
    w.I32(22190).I32(19169);                            // Sync, Solo
    w.I32(153).I32(4966).I32(9999).I32(12623).I32(288); // values
    w.I32(2);
    w.Str("Alpha").WideStr("Beta");
    w.Str("10").Str("0");                  // Sync: 1.0, 0.0
    w.Str("2").Str("3.5");                 // Solo: 0.2 (on), 0.35 (off)
    w.I32(0).I32(3).I16(5).I16(7).I16(-1); // tag 153 -> 0: 0.5, 0.7; the third is ignored
    w.I32(8).I32(2).U32(2).U32(4);         // tag 4966 -> PitchBend: 0.2*5+0.5, 0.4*5+0.5
    w.I32(6).I32(2).F32(1.0f).F32(2.0f);   // an unknown tag
    w.I32(6).I32(2).F32(7.0f).F32(3.0f);   // tag 12623 -> ModWheel: 0.7, 0.3
    w.I32(0).I32(1).I32(0);                // one number for both: 4 bytes skipped
    return w.bytes;
}

TEST(LegacyArchive, AnArchiveLoadsIntoTheTargetProgramsOnly)
{
    TestPlugin plugin;
    OSVEL::CVSTEffect& object = plugin.object();
    object.setProgram(10);
    Bytes archive = TwoProgramArchive();
    ASSERT_EQ(1, plugin.dispatch(effSetChunk, 1, static_cast<VstIntPtr>(archive.size()), archive.data()));
    const OSVEL::ProgramBank& bank = object.Bank();
    EXPECT_STREQ("Alpha", bank.Name(10)) << "a program archive starts at the current program";
    EXPECT_STREQ("Beta", bank.Name(11));
    EXPECT_STREQ("Init", bank.Name(12));
    EXPECT_EQ(1.0f, bank.Value(10, 148));
    EXPECT_EQ(0.0f, bank.Value(11, 148));
    EXPECT_EQ(1.0f, bank.Value(10, 147));
    EXPECT_EQ(0.0f, bank.Value(11, 147));
    EXPECT_FLOAT_EQ(0.5f, bank.Value(10, 0));
    EXPECT_FLOAT_EQ(0.7f, bank.Value(11, 0));
    EXPECT_FLOAT_EQ(0.7f, bank.Value(10, OSVEL::kParamModWheel));
    EXPECT_FLOAT_EQ(0.3f, bank.Value(11, OSVEL::kParamModWheel));
    // PitchBend: 1.0 and 2.5 clamped in the archive; program 10 is then selected, which
    // centres its pitch bend.
    EXPECT_EQ(0.5f, bank.Value(10, OSVEL::kParamPitchBend));
    EXPECT_EQ(1.0f, bank.Value(11, OSVEL::kParamPitchBend));
    EXPECT_EQ(0.0f, bank.Value(11, 42)) << "a value no tag set";
    EXPECT_EQ(0.0f, bank.Value(11, 28)) << "LowCut of an unset value";
    EXPECT_STREQ("Beta", object.SavedProgram(11).name);
    EXPECT_STREQ("Init", object.SavedProgram(12).name);

    // As a bank, the archive starts at program 0.
    ASSERT_EQ(1, plugin.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(archive.size()), archive.data()));
    EXPECT_STREQ("Alpha", bank.Name(0));
    EXPECT_STREQ("Beta", bank.Name(1));
}

TEST(LegacyArchive, SharedNumbersSetTheWheelsByOrdinalAndCode1013MovesTags)
{
    // S + K = 200: code 1013. The value tag at ordinal 50 (S = 1, position 49) has one number
    // for both programs, so both pitch bends centre; the one at ordinal 113 resets the mod wheel
    // a tag before it set.
    ByteWriter w;
    w.I32(1).I32(199);
    w.I32(1);
    for (int32_t k = 0; k < 199; ++k)
        w.I32(k == 10 ? 12623 : k == 20 ? 2082 : k == 30 ? 29358 : 1);
    w.I32(2).Str("A").Str("B");
    w.Str("0").Str("0");
    for (int32_t k = 0; k < 199; ++k)
    {
        const int32_t ordinal = 1 + k;
        if (ordinal == 50 || ordinal == 113)
            w.I32(0).I32(1).I32(0);
        else if (k == 10 || k == 20 || k == 30)
            w.I32(0).I32(2).I16(4).I16(6);
        else
            w.I32(0).I32(0);
    }
    OSVEL::ProgramImage records[2];
    int32_t count = 0;
    ASSERT_EQ(OSVEL::PresetMessage::kNone,
              OSVEL::ParseLegacyArchive(w.bytes.data(), w.bytes.size(), 0, records, &count));
    ASSERT_EQ(2, count);
    for (const ProgramImage& r : records)
    {
        EXPECT_EQ(0.5f, r.values[OSVEL::kParamPitchBend]);
        EXPECT_EQ(0.0f, r.values[OSVEL::kParamModWheel]);
    }
    EXPECT_FLOAT_EQ(0.7f, records[0].values[203]) << "2082 under code 1013";
    EXPECT_FLOAT_EQ(0.8f, records[1].values[203]);
    EXPECT_FLOAT_EQ(0.4f, records[0].values[98]) << "29358 as 24626 under code 1013";
    EXPECT_EQ(0.0f, records[0].values[11]);
    EXPECT_EQ(0.0f, records[0].values[176]);
}

TEST(LegacyArchive, ShortAndMalformedArchivesChangeNothing)
{
    const Bytes good = TwoProgramArchive();
    std::vector<std::pair<std::string, Bytes>> cases;
    for (size_t length = 0; length < good.size(); ++length)
        cases.push_back({"cut to " + std::to_string(length), Bytes(good.begin(), good.begin() + length)});
    const auto patched = [&good](size_t at, int32_t v)
    {
        Bytes b = good;
        os::StoreI32LE(&b[at], v);
        return b;
    };
    // Offsets in TwoProgramArchive: counts at 0 and 4, tags from 8, the program count at 36.
    cases.push_back({"a negative switch count", patched(0, -1)});
    cases.push_back({"more tags than data", patched(4, 0x7FFFFFFF)});
    cases.push_back({"a negative program count", patched(36, -2)});
    cases.push_back({"no programs", patched(36, 0)});
    cases.push_back({"twelve zero bytes", Bytes(12, 0)});
    cases.push_back({"programs beyond the bank", patched(36, 512)});
    // The first value tag's kind follows the names (6 and 12 bytes) and switch texts (11).
    const size_t kind = 40 + 6 + 12 + 3 + 2 + 2 + 4;
    cases.push_back({"an unknown kind", patched(kind, 3)});
    cases.push_back({"a negative count", patched(kind + 4, -3)});
    cases.push_back({"a count beyond the data", patched(kind + 4, 1 << 30)});

    TestPlugin plugin;
    OSVEL::CVSTEffect& object = plugin.object();
    object.setProgram(510); // two programs from 510 still fit; from 511 they do not
    const auto bank = [&plugin]
    {
        void* chunk = nullptr;
        const VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &chunk);
        return Bytes(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
    };
    const Bytes before = bank();
    for (auto& [what, bytes] : cases)
    {
        bytes.push_back(0); // a byte to point at, also for the empty case
        EXPECT_EQ(0, object.setChunk(bytes.data(), static_cast<VstInt32>(bytes.size() - 1), true)) << what;
        EXPECT_TRUE(before == bank()) << what;
        EXPECT_EQ(510, object.getProgram()) << what;
        EXPECT_STREQ("Init", object.SavedProgram(510).name) << what;
    }
    Bytes archive = good;
    object.setProgram(511);
    EXPECT_EQ(0, object.setChunk(archive.data(), static_cast<VstInt32>(archive.size()), true));
    EXPECT_EQ(1, object.setChunk(archive.data(), static_cast<VstInt32>(archive.size()), false));
}

} // namespace
