// What the editor does with its controls' reports and with the parameter values the plug-in shows
// it: parameters out as automation and back through the echo, list entries converted both ways,
// the commands, section copy and paste, hidden controls that follow, the status lines, and a
// knob dragged with the X server's pointer.

#include "tests/synth/editor/editor_fixture.h"

#include "sdk/vstgui/text_edit.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/osc_part_views.h"
#include "synth/editor/parameter_lists.h"
#include "synth/editor/v_slider.h"
#include "synth/editor/value_ids.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/common/x11_input.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace editortest;
using synthtest::Answers;
using synthtest::HostAutomation;

// A control of the editor with any tag, as the views' menus, buttons and edits report.
class Reporter
{
public:
    explicit Reporter(CGuiEditor* editor) : editor_(editor) {}
    ~Reporter()
    {
        for (CControl* control : made_)
            control->forget();
    }
    void send(int32_t tag, float value)
    {
        auto* control = new CControl(CRect(0, 0, 1, 1), editor_, tag);
        made_.push_back(control);
        control->setValue(value);
        editor_->valueChanged(control);
    }
    // A press (1.0) and its release (0.0), as a push button sends them.
    void click(int32_t tag)
    {
        send(tag, 1.0f);
        send(tag, 0.0f);
    }

private:
    CGuiEditor* editor_;
    std::vector<CControl*> made_;
};

std::vector<HostAutomation> Values(const std::vector<HostAutomation>& log)
{
    std::vector<HostAutomation> values;
    for (const HostAutomation& record : log)
        if (!record.begin && !record.end)
            values.push_back(record);
    return values;
}

class ControlEvents : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (!makeWindow())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(open());
        idle();
        Answers().automation.clear();
    }
    float parameter(int32_t index) const { return plugin->object().getParameter(index); }
    void setParameter(int32_t index, float value) { plugin->object().setParameter(index, value); }
    int32_t program() const
    {
        int32_t number = -1;
        plugin->object().GetValueById(&number, kIdProgram);
        return number;
    }
    std::string statusText(int32_t id, int32_t index) const
    {
        ParameterTextRequest request{};
        request.index = index;
        plugin->object().GetValueById(&request, id);
        return request.text;
    }
    // The four status lines show parameter index as the plug-in names it.
    void expectStatusOf(int32_t index) const
    {
        CLabel* const* lines = editor->masterTabView->statusLines;
        EXPECT_EQ(statusText(kIdParameterName, index), lines[0]->getText()) << index;
        EXPECT_EQ("=", std::string(lines[1]->getText()));
        EXPECT_EQ(statusText(kIdParameterDisplay, index), lines[2]->getText()) << index;
        EXPECT_EQ(statusText(kIdParameterLabel, index), lines[3]->getText()) << index;
    }
};

TEST_F(ControlEvents, AParameterGoesOutAsAutomationAndItsControlsFollowTheEcho)
{
    editor->partAOscView->knobVolume1->setValue(0.625f);
    editor->valueChanged(editor->partAOscView->knobVolume1);
    EXPECT_EQ(91, editor->lastTouchedParameter);
    EXPECT_EQ(0.625f, parameter(91));
    EXPECT_EQ((std::vector<HostAutomation>{{91, 0.625f, false, false}}), Answers().automation);
    // The plug-in shows the change back at the idle: the status lines name it.
    idle();
    expectStatusOf(91);
    EXPECT_EQ(1u, Answers().automation.size()) << "setting a control tells nobody again";

    // The host's change of the last touched parameter rewrites the lines; one of another
    // parameter moves its control only.
    setParameter(91, 0.25f);
    idle();
    expectStatusOf(91);
    EXPECT_EQ(0.25f, editor->partAOscView->knobVolume1->getValue());
    setParameter(81, 0.75f);
    idle();
    expectStatusOf(91);
    EXPECT_EQ(0.75f, editor->partAOscView->knobDetune1->getValue());
    // A line is redrawn only when its text changes.
    editor->getFrame()->idle();
    setParameter(91, 0.25f);
    editor->setParameter(91, 0.25f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(editor->masterTabView->statusLines[i]->isDirty()) << i;
}

TEST_F(ControlEvents, AParameterWithoutAControlStillShowsInTheStatusLines)
{
    Reporter reporter(editor);
    reporter.send(64, 0.3f); // "LFO 2 Gain": no control shows it
    EXPECT_EQ(64, editor->lastTouchedParameter);
    EXPECT_EQ(0.3f, parameter(64));
    idle();
    expectStatusOf(64);
}

TEST_F(ControlEvents, ListEntriesAndParameterValuesConvertBothWays)
{
    // Menus of list parameters, as their views will carry them.
    std::vector<COptionMenuFix*> menus;
    for (int32_t tag : {9, 12, 37, 207, 210, 213, 216, 225, 240})
    {
        auto* menu = new COptionMenuFix(CRect(0, 0, 10, 10), editor, tag);
        editor->modView->addView(menu);
        menus.push_back(menu);
    }
    editor->CollectTaggedControls();
    const auto menuOf = [&](int32_t tag)
    {
        for (COptionMenuFix* menu : menus)
            if (menu->getTag() == tag)
                return menu;
        return static_cast<COptionMenuFix*>(nullptr);
    };
    struct Case
    {
        int32_t tag;
        float entry;
        float value; // the parameter's value for entry
    };
    const Case chosen[] = {
        {9, 9.0f, 1.0f},          {9, 0.0f, 0.0f},        {9, 3.0f, 3.0f / 9},      {12, 4.0f, 1.0f},
        {37, 2.0f, 0.5f},         {216, 6.0f, 6.0f / 11}, {207, 11.0f, 1.0f},       {225, 22.0f, 19.0f / 32},
        {225, 0.0f, 0.0f},        {225, 2.0f, 1.0f / 32}, {240, 13.0f, 12.0f / 32}, {240, 15.0f, 13.0f / 32},
        {240, 30.0f, 27.0f / 32},
    };
    Reporter reporter(editor);
    for (const Case& c : chosen)
    {
        reporter.send(c.tag, c.entry);
        EXPECT_FLOAT_EQ(c.value, parameter(c.tag)) << c.tag << " entry " << c.entry;
        EXPECT_EQ(c.tag, editor->lastTouchedParameter) << "the parameter, not the entry, is touched";
        idle();
        EXPECT_EQ(c.entry, menuOf(c.tag)->getValue()) << c.tag << ": the echo shows the entry chosen";
    }
    const Case shown[] = {
        {9, 9.0f, 0.95f},         {9, 9.0f, 1.0f},    {9, 0.0f, 0.0f},          {12, 4.0f, 1.0f},
        {37, 1.0f, 0.3f},         {216, 6.0f, 0.5f},  {213, 11.0f, 1.0f},       {225, 30.0f, 27.0f / 32},
        {225, 30.0f, 0.9f},       {225, 30.0f, 1.0f}, {225, 13.0f, 12.0f / 32}, {225, 15.0f, 13.0f / 32},
        {225, 22.0f, 19.0f / 32}, {240, 0.0f, 0.0f},
    };
    for (const Case& c : shown)
    {
        setParameter(c.tag, c.value);
        idle();
        EXPECT_EQ(c.entry, menuOf(c.tag)->getValue()) << c.tag << " value " << c.value;
    }
    // A heading's entry, which its menu never reports, gives its own number / 32.
    EXPECT_FLOAT_EQ(14.0f / 32, MenuIndexToDestinationValue(14.0f));
    EXPECT_EQ(0.5f, ParameterToListEntry(91, 0.5f)) << "other parameters as they are";
}

TEST_F(ControlEvents, ASectionPastesWhatItsKindLastCopiedAsAutomation)
{
    Reporter reporter(editor);
    struct Case
    {
        int32_t copyTag, pasteTag;
        int32_t from, to, count; // first parameters and how many
        float stepPage;          // the arpeggiator's page switch while pasting
    };
    const Case cases[] = {
        {1015, 1022, 81, 117, 12, 0.0f}, // oscillator A1 into B2
        {1018, 1019, 117, 81, 12, 0.0f}, // and back
        {1023, 1028, 0, 4, 4, 0.0f},     // amplifier envelope A into B
        {1023, 1030, 0, 75, 4, 0.0f},    // into modulation envelope 2: one store for all envelopes
        {1011, 1014, 42, 48, 6, 0.0f},   // filter A into B
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.copyTag);
        for (int32_t i = 0; i < c.count; ++i)
        {
            setParameter(c.from + i, 0.05f + 0.07f * static_cast<float>(i));
            setParameter(c.to + i, 0.9f);
        }
        idle();
        Answers().automation.clear();
        const int32_t touched = editor->lastTouchedParameter;
        reporter.click(c.copyTag);
        EXPECT_TRUE(Answers().automation.empty()) << "a copy tells the host nothing";
        reporter.click(c.pasteTag);
        std::vector<HostAutomation> expected;
        for (int32_t i = 0; i < c.count; ++i)
        {
            expected.push_back({c.to + i, parameter(c.from + i), false, false});
            EXPECT_EQ(parameter(c.from + i), parameter(c.to + i)) << c.to + i;
        }
        EXPECT_EQ(expected, Answers().automation) << "each value once, in order; the releases add nothing";
        EXPECT_EQ(touched, editor->lastTouchedParameter);
    }
    idle();
    EXPECT_EQ(parameter(127), editor->partBOscView->knobVolume2->getValue()) << "the hidden panel follows";
}

TEST_F(ControlEvents, StepsAndPagesCopyWhatIsShown)
{
    Reporter reporter(editor);
    CSwitchButton* pageSwitch = editor->masterTabView->arpView->switchPage;
    for (int32_t s = 1; s <= 16; ++s)
        for (int32_t base : {148, 164, 180})
            setParameter(base + s, s <= 8 ? 0.01f * static_cast<float>(s) + base / 1000.0f : 0.95f);
    idle();
    reporter.click(1031); // steps 1 to 8 shown
    // Steps 9 to 16, as the plug-in answers the switch's right half.
    float second = 1.0f;
    plugin->object().SetValueById(&second, kIdStepPage);
    idle();
    ASSERT_EQ(1.0f, pageSwitch->getValue());
    Answers().automation.clear();
    reporter.click(1032);
    ASSERT_EQ(24u, Answers().automation.size());
    for (int32_t s = 9; s <= 16; ++s)
        for (int32_t base : {148, 164, 180})
            EXPECT_EQ(parameter(base + s - 8), parameter(base + s)) << base + s;
    EXPECT_EQ(164 + 9, Answers().automation[1].index) << "step by step: hold, transpose, velocity";

    // The effect pages copy the page shown.
    int32_t page = 3; // chorus, 14 to 20
    plugin->object().SetValueById(&page, kIdPage);
    idle();
    ASSERT_EQ(3, editor->masterTabView->currentPage);
    setParameter(14, 0.3f);
    reporter.click(1009);
    setParameter(14, 0.8f);
    reporter.click(1010);
    EXPECT_EQ(0.3f, parameter(14));
}

TEST_F(ControlEvents, NothingIsPastedBeforeItsKindWasCopiedAndUnknownTagsDoNothing)
{
    Reporter reporter(editor);
    std::vector<float> before;
    for (int32_t i = 0; i < CGuiEditor::kParameterCount; ++i)
        before.push_back(parameter(i));
    const int32_t touched = editor->lastTouchedParameter;
    int32_t page = 1;
    plugin->object().SetValueById(&page, kIdPage);
    idle();
    for (int32_t tag : {1010, 1013, 1014, 1019, 1020, 1021, 1022, 1027, 1028, 1029, 1030, 1032})
        reporter.click(tag);
    for (int32_t tag : {300, 243, 999, 1039, 5000, -1})
        reporter.send(tag, 1.0f);
    reporter.click(1015); // a copy of one kind fills no other
    reporter.click(1027);
    EXPECT_TRUE(Answers().automation.empty());
    for (int32_t i = 0; i < CGuiEditor::kParameterCount; ++i)
        EXPECT_EQ(before[static_cast<size_t>(i)], parameter(i)) << i;
    EXPECT_EQ(touched, editor->lastTouchedParameter);
}

TEST_F(ControlEvents, CommandsReachThePlugInWhenPressed)
{
    Reporter reporter(editor);
    // Programs: previous and next wrap at the ends, a release does nothing.
    reporter.send(1033, 1.0f);
    EXPECT_EQ(511, program());
    reporter.send(1033, 0.0f);
    reporter.send(1034, 0.0f);
    EXPECT_EQ(511, program());
    reporter.send(1034, 1.0f);
    EXPECT_EQ(0, program());
    // A bank: the same slot in it; the menu: the slot in the bank shown.
    reporter.send(1035, 5.0f);
    EXPECT_EQ(5, program());
    reporter.send(1007, 2.0f);
    EXPECT_EQ(261, program());
    editor->masterTabView->setBank(3);
    reporter.send(1035, 5.0f);
    EXPECT_EQ(389, program());
    reporter.send(1007, 4.0f); // no such bank
    EXPECT_EQ(389, program());

    // Pages: the plug-in keeps them and shows them back.
    reporter.send(1005, 4.0f);
    reporter.send(1006, 1.0f);
    idle();
    EXPECT_EQ(4, editor->masterTabView->currentPage);
    EXPECT_EQ(2, editor->masterTabView->arpView->shownPage);
    reporter.send(1037, 13.0f); // "About"
    idle();
    EXPECT_EQ(8, editor->masterTabView->currentPage);

    // The preset menu's program commands: "Init Preset" sets the program's defaults.
    setParameter(91, 0.123f);
    reporter.send(1037, 9.0f);
    EXPECT_NE(0.123f, parameter(91));

    // The learn switch and its reset.
    reporter.send(1000, 1.0f);
    float learn = 0.0f;
    plugin->object().GetValueById(&learn, kIdLearnSwitch);
    EXPECT_EQ(1.0f, learn);
    reporter.send(1000, 0.0f);
    plugin->object().GetValueById(&learn, kIdLearnSwitch);
    EXPECT_EQ(0.0f, learn);

    // The name edit renames with Enter, at most 32 characters; Escape keeps the name.
    auto* edit = new CTextEdit(CRect(0, 0, 10, 10), editor, 1036, "");
    edit->setText("A name of forty characters, far too long");
    edit->bWasReturnPressed = true;
    editor->valueChanged(edit);
    const auto name = [&]
    {
        ProgramNameRequest request{};
        request.program = program();
        plugin->object().GetValueById(&request, kIdProgramName);
        return std::string(request.name);
    };
    EXPECT_EQ("A name of forty characters, far ", name());
    edit->setText("Escaped");
    edit->bWasReturnPressed = false;
    editor->valueChanged(edit);
    EXPECT_EQ("A name of forty characters, far ", name());
    edit->forget();
    EXPECT_TRUE(Answers().automation.empty()) << "no command is a parameter";
}

TEST_F(ControlEvents, TheLinkOpensTheHomePageOncePerPress)
{
    testhost::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string log = folder.path("opened.log");
    {
        std::ofstream script(folder.path("xdg-open"));
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log << "'\n";
    }
    std::filesystem::permissions(folder.path("xdg-open"), std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (folder.path("") + ":" + saved).c_str(), 1);
    const auto lines = [&]
    {
        std::ifstream in(log);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    };
    Reporter reporter(editor);
    reporter.click(1038);
    reporter.send(1038, 0.0f);
    reporter.click(1038);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lines().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // nothing more comes
    setenv("PATH", saved.c_str(), 1);
    const std::string once = "1|" + std::string(CGuiEditor::kHomePage);
    EXPECT_EQ((std::vector<std::string>{once, once}), lines()) << "one argument, once per press";
}

TEST_F(ControlEvents, HiddenControlsFollowTheHostAndThePartSwitchSwapsThePanels)
{
    ASSERT_EQ('A', shownPart());
    setParameter(115, 0.8f); // "Osc B1 Volume", on the panel put aside
    setParameter(4, 0.6f);   // "AmpEnv B Attack"
    idle();
    EXPECT_EQ(0.8f, editor->partBOscView->knobVolume1->getValue());
    EXPECT_EQ(0.6f, editor->partBOscView->sliderAttack->getValue());
    setParameter(CGuiEditor::kPartSelectParameter, 0.7f);
    idle();
    EXPECT_EQ('B', shownPart());
    CView* shown = editor->partBOscView;
    setParameter(CGuiEditor::kPartSelectParameter, 0.9f);
    idle();
    EXPECT_EQ('B', shownPart());
    EXPECT_TRUE(editor->getFrame()->isChild(shown));
    for (int round = 0; round < 2; ++round)
    {
        close();
        ASSERT_TRUE(open());
        EXPECT_EQ('B', shownPart());
        EXPECT_EQ(0.8f, editor->partBOscView->knobVolume1->getValue()) << "read afresh on opening";
    }
}

TEST_F(ControlEvents, TheClipboardOutlivesTheWindow)
{
    Reporter reporter(editor);
    setParameter(0, 0.2f);
    reporter.click(1023);
    close();
    ASSERT_TRUE(open());
    Reporter again(editor);
    again.click(1028);
    EXPECT_EQ(0.2f, parameter(4));
}

// The X server's pointer drags knob 91 upwards: the host hears the gesture around the values,
// and the status lines name the knob.
TEST_F(ControlEvents, AKnobDraggedWithThePointerIsOneGestureOfRisingValues)
{
    std::string error;
    std::unique_ptr<testhost::X11Input> input = testhost::X11Input::Create(&error);
    if (!input)
        GTEST_SKIP() << error;
    const int left = 1280 - 908, top = 1024 - 591; // where the fixture puts the window
    window->raise();
    idle(5);
    setParameter(91, 0.0f);
    idle();
    Answers().automation.clear();
    const int x = left + 30 + 118, y = top + 31 + 42; // knob 91's middle
    input->moveTo(x, y);
    input->sync();
    idleFor(30);
    input->press(1);
    input->sync();
    idleFor(30);
    for (int step = 1; step <= 6; ++step)
    {
        input->moveTo(x, y - 10 * step);
        input->sync();
        idleFor(30);
    }
    input->release(1);
    input->sync();
    ASSERT_TRUE(idleUntil([] { return !Answers().automation.empty() && Answers().automation.back().end; }));
    idle();
    const std::vector<HostAutomation>& log = Answers().automation;
    EXPECT_EQ((HostAutomation{91, 0.0f, true, false}), log.front());
    const std::vector<HostAutomation> values = Values(log);
    ASSERT_FALSE(values.empty());
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(91, values[i].index);
        if (i > 0)
        {
            EXPECT_GT(values[i].value, values[i - 1].value);
        }
    }
    EXPECT_NEAR(60.0f / 210.0f, values.back().value, 0.01f) << "210 pixels for the whole range";
    EXPECT_EQ(values.back().value, parameter(91));
    EXPECT_EQ(91, editor->lastTouchedParameter);
    expectStatusOf(91);
}

} // namespace
