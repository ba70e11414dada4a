#include "effect/framework/chunk_container.h"
#include "effect/framework/file_format.h"
#include "effect/framework/resource_archive.h"
#include "effect/product/parameter_table.h"
#include "tests/support/sandbox.h"
#include "tools/factory_presets/preset_settings.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using Values = std::map<std::string, float>;

tools::PresetSettings Parsed(const std::string& text)
{
    tools::PresetSettings settings;
    std::string error;
    EXPECT_TRUE(tools::ParsePresetSettings(text, settings, error)) << error;
    return settings;
}

TEST(PresetSettings, ReadsKeysAndPlainValues)
{
    const tools::PresetSettings settings = Parsed("# a comment line\n"
                                                  "\n"
                                                  "PRESETNAME =  Wide Sweep  \r\n"
                                                  "LOWPASSFREQ=1200\n"
                                                  "  LP Attack = 7.5   # keys may hold blanks\n"
                                                  "LFO Rate = 3.1e-1\n"
                                                  "LP Strength = -0.25");
    EXPECT_EQ("Wide Sweep", settings.name);
    const std::vector<std::pair<std::string, float>> expected = {
        {"LOWPASSFREQ", 1200.0f}, {"LP Attack", 7.5f}, {"LFO Rate", 0.31f}, {"LP Strength", -0.25f}};
    EXPECT_EQ(expected, settings.values);
}

TEST(PresetSettings, RefusesLinesItCannotRead)
{
    for (const char* text : {"PRESETNAME = A\nLOWPASSFREQ 1200\n", "PRESETNAME = A\nLOWPASSFREQ = high\n",
                             "PRESETNAME = A\nLOWPASSFREQ = 12x\n", "PRESETNAME = A\nLOWPASSFREQ =\n",
                             "PRESETNAME = A\n= 5\n", "PRESETNAME = A\nLOWPASSFREQ = nan\n",
                             "PRESETNAME = A\nLOWPASSFREQ = inf\n", "LOWPASSFREQ = 1200\n", ""})
    {
        tools::PresetSettings settings;
        std::string error;
        EXPECT_FALSE(tools::ParsePresetSettings(text, settings, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    tools::PresetSettings settings;
    std::string error;
    tools::ParsePresetSettings("PRESETNAME = A\n\nLOWPASSFREQ = ?\n", settings, error);
    EXPECT_NE(std::string::npos, error.find("line 3"));
}

TEST(PresetSettings, ValuesAreTheDefaultsWithTheSettingsOverThem)
{
    Values values;
    std::string error;
    ASSERT_TRUE(
        tools::PresetValues(Parsed("PRESETNAME = A\nLOWPASSFREQ = 800\nLFO Sync = 0\n"), values, error));
    EXPECT_EQ(static_cast<size_t>(Tovrik::kBruskoParameterCount), values.size());
    EXPECT_EQ(800.0f, values["LOWPASSFREQ"]);
    EXPECT_EQ(0.0f, values["LFO Sync"]);
    EXPECT_EQ(50.0f, values["LP Attack"]) << "the default, not the value a parameter is created with";
    EXPECT_EQ(0.001f, values["HIGHPASSFREQ"]);
    EXPECT_EQ(29.0f, values["LFO BPM"]);

    const struct
    {
        const char* text;
        const char* message;
    } refused[] = {
        {"PRESETNAME = A\nLOWPASSFREQ = 39\n", "outside"},
        {"PRESETNAME = A\nLOWPASSFREQ = 22051\n", "outside"},
        {"PRESETNAME = A\nlowpassfreq = 100\n", "no parameter"},
        {"PRESETNAME = A\nLOWPASSFREQ = 100\nLOWPASSFREQ = 200\n", "twice"},
        {"PRESETNAME = ../Escape\n", "plain file name"},
        {"PRESETNAME = -dash\n", "plain file name"},
        {"PRESETNAME = 0123456789012345678901234567\n", "27"},
    };
    for (const auto& c : refused)
    {
        EXPECT_FALSE(tools::PresetValues(Parsed(c.text), values, error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
    EXPECT_TRUE(tools::PresetValues(Parsed("PRESETNAME = 012345678901234567890123456\nLOWPASSFREQ = 40\n"
                                           "RingModFreq = 12000\n"),
                                    values, error));
}

TEST(PresetSettings, PresetIsTheEffectsOwnPresetFile)
{
    const tools::PresetSettings settings =
        Parsed("PRESETNAME = Notch Walk\nFILTERMODE = 1\nHIGHPASSFREQ = 2000\n");
    Bytes file;
    std::string error;
    ASSERT_TRUE(tools::BuildFactoryPreset(settings, file, error)) << error;
    ASSERT_GT(file.size(), 60u);
    EXPECT_EQ("Notch Walk", std::string(reinterpret_cast<const char*>(&file[28])));

    Bytes chunk;
    ASSERT_TRUE(Tovrik::CPresetFormatFXP::Decode(file.data(), file.size(), chunk));
    Tovrik::ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    ASSERT_EQ(Tovrik::ChunkContainer::kReadDone,
              container.Read(chunk.data(), static_cast<int32_t>(chunk.size())));
    ASSERT_EQ(2, container.GetEntryCount()) << "no global settings in a preset";
    EXPECT_STREQ("Parameters", container.GetEntry(0)->name);
    EXPECT_STREQ("PresetName", container.GetEntry(1)->name);
    EXPECT_STREQ("Notch Walk", container.GetPresetName());

    Tovrik::CPropertyManager manager;
    Tovrik::RegisterBruskoParameters(&manager, nullptr);
    int32_t size = 0;
    const void* parameters = container.FindChunk("Parameters", &size);
    ASSERT_TRUE(manager.ReadParameterChunk(parameters, size));
    Values expected;
    ASSERT_TRUE(tools::PresetValues(settings, expected, error));
    for (int32_t i = 0; i < manager.GetParameterCount(); ++i)
        EXPECT_EQ(expected[manager.GetParameter(i)->key], manager.GetParameter(i)->value)
            << manager.GetParameter(i)->key;
}

class PresetArchive : public testsupport::Sandbox
{
};

TEST_F(PresetArchive, PacksOnePresetPerSettingsFile)
{
    WriteText(Root() + "/b.preset", "PRESETNAME = Second\nLOWPASSQ = 0.5\n");
    WriteText(Root() + "/a.preset", "PRESETNAME = First\n");
    Bytes archive;
    std::string error;
    ASSERT_TRUE(
        tools::BuildFactoryPresetArchive({Root() + "/b.preset", Root() + "/a.preset"}, archive, error));
    Tovrik::ResourceArchive reader;
    ASSERT_EQ(Tovrik::ResourceArchive::kReadDone,
              reader.Read(archive.data(), static_cast<int32_t>(archive.size())));
    ASSERT_EQ(2, reader.GetEntryCount());
    EXPECT_STREQ("Second.fxp", reader.GetEntry(0)->name);
    EXPECT_STREQ("First.fxp", reader.GetEntry(1)->name);

    WriteText(Root() + "/again.preset", "PRESETNAME = First\nLOWPASSQ = 0.1\n");
    EXPECT_FALSE(
        tools::BuildFactoryPresetArchive({Root() + "/a.preset", Root() + "/again.preset"}, archive, error));
    EXPECT_NE(std::string::npos, error.find("twice"));
    WriteText(Root() + "/bad.preset", "PRESETNAME = Bad\nNOSUCHKEY = 1\n");
    EXPECT_FALSE(tools::BuildFactoryPresetArchive({Root() + "/bad.preset"}, archive, error));
    EXPECT_NE(std::string::npos, error.find("bad.preset"));
    EXPECT_FALSE(tools::BuildFactoryPresetArchive({Root() + "/missing.preset"}, archive, error));
}

} // namespace
