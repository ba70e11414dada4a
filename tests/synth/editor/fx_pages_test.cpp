// The arpeggiator page and its step grids, the seven effect pages, the mixer, the wheels and the
// portamento panel on a frame without a window, with the library's own pictures: every control
// where the layout puts it with its picture, tag and settings, kept in its member and drawn with
// the picture for its value; which knobs a double click resets; the step grid a page shows, the
// page switch that follows it, and the grids let go exactly once.

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/font.h"
#include "synth/editor/buttons.h"
#include "synth/editor/fx_views.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/mixer_bend_porta_views.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/v_slider.h"
#include "tests/sdk/vstgui/kit_fixture.h"
#include "tests/synth/editor/fx_pages_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace kittest;
using fxlayout::Panel;
using fxlayout::PanelId;

// Serves the picture lookup that the fixture installs, so a bitmap made from a resource number
// gets its bytes from the library's own pictures. An id without data returns false, with both
// outputs still written.
bool SynthPicture(int32_t id, const uint8_t** data, size_t* size)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    *data = picture.data;
    *size = picture.size;
    return picture.data != nullptr;
}

// The panels' places in their parents, the layout's places being in the frame.
CRect InParent(const Panel& panel)
{
    // A panel with page -1 hangs directly on the frame, so its layout rectangle already has the
    // right origin.
    if (panel.page < 0)
        return panel.rect;
    CRect rect = panel.rect;
    // Takes the display's origin off again: the arpeggiator page lies at (377, 208) in the frame,
    // and less (274, 153) that gives (103, 55), its place inside the container that build makes.
    rect.offset(-fxlayout::kTabsLeft, -fxlayout::kTabsTop);
    return rect;
}

// Gives a fixed value for a tag, so the test can set a control and the comparison can work out the
// same value later without reading it back. Tag 35 gives 35 * 37 = 1295, 95 after the remainder,
// hence 0.955. Results for parameters run from 0.005 to 0.995 and never hit 0.5 exactly, so a
// switch is never on its threshold.
float ValueFor(int32_t tag)
{
    // Commands rest at 0; parameters spread over their ranges.
    return tag >= 1000 ? 0.0f : (static_cast<float>((tag * 37) % 100) + 0.5f) / 100.0f;
}

// Holds a frame without a window plus the recording editor and listener. The order of the members
// matters: the editor exists before h is given its address, and h is destroyed before the listener
// and the editor that its views refer to.
class FxPages : public ::testing::Test
{
protected:
    // The lookup has to be in place before a test builds a view, since the panels and the
    // background bitmap name their pictures by number.
    FxPages() : h(908, 591, &editor) { SetBitmapResourceLookup(&SynthPicture); }

    // The panel on the frame at its place in the editor (a page inside a stand-in for the
    // central display); for a step grid, the arpeggiator page showing it.
    CViewContainer* build(PanelId id)
    {
        const Panel& panel = fxlayout::PanelOf(id);
        CViewContainer* parent = h.frame;
        if (panel.page >= 0)
        {
            auto* tabs =
                new CViewContainer(CRect(fxlayout::kTabsLeft, fxlayout::kTabsTop, 629, 335), h.frame);
            // A transparent container lets the editor's background through where a page's picture
            // is clear, which the pixel comparison expects.
            tabs->setTransparency(true);
            h.frame->addView(tabs);
            parent = tabs;
        }
        // For a step grid this rectangle goes unused: the page is built at the arpeggiator's own
        // place and positions its grids itself.
        const CRect rect = InParent(panel);
        CFrame* f = h.frame;
        CViewContainer* view = nullptr;
        switch (id)
        {
        case fxlayout::kArp:
        case fxlayout::kSteps1:
        case fxlayout::kSteps2:
            // The page is kept in arp as well, because the step grids are reached through it and
            // some tests go on to call setStepPage.
            view = arp = new CFXArpView(InParent(fxlayout::PanelOf(fxlayout::kArp)), f, &listener);
            break;
        case fxlayout::kDistortion:
            view = new CFXDistView(rect, f, &listener);
            break;
        case fxlayout::kPhaser:
            view = new CFXPhaserView(rect, f, &listener);
            break;
        case fxlayout::kChorus:
            view = new CFXChorusView(rect, f, &listener);
            break;
        case fxlayout::kEQ:
            view = new CFXEQView(rect, f, &listener);
            break;
        case fxlayout::kDelay:
            view = new CFXDelayView(rect, f, &listener);
            break;
        case fxlayout::kReverb:
            view = new CFXReverbView(rect, f, &listener);
            break;
        case fxlayout::kCompressor:
            view = new CFXCompView(rect, f, &listener);
            break;
        case fxlayout::kMixer:
            view = new CMixerView(rect, f, &listener);
            break;
        case fxlayout::kPitchBend:
            view = new CPitchBendView(rect, f, &listener);
            break;
        case fxlayout::kPorta:
            view = new CPortaView(rect, f, &listener);
            break;
        default:
            break;
        }
        parent->addView(view);
        if (id == fxlayout::kSteps1 || id == fxlayout::kSteps2)
        {
            // Any value below 0.5 would bring up the first grid and any from 0.5 the second; the
            // two ends of the range are used here.
            arp->setStepPage(id == fxlayout::kSteps1 ? 0.0f : 1.0f);
            // The caller gets the grid rather than the page, so child indices and members match
            // the rows of the step panel. The grid still belongs to the page.
            return id == fxlayout::kSteps1 ? arp->stepView1 : arp->stepView2;
        }
        return view;
    }
    // The panel's members in the layout's order.
    static std::vector<const CControl*> Members(PanelId id, CViewContainer* view)
    {
        // The casts are unchecked, so id must be the one the view was built with. Each list must
        // keep the order of the panel's rows in the layout, because the tests pair row, child and
        // member by the same index.
        switch (id)
        {
        case fxlayout::kArp:
        {
            auto* v = static_cast<CFXArpView*>(view);
            return {v->knobTime,     v->knobGate,   v->knobOctave, v->knobWrap,   v->menuMode,
                    v->menuVelocity, v->switchPage, v->buttonCopy, v->buttonPaste};
        }
        case fxlayout::kSteps1:
        case fxlayout::kSteps2:
        {
            // Eight holds, then eight transpositions, then eight velocities, the order in which
            // StepGrid writes its 24 rows. Index 8 is therefore the first transposition.
            auto* v = static_cast<CFXStepView*>(view);
            std::vector<const CControl*> all;
            for (const CControl* c : v->switchHold)
                all.push_back(c);
            for (const CControl* c : v->knobTranspose)
                all.push_back(c);
            for (const CControl* c : v->knobVelocity)
                all.push_back(c);
            return all;
        }
        case fxlayout::kDistortion:
        {
            auto* v = static_cast<CFXDistView*>(view);
            return {v->knobAmount, v->knobDryWet, v->menuType};
        }
        case fxlayout::kPhaser:
        {
            auto* v = static_cast<CFXPhaserView*>(view);
            return {v->knobCenterFreq, v->knobSpread,  v->knobLrOffset, v->knobWidth,
                    v->knobLfoRate,    v->knobLfoGain, v->knobFeedback, v->knobDryWet};
        }
        case fxlayout::kChorus:
        {
            auto* v = static_cast<CFXChorusView*>(view);
            return {v->knobDelay, v->knobRate,   v->knobDepth, v->knobFeedback,
                    v->knobWidth, v->knobDryWet, v->switchMode};
        }
        case fxlayout::kEQ:
        {
            auto* v = static_cast<CFXEQView*>(view);
            return {v->knobBass, v->knobBassFreq, v->knobTreble, v->knobTrebleFreq, v->switchMode};
        }
        case fxlayout::kDelay:
        {
            auto* v = static_cast<CFXDelayView*>(view);
            return {v->knobTimeLeft, v->knobTimeRight, v->knobLowCut, v->knobHighCut, v->knobSmear,
                    v->knobSpread,   v->knobFeedback,  v->knobWidth,  v->knobDryWet,  v->switchPingPong};
        }
        case fxlayout::kReverb:
        {
            auto* v = static_cast<CFXReverbView*>(view);
            return {v->knobPredelay, v->knobDamp, v->knobSize, v->knobWidth, v->knobDryWet};
        }
        case fxlayout::kCompressor:
        {
            auto* v = static_cast<CFXCompView*>(view);
            return {v->knobRatio, v->knobThreshold, v->knobAttack, v->knobRelease};
        }
        case fxlayout::kMixer:
        {
            auto* v = static_cast<CMixerView*>(view);
            return {v->meterLeft, v->meterRight, v->sliderMixA, v->sliderMixB, v->sliderMainVolume};
        }
        case fxlayout::kPitchBend:
        {
            auto* v = static_cast<CPitchBendView*>(view);
            return {v->knobBendRange, v->knobPitchBend, v->knobModWheel};
        }
        case fxlayout::kPorta:
        {
            auto* v = static_cast<CPortaView*>(view);
            return {v->knobTime, v->switchLegato, v->switchMode};
        }
        default:
            return {};
        }
    }
    // Where a control lies in the frame.
    static CRect InFrame(const Panel& panel, const fxlayout::Control& control)
    {
        // Layout rectangles count from the panel's corner. The gate knob at (186, 6) on the page
        // at (377, 208) comes out at (563, 214), which is where a mouse press has to aim.
        CRect rect = control.rect;
        rect.offset(panel.rect.left, panel.rect.top);
        return rect;
    }
    // Empties the frame between panels, so the next one is drawn and clicked alone. The pointer in
    // arp is left as it was and must not be used again until build has made a new page.
    void clearFrame() { h.frame->removeAll(); }

    RecordingEditor editor;
    RecordingListener listener;
    HeadlessFrame h;
    // Null until build has made an arpeggiator page; the frame's views own the page, not this
    // pointer.
    CFXArpView* arp = nullptr;
};

TEST_F(FxPages, EveryControlStandsAtItsPlaceWithItsPictureTagAndSettings)
{
    for (const Panel& panel : fxlayout::Panels())
    {
        SCOPED_TRACE(panel.name);
        CViewContainer* view = build(panel.id);
        const std::vector<const CControl*> members = Members(panel.id, view);
        // Stops the test on a wrong count, because the loop below takes child i for row i.
        ASSERT_EQ(static_cast<int32_t>(panel.controls.size()), view->getNbViews());
        EXPECT_TRUE(view->getTransparency());
        // The step panels name the arpeggiator's picture in the layout only for comparing pixels,
        // as it shows through them. The grid views themselves must have no background.
        if (panel.background != 0 && panel.id != fxlayout::kSteps1 && panel.id != fxlayout::kSteps2)
        {
            ASSERT_NE(nullptr, view->getBackground());
            EXPECT_EQ(panel.background, view->getBackground()->getResourceId());
        }
        else
        {
            EXPECT_EQ(nullptr, view->getBackground());
        }
        for (size_t i = 0; i < panel.controls.size(); ++i)
        {
            const fxlayout::Control& row = panel.controls[i];
            SCOPED_TRACE("tag " + std::to_string(row.tag));
            auto* control = dynamic_cast<CControl*>(view->getView(static_cast<int32_t>(i)));
            ASSERT_NE(nullptr, control);
            // Compares addresses, so two members assigned the wrong way round are caught even when
            // both are knobs of the same size and picture.
            EXPECT_EQ(members[i], control) << "kept in its member";
            const CRect& rect = control->getViewSize();
            EXPECT_EQ(row.rect.left, rect.left);
            EXPECT_EQ(row.rect.top, rect.top);
            EXPECT_EQ(row.rect.right, rect.right);
            EXPECT_EQ(row.rect.bottom, rect.bottom);
            EXPECT_EQ(row.tag, control->getTag());
            EXPECT_EQ(&listener, control->getListener());
            EXPECT_EQ(row.initial, control->getValue()) << "only the wheel starts elsewhere than 0";
            EXPECT_EQ(row.mouse, control->getMouseEnabled());
            // Menus and sliders are left out because they have no background picture; their own
            // cases below check that it is null.
            if (row.kind != fxlayout::kMenu && row.kind != fxlayout::kSlider)
            {
                ASSERT_NE(nullptr, control->getBackground());
                EXPECT_EQ(row.picture, control->getBackground()->getResourceId());
            }
            switch (row.kind)
            {
            case fxlayout::kKnob:
            {
                auto* knob = dynamic_cast<CGuiKnob*>(control);
                ASSERT_NE(nullptr, knob);
                EXPECT_EQ(row.frames, knob->getFrames());
                EXPECT_EQ(row.defaultValue, knob->getDefaultValue());
                EXPECT_EQ(row.doubleClick, knob->dblClickDefault);
                EXPECT_EQ(row.returnToDefault, knob->returnToDefault);
                EXPECT_EQ(row.dragPixels, knob->dragPixels);
                EXPECT_EQ(row.stepped, knob->stepped);
                break;
            }
            case fxlayout::kSwitch:
            {
                auto* button = dynamic_cast<CSwitchButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_EQ(row.splitMode, button->splitMode);
                break;
            }
            case fxlayout::kButton:
            {
                auto* button = dynamic_cast<CNoteButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_TRUE(button->fixedVelocity);
                break;
            }
            case fxlayout::kSlider:
            {
                auto* slider = dynamic_cast<CVSlider*>(control);
                ASSERT_NE(nullptr, slider);
                EXPECT_EQ(nullptr, slider->getBackground());
                EXPECT_EQ(kVertical | kBottom, slider->getStyle());
                // The handle travels 58 pixels, the same figure PanelDifference uses to find where
                // a value puts it.
                EXPECT_EQ(58, slider->getHandleRange());
                EXPECT_FALSE(slider->getFreeClick());
                // Value 0 lies at the bottom of the travel: with the slider's top at 43, the
                // handle's top is at 101.
                EXPECT_EQ(row.rect.top + 58, slider->handleRect(0.0f).top);
                break;
            }
            case fxlayout::kMenu:
            {
                auto* menu = dynamic_cast<COptionMenuFix*>(control);
                ASSERT_NE(nullptr, menu);
                EXPECT_EQ(nullptr, menu->getBackground());
                ASSERT_EQ(static_cast<int32_t>(row.entries.size()), menu->getNbEntries());
                for (size_t e = 0; e < row.entries.size(); ++e)
                    EXPECT_EQ(row.entries[e], menu->getEntry(static_cast<int32_t>(e)));
                EXPECT_EQ(1028, menu->getStyle()) << "shadowed text, the current entry checked";
                EXPECT_EQ(kNormalFontSmaller, menu->getFont());
                EXPECT_EQ(MakeCColor(70, 75, 130), menu->getFontColor());
                EXPECT_EQ(MakeCColor(150, 170, 170), menu->getShadowColor());
                EXPECT_EQ(kCenterText, menu->getHoriAlign());
                EXPECT_TRUE(menu->getTransparency());
                break;
            }
            }
        }
        clearFrame();
    }
}

TEST_F(FxPages, EachPanelIsDrawnOnItsPictureWithThePictureForEveryValue)
{
    auto* background = new CBitmap(10001);
    h.frame->setBackground(background);
    // The frame holds its own reference after setBackground, so the one from creation is given up
    // here; otherwise the bitmap would outlive the frame.
    background->forget();
    for (const Panel& panel : fxlayout::Panels())
    {
        SCOPED_TRACE(panel.name);
        CViewContainer* view = build(panel.id);
        // Menus keep their entry, since their text is not compared. For a step panel the loop
        // reaches the grid's controls but not the page's, whose rectangles LaidOver excludes from
        // the comparison.
        for (int32_t i = 0; i < view->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(view->getView(i)))
                if (dynamic_cast<COptionMenu*>(control) == nullptr)
                    control->setValue(ValueFor(control->getTag()));
        // Marks the whole frame for redrawing, which idle then carries out. Reading pixels before
        // both calls would show the state before the values were set.
        h.frame->setDirty();
        h.frame->idle();
        // The same ValueFor that set the controls predicts their pictures. Slider 69 holds 0.535,
        // so its handle is expected 58 * 0.465 = 26.97, cut to 26 pixels, below its top: at 69 in
        // the panel.
        EXPECT_EQ("", fxlayout::PanelDifference(
                          panel, [&](int x, int y) { return h.pixel(x, y); }, &ValueFor,
                          fxlayout::LaidOver(panel.id)));
        clearFrame();
    }
}

TEST_F(FxPages, ADoubleClickResetsOnlyTheGateTheStepsAndThePhasersOffset)
{
    for (const Panel& panel : fxlayout::Panels())
    {
        SCOPED_TRACE(panel.name);
        CViewContainer* view = build(panel.id);
        for (size_t i = 0; i < panel.controls.size(); ++i)
        {
            const fxlayout::Control& row = panel.controls[i];
            if (row.kind != fxlayout::kKnob)
                continue;
            auto* knob = static_cast<CGuiKnob*>(view->getView(static_cast<int32_t>(i)));
            // Starts from 0, which differs from both defaults in use, 0.5 and 0.78125, so a reset
            // cannot go unnoticed.
            knob->setValue(0.0f);
            const CRect at = InFrame(panel, row);
            const CCoord x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
            // Puts time between this click and the previous knob's; the double click itself comes
            // from the flag passed to press.
            h.clock.now += 500;
            h.press(x, y, kLButton | kDoubleClick);
            h.release(x, y);
            // The pitch-bend wheel springs back at any release; a double click starts a drag.
            const float expected = row.doubleClick || row.returnToDefault ? row.defaultValue : 0.0f;
            // A knob that does not reset must still be at 0, as a press and release without
            // movement changes nothing.
            EXPECT_EQ(expected, knob->getValue()) << "tag " << row.tag;
        }
        clearFrame();
    }
    // The knobs that reset, and to what.
    std::vector<std::pair<int32_t, float>> resetting;
    // The loop above trusts the layout's flags. This part checks those flags against a list
    // written out by hand, so a flag wrongly added to the layout fails too.
    for (const Panel& panel : fxlayout::Panels())
        for (const fxlayout::Control& row : panel.controls)
            if (row.kind == fxlayout::kKnob && row.doubleClick)
                resetting.emplace_back(row.tag, row.defaultValue);
    // Makes 34 entries: the gate, 16 transpositions, 16 velocities and the phaser's offset.
    std::vector<std::pair<int32_t, float>> expected = {{8, 0.5f}};
    for (int32_t base : {165, 173})
        for (int32_t i = 0; i < 8; ++i)
            expected.emplace_back(base + i, 0.5f);
    for (int32_t base : {181, 189})
        for (int32_t i = 0; i < 8; ++i)
            expected.emplace_back(base + i, 0.78125f);
    expected.emplace_back(134, 0.5f);
    // The layout lists the first grid's velocities before the second grid's transpositions, so
    // both lists are sorted before comparing. A tag listed twice would still show up as an extra
    // entry.
    std::sort(resetting.begin(), resetting.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, resetting);
    // A begin without its end would leave an odd number of recorded gestures.
    EXPECT_EQ(editor.gestures.size() % 2, 0u) << "every edit begun is ended";
}

TEST_F(FxPages, TheStepPageShowsOneGridAndTheSwitchFollowsIt)
{
    // Building the plain page does not call setStepPage, so the state before any grid is chosen
    // can be checked first.
    build(fxlayout::kArp);
    EXPECT_EQ(0, arp->shownPage);
    EXPECT_FALSE(arp->isChild(arp->stepView1)) << "no grid before the first call";
    EXPECT_FALSE(arp->isChild(arp->stepView2));
    // Set while the grid is off the page; the loop checks after each change that showing and
    // hiding it keeps this value.
    arp->stepView2->knobVelocity[3]->setValue(0.25f);
    struct Case
    {
        float value;
        int32_t page;
    };
    // The cases try both sides of the 0.5 threshold and repeat a page (0.5 twice, 0.2 then 0.0),
    // where adding the shown grid again would upset the reference counts.
    const Case cases[] = {{0.0f, 1}, {0.49f, 1}, {0.5f, 2}, {0.5f, 2},
                          {1.0f, 2}, {0.2f, 1},  {0.0f, 1}, {0.7f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        arp->setStepPage(c.value);
        EXPECT_EQ(c.page, arp->shownPage);
        EXPECT_EQ(c.page == 1, arp->isChild(arp->stepView1));
        EXPECT_EQ(c.page == 2, arp->isChild(arp->stepView2));
        // The switch takes the page's end value, not the one passed in: 0.7 sets it to 1, 0.2 to
        // 0.
        EXPECT_EQ(c.page == 2 ? 1.0f : 0.0f, arp->switchPage->getValue()) << "the switch shows the grid";
        // The page's own reference, and the container's to the grid it shows.
        EXPECT_EQ(c.page == 1 ? 2 : 1, arp->stepView1->getNbReference());
        EXPECT_EQ(c.page == 2 ? 2 : 1, arp->stepView2->getNbReference());
        EXPECT_EQ(24, arp->stepView1->getNbViews()) << "a grid put aside keeps its controls";
        EXPECT_EQ(0.25f, arp->stepView2->knobVelocity[3]->getValue()) << "and their values";
    }
    EXPECT_TRUE(listener.values.empty()) << "the page came from the plug-in: the editor is not told";

    // The switch's own clicks change only towards the half not marked.
    const CRect at =
        InFrame(fxlayout::PanelOf(fxlayout::kArp), fxlayout::PanelOf(fxlayout::kArp).controls[6]);
    // The switch reaches down over the grid's top edge, but its middle row, 277 in the frame, lies
    // above the grid's top at 282.
    const CCoord y = (at.top + at.bottom) / 2;
    // The switch spans 168 to 194 in the page, so 13 pixels from its left edge is the first column
    // of the right half.
    const CCoord centre = at.left + 181 - 168;
    h.press(centre, y); // page 2 marked: the right half changes nothing
    EXPECT_TRUE(listener.values.empty());
    h.press(centre - 1, y);
    EXPECT_EQ(std::vector<float>{0.0f}, listener.values);
    // The switch already stands at 0, so a second press on the left half reports nothing; the
    // final list has just the two changes.
    h.press(centre - 1, y);
    h.press(centre, y);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), listener.values);
}

TEST_F(FxPages, ThePageLetsGoOfBothGridsOnceWhateverItShowed)
{
    // The grid shown before the page goes: none, steps 1 to 8, 9 to 16, or after a few changes.
    const std::vector<std::vector<float>> histories = {{}, {0.0f}, {1.0f}, {0.0f, 1.0f, 1.0f, 0.3f, 0.9f}};
    for (const std::vector<float>& history : histories)
    {
        SCOPED_TRACE(history.size());
        // The page is not added to the frame, so the test holds its one reference and the forget
        // below destroys it.
        auto* page = new CFXArpView(CRect(0, 0, 230, 114), h.frame, &listener);
        for (float value : history)
            page->setStepPage(value);
        CFXStepView* grids[] = {page->stepView1, page->stepView2};
        CControl* cell = grids[1]->switchHold[0];
        // Extra references keep the grids and one cell alive past the page's end. Without them the
        // counts below would be read from destroyed objects.
        for (CFXStepView* grid : grids)
            grid->remember();
        cell->remember();
        page->forget();
        for (CFXStepView* grid : grids)
        {
            // A count of 2 would mean the page kept a reference, whether its own or the
            // container's. Giving up the last one here destroys the grid, which must come before
            // the cell's count is read.
            EXPECT_EQ(1, grid->getNbReference()) << "only the test's reference is left";
            grid->forget();
        }
        EXPECT_EQ(1, cell->getNbReference()) << "the grid let go of its controls";
        cell->forget();
    }
}

TEST_F(FxPages, TheWheelSpringsBackTheModulationWheelStaysAndTheRightMeterIgnoresTheMouse)
{
    // Neither panel belongs to a display page, so both hang directly on the frame in this order:
    // the wheels are view 0 and the mixer view 1, as fetched below.
    build(fxlayout::kPitchBend);
    build(fxlayout::kMixer);
    // Drags from the control's middle, upwards for a positive dy, and leaves in the listener only
    // what this drag reported. With dy = 42 the moves stand 10, 21, 31 and 42 pixels up, so the
    // full distance is reached before the release.
    const auto drag = [&](const Panel& panel, size_t control, int dy)
    {
        const CRect at = InFrame(panel, panel.controls[control]);
        const CCoord x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
        listener.values.clear();
        h.clock.now += 500;
        h.press(x, y);
        for (int step = 1; step <= 4; ++step)
            h.move(x, y - dy * step / 4);
        h.release(x, y - dy);
    };
    const Panel& bend = fxlayout::PanelOf(fxlayout::kPitchBend);
    auto* wheels = static_cast<CPitchBendView*>(h.frame->getView(0));
    drag(bend, 1, 42);
    // Guards the index size() - 2 below, which would wrap round with fewer than two values.
    ASSERT_GE(listener.values.size(), 2u);
    EXPECT_NEAR(0.7f, listener.values[listener.values.size() - 2], 1e-5f) << "0.5 + 42 / 210";
    EXPECT_EQ(0.5f, listener.values.back()) << "the release reports the middle";
    EXPECT_EQ(0.5f, wheels->knobPitchBend->getValue());
    drag(bend, 2, 42);
    // From 0, 42 pixels of 210 give 0.2, and unlike the wheel beside it the release leaves that
    // value standing.
    EXPECT_NEAR(0.2f, wheels->knobModWheel->getValue(), 1e-5f) << "stays where it is released";
    EXPECT_EQ(wheels->knobModWheel->getValue(), listener.values.back());

    const Panel& mixer = fxlayout::PanelOf(fxlayout::kMixer);
    auto* meters = static_cast<CMixerView*>(h.frame->getView(1));
    // Set directly, since display() turns off only the mouse. A drag of 60 pixels would move an
    // enabled knob by about 0.29, so an unchanged 0.3 shows that it was ignored.
    meters->meterRight->setValue(0.3f);
    drag(mixer, 1, 60);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(0.3f, meters->meterRight->getValue());
    drag(mixer, 0, 21);
    // 21 pixels of 210 give 0.1 from a start at 0.
    EXPECT_NEAR(0.1f, meters->meterLeft->getValue(), 1e-5f) << "the left one keeps the mouse";
    EXPECT_FALSE(listener.values.empty());
    EXPECT_EQ(editor.gestures.size() % 2, 0u) << "every edit begun is ended";
}

} // namespace
