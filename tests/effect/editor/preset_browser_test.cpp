/*
 * Drives the preset bar of an editor opened in a test window and compares the outcome with the
 * preset list and the files in a sandbox. Commands go in by mouse presses, by the fake popup or by
 * setting the menu's parameter; names go in by typed keys or straight into the product's name
 * buffer. Questions, errors and file dialogs are answered by the test and recorded, so each test
 * can check both what was asked and what was written. A list refresh has to come between making
 * files and stepping or selecting.
 */
#include "effect/editor/preset_browser.h"

#include "effect/framework/preset_interface.h"
#include "effect/gui/context_menu.h"
#include "effect/gui/tessim_text_edit.h"
#include "tests/effect/editor/editor_test_support.h"
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using editortest::EditorOf;
using editortest::TestEditor;

// The editor open in a test window, its preset folder in the sandbox's documents folder, the
// message boxes and file dialogs answered by the test.
class PresetBrowser : public testsupport::AnsweredSandbox
{
protected:
    // The sandbox comes first, so that the product made next finds the sandbox's home. The folder
    // is asserted with its closing slash because the helpers append names to it directly.
    void SetUp() override
    {
        AnsweredSandbox::SetUp();
        product = editortest::MakeProductWithTestEditor();
        editor = EditorOf(*product);
        ASSERT_TRUE(editor->openInTestWindow());
        browser = editor->getPresetBrowser();
        ASSERT_NE(nullptr, browser);
        folder = presets().GetPresetFolder();
        ASSERT_EQ(Home() + "/Documents/Kestrune/brusko/Presets/", folder);
    }

    // The reverse of the setup: the editor is closed while the product it belongs to still exists,
    // and the product goes before the sandbox is taken down.
    void TearDown() override
    {
        editor->close();
        product.reset();
        AnsweredSandbox::TearDown();
    }

    Tovrik::CPresetInterface& presets() { return editor->getPresetInterface(); }

    // A preset file of the product's state, in a category folder or (empty) the folder itself.
    void Make(const std::string& category, const std::string& name)
    {
        const std::string directory = category.empty() ? folder : folder + category + "/";
        fs::create_directories(directory);
        ASSERT_TRUE(presets().SavePreset((directory + name + ".fxp").c_str(), false));
    }

    // Refreshes the list so that files made just before are in it, then selects the first entry
    // with that name, whatever its category. A failure here ends only this helper, not the test
    // that called it.
    void Select(const std::string& name)
    {
        presets().RefreshPresetList();
        for (int32_t i = 0; i < presets().GetPresetCount(); ++i)
        {
            if (presets().GetEntry(i)->name == name)
            {
                presets().SelectPreset(i);
                return;
            }
        }
        FAIL() << "no preset " << name;
    }

    // With no current preset the lookup gives null, which is turned into a text no preset here
    // uses, so tests can compare it like a name.
    std::string Current()
    {
        const Tovrik::PresetEntry* entry = presets().GetEntry(presets().GetCurrent());
        return entry != nullptr ? entry->name : "<none>";
    }

    std::string ShownName() const { return product->getPresetName(); }

    // The button is released after every press, also one the bar did not handle, so no press
    // carries over into the next. The expected result defaults to handled; menu presses and
    // ignored presses pass their own.
    void Press(const Tessim::CPoint& at, int32_t buttons, int32_t expected = Tessim::MouseEventHandled)
    {
        Tessim::CPoint where = at;
        EXPECT_EQ(expected, browser->onMouseDown(where, buttons));
        browser->onMouseUp(where, buttons);
    }

    Tessim::CPoint ArrowCentre(int arrow) const
    {
        const Tessim::CRect& r = browser->getArrowRect(arrow);
        return Tessim::CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // A right click on the bar: the menus are built and the popup opens.
    void OpenMenu() { Press(Tessim::CPoint(60, 20), Tessim::MouseRight, CPresetBrowser::kMenuOpened); }

    // The menu's choice as the context menu makes it: its parameter set to the place.
    void Choose(int32_t place)
    {
        Tovrik::CParameter* value = browser->getMenuValueParameter();
        // The place is stored before the broadcast, so whoever is notified already finds the new
        // choice in the parameter.
        value->value = static_cast<float>(place);
        Tovrik::ParameterBroadcastChange(value, nullptr);
    }

    void Key(int32_t character, unsigned char virt = 0)
    {
        VstKeyCode code{};
        code.character = character;
        code.virt = virt;
        editor->getMyFrame()->onKeyDown(code);
        editor->getMyFrame()->onKeyUp(code);
    }

    // A name typed into the open name edit over what it held, and confirmed, as a user does it.
    void Type(const std::string& name)
    {
        ASSERT_TRUE(editor->getPresetNameEdit()->isOpen());
        // 64 backspaces are far more than the names used here need; the surplus falls on an empty
        // field.
        for (int i = 0; i < 64; ++i)
            Key(0, VKEY_BACK);
        // The cast keeps a character above 127 from turning into a negative code where char is
        // signed.
        for (char c : name)
            Key(static_cast<unsigned char>(c));
        Key(0, VKEY_RETURN);
        ASSERT_FALSE(editor->getPresetNameEdit()->isOpen());
    }

    // The raw text behind the name property. Writing to it notifies nobody: a test that wants the
    // change announced has to broadcast it as well.
    char* NameText() { return static_cast<char*>(product->getPresetNameProperty()->userData); }

    // A change of the product's state, so that files written before and after differ.
    void ChangeState(float position) { Tovrik::SkewMap(product->getParameter(1), position); }

    // A null menu gives an empty list, so a missing category menu shows as a failed comparison and
    // not as a crash.
    std::vector<std::string> Entries(Tessim::COptionMenu* menu) const
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; menu != nullptr && i < menu->getNbEntries(); ++i)
        {
            char text[Tessim::COptionMenu::kEntrySize];
            menu->getEntry(i, text, sizeof text);
            texts.push_back(menu->isCheckEntry(i) ? std::string("[x] ") + text : text);
        }
        return texts;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        // The search covers the whole sandbox but names are given relative to the preset folder,
        // so a file written outside it appears with a leading "..". They are sorted because
        // directory order is not defined.
        for (const auto& item : fs::recursive_directory_iterator(Root()))
        {
            if (item.is_regular_file() && item.path().extension() == ".fxp")
                files.push_back(fs::relative(item.path(), folder).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::unique_ptr<CBrusko> product;
    TestEditor* editor = nullptr;
    CPresetBrowser* browser = nullptr;
    std::string folder;
};

TEST_F(PresetBrowser, RightClickListsTheCommandsCategoriesAndPresetsWithTheCurrentOneChecked)
{
    Make("Bass", "Deep");
    Make("Bass", "Round");
    Make("-", "Dash");
    Make("-GGrey", "Odd");
    Make("", "Loose");
    Make("", "Plain");
    Select("Round");

    const int popupsBefore = editor->window.popups.made;
    OpenMenu();
    EXPECT_EQ(popupsBefore + 1, editor->window.popups.made);
    // In the texts below -M marks a sub-menu and -G a greyed entry. The category named "-" thus
    // becomes "-M-" and stays distinct from the separator "-", and "-GGrey" becomes "-M-GGrey"
    // without being greyed. The check mark stands on Bass because the current preset, Round, lies
    // in it.
    Tessim::Tessim_ContextMenu* menu = browser->getMainMenu();
    // Folder names are literal labels of their sub-menus, whatever they start with.
    EXPECT_EQ((std::vector<std::string>{"Save Preset", "Save Preset as..", "-", "Delete Preset",
                                        "Rename Preset", "-", "Go to Presetfolder", "Restore Factory Presets",
                                        "-", "-M-", "-M-GGrey", "[x] -MBass", "1 - Loose", "2 - Plain"}),
              Entries(menu));
    EXPECT_EQ(32, menu->getNbItemsPerColumn());
    EXPECT_EQ(3, menu->getNbSubMenus());
    EXPECT_EQ((std::vector<std::string>{"1 - Deep", "[x] 2 - Round"}),
              Entries(browser->getCategoryMenu("Bass")));
    EXPECT_EQ((std::vector<std::string>{"1 - Dash"}), Entries(browser->getCategoryMenu("-")));

    // The category "-" is an entry like any other: its preset loads.
    Tovrik::CParameter* dash = browser->getCategoryValueParameter("-");
    ASSERT_NE(nullptr, dash);
    // Places in a category count from 0, while the menu texts count from 1: value 0 is the entry
    // "1 - Dash".
    dash->value = 0.0f;
    Tovrik::ParameterBroadcastChange(dash, nullptr);
    EXPECT_EQ("Dash", Current());
    EXPECT_EQ("Dash", ShownName());

    // A preset without a category, by its place after the commands and the categories.
    Choose(CPresetBrowser::kCommandCount + 3 + 1);
    // Separators take no place: the six commands hold 0 to 5 and the three categories 6 to 8, so
    // Loose is at 9 and Plain, chosen here, at 10.
    EXPECT_EQ("Plain", Current());
    OpenMenu();
    EXPECT_EQ("[x] 2 - Plain", Entries(browser->getMainMenu()).back());
}

TEST_F(PresetBrowser, WithoutACurrentPresetDeleteAndRenameAreGreyedAndDoNothing)
{
    Make("", "Only");
    // The list is refreshed but nothing is selected, which leaves the bar without a current
    // preset.
    presets().RefreshPresetList();
    OpenMenu();
    const std::vector<std::string> entries = Entries(browser->getMainMenu());
    EXPECT_EQ("-GDelete Preset", entries[3]);
    EXPECT_EQ("-GRename Preset", entries[4]);
    // Setting the parameter goes past the greyed menu entries, so this shows that the commands
    // themselves do nothing without a current preset.
    Choose(CPresetBrowser::kDeletePreset);
    Choose(CPresetBrowser::kRenamePreset);
    EXPECT_TRUE(asked_.empty());
    EXPECT_FALSE(browser->isRenamePending());
    EXPECT_EQ((std::vector<std::string>{"Only.fxp"}), Files());
}

TEST_F(PresetBrowser, ChoosingInThePopupLoadsThePreset)
{
    // One category and one loose preset after the nine commands and separators make the main
    // menu's 11 entries, which puts Bell, the first entry of the sub-menu, at number 11.
    Make("Keys", "Bell");
    Make("", "Loose");
    OpenMenu();
    guitest::FakePopupRecord& popups = editor->window.popups;
    ASSERT_NE(nullptr, popups.current);
    // Commands are numbered over the whole tree: the main menu's 11 entries, then the sub-menu's.
    popups.current->finish(browser->getMainMenu()->getNbEntries() + 0);
    guitest::FakePopup::Pump(popups);
    EXPECT_EQ("Bell", Current());
    EXPECT_EQ("Bell", ShownName());
}

TEST_F(PresetBrowser, ArrowsStepThroughCategoriesFirstAndWrapBothWays)
{
    Make("", "A Plain");
    Make("Pads", "Warm");
    Make("Pads", "Wide");
    Make("", "Z Plain");
    presets().RefreshPresetList();
    const Tessim::CPoint left = ArrowCentre(0);
    const Tessim::CPoint right = ArrowCentre(1);

    // No current preset: next gives the first, previous the last.
    Press(right, Tessim::MouseLeft);
    EXPECT_EQ("Warm", Current());
    EXPECT_EQ("Warm", ShownName());
    // Stepping follows the menu's order, not the alphabet: both Pads presets come before A Plain,
    // and after the last loose preset it starts again at Warm.
    const char* const forward[] = {"Wide", "A Plain", "Z Plain", "Warm"};
    for (const char* name : forward)
    {
        Press(right, Tessim::MouseLeft);
        EXPECT_EQ(name, Current());
    }
    Press(left, Tessim::MouseLeft);
    EXPECT_EQ("Z Plain", Current());
    // From Z Plain a step back would give A Plain. Getting Z Plain again therefore proves that the
    // press started from no current preset and took the last one.
    presets().ClearCurrent();
    Press(left, Tessim::MouseLeft);
    EXPECT_EQ("Z Plain", Current());

    // The arrows lie where the bar's pictures put them; a right-button press there opens the menu.
    const Tessim::CRect& l = browser->getArrowRect(0);
    const Tessim::CRect& r = browser->getArrowRect(1);
    const Tessim::CRect& d = browser->getArrowRect(2);
    EXPECT_EQ(47 + 156, l.left);
    EXPECT_EQ(11 + 4, l.top);
    EXPECT_EQ(l.left + l.getWidth() + 1, r.left);
    EXPECT_EQ(r.left + l.getWidth() - 1, d.left);
    Press(left, Tessim::MouseRight, CPresetBrowser::kMenuOpened);
    EXPECT_EQ("Z Plain", Current());
    // The third arrow opens the menu with the left button too, while a left press on the bar away
    // from the arrows is passed on as not handled.
    Press(ArrowCentre(2), Tessim::MouseLeft, CPresetBrowser::kMenuOpened);
    Press(Tessim::CPoint(60, 20), Tessim::MouseLeft, Tessim::MouseEventNotHandled);
}

TEST_F(PresetBrowser, SaveWritesTheNamedFileInTheFolderAndMakesItCurrent)
{
    // Only the text is changed, without a broadcast, so the save has to read the name from the
    // product at the moment it is chosen.
    std::strcpy(NameText(), "Fresh");
    Choose(CPresetBrowser::kSavePreset);
    EXPECT_EQ((std::vector<std::string>{"Fresh.fxp"}), Files());
    EXPECT_EQ("Fresh", Current());
    // A new name overwrites nothing, so there is no question. The count of one further down relies
    // on this.
    EXPECT_TRUE(asked_.empty());

    // Saving again under the current name asks before it replaces the file; No keeps it.
    const std::string before = ReadText(folder + "Fresh.fxp");
    answer_ = false;
    Choose(CPresetBrowser::kSavePreset);
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("Preset Exists", asked_[0].caption);
    EXPECT_EQ(before, ReadText(folder + "Fresh.fxp"));
}

TEST_F(PresetBrowser, NamesThatAreNoPlainFileNamesWriteNothingAndSayWhy)
{
    char* name = NameText();
    // The list mixes steps upwards, both kinds of slash, a control character, a leading dash, an
    // empty name and an absolute path. Each must be refused with an error, not altered into
    // something usable.
    for (const char* bad : {"../x", "a/b", "a\\b", "bell\x01", "-rf", "..", "", "/abs"})
    {
        // Cleared in each round, so that the count of one below belongs to this name alone.
        asked_.clear();
        std::strcpy(name, bad);
        Choose(CPresetBrowser::kSavePreset);
        EXPECT_TRUE(Files().empty()) << bad;
        ASSERT_EQ(1u, asked_.size()) << bad;
        EXPECT_EQ(os::DialogKind::Error, asked_[0].kind) << bad;
        EXPECT_NE(std::string::npos, asked_[0].text.find("cannot be a preset name")) << bad;
    }
    // The folder ends in a slash, so the first parent_path only drops that slash and the second
    // reaches the folder above Presets, which is where "../x" would have landed.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "x.fxp"));
}

TEST_F(PresetBrowser, SaveAsUnderTheCurrentNameElsewhereLeavesTheCurrentFileAlone)
{
    Make("", "Mine");
    Select("Mine");
    const std::string original = ReadText(folder + "Mine.fxp");
    const std::string elsewhere = Root() + "/Elsewhere";
    fs::create_directories(elsewhere);
    std::vector<os::FileDialogRequest> dialogs;
    // The hook answers for as long as it is in scope. It captures by reference, so the list and
    // the path it uses are declared before it.
    os::ScopedFileDialogHook dialog(
        [&](const os::FileDialogRequest& request)
        {
            dialogs.push_back(request);
            return std::vector<std::string>{elsewhere + "/Mine"};
        });
    // The state changes after Mine was written, so the two files can be told apart: the old one
    // must keep its bytes and the new one must differ.
    ChangeState(0.25f);
    Choose(CPresetBrowser::kSavePresetAs);

    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(os::FileDialogKind::Save, dialogs[0].kind);
    EXPECT_EQ("Save Preset as...", dialogs[0].title);
    // The dialog may get its start folder with or without the closing slash; the comparison
    // accepts both.
    EXPECT_EQ(folder,
              dialogs[0].startFolder.back() == '/' ? dialogs[0].startFolder : dialogs[0].startFolder + "/");
    EXPECT_TRUE(fs::exists(elsewhere + "/Mine.fxp"));
    EXPECT_EQ(original, ReadText(folder + "Mine.fxp"));
    EXPECT_NE(original, ReadText(elsewhere + "/Mine.fxp"));
    // Nothing exists yet at the chosen path. That the name equals the current preset's is no
    // reason to ask.
    EXPECT_TRUE(asked_.empty());
}

TEST_F(PresetBrowser, SaveAsAddsTheExtensionAndRefusesAPathTooLongForIt)
{
    const std::string chosen = folder + "Mine";
    // Root, a slash and the x's come to three characters below the limit, so the path itself still
    // fits. The four characters of ".fxp" take it one past the limit, the smallest excess there
    // is.
    const std::string tooLong =
        Root() + "/" + std::string(CPresetBrowser::kMaxPathLength - Root().size() - 4, 'x');
    std::vector<std::string> answers = {chosen, tooLong};
    std::vector<os::FileDialogRequest> dialogs;
    os::ScopedFileDialogHook dialog(
        [&](const os::FileDialogRequest& request)
        {
            dialogs.push_back(request);
            // The request is stored before the answer is picked, so the first dialog gets answer 0
            // and the second answer 1. A third dialog would have no answer.
            return std::vector<std::string>{answers[dialogs.size() - 1]};
        });
    Choose(CPresetBrowser::kSavePresetAs);
    ASSERT_EQ(1u, dialogs.size());
    ASSERT_EQ(1u, dialogs[0].types.size());
    EXPECT_EQ("fxp", dialogs[0].types[0].extension);
    EXPECT_TRUE(fs::exists(chosen + ".fxp"));
    EXPECT_EQ("Mine", Current());

    // With its extension the path would pass the longest the bar writes: nothing is written.
    Choose(CPresetBrowser::kSavePresetAs);
    ASSERT_EQ(2u, dialogs.size());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(os::DialogKind::Error, asked_[0].kind);
    EXPECT_NE(std::string::npos, asked_[0].text.find("too long")) << asked_[0].text;
    // A refused save leaves both the current preset and the shown name as the earlier save set
    // them.
    EXPECT_EQ("Mine", Current());
    EXPECT_EQ("Mine", ShownName());
}

TEST_F(PresetBrowser, RenameWritesTheTypedNameBesideThePresetAndSelectsIt)
{
    Make("Leads", "Old");
    Select("Old");
    // Choosing the command only opens the name edit and marks the rename as pending. The file is
    // written when the typed name is confirmed.
    Choose(CPresetBrowser::kRenamePreset);
    ASSERT_TRUE(browser->isRenamePending());
    ASSERT_TRUE(editor->getPresetNameEdit()->isOpen());
    Type("New");

    EXPECT_FALSE(browser->isRenamePending());
    // The preset is written under the new name and the old file stays, so both are listed.
    EXPECT_EQ((std::vector<std::string>{"Leads/New.fxp", "Leads/Old.fxp"}), Files());
    EXPECT_EQ("New", Current());
    EXPECT_EQ("Leads", presets().GetEntry(presets().GetCurrent())->category);

    // A name that is no file name renames nothing and says why.
    Choose(CPresetBrowser::kRenamePreset);
    // From the Leads folder this name would point into the preset folder itself, so an unchecked
    // rename would show up as a further file in the list.
    Type("../Up");
    EXPECT_EQ((std::vector<std::string>{"Leads/New.fxp", "Leads/Old.fxp"}), Files());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ(os::DialogKind::Error, asked_[0].kind);
}

TEST_F(PresetBrowser, ANameTheHostSetsWhileARenameIsPendingRenamesNothing)
{
    Make("", "Kept");
    Select("Kept");
    Choose(CPresetBrowser::kRenamePreset);
    ASSERT_TRUE(browser->isRenamePending());
    // A host restoring its project sets the name from its own thread.
    std::thread host(
        [&]
        {
            std::strcpy(NameText(), "FromHost");
            Tovrik::ParameterBroadcastChange(product->getPresetNameProperty(), nullptr);
        });
    host.join();
    // The thread has been joined, so its change is complete before the editor's idle pass runs
    // here, with the clock moved on. The results are checked only after that pass.
    editor->now += 100;
    editor->idle();
    EXPECT_EQ((std::vector<std::string>{"Kept.fxp"}), Files());
    EXPECT_EQ("<none>", Current());
    EXPECT_FALSE(browser->isRenamePending());
    // A name set on the GUI thread while the edit is open renames nothing either.
    Select("Kept");
    // Kept had to be selected again: the host's name left no current preset, and a rename does
    // nothing without one.
    Choose(CPresetBrowser::kRenamePreset);
    ASSERT_TRUE(browser->isRenamePending());
    std::strcpy(NameText(), "AlsoFromHost");
    Tovrik::ParameterBroadcastChange(product->getPresetNameProperty(), nullptr);
    // No idle pass is needed this time: a change broadcast on this thread ends the pending rename
    // before the call returns.
    EXPECT_FALSE(browser->isRenamePending());
    EXPECT_EQ((std::vector<std::string>{"Kept.fxp"}), Files());
}

TEST_F(PresetBrowser, DeleteRemovesTheCurrentPresetOnlyAfterYes)
{
    Make("", "First");
    Make("", "Second");
    Select("Second");
    answer_ = false;
    Choose(CPresetBrowser::kDeletePreset);
    EXPECT_EQ((std::vector<std::string>{"First.fxp", "Second.fxp"}), Files());
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("Warning!", asked_[0].caption);
    answer_ = true;
    Choose(CPresetBrowser::kDeletePreset);
    EXPECT_EQ((std::vector<std::string>{"First.fxp"}), Files());
    // After the deletion the remaining preset has become the current one, so the bar is not left
    // without a preset.
    EXPECT_EQ("First", Current());
}

TEST_F(PresetBrowser, RestoringTheFactoryPresetsAsksFirst)
{
    answer_ = false;
    Choose(CPresetBrowser::kRestoreFactoryPresets);
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("Restoring Factory Presets will overwrite all Presets with the same name.\nContinue?",
              asked_[0].text);
    EXPECT_TRUE(Files().empty());
    answer_ = true;
    Choose(CPresetBrowser::kRestoreFactoryPresets);
    const std::vector<std::string> files = Files();
    EXPECT_FALSE(files.empty());
    // rfind with start 0 can match only at the very beginning, which makes it a test for the
    // folder prefix.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                            [](const std::string& f) { return f.rfind("Ulvik Edition/", 0) == 0; }));
    // The names are relative to the preset folder, so ".." in one would mean that a factory preset
    // was unpacked outside it.
    for (const std::string& file : files)
        EXPECT_EQ(std::string::npos, file.find("..")) << file;
}

TEST_F(PresetBrowser, GoToPresetFolderStartsTheFileBrowserOnceWithoutWaiting)
{
    const std::string record = Root() + "/opened";
    const std::string release = Root() + "/release";
    // The browser stays until the test lets it go: a call that waited for it would never return.
    // It also ends once the sandbox is gone, in case it starts only after the test (the sandbox's
    // PATH holds no sleep, hence its full path).
    AddProgram("xdg-open", "printf '%s\\n' \"$1\" >> '" + record + "'\nwhile [ ! -e '" + release +
                               "' ] && [ -d '" + Root() + "' ]; do /bin/sleep 0.01; done\n");
    Choose(CPresetBrowser::kGoToPresetFolder);
    WriteText(release, "");
    ASSERT_TRUE(Eventually([&] { return fs::exists(record); }));
    // The program appends to its record, so a second start would leave a second line. Exactly one
    // line means exactly one start, with the folder as its argument.
    EXPECT_EQ(folder + "\n", ReadText(record));
}

TEST_F(PresetBrowser, TheMainMenuStopsAtItsLastPlace)
{
    // 300 presets are more than the menu's places can hold. The zero-padded numbers make the order
    // by name the same as the order by number.
    for (int i = 0; i < 300; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d", i);
        Make("", name);
    }
    OpenMenu();
    // Six commands, three separators, and presets up to place 255.
    EXPECT_EQ(9 + CPresetBrowser::kMainMapSize - CPresetBrowser::kCommandCount,
              browser->getMainMenu()->getNbEntries());
    // Of the 256 places six go to commands and none to categories here, which leaves 250 for
    // presets: the last place, 255, is P249.
    Choose(CPresetBrowser::kMainMapSize - 1);
    EXPECT_EQ("P249", Current());
    // Place 261 lies past the end of the map. It has to be ignored, leaving the current preset as
    // it was.
    Choose(CPresetBrowser::kMainMapSize + 5);
    EXPECT_EQ("P249", Current());
}

} // namespace
