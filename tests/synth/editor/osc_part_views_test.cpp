// The oscillator panels and the panel builder on a frame without a window, with the library's own
// pictures: every control where the layout puts it, with its picture, tag and settings, drawn
// with the picture for its value; the pictures each view shares; what the builder does with a
// picture it cannot load, a control it keeps aside, menus and labels.

#include "sdk/vstgui/bitmap.h"
#include "synth/editor/buttons.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/osc_part_views.h"
#include "synth/editor/panel_builder.h"
#include "synth/editor/v_slider.h"
#include "tests/sdk/vstgui/kit_fixture.h"
#include "tests/synth/editor/osc_panel_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{

using namespace kittest;
using osclayout::kControls;

// Builds the oscillator panels of both parts on a headless frame and holds them against kControls,
// the table that gives each control once with a tag for either part. The fixture's build chooses
// the view class for a part and members gets back the control pointers from it, so one test body
// serves both parts. Each round removes its view before the next is built. The tests cover
// structure, the sharing of pictures, drawn pixels and double clicks in turn. The last one drives
// PanelBuilder directly with rows of its own, covering settings the oscillator panels do not use.
bool SynthPicture(int32_t id, const uint8_t** data, size_t* size)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    *data = picture.data;
    *size = picture.size;
    return picture.data != nullptr;
}

// Tag 83 gives 3071 % 100 = 71, so 0.715 and the switch's second picture; tag 95 gives 0.155 and
// the first. Tag 87 gives 0.195, which picks frame 12 of a 63-frame knob. The half added keeps
// values off 0, 1 and the switch's threshold at 0.5.
float ValueFor(int32_t tag)
{
    // Commands rest at 0; parameters spread over their ranges.
    return tag >= 1000 ? 0.0f : (static_cast<float>((tag * 37) % 100) + 0.5f) / 100.0f;
}

// Owns the frame, the listener and the recording editor, and hides from the tests which class
// stands for which part.
class OscPanels : public ::testing::Test
{
protected:
    // Sets the picture source before a panel is built, since the panels load their pictures during
    // construction.
    OscPanels() : h(908, 591, &editor) { SetBitmapResourceLookup(&SynthPicture); }

    // The part's panel on the frame, at the editor's place.
    CPanelView* build(int part)
    {
        // One cast is enough: it gives the conditional a common type, to which the other pointer
        // then converts.
        CPanelView* view =
            part == 0 ? static_cast<CPanelView*>(new CPartAOscView(osclayout::kPanel, h.frame, &listener))
                      : new CPartBOscView(osclayout::kPanel, h.frame, &listener);
        h.frame->addView(view);
        return view;
    }
    // The part must be the one the view was built with, because the static_cast below is not
    // checked at run time. The reference points into the view and ends with it.
    static OscPartControls& members(CPanelView* view, int part)
    {
        if (part == 0)
            return *static_cast<CPartAOscView*>(view);
        return *static_cast<CPartBOscView*>(view);
    }

    // The frame is built with the editor's address and comes last, so it is destroyed first, while
    // the editor and listener its controls refer to still exist.
    RecordingEditor editor;
    RecordingListener listener;
    HeadlessFrame h;
};

TEST_F(OscPanels, EveryControlStandsAtItsPlaceWithItsPictureTagAndSettings)
{
    for (int part : {0, 1})
    {
        SCOPED_TRACE(part == 0 ? "part A" : "part B");
        CPanelView* view = build(part);
        const OscPartControls& m = members(view, part);
        // Runs in the creation order of kControls, 34 entries in both. The loop indexes it by row,
        // so a row added to the table needs its member added here at the same place.
        const CControl* inOrder[] = {
            m.switchInvert1,  m.switchRetrig1,   m.switchInvert2,  m.switchRetrig2,   m.knobVolume1,
            m.knobPhase1,     m.knobDetune1,     m.knobStereo1,    m.knobPan1,        m.knobVolume2,
            m.knobPhase2,     m.knobDetune2,     m.knobStereo2,    m.knobPan2,        m.knobFine1,
            m.knobFine2,      m.knobNote1,       m.knobNote2,      m.knobOctave1,     m.knobOctave2,
            m.knobWave1,      m.knobWave2,       m.knobVoices1,    m.knobVoices2,     m.sliderAttack,
            m.sliderDecay,    m.sliderSustain,   m.sliderRelease,  m.buttonCopyOsc1,  m.buttonCopyEnv,
            m.buttonCopyOsc2, m.buttonPasteOsc1, m.buttonPasteEnv, m.buttonPasteOsc2,
        };
        // Asserted before the loop, which asks the view for a child for every row.
        ASSERT_EQ(static_cast<int32_t>(std::size(kControls)), view->getNbViews());
        for (size_t i = 0; i < std::size(kControls); ++i)
        {
            const osclayout::Control& row = kControls[i];
            const int32_t tag = osclayout::TagOf(row, part);
            SCOPED_TRACE("tag " + std::to_string(tag));
            auto* control = dynamic_cast<CControl*>(view->getView(static_cast<int32_t>(i)));
            ASSERT_NE(nullptr, control);
            EXPECT_EQ(inOrder[i], control) << "kept in its member";
            const CRect& rect = control->getViewSize();
            EXPECT_EQ(row.rect.left, rect.left);
            EXPECT_EQ(row.rect.top, rect.top);
            EXPECT_EQ(row.rect.right, rect.right);
            EXPECT_EQ(row.rect.bottom, rect.bottom);
            EXPECT_EQ(tag, control->getTag());
            EXPECT_EQ(&listener, control->getListener());
            EXPECT_EQ(0.0f, control->getValue()) << "the editor sets the values";
            // The table's single look word is split into two independent properties: how the knob
            // is dragged and whether a double click resets it. Tag 84 is a centre selector and has
            // both, tag 92 only the first, tag 87 only the second.
            const bool selector = row.look == osclayout::kSelector || row.look == osclayout::kCentreSelector;
            const bool centre = row.look == osclayout::kCentre || row.look == osclayout::kCentreSelector;
            switch (row.kind)
            {
            case osclayout::kKnob:
            {
                auto* knob = dynamic_cast<CGuiKnob*>(control);
                ASSERT_NE(nullptr, knob);
                // A picture that failed to load would leave this null, and the next line reads
                // through it.
                ASSERT_NE(nullptr, knob->getBackground());
                EXPECT_EQ(row.picture, knob->getBackground()->getResourceId());
                EXPECT_EQ(row.frames, knob->getFrames());
                EXPECT_EQ(0.5f, knob->getDefaultValue());
                EXPECT_EQ(centre, knob->dblClickDefault);
                EXPECT_FALSE(knob->returnToDefault);
                // A selector crosses its range in 120 pixels of drag and is stepped; the other
                // knobs take 210 and are not.
                EXPECT_EQ(selector ? 120.0f : 210.0f, knob->dragPixels);
                EXPECT_EQ(selector ? 1 : 0, knob->stepped);
                EXPECT_TRUE(knob->getMouseEnabled());
                break;
            }
            case osclayout::kSwitch:
            {
                auto* button = dynamic_cast<CSwitchButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_EQ(row.picture, button->getBackground()->getResourceId());
                EXPECT_EQ(0, button->splitMode);
                break;
            }
            case osclayout::kSlider:
            {
                auto* slider = dynamic_cast<CVSlider*>(control);
                ASSERT_NE(nullptr, slider);
                // The row's picture is the handle here, not a background, so it is checked by its
                // size in the handle rectangle.
                EXPECT_EQ(nullptr, slider->getBackground());
                EXPECT_EQ(66, slider->getStyle()) << "vertical, the minimum at the bottom";
                EXPECT_EQ(58, slider->getHandleRange());
                EXPECT_FALSE(slider->getFreeClick());
                EXPECT_TRUE(slider->getTransparency());
                // Both ends of the travel are tested. For the attack slider, whose track runs from
                // 29 to 108, the handle lies from 87 to 107 at value 0 and from 29 to 49 at value
                // 1.
                const CRect bottom = slider->handleRect(0.0f);
                const CRect top = slider->handleRect(1.0f);
                EXPECT_EQ(row.rect.top + 58, bottom.top);
                EXPECT_EQ(26, bottom.getWidth()) << "the handle picture";
                EXPECT_EQ(20, bottom.getHeight());
                EXPECT_EQ(row.rect.top, top.top);
                break;
            }
            case osclayout::kButton:
            {
                auto* button = dynamic_cast<CNoteButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_EQ(row.picture, button->getBackground()->getResourceId());
                EXPECT_TRUE(button->fixedVelocity);
                break;
            }
            }
        }
        // Part A shows the artwork of the editor's background; part B covers it.
        if (part == 0)
        {
            EXPECT_TRUE(view->getTransparency());
            EXPECT_EQ(nullptr, view->getBackground());
        }
        else
        {
            EXPECT_FALSE(view->getTransparency());
            ASSERT_NE(nullptr, view->getBackground());
            EXPECT_EQ(10019, view->getBackground()->getResourceId());
        }
        // Clears the place for the other part, which uses the same rectangle. The frame lets the
        // view go here, so m and the pointers in inOrder are not to be used afterwards.
        h.frame->removeView(view);
    }
}

TEST_F(OscPanels, AViewLoadsEachPictureOnceAndItsControlsShareIt)
{
    for (int part : {0, 1})
    {
        CPanelView* view = build(part);
        const OscPartControls& m = members(view, part);
        const CGuiKnob* knobs[] = {m.knobVolume1, m.knobPhase1, m.knobDetune1, m.knobStereo1, m.knobPan1,
                                   m.knobVolume2, m.knobPhase2, m.knobDetune2, m.knobStereo2, m.knobPan2};
        // The first knob's bitmap is the reference for the rest; equal pointers show one shared
        // object and not equal copies.
        CBitmap* shared = knobs[0]->getBackground();
        for (const CGuiKnob* knob : knobs)
            EXPECT_EQ(shared, knob->getBackground());
        // Ten knobs use this picture, so a count of 11 would mean that the loader's reference was
        // never released, and a lower one that a control holds none.
        EXPECT_EQ(10, shared->getNbReference()) << "one reference per control, none left to the view";
        EXPECT_EQ(m.switchInvert1->getBackground(), m.switchRetrig2->getBackground());
        // The four switches share one picture, and the three copy buttons another.
        EXPECT_EQ(4, m.switchInvert1->getBackground()->getNbReference());
        EXPECT_EQ(3, m.buttonCopyOsc1->getBackground()->getNbReference());
        h.frame->removeView(view);
    }
    // Each view its own.
    CPanelView* a = build(0);
    // Both panels must exist at once for this comparison: if the first were removed, its bitmap's
    // memory could be used again and give the same address for a different picture.
    CPanelView* b = build(1);
    EXPECT_NE(members(a, 0).knobVolume1->getBackground(), members(b, 1).knobVolume1->getBackground());
}

TEST_F(OscPanels, EachPartIsDrawnWithThePictureForEveryValue)
{
    // Part A is transparent and shows this picture between its controls, so the comparison needs
    // it on the frame; part B covers it with its own.
    auto* background = new CBitmap(10001);
    h.frame->setBackground(background);
    // The frame holds its own reference, so the test gives up the one from new.
    background->forget();
    for (int part : {0, 1})
    {
        SCOPED_TRACE(part == 0 ? "part A" : "part B");
        CPanelView* view = build(part);
        for (int32_t i = 0; i < view->getNbViews(); ++i)
        {
            // Every child of these panels is a control, so the cast needs no check here.
            auto* control = static_cast<CControl*>(view->getView(i));
            control->setValue(ValueFor(control->getTag()));
        }
        // The full frame is drawn again for each part, so nothing of the panel removed before
        // remains in the pixels.
        h.frame->setDirty();
        h.frame->idle();
        // Gets the same value function that set the controls. The text returned names the first
        // pixel or picture that differs, so the failure message shows where to look.
        EXPECT_EQ("", osclayout::PanelDifference(
                          part, [&](int x, int y) { return h.pixel(x, y); }, &ValueFor));
        h.frame->removeView(view);
    }
}

TEST_F(OscPanels, ADoubleClickResetsOnlyTheKnobsWithACentreDefault)
{
    CPanelView* view = build(0);
    for (int32_t i = 0; i < view->getNbViews(); ++i)
    {
        // Child i belongs to row i because the table is in creation order; only part A is built,
        // hence tagA in the message.
        const osclayout::Control& row = kControls[i];
        if (row.kind != osclayout::kKnob)
            continue;
        auto* knob = static_cast<CGuiKnob*>(view->getView(i));
        // Starts at 0, so a reset to 0.5 shows, and a knob without one must stay where it was.
        knob->setValue(0.0f);
        // Takes the middle of the control and adds the panel's origin, as the press needs frame
        // coordinates. The knob with tag 91 gives x = 30 + 118 = 148 and y = 31 + 42 = 73.
        const CCoord x = osclayout::kPanel.left + (row.rect.left + row.rect.right) / 2;
        const CCoord y = osclayout::kPanel.top + (row.rect.top + row.rect.bottom) / 2;
        // Lets time pass on the fixture's clock between one knob's press and the next.
        h.clock.now += 500;
        h.press(x, y, kLButton | kDoubleClick);
        h.release(x, y);
        const bool centre = row.look == osclayout::kCentre || row.look == osclayout::kCentreSelector;
        EXPECT_EQ(centre ? 0.5f : 0.0f, knob->getValue()) << "tag " << row.tagA;
    }
    // An edit left open would make the count odd. It is taken over all knobs, whether or not the
    // double click changed them.
    EXPECT_EQ(editor.gestures.size() % 2, 0u) << "every edit begun is ended";
}

TEST_F(OscPanels, TheBuilderKeepsItsPlaceForAMissingPictureAndBuildsMenusLabelsAndHiddenControls)
{
    using namespace settings;
    // The heading takes an index like the other entries, so "Chord" is entry 3 and the menu counts
    // four.
    static const char* const kEntries[] = {"Up", "Down", "-G Heading", "Chord"};
    // The lambda is evaluated at compile time, which lets single fields be set by name while the
    // others keep their defaults.
    constexpr TextLook kLook = []
    {
        TextLook look;
        look.font = KitFont::kSmaller;
        look.fontColor = MakeCColor(70, 75, 130);
        look.align = kLeftText;
        look.style = kShadowText | kCheckStyle;
        return look;
    }();
    auto* view = new CPanelView(CRect(10, 10, 300, 200), h.frame, &listener);
    h.frame->addView(view);
    // The rows below refer to these variables, and add stores each new control in its own; the
    // null start lets the checks tell a control that was not built.
    CGuiKnob* missing = nullptr;
    CGuiKnob* shown = nullptr;
    COptionMenuFix* menu = nullptr;
    CLabel* label = nullptr;
    CSwitchButton* aside = nullptr;
    {
        // The builder lives only in this block, so the checks after it show that the controls do
        // not depend on it any longer.
        PanelBuilder build(*view, &listener);
        const ControlRow rows[] = {
            // 10003 is a picture the library does not hold.
            {missing, CRect(10, 10, 41, 41), 10003, 7, kPlain},
            {shown, CRect(50, 10, 99, 99), 10006, 8, kDisplay + InitialValue(0.75f) + DefaultValue(0.25f)},
            {menu, CRect(100, 4, 180, 18), 0, 9, Text(kLook) + Entries(kEntries) + ItemsPerColumn(2)},
            {label, CRect(100, 30, 200, 47), 0, 0, Text(kLook, "Hz")},
            {aside, CRect(0, 0, 0, 0), 10007, 1005, kNotAttached + kSplit},
        };
        build.add(rows);
    }
    // Four of the five rows are attached: the knob without a picture still counts, the one marked
    // kNotAttached does not.
    EXPECT_EQ(4, view->getNbViews());

    EXPECT_EQ(10, missing->getViewSize().left);
    EXPECT_EQ(41, missing->getViewSize().right) << "the place as written";
    EXPECT_EQ(41, missing->getViewSize().bottom);
    // With no picture there are no frames to choose from, yet the control exists and keeps its
    // tag's place in the panel.
    EXPECT_EQ(0, missing->getFrames());
    h.frame->setBackground(nullptr);
    h.frame->idle();
    // The view starts at (10, 10), so this point is (25, 25) in it, inside the knob's rectangle
    // from 10 to 41. With no background on the frame, a pixel drawn there would show.
    EXPECT_EQ(0x000000u, h.pixel(35, 35)) << "draws nothing";

    // The row asks for 49 by 89, but the picture decides: 50 + 34 = 84 on the right and 10 + 22 =
    // 32 at the bottom.
    EXPECT_EQ(84, shown->getViewSize().right) << "the picture's width, whatever the row says";
    EXPECT_EQ(32, shown->getViewSize().bottom) << "one of its seven frames";
    // kDisplay turns the mouse off, so the knob only shows its value.
    EXPECT_FALSE(shown->getMouseEnabled());
    EXPECT_EQ(0.75f, shown->getValue());
    // The starting value and the default are separate settings: 0.75 is shown, 0.25 is kept as the
    // default.
    EXPECT_EQ(0.25f, shown->getDefaultValue());
    EXPECT_EQ(210.0f, shown->dragPixels);

    ASSERT_EQ(4, menu->getNbEntries());
    EXPECT_EQ(std::string("Chord"), menu->getEntry(3));
    EXPECT_EQ(2, menu->getNbItemsPerColumn());
    EXPECT_EQ(kShadowText | kCheckStyle, menu->getStyle());
    EXPECT_EQ(kNormalFontSmaller, menu->getFont());
    EXPECT_EQ(kLeftText, menu->getHoriAlign());
    EXPECT_EQ(MakeCColor(70, 75, 130), menu->getFontColor());
    EXPECT_TRUE(menu->getTransparency());
    EXPECT_EQ(&listener, menu->getListener());
    // Without a picture there is no size to take over, so the rectangle stays as the row gives it.
    EXPECT_EQ(100, menu->getViewSize().left);
    EXPECT_EQ(180, menu->getViewSize().right);

    EXPECT_EQ(std::string("Hz"), label->getText());
    EXPECT_EQ(nullptr, label->getListener()) << "a label reports to nobody";

    ASSERT_NE(nullptr, aside);
    // Built and stored in its variable but no child of the view, so removing the view would not
    // release it.
    EXPECT_FALSE(view->isChild(aside));
    EXPECT_EQ(1, aside->splitMode);
    EXPECT_EQ(1, aside->getNbReference()) << "the view's to release";
    // Drops the only reference and so deletes the button.
    aside->forget();
}

} // namespace
