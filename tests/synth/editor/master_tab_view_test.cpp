// The central display with the plug-in object behind the editor: its controls where the layout
// puts them, the page tabs and the pages shown only when the plug-in answers, the copy and paste
// buttons, the bank buttons and the program menu, renaming through the name edit with the host's
// keys, the preset menu's file dialogs through the dialog hook, and windows opened and closed on
// every page.

#include "tests/synth/editor/editor_fixture.h"

#include "os/dialogs.h"
#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/text_edit.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/value_ids.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/support/counting_allocator.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace editortest;

// Opens the editor for every test and works on its central display. A change made through the
// plug-in object reaches the display at the next idle, which is why most helpers and tests pair
// the two and some check the state in between.
class MasterTab : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // GTEST_SKIP returns from this function alone, so a derived SetUp that calls it has to
        // check IsSkipped before it goes on.
        if (!makeWindow())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(open());
        idle();
        tabs = editor->masterTabView;
    }
    OSVEL::CVSTEffect& object() const { return plugin->object(); }
    int32_t program() const
    {
        // Starting at -1, which is no program number, makes a request that fills in nothing
        // visible in the comparison.
        int32_t number = -1;
        object().GetValueById(&number, kIdProgram);
        return number;
    }
    // The number is taken by value because SetValueById needs the address of a variable. The idle
    // lets the display follow before the caller looks at it.
    void select(int32_t number)
    {
        object().SetValueById(&number, kIdProgram);
        idle();
    }
    std::string name(int32_t number) const
    {
        // The same structure carries the question and the answer: program goes in and name comes
        // back. Zeroing it makes the name an empty string if nothing is written.
        ProgramNameRequest request{};
        request.program = number;
        object().GetValueById(&request, kIdProgramName);
        return request.name;
    }
    // The page as the plug-in stores it, which may run ahead of tabs->currentPage until the next
    // idle.
    int32_t storedPage() const { return object().Values().Number(kIdPage); }
    std::string entry(int32_t index) const
    {
        // A std::string must not be built from a null pointer, so a missing entry gets a text of
        // its own that shows up in a failed comparison.
        const char* text = tabs->programMenu->getEntry(index);
        return text != nullptr ? text : "(none)";
    }
    std::string currentEntry() const { return entry(tabs->programMenu->getCurrent()); }
    // A press and release at the middle of control, as the pointer gives them.
    void click(const CControl* control)
    {
        // The view's rectangle is relative to its parent and the frame expects its own
        // coordinates, hence localToFrame. Going through the frame also exercises the search for
        // the view under the pointer.
        CRect rect = control->getViewSize();
        control->localToFrame(rect);
        CPoint at((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        editor->getFrame()->onMouseDown(at, kLButton);
        editor->getFrame()->onMouseUp(at, kLButton);
    }
    void choose(COptionMenuFix* menu, int32_t index)
    {
        // Setting the value and reporting it to the editor replaces the popup, which would
        // otherwise wait for a user.
        menu->setValue(static_cast<float>(index));
        editor->valueChanged(menu);
    }
    void type(const std::string& text)
    {
        // Characters are sent without a virtual key, and key() below sends a virtual key without a
        // character, as a host tells the two apart.
        for (char c : text)
            plugin->dispatch(effEditKeyDown, c);
    }
    void key(int virt) { plugin->dispatch(effEditKeyDown, 0, virt); }
    int32_t indexOf(const CView* view) const
    {
        // Child views are drawn in index order, so a larger index lies on top. A view that is not
        // a child gives -1.
        for (int32_t i = 0; i < tabs->getNbViews(); ++i)
            if (tabs->getView(i) == view)
                return i;
        return -1;
    }

    // Belongs to the editor and is taken after open(), so it is good only while that window stays
    // open.
    CMasterTabView* tabs = nullptr;
};

TEST_F(MasterTab, EveryControlStandsAtItsPlaceAndReportsToItsListener)
{
    // The values index the listeners array in the loop below, so the order here and there must
    // agree.
    enum Listener
    {
        kNobody,
        kView,
        kEditor
    };
    struct Row
    {
        const CControl* control;
        CRect rect;
        int32_t picture; // 0: none
        int32_t tag;
        Listener listener;
        bool attached;
    };
    // The first three rows hold state without being seen: empty rectangles, no listener or picture
    // needed, not attached. The name edit has a place but is attached only during a rename.
    std::vector<Row> rows = {
        {tabs->pageControl, {0, 0, 0, 0}, 0, 1005, kNobody, false},
        {tabs->bankControl, {0, 0, 0, 0}, 0, 1007, kNobody, false},
        {tabs->pageTabs[8], {0, 0, 0, 0}, 0, 8, kView, false},
        {tabs->bankButtons[0], {10, 8, 26, 27}, 10062, 11, kView, true},
        {tabs->bankButtons[1], {26, 8, 42, 27}, 10063, 12, kView, true},
        {tabs->bankButtons[2], {42, 8, 58, 27}, 10064, 13, kView, true},
        {tabs->bankButtons[3], {58, 8, 75, 27}, 10065, 14, kView, true},
        {tabs->programMenu, {88, 8, 330, 25}, 0, 1035, kEditor, true},
        {tabs->renameSwitch, {75, 8, 90, 27}, 10066, 15, kView, true},
        {tabs->nameEdit, {91, 8, 330, 25}, 0, 1036, kEditor, false},
        {tabs->presetMenu, {10, 28, 92, 45}, 0, 1037, kEditor, true},
        {tabs->copyButton, {319, 50, 332, 63}, 10056, 1009, kEditor, true},
        {tabs->pasteButton, {331, 50, 344, 63}, 10057, 1010, kEditor, true},
        {tabs->previousButton, {331, 8, 346, 17}, 10060, 1033, kEditor, true},
        {tabs->nextButton, {331, 17, 346, 27}, 10061, 1034, kEditor, true},
    };
    // Parameter tags from top to bottom. They are not in ascending order: the third switch, at
    // index 2, belongs to 223.
    const int32_t switchTags[] = {217, 221, 223, 218, 222, 220, 224, 219};
    for (int32_t k = 0; k < 8; ++k)
    {
        // For k = 3 this gives top 96, bottom 113, picture 10026 and tag 3. Tabs are 17 high at a
        // distance of 16, so neighbours share one pixel row.
        rows.push_back({tabs->pageTabs[k], {26, 48 + 16 * k, 101, 65 + 16 * k}, 10023 + k, k, kView, true});
        rows.push_back({tabs->effectSwitches[k],
                        {10, 48 + 16 * k, 28, 66 + 16 * k},
                        10031,
                        switchTags[k],
                        kEditor,
                        true});
    }
    for (const Row& row : rows)
    {
        SCOPED_TRACE("tag " + std::to_string(row.tag));
        ASSERT_NE(nullptr, row.control);
        const CRect& rect = row.control->getViewSize();
        EXPECT_EQ(row.rect.left, rect.left);
        EXPECT_EQ(row.rect.top, rect.top);
        EXPECT_EQ(row.rect.right, rect.right);
        EXPECT_EQ(row.rect.bottom, rect.bottom);
        EXPECT_EQ(row.tag, row.control->getTag());
        // A control with no listener is compared with the null pointer, so the first two rows are
        // checked like the rest.
        const CControlListener* listeners[] = {nullptr, tabs, editor};
        EXPECT_EQ(listeners[row.listener], row.control->getListener());
        EXPECT_EQ(row.attached, tabs->isChild(row.control));
        EXPECT_EQ(row.picture,
                  row.control->getBackground() ? row.control->getBackground()->getResourceId() : 0);
    }
    // The program menu lists 32 entries per column with a check on the current one; the preset
    // menu shows only the artwork below it.
    EXPECT_EQ(32, tabs->programMenu->getNbItemsPerColumn());
    EXPECT_NE(0, tabs->programMenu->getStyle() & kCheckStyle);
    EXPECT_NE(0, tabs->presetMenu->getStyle() & kNoTextStyle);
    const std::vector<std::string> presets = {"Load Preset (.fxp)",
                                              "Save Preset (.fxp)",
                                              "Load Bank (.fxb)",
                                              "Save Bank (.fxb)",
                                              "-",
                                              "Copy Preset",
                                              "Paste Preset",
                                              "Insert Preset",
                                              "Delete Preset",
                                              "Init Preset",
                                              "Randomize Preset",
                                              "Reset Preset",
                                              "-",
                                              "About"};
    // The position in this list is the number that choose() passes: 0 to 3 are the files, 5 to 11
    // the program commands, 13 the about page, and 4 and 12 the separators. The size is asserted
    // before the loop reads entries.
    ASSERT_EQ(static_cast<int32_t>(presets.size()), tabs->presetMenu->getNbEntries());
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(presets[i], tabs->presetMenu->getEntry(static_cast<int32_t>(i)));
    // The effect switches show their parameters.
    object().setParameter(223, 1.0f);
    idle();
    EXPECT_EQ(1.0f, tabs->effectSwitches[2]->getValue());
}

// Follows a page choice through its two stages: the click stores the page in the plug-in at once,
// and the display changes at the idle that handles the plug-in's answer.
TEST_F(MasterTab, APageTabAsksThePlugInAndThePageShowsWhenItAnswers)
{
    ASSERT_EQ(0, tabs->currentPage);
    EXPECT_EQ(1.0f, tabs->pageTabs[0]->getValue());
    click(tabs->pageTabs[3]);
    EXPECT_EQ(3, storedPage()) << "the choice goes to the plug-in";
    EXPECT_EQ(0, tabs->currentPage) << "and shows when the plug-in answers";
    idle();
    EXPECT_EQ(3, tabs->currentPage);
    EXPECT_TRUE(tabs->isChild(tabs->pages[3]));
    EXPECT_FALSE(tabs->isChild(tabs->pages[0]));
    EXPECT_EQ(1.0f, tabs->pageTabs[3]->getValue());
    EXPECT_EQ(0.0f, tabs->pageTabs[0]->getValue());
    EXPECT_GT(indexOf(tabs->copyButton), indexOf(tabs->pages[3])) << "the buttons lie above the page";
    EXPECT_GT(indexOf(tabs->pasteButton), indexOf(tabs->pages[3]));

    // The shown page's tab sends nothing.
    object().Values().SetNumber(kIdPage, 5);
    // The 5 was written into the stored values behind the display's back. A click that sent its
    // page would overwrite it with 3, so finding 5 afterwards proves that nothing was sent.
    click(tabs->pageTabs[3]);
    EXPECT_EQ(5, storedPage());
    idle();
    EXPECT_EQ(3, tabs->currentPage);

    // The about page, from the preset menu, takes the copy and paste buttons away.
    choose(tabs->presetMenu, 13);
    idle();
    // Page 8 has no tab among the eight visible ones, so the old tab goes dark and none takes its
    // place.
    EXPECT_EQ(8, tabs->currentPage);
    EXPECT_TRUE(tabs->isChild(tabs->pages[8]));
    EXPECT_FALSE(tabs->isChild(tabs->pages[3]));
    EXPECT_EQ(0.0f, tabs->pageTabs[3]->getValue());
    EXPECT_FALSE(tabs->isChild(tabs->copyButton));
    EXPECT_FALSE(tabs->isChild(tabs->pasteButton));
    click(tabs->pageTabs[0]);
    idle();
    EXPECT_EQ(0, tabs->currentPage);
    // The buttons were removed for the about page, so they must come back above the new page;
    // below it they would be hidden and out of the mouse's reach.
    EXPECT_GT(indexOf(tabs->copyButton), indexOf(tabs->pages[0]));
    EXPECT_GT(indexOf(tabs->pasteButton), indexOf(tabs->pages[0]));
    // The page shown, shown again (the plug-in told of it twice): its tab stays lit.
    tabs->setPage(0);
    // Here the old and the new tab are the same control. Lighting the new one first and then
    // darkening the old one would leave it dark.
    EXPECT_EQ(1.0f, tabs->pageTabs[0]->getValue());
    int shown = 0;
    for (CPanelView* page : tabs->pages)
        shown += tabs->isChild(page) ? 1 : 0;
    EXPECT_EQ(1, shown);
}

TEST_F(MasterTab, BankButtonsAndTheProgramMenuChooseProgramsOfTheBankShown)
{
    // Filling bank 0 shows entries 001 to 128.
    ASSERT_EQ(128, tabs->programMenu->getNbEntries());
    // Entries carry a number counted from one, three digits wide, then a colon and a space: five
    // characters before the name.
    EXPECT_EQ("001: ", entry(0).substr(0, 5));
    EXPECT_EQ("128: ", entry(127).substr(0, 5));
    EXPECT_EQ(1.0f, tabs->bankButtons[0]->getValue());

    select(5);
    // A bank button keeps the position within the bank: program 5 moved to bank 2 is 2 * 128 + 5 =
    // 261, listed as 262. The list is refilled at once, while the current entry and the lit button
    // are checked after the idle.
    click(tabs->bankButtons[2]);
    EXPECT_EQ(261, program());
    ASSERT_EQ(128, tabs->programMenu->getNbEntries());
    EXPECT_EQ("257: " + name(256), entry(0));
    EXPECT_EQ("384: " + name(383), entry(127));
    idle();
    EXPECT_EQ("262: " + name(261), currentEntry());
    EXPECT_EQ(1.0f, tabs->bankButtons[2]->getValue());
    EXPECT_EQ(0.0f, tabs->bankButtons[0]->getValue());

    // The bank shown: nothing sent.
    object().setProgram(5);
    // No idle has run since setProgram(5), so the display still shows bank 2 and its button has
    // nothing to choose. Had it sent a program, the answer would be 261.
    click(tabs->bankButtons[2]);
    EXPECT_EQ(5, program());

    // Previous from program 0 wraps into bank 3.
    select(0);
    EXPECT_EQ(1.0f, tabs->bankButtons[0]->getValue());
    // Going back from 0 wraps to 511, the last of 512 programs: bank 511 / 128 = 3, entry 127,
    // listed as 512.
    click(tabs->previousButton);
    EXPECT_EQ(511, program());
    idle();
    EXPECT_EQ(3, tabs->currentBank);
    EXPECT_EQ(1.0f, tabs->bankButtons[3]->getValue());
    EXPECT_EQ(0.0f, tabs->bankButtons[0]->getValue());
    EXPECT_EQ("385: ", entry(0).substr(0, 5));
    EXPECT_EQ("512: " + name(511), currentEntry());
    click(tabs->nextButton);
    EXPECT_EQ(0, program());
    idle();
    EXPECT_EQ(0, tabs->currentBank);

    // An entry of the bank shown.
    click(tabs->bankButtons[3]);
    // Program 0 moved to bank 3 is 384; entry 5 of that bank is 384 + 5 = 389, listed as 390.
    choose(tabs->programMenu, 5);
    EXPECT_EQ(389, program());
    idle();
    EXPECT_EQ("390: " + name(389), currentEntry());
}

// A MIDI program change arrives on the audio thread: the plug-in's notifications from there are
// only recorded, without allocating; the bank, the list and its entry change at the next idle.
TEST_F(MasterTab, ProgramNotificationsFromTheAudioThreadAllocateNothingAndShowAtTheIdle)
{
    const std::string before = currentEntry();
    // The value -1 cannot be mistaken for a count of zero should the thread not get as far as
    // storing one.
    int64_t allocations = -1;
    std::thread audio(
        [&]
        {
            // The scope opens inside the thread and is read before the lambda ends, so creating
            // and joining the thread stays out of the count.
            testsupport::AllocationScope scope;
            object().SetProgramAtTime(0, 300); // notification 6
            const int32_t program = 300;
            editor->HandleNotification(8, &program, nullptr);
            // This text is handed to the editor alone and no rename is made in the plug-in, so the
            // entry checked at the end must come from the recorded notification.
            editor->HandleNotification(7, &program, "Renamed by MIDI");
            allocations = scope.allocations();
        });
    // The join makes the count written by the thread readable here without further locking.
    audio.join();
    EXPECT_EQ(0, allocations);
    EXPECT_EQ(0, tabs->currentBank) << "nothing shown before the idle";
    EXPECT_EQ(before, currentEntry());
    idle();
    // Program 300 lies in bank 300 / 128 = 2 at entry 300 - 256 = 44, listed as 301. Entry 43,
    // program 299, shows that its neighbour kept its own name.
    EXPECT_EQ(2, tabs->currentBank);
    EXPECT_EQ(1.0f, tabs->bankButtons[2]->getValue());
    EXPECT_EQ(0.0f, tabs->bankButtons[0]->getValue());
    ASSERT_EQ(128, tabs->programMenu->getNbEntries());
    EXPECT_EQ("257: " + name(256), entry(0));
    EXPECT_EQ("300: " + name(299), entry(43));
    EXPECT_EQ("301: Renamed by MIDI", currentEntry());
}

TEST_F(MasterTab, RenamingStartsWithTheNameAndOnlyEnterSendsIt)
{
    select(16);
    char lead[] = "Lead";
    object().SetValueById(lead, kIdRenameProgram);
    idle();
    ASSERT_EQ("017: Lead", currentEntry());

    // The switch attaches the name edit, fills it with the current entry's text after the number,
    // and gives it the focus so that the host's keys reach it.
    click(tabs->renameSwitch);
    EXPECT_EQ(1.0f, tabs->renameSwitch->getValue());
    ASSERT_TRUE(tabs->isChild(tabs->nameEdit));
    EXPECT_EQ("Lead", std::string(tabs->nameEdit->getText()));
    EXPECT_TRUE(tabs->nameEdit->isEditing());
    EXPECT_EQ(tabs->nameEdit, editor->getFrame()->getFocusView());
    // Typing adds to the name the edit starts with, so its four letters are deleted first.
    for (int i = 0; i < 4; ++i)
        key(VKEY_BACK);
    type("Bass");
    key(VKEY_RETURN);
    // Return stores the name immediately, so no idle is needed before this check; the list entry
    // is compared after one.
    EXPECT_EQ("Bass", name(16));
    EXPECT_FALSE(tabs->isChild(tabs->nameEdit)) << "put aside when the editing ends";
    EXPECT_EQ(0.0f, tabs->renameSwitch->getValue());
    idle();
    EXPECT_EQ("017: Bass", currentEntry());

    // Escape, and the focus going elsewhere, send nothing.
    click(tabs->renameSwitch);
    type("Drum");
    key(VKEY_ESCAPE);
    click(tabs->renameSwitch);
    type("Pad");
    // Taking the focus away ends the edit as a click elsewhere would. It has to put the name edit
    // aside and switch the button off, but store nothing.
    editor->getFrame()->setFocusView(nullptr);
    EXPECT_FALSE(tabs->isChild(tabs->nameEdit));
    EXPECT_EQ(0.0f, tabs->renameSwitch->getValue());
    idle();
    EXPECT_EQ("Bass", name(16));
    EXPECT_EQ("017: Bass", currentEntry());

    // A name of 40 characters is stored as its first 32.
    click(tabs->renameSwitch);
    for (int i = 0; i < 4; ++i)
        key(VKEY_BACK);
    type("Forty characters make a name too long!!");
    // The keypad's Enter has to send the name just as Return did above. The first 32 characters
    // end right after "too".
    key(VKEY_ENTER);
    EXPECT_EQ("Forty characters make a name too", name(16));

    // An entry too short to hold its number starts an empty name.
    tabs->programMenu->setEntry(16, "17");
    // The entry "17" is shorter than the five characters of number and separator, so taking the
    // text from position five would read beyond its end.
    click(tabs->renameSwitch);
    EXPECT_EQ("", std::string(tabs->nameEdit->getText()));
    key(VKEY_ESCAPE);

    // The display answers only the container check; a focus lost with the switch off changes
    // nothing.
    EXPECT_EQ(kMessageNotified, tabs->notify(nullptr, kMsgCheckIfViewContainer));
    // The switch is off here, so no rename is open and the lost focus belongs to nobody.
    EXPECT_EQ(kMessageUnknown, tabs->notify(tabs->nameEdit, kMsgLooseFocus));
    EXPECT_EQ(0.0f, tabs->renameSwitch->getValue());
    EXPECT_FALSE(tabs->isChild(tabs->nameEdit));
}

// The preset menu's entries 5 to 11 act on the current program; the list follows each.
TEST_F(MasterTab, ThePresetMenusProgramCommandsActOnTheCurrentProgramAndTheListFollows)
{
    // The label is taken by value because SetValueById gets a writable pointer. Renaming acts on
    // the current program, so the program is selected first and stays current afterwards.
    const auto rename = [&](int32_t number, std::string label)
    {
        select(number);
        object().SetValueById(label.data(), kIdRenameProgram);
        idle();
    };
    rename(11, "Eleven");
    rename(10, "Ten");
    // Renamed last, so program 3 is the current one when the copy command runs.
    rename(3, "Three");
    const auto command = [&](int32_t entry)
    {
        choose(tabs->presetMenu, entry);
        idle();
    };

    command(5); // copy "Three"
    select(10);
    command(6); // paste it over "Ten"
    EXPECT_EQ("Three", name(10));
    EXPECT_EQ("011: Three", currentEntry());

    // The paste left "Three" here; a name of its own makes the shift by the insert visible. The
    // copied program is still held: inserted at 10, it moves "Ten" to 11 and "Eleven" to 12.
    rename(10, "Ten");
    command(7); // insert the copy before "Ten"
    EXPECT_EQ("Three", name(10));
    EXPECT_EQ("Ten", name(11));
    EXPECT_EQ("Eleven", name(12));
    EXPECT_EQ("012: Ten", entry(11));
    EXPECT_EQ("013: Eleven", entry(12));
    command(8); // and delete it again
    EXPECT_EQ("Ten", name(10));
    EXPECT_EQ("Eleven", name(11));
    EXPECT_EQ("011: Ten", currentEntry());
    EXPECT_EQ("012: Eleven", entry(11));

    command(9); // initialise
    EXPECT_EQ("Init", name(10));
    EXPECT_EQ("011: Init", currentEntry());

    const auto values = [&]
    {
        std::vector<float> all;
        for (int32_t i = 0; i < CGuiEditor::kParameterCount; ++i)
            all.push_back(object().getParameter(i));
        return all;
    };
    const std::vector<float> initialised = values();
    command(10); // randomise
    EXPECT_NE(initialised, values());
    select(3);
    const std::vector<float> three = values();
    // The new value lies on the far side of the middle, so it differs from the old one whatever
    // that was: 0.3 becomes 0.9 and 0.7 becomes 0.1.
    object().setParameter(42, three[42] < 0.5f ? 0.9f : 0.1f);
    command(11); // reset to the program as last loaded or saved (a rename is no save)
    EXPECT_EQ(three, values());
    EXPECT_EQ("004: " + name(3), currentEntry());

    // The separators do nothing.
    for (int32_t separator : {4, 12})
    {
        command(separator);
        EXPECT_EQ(three, values());
        EXPECT_EQ(3, program());
        EXPECT_EQ(0, tabs->currentPage);
    }
}

// Gives the display tests a scratch folder, registered with the plug-in as its bank folder, and
// answers the file dialogs through a hook so that none opens.
class PresetFiles : public MasterTab
{
protected:
    void SetUp() override
    {
        MasterTab::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function but not this one. Without
        // this check the lines below would go on with a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(folder.made());
        // The folder the plug-in keeps for banks.
        std::string bankFolder = folder.path("");
        ASSERT_TRUE(object().SetValueById(bankFolder.data(), kIdBankFolder));
    }
    // Runs preset menu entry with the dialog answering answer (empty: cancelled).
    os::FileDialogRequest run(int32_t entry, const std::string& answer)
    {
        // Stays empty if no dialog is requested, so a command that asks for nothing fails the
        // caller's comparison of title and types.
        os::FileDialogRequest asked;
        // The hook lasts until run() returns, which covers both the command and the idle after it.
        os::ScopedFileDialogHook hook(
            [&](const os::FileDialogRequest& request)
            {
                asked = request;
                return answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{answer};
            });
        choose(tabs->presetMenu, entry);
        idle();
        return asked;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder.path(name)); }
    std::string status() const { return tabs->statusLines[0]->getText(); }
    std::vector<uint8_t> bankChunk() const
    {
        void* data = nullptr;
        // The false asks for the whole bank rather than one program. The memory behind data
        // belongs to the plug-in, so the bytes are copied out before another call can change them.
        const VstInt32 size = object().getChunk(&data, false);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    testhost::ScratchFolder folder;
};

TEST_F(PresetFiles, EachDialogAsksForItsFileAndASaveGetsItsExtension)
{
    struct Dialog
    {
        int32_t entry;
        os::FileDialogKind kind;
        const char* title;
        const char* type;
        const char* extension;
        bool bankFolder;
    };
    const Dialog dialogs[] = {
        {0, os::FileDialogKind::Open, "Open Marvane1 Preset", "Preset File", "fxp", false},
        {1, os::FileDialogKind::Save, "Save Marvane1 Preset", "Preset File", "fxp", false},
        {2, os::FileDialogKind::Open, "Open Marvane1 Bank", "Bank File", "fxb", true},
        {3, os::FileDialogKind::Save, "Save Marvane1 Bank", "Bank File", "fxb", true},
    };
    const std::string shownBefore = status();
    for (const Dialog& d : dialogs)
    {
        SCOPED_TRACE(d.title);
        // An empty answer cancels the dialog, so this loop looks at the requests alone and must
        // leave the folder and the status line as they were.
        const os::FileDialogRequest asked = run(d.entry, "");
        EXPECT_EQ(d.kind, asked.kind);
        EXPECT_EQ(d.title, asked.title);
        ASSERT_EQ(1u, asked.types.size());
        EXPECT_EQ(d.type, asked.types[0].name);
        EXPECT_EQ(d.extension, asked.types[0].extension);
        // Bank dialogs start in the folder registered in SetUp; preset dialogs name no start
        // folder.
        EXPECT_EQ(d.bankFolder ? folder.path("") : "", asked.startFolder);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path(""))) << "a cancel does nothing";
    EXPECT_EQ(shownBefore, status());

    std::filesystem::create_directory(folder.path("dir.d"));
    struct Save
    {
        int32_t entry;
        const char* typed;
        const char* saved;
    };
    // An extension counts in upper or lower case, so "y.FXP" stays as it is. Another ending is
    // kept and the right one added after it, and the dot in "dir.d" must not pass for an extension
    // of "x".
    const Save saves[] = {
        {1, "x", "x.fxp"}, {1, "y.FXP", "y.FXP"}, {1, "x.v2", "x.v2.fxp"}, {1, "dir.d/x", "dir.d/x.fxp"},
        {3, "b", "b.fxb"}, {3, "c.fXb", "c.fXb"},
    };
    for (const Save& s : saves)
    {
        SCOPED_TRACE(s.typed);
        run(s.entry, folder.path(s.typed));
        EXPECT_TRUE(exists(s.saved));
        // When the extension was added, the name as typed must not exist beside the saved file.
        EXPECT_TRUE(std::string(s.typed) == s.saved || !exists(s.typed)) << "saved under one name only";
    }
}

TEST_F(PresetFiles, APathTooLongForItsExtensionIsRefusedWithAMessage)
{
    // 1020 characters: the path fits the dialog's buffer, but not with ".fxp" after it.
    std::string path = folder.path("");
    // Every "./" stays in the same folder, so the path grows without naming another one. The loop
    // stops at 1019 or 1020 characters and the resize settles it at 1019, leaving room for the
    // final letter.
    while (path.size() < 1019)
        path += "./";
    path.resize(1019, '/');
    path += "x";
    ASSERT_EQ(1020u, path.size());
    run(1, path);
    EXPECT_EQ("File name too long", status());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path(""))) << "nothing written";
    // Three fewer fit.
    run(1, path.substr(0, 1013) + "x");
    // The second path has 1013 + 1 = 1014 characters, 1018 with the extension, against 1020 + 4 =
    // 1024 for the refused one.
    EXPECT_FALSE(std::filesystem::is_empty(folder.path("")));
}

TEST_F(PresetFiles, ABankAndAProgramSavedAndLoadedAgainRestoreWhatWasSaved)
{
    // The first and the last program are among these, and 200 lies between them in bank 1.
    // Parameter 42 becomes 0, 0.2 and 0.511, so a program restored to the wrong place would show.
    for (int32_t number : {0, 200, 511})
    {
        select(number);
        std::string label = "Program " + std::to_string(number);
        object().SetValueById(label.data(), kIdRenameProgram);
        object().setParameter(42, static_cast<float>(number) / 1000.0f);
    }
    const std::vector<uint8_t> saved = bankChunk();
    run(3, folder.path("bank"));
    ASSERT_TRUE(exists("bank.fxb"));
    // Everything set above is overwritten, so a load that does nothing cannot pass.
    for (int32_t number : {0, 200, 511})
    {
        select(number);
        char other[] = "Changed";
        object().SetValueById(other, kIdRenameProgram);
        object().setParameter(42, 0.9f);
    }
    run(2, folder.path("bank.fxb"));
    EXPECT_EQ("001: Program 0", entry(0)) << "the list shows the bank loaded";
    select(511); // the program current when the bank was saved
    EXPECT_EQ(saved, bankChunk()) << "every program's name and values";
    EXPECT_EQ("Program 0", name(0));
    EXPECT_EQ("Program 511", name(511));

    select(200);
    // Program 200 is saved alone with the parameter at 0.2. The changes to the value and the name
    // after it are what the load has to undo.
    run(1, folder.path("one"));
    ASSERT_TRUE(exists("one.fxp"));
    object().setParameter(42, 0.75f);
    char other[] = "Other";
    object().SetValueById(other, kIdRenameProgram);
    run(0, folder.path("one.fxp"));
    EXPECT_NEAR(0.2f, object().getParameter(42), 1e-6f);
    EXPECT_EQ("Program 200", name(200));
    EXPECT_EQ("Program 0", name(0)) << "the others untouched";
}

TEST_F(PresetFiles, AFileThatCannotBeReadOrWrittenShowsThePlugInsMessageAndChangesNothing)
{
    {
        // The inner block closes the stream, so the text is on disk before the plug-in reads the
        // file.
        std::ofstream garbage(folder.path("garbage.fxb"), std::ios::binary);
        garbage << "not a bank at all, only some text of a good length for a header";
    }
    struct Case
    {
        int32_t entry;
        const char* chosen;
        const char* message;
    };
    // The cases fail at different stages: opening a file that is not there, recognising the
    // contents of one that is, and writing into a folder that does not exist.
    const Case cases[] = {
        {0, "missing.fxp", "Unable to open file"},
        {2, "garbage.fxb", "Invalid preset file"},
        {1, "no folder/x", "Error writing preset file"},
        {3, "no folder/x", "Error writing preset file"},
    };
    const std::vector<uint8_t> before = bankChunk();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // The last two cases expect the same message, so the line is blanked first; otherwise the
        // text left by one could satisfy the next.
        editor->ShowStatusMessage("");
        run(c.entry, folder.path(c.chosen));
        EXPECT_EQ(c.message, status());
        EXPECT_EQ(before, bankChunk()) << "every program as it was";
    }
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(exists("no folder"));
}

// Each page shown, a rename open or not: every view the display holds goes with the window (the
// leak sanitizer of the address-sanitized build checks the memory).
TEST_F(EditorTest, WindowsOpenAndCloseOnEveryPage)
{
    REQUIRE_WINDOW();
    for (int32_t page = 0; page < CMasterTabView::kPageCount; ++page)
    {
        // No window is open at this point, so the page is only stored; each open() below has to
        // bring it up by itself, before an idle has run.
        ASSERT_TRUE(plugin->object().SetValueById(&page, kIdPage));
        for (int round = 0; round < 100; ++round)
        {
            ASSERT_TRUE(open());
            ASSERT_EQ(page, editor->masterTabView->currentPage);
            // One round in ten closes the window with a rename open. The name edit is then
            // attached to the display, while in the other rounds it is detached, and it has to be
            // released in both states.
            if (round % 10 == 0)
            {
                CMasterTabView* tabs = editor->masterTabView;
                // The value is set and reported by hand in place of a click.
                tabs->renameSwitch->setValue(1.0f);
                tabs->valueChanged(tabs->renameSwitch);
                ASSERT_TRUE(tabs->isChild(tabs->nameEdit));
            }
            if (round % 10 == 0)
                idle(); // drawn too
            close();
        }
    }
}

} // namespace
