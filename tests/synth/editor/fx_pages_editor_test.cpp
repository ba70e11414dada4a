// The effect pages, the mixer, the wheels and the portamento panel in the open editor with its
// plug-in object: every control reaches its parameter and follows it; the arpeggiator's step
// page as the plug-in keeps it across windows, with the copy, paste and page switch acting on the
// half shown; the menus' choices through their lists under the X server's pointer; the meters
// from the plug-in's output levels; and a hundred windows over every page and step page.

#include "tests/synth/editor/editor_fixture.h"

#include "synth/editor/gui_knob.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/value_ids.h"
#include "tests/host/common/x11_input.h"
#include "tests/synth/editor/fx_pages_layout.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace editortest;
using fxlayout::Panel;
using synthtest::Answers;
using synthtest::HostAutomation;

class FxPagesEditor : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (!makeWindow())
            GTEST_SKIP() << skipReason;
    }
    void openAndIdle()
    {
        ASSERT_TRUE(open());
        idle();
        Answers().automation.clear();
    }
    float parameter(int32_t index) const { return plugin->object().getParameter(index); }
    void setParameter(int32_t index, float value) { plugin->object().setParameter(index, value); }
    void setValueById(int32_t id, float value) { plugin->object().SetValueById(&value, id); }
    void setPage(int32_t page)
    {
        plugin->object().SetValueById(&page, kIdPage);
        idle();
    }
    float stepPage() const
    {
        float value = -1.0f;
        plugin->object().GetValueById(&value, kIdStepPage);
        return value;
    }
    // The panel's view in the open editor.
    CViewContainer* viewOf(fxlayout::PanelId id) const
    {
        CMasterTabView* tabs = editor->masterTabView;
        switch (id)
        {
        case fxlayout::kSteps1:
            return tabs->arpView->stepView1;
        case fxlayout::kSteps2:
            return tabs->arpView->stepView2;
        case fxlayout::kMixer:
            return editor->mixerView;
        case fxlayout::kPitchBend:
            return editor->pitchBendView;
        case fxlayout::kPorta:
            return editor->portaView;
        default:
            return tabs->pages[fxlayout::PanelOf(id).page];
        }
    }
    CControl* controlOf(fxlayout::PanelId id, size_t row) const
    {
        return static_cast<CControl*>(viewOf(id)->getView(static_cast<int32_t>(row)));
    }
    // A press and release at the middle of a control, through the frame.
    void click(const Panel& panel, size_t row, CCoord dx = 0)
    {
        CRect at = panel.controls[row].rect;
        at.offset(panel.rect.left, panel.rect.top);
        CPoint where((at.left + at.right) / 2 + dx, (at.top + at.bottom) / 2);
        editor->getFrame()->onMouseDown(where, kLButton);
        editor->getFrame()->onMouseUp(where, kLButton);
        idle();
    }
};

// The number of entries of a menu parameter's list.
int32_t EntriesOf(int32_t tag)
{
    return tag == 9 ? 10 : 5;
}

TEST_F(FxPagesEditor, EveryControlReachesItsParameterAndFollowsIt)
{
    openAndIdle();
    for (const Panel& panel : fxlayout::Panels())
        for (size_t row = 0; row < panel.controls.size(); ++row)
        {
            const fxlayout::Control& c = panel.controls[row];
            if (c.tag >= CGuiEditor::kParameterCount)
                continue;
            SCOPED_TRACE(std::string(panel.name) + ", tag " + std::to_string(c.tag));
            CControl* control = controlOf(panel.id, row);
            const bool menu = c.kind == fxlayout::kMenu;
            // The host's value moves the control (a menu to the entry of the value).
            setParameter(c.tag, 0.75f);
            idle();
            EXPECT_EQ(menu ? static_cast<float>(EntriesOf(c.tag) * 3 / 4) : 0.75f, control->getValue());
            // The control's report goes to the host as the parameter's value.
            Answers().automation.clear();
            control->setValue(menu ? 1.0f : 0.25f);
            editor->valueChanged(control);
            ASSERT_EQ(1u, Answers().automation.size());
            EXPECT_EQ(c.tag, Answers().automation[0].index);
            EXPECT_EQ(menu ? 1.0f / static_cast<float>(EntriesOf(c.tag) - 1) : 0.25f, parameter(c.tag));
            EXPECT_EQ(c.tag, editor->lastTouchedParameter);
        }
}

// After reopening with steps 9 to 16 stored, the switch marks page 2, copy and paste act on
// steps 9 to 16, and the switch's left half goes back to page 1 through the plug-in.
TEST_F(FxPagesEditor, TheStepPageKeptByThePlugInDecidesWhatCopyAndPasteTouch)
{
    const Panel& arp = fxlayout::PanelOf(fxlayout::kArp);
    const size_t switchRow = 6, copyRow = 7, pasteRow = 8;
    for (int32_t s = 1; s <= 16; ++s)
        for (int32_t base : {148, 164, 180})
            setParameter(base + s, static_cast<float>(base + s - 140) / 100.0f);
    setValueById(kIdStepPage, 1.0f);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        openAndIdle();
        setPage(0);
        CFXArpView* page = editor->masterTabView->arpView;
        EXPECT_EQ(2, page->shownPage);
        EXPECT_EQ(1.0f, page->switchPage->getValue()) << "the switch marks page 2";
        click(arp, copyRow);
        std::vector<float> copied;
        for (int32_t s = 9; s <= 16; ++s)
            for (int32_t base : {148, 164, 180})
            {
                copied.push_back(parameter(base + s));
                setParameter(base + s, 0.0f);
            }
        idle();
        Answers().automation.clear();
        click(arp, pasteRow);
        std::vector<int32_t> indices;
        for (const HostAutomation& record : Answers().automation)
            if (!record.begin && !record.end)
                indices.push_back(record.index);
        std::vector<int32_t> expected;
        for (int32_t s = 9; s <= 16; ++s)
            for (int32_t base : {148, 164, 180})
                expected.push_back(base + s); // 157 to 164, 173 to 180, 189 to 196
        EXPECT_EQ(expected, indices);
        size_t i = 0;
        for (int32_t s = 9; s <= 16; ++s)
            for (int32_t base : {148, 164, 180})
                EXPECT_EQ(copied[i++], parameter(base + s)) << base + s;
        for (int32_t s = 1; s <= 8; ++s)
            EXPECT_EQ(static_cast<float>(148 + s - 140) / 100.0f, parameter(148 + s))
                << "steps 1 to 8 untouched";
        close();
    }

    openAndIdle();
    setPage(0);
    CFXArpView* page = editor->masterTabView->arpView;
    click(arp, switchRow, 1); // the marked half
    EXPECT_EQ(1.0f, stepPage());
    click(arp, switchRow, -1);
    EXPECT_EQ(0.0f, stepPage()) << "through the plug-in's value 18";
    EXPECT_EQ(1, page->shownPage) << "its answer shows steps 1 to 8";
    EXPECT_EQ(0.0f, page->switchPage->getValue());
    EXPECT_TRUE(Answers().automation.empty()) << "the step page is no parameter";
}

TEST_F(FxPagesEditor, TheMetersShowThePlugInsOutputLevels)
{
    openAndIdle();
    CMixerView* mixer = editor->mixerView;
    struct Case
    {
        float left, right;
        int32_t leftFrame, rightFrame;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 0, 10}, Case{0.55f, 0.05f, 6, 0}, Case{1.0f, 0.0f, 10, 0}})
    {
        plugin->object().Values().SetFloatNumber(15, c.left);
        plugin->object().Values().SetFloatNumber(16, c.right);
        idle();
        EXPECT_EQ(c.left, mixer->meterLeft->getValue());
        EXPECT_EQ(c.right, mixer->meterRight->getValue());
        EXPECT_EQ(c.leftFrame, mixer->meterLeft->pictureIndex(c.left)) << "frame 0 no lamp, 10 all";
        EXPECT_EQ(c.rightFrame, mixer->meterRight->pictureIndex(c.right));
    }
    EXPECT_TRUE(Answers().automation.empty());
}

// The menus' lists opened and chosen from with the X server's pointer.
TEST_F(FxPagesEditor, AChoiceInAMenusListSetsItsParameter)
{
    std::string error;
    std::unique_ptr<testhost::X11Input> input = testhost::X11Input::Create(&error);
    if (!input)
        GTEST_SKIP() << error;
    const int left = 1280 - 908, top = 1024 - 591; // where the fixture puts the window
    openAndIdle();
    window->raise();
    idle(5);
    const auto pointAndClick = [&](int x, int y)
    {
        input->moveTo(left + x, top + y);
        input->sync();
        idleFor(20);
        input->click(1);
        input->sync();
        idleFor(20);
    };
    struct Case
    {
        fxlayout::PanelId panel;
        size_t row;
        int32_t entry;
        int32_t tag;
        float value;
    };
    for (const Case& c : {Case{fxlayout::kDistortion, 2, 2, 37, 0.5f}, Case{fxlayout::kArp, 4, 9, 9, 1.0f}})
    {
        const Panel& panel = fxlayout::PanelOf(c.panel);
        SCOPED_TRACE(panel.name);
        setPage(panel.page);
        setParameter(c.tag, 0.0f);
        idle();
        auto* menu = static_cast<COptionMenuFix*>(controlOf(c.panel, c.row));
        CRect at = menu->getViewSize();
        at.offset(panel.rect.left, panel.rect.top);
        Answers().automation.clear();
        pointAndClick((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        ASSERT_TRUE(idleUntil([&] { return menu->isPopupOpen(); }));
        CRect entry;
        ASSERT_TRUE(menu->getEntryRect(c.entry, entry));
        // The list opens below the menu.
        pointAndClick(at.left + (entry.left + entry.right) / 2, at.bottom + (entry.top + entry.bottom) / 2);
        ASSERT_TRUE(idleUntil([&] { return !menu->isPopupOpen() && !Answers().automation.empty(); }));
        idle();
        EXPECT_EQ(c.value, parameter(c.tag));
        EXPECT_EQ(static_cast<float>(c.entry), menu->getValue()) << "the plug-in's echo shows the entry";
    }
}

// Every page, each with either step page, shown in its own window, drawn and closed.
TEST_F(FxPagesEditor, AHundredWindowsOverEveryPageAndStepPage)
{
    for (int32_t round = 0; round < 100; ++round)
    {
        int32_t page = round % CMasterTabView::kPageCount;
        const float steps = round % 2 == 0 ? 0.0f : 1.0f;
        plugin->object().SetValueById(&page, kIdPage);
        setValueById(kIdStepPage, steps);
        ASSERT_TRUE(open());
        idle();
        CMasterTabView* tabs = editor->masterTabView;
        ASSERT_EQ(page, tabs->currentPage);
        ASSERT_EQ(steps < 0.5f ? 1 : 2, tabs->arpView->shownPage);
        ASSERT_EQ(steps, tabs->arpView->switchPage->getValue());
        editor->getFrame()->setDirty();
        idle();
        close();
    }
}

} // namespace
