#include "effect/framework/preset_interface.h"
#include "effect/framework/resource_archive.h"
#include "effect/product/parameter_table.h"
#include "effect/resources/factory_presets.h"
#include "tests/support/preset_plugin.h"
#include "tests/support/sandbox.h"
#include "tools/factory_presets/preset_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using Values = std::map<std::string, float>;
namespace fs = std::filesystem;

struct SettingsFile
{
    std::string file;
    tools::PresetSettings settings;
    Values values;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The readable settings the factory presets of one archive are made from.
std::vector<SettingsFile> SettingsOf(const std::string& set)
{
    std::vector<SettingsFile> presets;
    for (const auto& item : fs::directory_iterator(std::string(PRESET_SETTINGS_FOLDER) + "/" + set))
    {
        if (item.path().extension() != ".preset")
            continue;
        SettingsFile preset{item.path().filename().string(), {}, {}};
        std::string error;
        EXPECT_TRUE(tools::ParsePresetSettings(ReadFile(item.path()), preset.settings, error) &&
                    tools::PresetValues(preset.settings, preset.values, error))
            << preset.file << ": " << error;
        presets.push_back(preset);
    }
    return presets;
}

std::set<std::string> EntryNames(const Tovrik::PresetArchiveBlob& blob)
{
    Tovrik::ResourceArchive archive;
    EXPECT_EQ(Tovrik::ResourceArchive::kReadDone, archive.Read(blob.data, blob.size));
    std::set<std::string> names;
    for (int32_t i = 0; i < archive.GetEntryCount(); ++i)
        names.insert(archive.GetEntry(i)->name);
    return names;
}

TEST(FactoryPresets, EachArchiveHoldsThePresetsOfItsSettingsFolder)
{
    const Tovrik::PresetArchiveBlob* archives = Tovrik::FactoryPresetArchives();
    const char* sets[Tovrik::kFactoryPresetArchiveCount] = {"factory", "ulvik_edition"};
    EXPECT_STREQ("", archives[0].subFolder);
    EXPECT_STREQ("Ulvik Edition/", archives[1].subFolder);
    for (int32_t a = 0; a < Tovrik::kFactoryPresetArchiveCount; ++a)
    {
        std::set<std::string> expected;
        for (const SettingsFile& preset : SettingsOf(sets[a]))
            expected.insert(preset.settings.name + ".fxp");
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, EntryNames(archives[a])) << sets[a];
    }
}

TEST(FactoryPresets, EveryPresetOfTheEditionIsASettingOfItsOwn)
{
    const std::vector<SettingsFile> presets = SettingsOf("ulvik_edition");
    Values defaults;
    std::string error;
    ASSERT_TRUE(tools::PresetValues(tools::PresetSettings{"Defaults", {}}, defaults, error));
    std::set<Values> distinct;
    for (const SettingsFile& preset : presets)
    {
        EXPECT_NE(defaults, preset.values) << preset.file;
        distinct.insert(preset.values);
    }
    EXPECT_EQ(presets.size(), distinct.size());
}

class FactoryPresetRestore : public testsupport::AnsweredSandbox
{
};

TEST_F(FactoryPresetRestore, PresetsRestoreIntoAnEmptyFolderAndLoadAsTheyWereMade)
{
    auto plugin = std::make_unique<testsupport::PresetPlugin>(
        [](Tovrik::CPropertyManager* manager) { Tovrik::RegisterBruskoParameters(manager, nullptr); });
    Tovrik::CPresetInterface presets;
    presets.SetProduct(plugin.get());
    presets.SetPresetNameBuffer(plugin->presetName);
    ASSERT_TRUE(presets.InitPresetFolder());
    ASSERT_EQ(0, presets.GetPresetCount());

    std::map<std::string, SettingsFile> expected; // by category and name
    for (const SettingsFile& preset : SettingsOf("factory"))
        expected[":" + preset.settings.name] = preset;
    for (const SettingsFile& preset : SettingsOf("ulvik_edition"))
        expected["Ulvik Edition:" + preset.settings.name] = preset;

    EXPECT_EQ(
        static_cast<int32_t>(expected.size()),
        presets.RestorePresetArchives(Tovrik::FactoryPresetArchives(), Tovrik::kFactoryPresetArchiveCount));
    ASSERT_EQ(static_cast<int32_t>(expected.size()), presets.GetPresetCount());
    EXPECT_TRUE(fs::is_regular_file(std::string(presets.GetPresetFolder()) + "Init.fxp"));

    for (int32_t i = 0; i < presets.GetPresetCount(); ++i)
    {
        const Tovrik::PresetEntry entry = *presets.GetEntry(i);
        SCOPED_TRACE(entry.path);
        const auto found = expected.find(entry.category + ":" + entry.name);
        ASSERT_NE(expected.end(), found);
        plugin->Set("LOWPASSQ", 0.99f);
        presets.SelectPreset(i);
        EXPECT_EQ(i, presets.GetCurrent());
        EXPECT_EQ(found->second.values, plugin->Values()) << found->second.file;
        EXPECT_EQ(found->second.settings.name, plugin->presetName);
    }
}

} // namespace
