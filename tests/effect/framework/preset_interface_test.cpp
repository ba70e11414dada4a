/*
 * Exercises CPresetInterface on real files inside a sandbox. Tests put values into a small
 * plug-in, save it as .fxp files, let the interface list and load them, and then compare the list,
 * the current index, the plug-in's values and the files on disk. The interface works on the
 * plug-in through pointers handed over in SetUp, so both share one preset name buffer. Questions
 * to the user are answered from answer_ and recorded in asked_. The last test needs none of this
 * and walks the built-in factory list.
 */
#include "effect/framework/factory_preset_list.h"
#include "effect/framework/file_format.h"
#include "effect/framework/file_names.h"
#include "effect/framework/preset_interface.h"
#include "effect/framework/resource_archive.h"
#include "effect/framework/value_text.h"
#include "tests/support/preset_plugin.h"
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using Bytes = std::vector<uint8_t>;
using Values = std::map<std::string, float>;
namespace fs = std::filesystem;

// The numbers of a row are minimum, maximum, initial value, default, automatable, skew, display
// type, id and flag. For LP Attack the initial value is 5 and the default 50.
const ParamDescriptor kTable[] = {
    {"CUTOFF", "Cutoff", "Cutoff", "", 40.0f, 22050.0f, 22050.0f, 22050.0f, 1, 30.0f, 5, 0, 1},
    {"RESONANCE", "Res", "Resonance", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 1, 1},
    {"MODE", "Mode", "Mode", "", 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 8, 2, 1},
    {"LP Attack", "Atk", "Attack", "", 1.0f, 1000.0f, 5.0f, 50.0f, 1, 18.0f, 0, 3, 1},
};

// With compression off, the parameter entries are stored as plain records, so keys and values lie
// unpacked in the saved presets.
void RegisterTable(CPropertyManager* manager)
{
    manager->SetName("KRX brusko");
    manager->DisableCompression();
    for (const ParamDescriptor& row : kTable)
        manager->CreateParameter(&row);
}

// The values of all three sets lie inside the ranges of kTable, so clamping leaves them as they
// are and whole maps can be compared exactly. The keys must be those of kTable. CUTOFF differs in
// every set, so one set can't be taken for another.
const Values kBright = {{"CUTOFF", 12000.0f}, {"RESONANCE", 0.25f}, {"MODE", 0.0f}, {"LP Attack", 10.0f}};
const Values kDark = {{"CUTOFF", 300.0f}, {"RESONANCE", 0.75f}, {"MODE", 1.0f}, {"LP Attack", 200.0f}};
const Values kMiddle = {{"CUTOFF", 2000.0f}, {"RESONANCE", 0.5f}, {"MODE", 0.0f}, {"LP Attack", 80.0f}};
// LP Attack has its default of 50 here, not the initial value of 5 from its row.
const Values kDefaults = {{"CUTOFF", 22050.0f}, {"RESONANCE", 0.0f}, {"MODE", 0.0f}, {"LP Attack", 50.0f}};

class PresetInterface : public testsupport::AnsweredSandbox
{
protected:
    void SetUp() override
    {
        // The sandbox has to exist before InitPresetFolder, which makes its folder below the
        // sandbox's home.
        AnsweredSandbox::SetUp();
        plugin_ = std::make_unique<testsupport::PresetPlugin>(RegisterTable);
        presets_ = std::make_unique<CPresetInterface>();
        presets_->SetProduct(plugin_.get());
        // The interface writes into the plug-in's own buffer: a name typed into its name parameter
        // shows up in plugin_->presetName.
        presets_->SetPresetNameBuffer(plugin_->presetName);
        ASSERT_TRUE(presets_->InitPresetFolder());
        // The path ends with a slash, so tests append file names to it directly.
        folder_ = presets_->GetPresetFolder();
    }

    void TearDown() override
    {
        // The interface was given raw pointers to the plug-in and to its name buffer, so it goes
        // before the plug-in does.
        presets_.reset();
        plugin_.reset();
        AnsweredSandbox::TearDown();
    }

    // Saves the plug-in with these values as folder/[category/]name.fxp.
    void Save(const std::string& name, const Values& values, const std::string& category = "")
    {
        plugin_->Set(values);
        // The name in this buffer is stored inside the preset as well, and loading brings it back.
        // strcpy checks no length, so test names have to fit the buffer.
        std::strcpy(plugin_->presetName, name.c_str());
        if (category.empty())
        {
            // With true the argument is a bare name, to which the interface adds the folder and
            // the extension.
            ASSERT_TRUE(presets_->SavePreset(name.c_str(), true));
        }
        else
        {
            fs::create_directories(folder_ + category);
            // With false the argument is a complete path and may point anywhere, even outside the
            // preset folder.
            ASSERT_TRUE(presets_->SavePreset((folder_ + category + "/" + name + ".fxp").c_str(), false));
        }
    }

    // Gives the entries in list order, as "name" or "category:name", so one comparison covers
    // order, category and name. It shows the list as last refreshed, not what is on disk now.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < presets_->GetPresetCount(); ++i)
        {
            const PresetEntry* entry = presets_->GetEntry(i);
            names.push_back(entry->category.empty() ? entry->name : entry->category + ":" + entry->name);
        }
        return names;
    }

    std::string CurrentName() const
    {
        // GetCurrent gives -1 when nothing is current, and this relies on GetEntry answering an
        // index outside the list with null.
        const PresetEntry* entry = presets_->GetEntry(presets_->GetCurrent());
        return entry != nullptr ? entry->name : "<none>";
    }

    // Every file below the sandbox's root, as paths relative to it.
    std::vector<std::string> AllFiles() const
    {
        std::vector<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(Root()))
        {
            // Folders are left out, so an empty folder made along the way doesn't show up in a
            // comparison.
            if (item.is_regular_file())
                files.push_back(fs::relative(item.path(), Root()).string());
        }
        // A directory iterator promises no order, so the paths are sorted before tests compare
        // them.
        std::sort(files.begin(), files.end());
        return files;
    }

    // A std::string keeps NUL bytes, so going through text loses nothing of a binary file.
    static Bytes ReadBytes(const std::string& path)
    {
        const std::string text = ReadText(path);
        return Bytes(text.begin(), text.end());
    }

    std::unique_ptr<testsupport::PresetPlugin> plugin_;
    std::unique_ptr<CPresetInterface> presets_;
    std::string folder_;
};

TEST_F(PresetInterface, FolderIsMadeInTheMakersDocumentsFolder)
{
    EXPECT_EQ(Home() + "/Documents/Kestrune/brusko/Presets/", folder_);
    EXPECT_TRUE(fs::is_directory(folder_));
    // Making the folder puts no presets into it, and with an empty list the current index is -1.
    EXPECT_EQ(0, presets_->GetPresetCount());
    EXPECT_EQ(-1, presets_->GetCurrent());
    EXPECT_STREQ(".fxp", presets_->GetExtension());

    CParameter* name = presets_->GetPresetNameParameter();
    EXPECT_STREQ("PRESETNAME", name->key);
    EXPECT_EQ(0x504E414D, name->id);
    EXPECT_EQ(11, name->displayType);
    // Setting the parameter from text writes through to the buffer registered in SetUp.
    TextToValue(name, "Typed Name");
    EXPECT_STREQ("Typed Name", plugin_->presetName);
}

TEST_F(PresetInterface, ListsFxpFilesOfTheFolderAndOneLevelOfCategories)
{
    for (const char* folder : {"Bass", "Bass/Deeper", "Leads", "empty"})
        fs::create_directories(folder_ + folder);
    // Of these only one.fxp, Bass/three.fxp and the three files in Leads count. Another ending,
    // ".FXP" in capitals, a leading dot or a second folder level keeps a file out.
    for (const char* file :
         {"one.fxp", "two.txt", "x.fxp.bak", "x.FXP", ".hidden.fxp", "Bass/three.fxp", "Bass/notes.txt",
          "Bass/Deeper/four.fxp", "Leads/alpha.fxp", "Leads/Beta.fxp", "Leads/twice.fxp.fxp"})
        WriteText(folder_ + file, "not read while listing");
    // A folder whose name ends in .fxp is not a preset either.
    fs::create_directories(folder_ + "looks.fxp");

    presets_->RefreshPresetList();
    // Case is ignored in sorting: by bytes, "Beta" would come before "alpha". Files at the top
    // sort among the folder names, so "one" follows "Leads". Just the last ending is cut off,
    // which leaves "twice.fxp" as a name.
    EXPECT_EQ((std::vector<std::string>{"Bass:three", "Leads:alpha", "Leads:Beta", "Leads:twice.fxp", "one"}),
              Names());
    const PresetEntry* three = presets_->GetEntry(0);
    EXPECT_EQ(folder_ + "Bass/three.fxp", three->path);
    EXPECT_EQ(folder_ + "Leads/twice.fxp.fxp", presets_->GetEntry(3)->path);
    EXPECT_EQ(folder_ + "one.fxp", presets_->GetEntry(4)->path);
    EXPECT_EQ("", presets_->GetEntry(4)->category);
    EXPECT_EQ(nullptr, presets_->GetEntry(5));
    EXPECT_TRUE(presets_->HasPreset("three"));
    // HasPreset compares whole names, so the beginning of a name doesn't match. "four" lies too
    // deep to be listed.
    EXPECT_FALSE(presets_->HasPreset("thre"));
    EXPECT_FALSE(presets_->HasPreset("four"));

    // The size passed includes the terminating NUL: size 3 leaves room for "al". An index outside
    // the list gives an empty string, so the buffer holds valid text in that case too.
    char name[8];
    presets_->GetPresetName(1, name, sizeof name);
    EXPECT_STREQ("alpha", name);
    presets_->GetPresetName(9, name, sizeof name);
    EXPECT_STREQ("", name);
    presets_->GetPresetName(1, name, 3);
    EXPECT_STREQ("al", name);
}

TEST_F(PresetInterface, SavedPresetIsAnFxpProgramWithoutTheGlobalSettings)
{
    void* hostState = nullptr;
    const int32_t hostSize = plugin_->getChunk(&hostState);
    // The pointer leads into the plug-in's buffer, so the bytes are copied now and compared with
    // the same buffer after saving.
    const Bytes hostBytes(static_cast<uint8_t*>(hostState), static_cast<uint8_t*>(hostState) + hostSize);

    Save("My Sound", kBright);
    EXPECT_EQ(0, presets_->GetPresetCount()) << "saving does not refresh the list";
    const Bytes file = ReadBytes(folder_ + "My Sound.fxp");
    // In an .fxp program the chunk starts at byte 60: 28 bytes of fields, 28 bytes of name and a
    // 4-byte size come first. The check also keeps the read of the name at byte 28 inside the
    // file.
    ASSERT_GT(file.size(), 60u);
    EXPECT_EQ("My Sound", std::string(reinterpret_cast<const char*>(&file[28])));

    // The preset came from storage of its own: the host's state buffer is as it was.
    EXPECT_EQ(1, plugin_->presetChunkCalls);
    // The one call is the test's own above; saving used the separate preset call instead.
    EXPECT_EQ(1, plugin_->getChunkCalls);
    EXPECT_EQ(hostBytes,
              Bytes(static_cast<uint8_t*>(hostState), static_cast<uint8_t*>(hostState) + hostSize));

    Bytes chunk;
    ASSERT_TRUE(CPresetFormatFXP::Decode(file.data(), file.size(), chunk));
    ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    ASSERT_EQ(ChunkContainer::kReadDone, container.Read(chunk.data(), static_cast<int32_t>(chunk.size())));
    EXPECT_NE(nullptr, container.FindChunk("Parameters", nullptr));
    // A preset carries the parameters and its name but not this machine-wide setting, so passing
    // on a preset can't change it elsewhere.
    EXPECT_EQ(nullptr, container.FindChunk("GLOBAL.LIMITER.ON", nullptr));
    EXPECT_STREQ("My Sound", container.GetPresetName());

    // Loading it leaves the machine-wide switch alone.
    plugin_->globalLimiter = false;
    plugin_->Set(kDark);
    // Saving left the list empty, so it has to be refreshed before index 0 names the new file.
    presets_->RefreshPresetList();
    presets_->SelectPreset(0);
    EXPECT_EQ(kBright, plugin_->Values());
    EXPECT_FALSE(plugin_->globalLimiter);
    EXPECT_STREQ("My Sound", plugin_->presetName);
}

// A product without the separate preset call is saved through getChunk, and the file then holds
// exactly the bytes the host would get.
TEST_F(PresetInterface, PluginWithOnlyTheChunkCallsSavesItsState)
{
    testsupport::ChunkOnlyPlugin plain(RegisterTable);
    plain.Set(kMiddle);
    presets_->SetProduct(&plain);
    ASSERT_TRUE(presets_->SavePreset("Plain", true));
    void* state = nullptr;
    const int32_t size = plain.getChunk(&state);
    Bytes chunk;
    ASSERT_TRUE(CPresetFormatFXP::Instance().read((folder_ + "Plain.fxp").c_str(), chunk));
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(state), static_cast<uint8_t*>(state) + size), chunk);

    // This also drops the pointer to plain, which is destroyed at the end of this test, before
    // TearDown destroys the interface.
    presets_->SetProduct(nullptr);
    // out starts as a valid pointer, so the check below proves that GetStateChunk sets it to null
    // and doesn't merely leave it alone.
    void* out = &plain;
    EXPECT_EQ(0, presets_->GetStateChunk(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_FALSE(presets_->SavePreset("Nothing", true));
    EXPECT_FALSE(fs::exists(folder_ + "Nothing.fxp"));
}

TEST_F(PresetInterface, NamesThatAreNoPlainFileNamesAreRefused)
{
    Save("Existing", kBright);
    plugin_->presetChunkCalls = 0;
    presets_->RefreshPresetList();
    // SaveCurrentPresetAs also refuses when nothing is current. With a preset selected, the
    // refusals below come from the name alone.
    presets_->SelectPreset(0);
    const std::vector<std::string> before = AllFiles();
    // Refused are the empty name, the two dot names, either kind of slash, a leading dash, which a
    // command would take for an option, and control characters including 0x7f.
    for (const char* name : {"", ".", "..", "../Escaped", "../../../../outside", "Sub/Name", "Back\\slash",
                             "-rf", "--help", "Tab\tName", "New\nLine", "Del\x7f"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsSafeFileName(name));
        EXPECT_FALSE(presets_->SavePreset(name, true));
        EXPECT_FALSE(presets_->SaveCurrentPresetAs(name));
        EXPECT_FALSE(presets_->ConfirmOverwrite(name, true));
    }
    EXPECT_FALSE(IsSafeFileName(nullptr));
    EXPECT_FALSE(presets_->SavePreset(nullptr, true));
    // Refusing comes before any effect: no file was written, inside the folder or elsewhere in the
    // sandbox, and the user was asked nothing.
    EXPECT_EQ(before, AllFiles());
    EXPECT_TRUE(asked_.empty());

    // Spaces, punctuation, a dash further in, leading dots before other text and UTF-8 letters are
    // all fine.
    for (const char* name : {"Plain", "with space", "Guitar Hero!", "a-b", "...dots", "Ünïcode"})
        EXPECT_TRUE(IsSafeFileName(name)) << name;
}

TEST_F(PresetInterface, LoadingMakesThePresetsEntryCurrent)
{
    Save("Bright", kBright);
    Save("Dark", kDark, "Pads");
    const std::string outside = Root() + "/Outside.fxp";
    plugin_->Set(kMiddle);
    ASSERT_TRUE(presets_->SavePreset(outside.c_str(), false));

    // Nobody refreshed the list after the two saves, so LoadPreset does it itself. "Bright" sorts
    // before "Pads", which makes Dark entry 1.
    EXPECT_TRUE(presets_->LoadPreset((folder_ + "Pads/Dark.fxp").c_str()));
    EXPECT_EQ((std::vector<std::string>{"Bright", "Pads:Dark"}), Names());
    EXPECT_EQ(1, presets_->GetCurrent());
    EXPECT_EQ(kDark, plugin_->Values());

    EXPECT_TRUE(presets_->LoadPreset(outside.c_str()));
    EXPECT_EQ(kMiddle, plugin_->Values());
    EXPECT_EQ(1, presets_->GetCurrent()) << "a file outside the list leaves the current preset";

    // A failed load leaves the plug-in's values alone. After this and the null path, nothing is
    // current any more, unlike after loading a file from outside the list.
    EXPECT_FALSE(presets_->LoadPreset((folder_ + "Missing.fxp").c_str()));
    EXPECT_EQ(kMiddle, plugin_->Values());
    EXPECT_FALSE(presets_->LoadPreset(nullptr));
    EXPECT_EQ(-1, presets_->GetCurrent());

    presets_->SelectPreset(0);
    EXPECT_EQ(0, presets_->GetCurrent());
    EXPECT_EQ(kBright, plugin_->Values());
    // The count is one past the last valid index. Selecting it or -1 is ignored, and neither the
    // current preset nor the values change.
    presets_->SelectPreset(presets_->GetPresetCount());
    presets_->SelectPreset(-1);
    EXPECT_EQ(0, presets_->GetCurrent());
    EXPECT_EQ(kBright, plugin_->Values());
}

TEST_F(PresetInterface, DamagedPresetFilesChangeNothing)
{
    Save("Good", kBright);
    const std::string path = folder_ + "Good.fxp";
    const Bytes good = ReadBytes(path);
    presets_->RefreshPresetList();
    plugin_->Set(kDark);
    std::strcpy(plugin_->presetName, "Before");

    // Overwrites the preset file with the bytes and tries to load it. True means that the load
    // failed, that setChunk was never called and that values and name are still kDark and
    // "Before". The plug-in must be in that state on entry, or the answer means nothing.
    auto loadsLeaveTheStateAlone = [&](const Bytes& bytes)
    {
        WriteText(path, std::string(bytes.begin(), bytes.end()));
        const int loadsBefore = plugin_->setChunkCalls;
        const bool loaded = presets_->LoadPreset(path.c_str());
        return !loaded && plugin_->setChunkCalls == loadsBefore && plugin_->Values() == kDark &&
               std::strcmp(plugin_->presetName, "Before") == 0;
    };

    // The lengths surround the 60-byte header: inside it, one byte short, exactly the header with
    // no chunk, and one byte of chunk. The rest cut the chunk itself, down to a single missing
    // byte.
    for (size_t length : {size_t(0), size_t(10), size_t(59), size_t(60), size_t(61), size_t(100),
                          good.size() / 2, good.size() - 1})
        EXPECT_TRUE(loadsLeaveTheStateAlone(Bytes(good.begin(), good.begin() + length)))
            << "cut to " << length;

    // A single flipped bit anywhere is refused, unless it lies in a field that nothing reads:
    // then the file loads exactly as it was saved.
    int refused = 0;
    for (size_t at = 0; at < good.size(); ++at)
    {
        Bytes flipped = good;
        // One bit in each byte is flipped and its position moves along: bit 0 in byte 0, bit 1 in
        // byte 1, and bit 0 again in byte 8.
        flipped[at] ^= static_cast<uint8_t>(1u << (at % 8));
        if (loadsLeaveTheStateAlone(flipped))
        {
            ++refused;
            continue;
        }
        EXPECT_EQ(kBright, plugin_->Values()) << "bit flipped at " << at;
        EXPECT_STREQ("Good", plugin_->presetName) << at;
        // The file was accepted and has changed the plug-in, so the state the lambda expects is
        // put back before the next byte.
        plugin_->Set(kDark);
        std::strcpy(plugin_->presetName, "Before");
    }
    // Guards against a reader that accepts nearly everything: for a file of 400 bytes, at least
    // 301 flips must be refused.
    EXPECT_GT(refused, static_cast<int>(good.size()) * 3 / 4);
}

TEST_F(PresetInterface, DeletingMovesTheCurrentPresetBackAndLoadsIt)
{
    Save("A", kBright);
    Save("B", kDark);
    Save("C", kMiddle);
    presets_->RefreshPresetList();
    presets_->SelectPreset(2);

    // The user says no. The question names both the preset and its path, and file, list and
    // current index stay as they were.
    answer_ = false;
    EXPECT_FALSE(presets_->DeletePreset(2));
    ASSERT_EQ(1u, asked_.size());
    EXPECT_NE(std::string::npos, asked_[0].text.find("Do you really want to delete \"C\" ?"));
    EXPECT_NE(std::string::npos, asked_[0].text.find(folder_ + "C.fxp"));
    EXPECT_TRUE(fs::exists(folder_ + "C.fxp"));
    EXPECT_EQ(3, presets_->GetPresetCount());
    EXPECT_EQ(2, presets_->GetCurrent());

    // Deleting an entry before the current one: the index moves back and stays on C.
    answer_ = true;
    // C was loaded when it was selected. Other values are set first, so finding kMiddle afterwards
    // proves that deleting loaded C again. The current index goes from 2 to 1 here.
    plugin_->Set(kDefaults);
    EXPECT_TRUE(presets_->DeletePreset(0));
    EXPECT_FALSE(fs::exists(folder_ + "A.fxp"));
    EXPECT_EQ((std::vector<std::string>{"B", "C"}), Names());
    EXPECT_EQ("C", CurrentName());
    EXPECT_EQ(kMiddle, plugin_->Values()) << "the new current preset is loaded";

    // Deleting the current one: the one before it becomes current.
    EXPECT_TRUE(presets_->DeletePreset(1));
    EXPECT_EQ("B", CurrentName());
    EXPECT_EQ(kDark, plugin_->Values());

    // With the last entry gone there is nothing to move back to. The current index becomes -1 and
    // the plug-in keeps the values it had.
    EXPECT_TRUE(presets_->DeletePreset(0));
    EXPECT_EQ(0, presets_->GetPresetCount());
    EXPECT_EQ(-1, presets_->GetCurrent());
    EXPECT_EQ(kDark, plugin_->Values());
    EXPECT_FALSE(presets_->DeletePreset(0));
}

TEST_F(PresetInterface, AFileThatCannotBeRemovedChangesNothing)
{
    Save("Kept", kBright);
    Save("Other", kDark);
    presets_->RefreshPresetList();
    presets_->SelectPreset(1);
    // A folder now stands where the file was listed: it cannot be removed as a file, not even by root.
    fs::remove(folder_ + "Kept.fxp");
    // Removing a path also works on an empty folder, so the inner folder is needed to make the
    // removal fail.
    fs::create_directories(folder_ + "Kept.fxp/inside");
    EXPECT_FALSE(presets_->DeletePreset(0));
    EXPECT_EQ(1u, asked_.size());
    // A refresh would have dropped "Kept", since a folder is never listed as a preset. That it is
    // still here shows that a failed removal leaves the list untouched.
    EXPECT_EQ((std::vector<std::string>{"Kept", "Other"}), Names());
    EXPECT_EQ("Other", CurrentName());
    EXPECT_EQ(kDark, plugin_->Values());
}

TEST_F(PresetInterface, SavingUnderANewNameKeepsTheCurrentPreset)
{
    Save("Mellow", kBright, "Keys");
    Save("Zesty", kDark, "Keys");
    presets_->RefreshPresetList();
    presets_->SelectPreset(0);
    ASSERT_EQ("Mellow", CurrentName());

    plugin_->Set(kMiddle);
    // The new file goes into the current preset's category, here Keys. "Airy" sorts first and
    // pushes Mellow from index 0 to 1, so the current index has to follow.
    EXPECT_TRUE(presets_->SaveCurrentPresetAs("Airy"));
    EXPECT_EQ((std::vector<std::string>{"Keys:Airy", "Keys:Mellow", "Keys:Zesty"}), Names());
    EXPECT_EQ("Mellow", CurrentName()) << "the list grew before the current preset";
    EXPECT_TRUE(fs::exists(folder_ + "Keys/Mellow.fxp"));

    // A second plug-in reads the file, because plugin_ already holds kMiddle and would prove
    // nothing.
    testsupport::PresetPlugin other(RegisterTable);
    Bytes chunk;
    ASSERT_TRUE(CPresetFormatFXP::Instance().read((folder_ + "Keys/Airy.fxp").c_str(), chunk));
    other.setChunk(chunk.data(), static_cast<int32_t>(chunk.size()));
    EXPECT_EQ(kMiddle, other.Values());

    // Without a current preset there is no category to save into, so the call is refused and
    // writes nothing.
    presets_->ClearCurrent();
    EXPECT_FALSE(presets_->SaveCurrentPresetAs("Orphan"));
    EXPECT_FALSE(fs::exists(folder_ + "Keys/Orphan.fxp"));
}

TEST_F(PresetInterface, FindCurrentAndOverwriteQuestion)
{
    EXPECT_TRUE(presets_->ConfirmOverwrite("Fresh", true));
    EXPECT_TRUE(asked_.empty()) << "no question for a new file";
    Save("Fresh", kBright);
    Save("Another", kDark);
    // Saving doesn't refresh the list, so FindCurrent must do so to see the new files. A name it
    // can't find leaves the current preset as it is.
    presets_->FindCurrent("Fresh", true);
    EXPECT_EQ("Fresh", CurrentName());
    presets_->FindCurrent("Unknown", true);
    EXPECT_EQ("Fresh", CurrentName());
    presets_->FindCurrent((folder_ + "Another.fxp").c_str(), false);
    EXPECT_EQ("Another", CurrentName());

    // An existing file brings up the question, and the user's answer becomes the result, for a
    // bare name as well as for a full path.
    answer_ = false;
    EXPECT_FALSE(presets_->ConfirmOverwrite("Fresh", true));
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("Preset Exists", asked_[0].caption);
    answer_ = true;
    EXPECT_TRUE(presets_->ConfirmOverwrite((folder_ + "Fresh.fxp").c_str(), false));
}

TEST_F(PresetInterface, TheFolderOpensWithItsPathAsOneArgument)
{
    // A shell would split this path at its spaces and end the command at the semicolon.
    const std::string documents = Root() + "/My Docs; touch injected";
    fs::create_directories(documents);
    SetEnv("XDG_DOCUMENTS_DIR", documents);
    // The folder was fixed in SetUp, so it has to be worked out again after the variable changes.
    ASSERT_TRUE(presets_->InitPresetFolder());
    const std::string record = Root() + "/opened";
    // This xdg-open writes each argument on a line of its own. A path that arrived in pieces would
    // give several lines.
    AddProgram("xdg-open", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n");

    ASSERT_TRUE(presets_->OpenPresetFolder());
    // The opener runs as a process of its own, so its output may appear some time after the call
    // returns.
    ASSERT_TRUE(Eventually([&] { return fs::exists(record); }));
    EXPECT_EQ(documents + "/Kestrune/brusko/Presets/\n", ReadText(record));
    EXPECT_FALSE(fs::exists(Root() + "/injected"));
    EXPECT_FALSE(fs::exists("injected"));
}

TEST_F(PresetInterface, ArchivesOfPresetsUnpackIntoTheirFolders)
{
    Save("Packed", kBright);
    const Bytes preset = ReadBytes(folder_ + "Packed.fxp");
    // With the original gone, the only presets found at the end are those that were unpacked.
    fs::remove(folder_ + "Packed.fxp");

    ResourceArchive first;
    first.AddChunk("Top.fxp", preset.data(), static_cast<int32_t>(preset.size()));
    const std::string absolute = Root() + "/Absolute.fxp";
    for (const char* bad : {"../Escaped.fxp", "Sub/Deep.fxp", "-option.fxp", "..", "", absolute.c_str()})
        first.AddChunk(bad, preset.data(), static_cast<int32_t>(preset.size()));
    void* firstData = nullptr;
    const int32_t firstSize = first.Build(&firstData);
    ResourceArchive second;
    second.AddChunk("Inside.fxp", preset.data(), static_cast<int32_t>(preset.size()));
    void* secondData = nullptr;
    const int32_t secondSize = second.Build(&secondData);

    // The third folder leads out of the preset folder and the fourth blob is one byte short, so
    // neither leaves a file. The first archive yields just Top.fxp, as its other names are
    // refused.
    const PresetArchiveBlob archives[] = {
        {"", firstData, firstSize},
        {"Ulvik Edition/", secondData, secondSize},
        {"../Elsewhere/", secondData, secondSize},
        {"Broken/", secondData, secondSize - 1},
    };
    EXPECT_EQ(2, presets_->RestorePresetArchives(archives, 4));
    EXPECT_EQ((std::vector<std::string>{"home/Documents/Kestrune/brusko/Presets/Top.fxp",
                                        "home/Documents/Kestrune/brusko/Presets/Ulvik Edition/Inside.fxp"}),
              AllFiles());
    // No refresh is called in between, so restoring updates the list itself. Here "Top" sorts
    // before the folder "Ulvik Edition".
    EXPECT_EQ((std::vector<std::string>{"Top", "Ulvik Edition:Inside"}), Names());
    EXPECT_EQ(preset, ReadBytes(folder_ + "Ulvik Edition/Inside.fxp"));

    // Restoring again replaces the files of the same names.
    WriteText(folder_ + "Top.fxp", "edited");
    EXPECT_EQ(2, presets_->RestorePresetArchives(archives, 2));
    EXPECT_EQ(preset, ReadBytes(folder_ + "Top.fxp"));
}

TEST(FactoryPresetList, NamesEachCategoryInAlphabeticalOrder)
{
    std::vector<std::pair<std::string, int>> categories;
    std::string previous;
    int pairs = 0;
    // The list has no stored length; an entry with a null category ends it.
    for (const FactoryPresetName* entry = FactoryPresetList; entry->category != nullptr; ++entry, ++pairs)
    {
        // Names must rise strictly within a category, compared byte by byte, so a duplicate fails
        // too. A category whose entries were split into two runs would appear twice and fail the
        // comparison at the end.
        ASSERT_NE(nullptr, entry->name);
        if (categories.empty() || categories.back().first != entry->category)
            categories.emplace_back(entry->category, 0);
        else
            EXPECT_LT(previous, entry->name);
        ++categories.back().second;
        previous = entry->name;
    }
    EXPECT_EQ(75, pairs);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Envelope", 13}, {"Filter", 11}, {"LFO", 11}, {"Multi FX", 16}, {"Phaser", 13}, {"Ringmod", 11}};
    EXPECT_EQ(expected, categories);
    EXPECT_STREQ("Bandrezo", FactoryPresetList[0].name);
    EXPECT_STREQ("Weird Fill In", FactoryPresetList[74].name);
}

} // namespace
