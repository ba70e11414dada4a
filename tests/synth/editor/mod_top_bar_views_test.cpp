// The top bar, the modulation panel and the about page on a frame without a window, with the
// library's own pictures: every control in its place with its class, picture, tag and settings,
// in the order it is attached; the voice counts' labels; the lists of the menus; the defaults a
// double click sets; the about page's link.

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/font.h"
#include "synth/editor/about_view.h"
#include "synth/editor/buttons.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/label.h"
#include "synth/editor/mod_view.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/top_bar_view.h"
#include "synth/editor/v_slider.h"
#include "synth/resources/synth_pictures.h"
#include "tests/sdk/vstgui/kit_fixture.h"
#include "tests/synth/editor/mod_top_bar_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace kittest;
using namespace modlayout;

// Feeds the kit's bitmap loader from the library's picture table, then builds each view on a 908
// by 591 headless frame and checks it against rows written out apart from the views. The fixture
// installs the loader before a test creates a view. Most of the structure goes through
// expectLayout, which pairs child i with row i and with the member pointer that should hold it.
// The mouse tests press through the frame and read the values back from the controls or the
// listener. The last test sets values, draws once and compares pixels.
bool SynthPicture(int32_t id, const uint8_t** data, size_t* size)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    *data = picture.data;
    *size = picture.size;
    return picture.data != nullptr;
}

// Shared set-up of the tests: one frame, one listener that records what controls report, and the
// two checks for layout and text.
class ModTopBarViews : public ::testing::Test
{
protected:
    // The lookup has to be in place before a test body runs, because the views load their pictures
    // by number while they are built.
    ModTopBarViews() : h(908, 591, &editor) { SetBitmapResourceLookup(&SynthPicture); }

    // The view's children against the rows, in order; members the children the view keeps.
    void expectLayout(CViewContainer* view, const std::vector<Row>& rows,
                      const std::vector<const CView*>& members)
    {
        // Both counts are checked before the loop indexes members and children by row. A failed
        // ASSERT leaves only this function, so the calling test carries on with its later checks.
        ASSERT_EQ(static_cast<int32_t>(rows.size()), view->getNbViews());
        ASSERT_EQ(rows.size(), members.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const Row& row = rows[i];
            // Adds the row and tag to every failure below; without it a wrong edge could not be
            // told from that of another row.
            SCOPED_TRACE("row " + std::to_string(i) + ", tag " + std::to_string(row.tag));
            auto* control = dynamic_cast<CControl*>(view->getView(static_cast<int32_t>(i)));
            ASSERT_NE(nullptr, control);
            // Compares identity, not contents: two members swapped between controls of the same
            // class would pass the class checks further down and fail only here.
            EXPECT_EQ(members[i], control) << "kept in its member";
            // The rectangle is relative to the containing view, not to the frame. Each edge has
            // its own check, so a failure names the side that moved.
            const CRect& rect = control->getViewSize();
            EXPECT_EQ(row.rect.left, rect.left);
            EXPECT_EQ(row.rect.top, rect.top);
            EXPECT_EQ(row.rect.right, rect.right);
            EXPECT_EQ(row.rect.bottom, rect.bottom);
            // A label is exempt because it has no listener; its own case below expects null.
            if (row.kind != kLabel)
            {
                EXPECT_EQ(row.tag, control->getTag());
                EXPECT_EQ(&listener, control->getListener());
            }
            EXPECT_EQ(0.0f, control->getValue()) << "the editor sets the values";
            // A slider's picture number names its handle, so its background stays null and is
            // checked in its own case. Rows with picture 0 have nothing to compare.
            if (row.picture != 0 && row.kind != kSlider)
            {
                ASSERT_NE(nullptr, control->getBackground());
                EXPECT_EQ(row.picture, control->getBackground()->getResourceId());
            }
            switch (row.kind)
            {
            case kKnob:
            {
                auto* knob = dynamic_cast<CGuiKnob*>(control);
                ASSERT_NE(nullptr, knob);
                EXPECT_EQ(row.frames, knob->getFrames());
                // Every knob carries the middle as its default, even one that ignores double
                // clicks; dblClickDefault alone tells the two kinds apart.
                EXPECT_EQ(0.5f, knob->getDefaultValue());
                EXPECT_EQ(row.centre, knob->dblClickDefault);
                EXPECT_FALSE(knob->returnToDefault);
                EXPECT_EQ(row.dragPixels, knob->dragPixels);
                EXPECT_EQ(row.stepped, knob->stepped);
                break;
            }
            case kSwitch:
            {
                auto* button = dynamic_cast<CSwitchButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_EQ(0, button->splitMode) << "toggle";
                break;
            }
            case kButton:
            {
                auto* button = dynamic_cast<CNoteButton*>(control);
                ASSERT_NE(nullptr, button);
                EXPECT_TRUE(button->fixedVelocity);
                break;
            }
            case kSlider:
            {
                auto* slider = dynamic_cast<CVSlider*>(control);
                ASSERT_NE(nullptr, slider);
                EXPECT_EQ(nullptr, slider->getBackground());
                EXPECT_EQ(66, slider->getStyle());
                EXPECT_EQ(58, slider->getHandleRange());
                EXPECT_FALSE(slider->getFreeClick());
                // At value 0 the handle lies the full handle range of 58 pixels below the top of
                // the track, which makes the bottom the minimum.
                EXPECT_EQ(row.rect.top + 58, slider->handleRect(0.0f).top);
                EXPECT_EQ(20, slider->handleRect(0.0f).getHeight()) << "handle 10004";
                break;
            }
            case kMenu:
            {
                auto* menu = dynamic_cast<COptionMenuFix*>(control);
                ASSERT_NE(nullptr, menu);
                // Headings count as entries here, so the number in the row includes them.
                EXPECT_EQ(row.entries, menu->getNbEntries());
                EXPECT_EQ(row.perColumn, menu->getNbItemsPerColumn());
                expectText(*menu, kLeftText);
                EXPECT_EQ(kWhiteCColor, menu->getFrameColor());
                break;
            }
            case kLabel:
            {
                auto* label = dynamic_cast<CLabel*>(control);
                ASSERT_NE(nullptr, label);
                EXPECT_STREQ(row.text, label->getText());
                expectText(*label, kRightText);
                EXPECT_EQ(nullptr, label->getListener()) << "it only shows";
                break;
            }
            }
        }
        EXPECT_TRUE(view->getTransparency());
    }
    // The kit's 11-pixel font in bold, black, transparent.
    static void expectText(const CParamDisplay& display, CHoriTxtAlign align)
    {
        // The font pointer is asserted first because the next line reads through it.
        ASSERT_NE(nullptr, display.getFont());
        EXPECT_EQ(11, display.getFont()->getSize());
        EXPECT_EQ(kBoldFace, display.getTxtFace());
        EXPECT_EQ(kBlackCColor, display.getFontColor());
        EXPECT_EQ(align, display.getHoriAlign());
        EXPECT_TRUE(display.getTransparency());
    }

    // Declaration order matters: h is constructed with the address of editor, and members are
    // destroyed in reverse, so the frame and its controls go before the listener and editor they
    // point to.
    RecordingEditor editor;
    RecordingListener listener;
    HeadlessFrame h;
};

TEST_F(ModTopBarViews, TheTopBarCarriesItsControlsAndTheVoiceCounts)
{
    // The frame takes the view over with addView, so the test does not delete it.
    auto* bar = new CTopBarView(CRect(30, 0, 877, 32), h.frame, &listener);
    h.frame->addView(bar);
    expectLayout(bar, TopBarLayout(),
                 {bar->knobPolyphony, bar->switchPart, bar->switchSolo, bar->switchSync, bar->switchLearn,
                  bar->buttonLearnReset, bar->activeVoicesLabel, bar->maxVoicesLabel});
    // With no picture of its own and transparency on, the bar lets the frame's background show
    // between its controls.
    EXPECT_EQ(nullptr, bar->getBackground());
}

TEST_F(ModTopBarViews, TheModulationPanelCarriesEveryControlOfItsSlots)
{
    auto* mod = new CModView(CRect(30, 353, 877, 505), h.frame, &listener);
    h.frame->addView(mod);
    // Follows the order in which the panel attaches its children, not the order of tags or arrays.
    // The amounts show the difference: each slot has two knobs, at 2 * slot and 2 * slot + 1, and
    // slot 6 comes before slot 5. After knobAmount[8] and [9] the list therefore goes on with
    // [12], [13], [10], [11], and ends with [14], [15].
    std::vector<const CView*> members = {
        mod->sliderEnv1Attack, mod->sliderEnv1Decay,   mod->sliderEnv1Sustain, mod->sliderEnv1Release,
        mod->sliderEnv2Attack, mod->sliderEnv2Release, mod->buttonCopyEnv1,    mod->buttonCopyEnv2,
        mod->buttonPasteEnv1,  mod->buttonPasteEnv2,
    };
    // The amounts in the order attached: the free slots 1A, 2A, 1B, 2B.
    for (int32_t slot : {0, 1, 2, 3, 4, 6, 5, 7})
        for (int32_t d : {0, 1})
            members.push_back(mod->knobAmount[2 * slot + d]);
    // All destination menus come before the first source menu, although a slot uses one of each.
    for (const COptionMenuFix* menu : mod->menuDestination)
        members.push_back(menu);
    for (const COptionMenuFix* menu : mod->menuSource)
        members.push_back(menu);
    // The casts give the braced list a single element type; a range-for cannot deduce one from
    // pointers to different classes.
    for (const CView* view :
         {static_cast<const CView*>(mod->switchLfo1Free), static_cast<const CView*>(mod->switchLfo2Free),
          static_cast<const CView*>(mod->knobLfo1Rate), static_cast<const CView*>(mod->knobLfo1Gain),
          static_cast<const CView*>(mod->knobLfo1Offset), static_cast<const CView*>(mod->knobLfo2Rate),
          static_cast<const CView*>(mod->knobLfo2Offset), static_cast<const CView*>(mod->knobLfo1Wave),
          static_cast<const CView*>(mod->knobLfo2Wave)})
        members.push_back(view);
    expectLayout(mod, ModLayout(), members);
    EXPECT_EQ(nullptr, mod->getBackground());

    // The lists, with the headings the menu greys.
    const COptionMenuFix& destinations = *mod->menuDestination[0];
    // Position matters as much as text, since a menu reports the index of the chosen entry.
    // Headings take an index too: "Volume A" is 2, "Cutoff A" is 15 after the heading at 14, and
    // "Phaser Freq" is 22. Inserting an entry shifts all that follow. The "-G" mark is part of the
    // stored text, so getEntry gives it back.
    const char* const expected[] = {
        "- ",
        "-G- Oscillators -",
        "Volume A",
        "Volume B",
        "Volume AB",
        "Pitch A",
        "Pitch B",
        "Pitch AB",
        "Phase A",
        "Phase B",
        "Phase AB",
        "Pan A",
        "Pan B",
        "Pan AB",
        "-G- Filters -",
        "Cutoff A",
        "Cutoff B",
        "Cutoff AB",
        "Reso A",
        "Reso B",
        "Reso AB",
        "-G- Misc -",
        "Phaser Freq",
        "Mix A",
        "Mix B",
        "Mix AB",
        "LFO1 Rate",
        "LFO1 Gain",
        "LFO2 Rate",
        "LFO2 Gain",
        "Dist Amount",
    };
    // The bound equals the length of expected and must change together with it.
    for (int32_t i = 0; i < 31; ++i)
        EXPECT_STREQ(expected[i], destinations.getEntry(i)) << i;
    const char* const sources[] = {"- ",        "Velocity",  "ModWheel",   "KeyTrack",
                                   "Amp Env A", "Amp Env B", "Mod Env 1",  "Mod Env 2",
                                   "LFO 1",     "LFO 2",     "Aftertouch", "Step Velocity"};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_STREQ(sources[i], mod->menuSource[3]->getEntry(i)) << i;
}

TEST_F(ModTopBarViews, TheDestinationListOpensInThreeColumnsOfFourteen)
{
    auto* mod = new CModView(CRect(30, 353, 877, 505), h.frame, &listener);
    h.frame->addView(mod);
    COptionMenuFix& menu = *mod->menuDestination[5];
    // Holds the left edge of each column, added when its first entry is reached. Entry 0 adds one,
    // so back() below is not called on an empty list.
    std::vector<CCoord> columns;
    for (int32_t i = 0; i < menu.getNbEntries(); ++i)
    {
        CRect rect;
        ASSERT_TRUE(menu.getEntryRect(i, rect));
        if (i % 14 == 0)
            columns.push_back(rect.left);
        EXPECT_EQ(columns.back(), rect.left) << "entry " << i << " in column " << i / 14;
        CRect first;
        // Finds the head of the entry's column. Entry 17 has 17 % 14 = 3, so its head is entry 14
        // and its top must lie three entry heights below it; this also requires headings to be as
        // tall as other entries.
        menu.getEntryRect(i - i % 14, first);
        EXPECT_EQ(first.top + (i % 14) * rect.getHeight(), rect.top) << i;
    }
    // 31 entries split into 14, 14 and 3, which start at entries 0, 14 and 28.
    ASSERT_EQ(3u, columns.size());
    EXPECT_LT(columns[0], columns[1]);
    EXPECT_LT(columns[1], columns[2]);
    // The sources: one column of twelve.
    CRect first, last;
    mod->menuSource[0]->getEntryRect(0, first);
    mod->menuSource[0]->getEntryRect(11, last);
    EXPECT_EQ(first.left, last.left);
}

TEST_F(ModTopBarViews, ADoubleClickSetsTheMiddleOnlyWhereTheLayoutSaysSo)
{
    auto* mod = new CModView(CRect(30, 353, 877, 505), h.frame, &listener);
    h.frame->addView(mod);
    // A knob with what a double click should do to it: go to the middle, or leave the value alone.
    struct Case
    {
        CGuiKnob* knob;
        bool resets;
    };
    std::vector<Case> cases = {{mod->knobLfo1Offset, true}, {mod->knobLfo2Offset, true},
                               {mod->knobLfo1Rate, false},  {mod->knobLfo1Gain, false},
                               {mod->knobLfo2Rate, false},  {mod->knobLfo1Wave, false}};
    // Every amount knob resets to 0.5.
    for (CGuiKnob* amount : mod->knobAmount)
        cases.push_back({amount, true});
    for (const Case& c : cases)
    {
        SCOPED_TRACE("tag " + std::to_string(c.knob->getTag()));
        // Starts away from 0.5, so a reset and an untouched value cannot be confused.
        c.knob->setValue(0.9f);
        CRect rect = c.knob->getViewSize();
        // Converts the copy from panel to frame coordinates, which the press needs.
        c.knob->localToFrame(rect);
        // Moves the fixture's clock on, so the presses on successive knobs do not share one time.
        h.clock.now += 1000;
        // The double click is passed as a flag on a single press. The mouse does not move before
        // the release, so a knob without the reset must keep 0.9.
        h.press(rect.left + 2, rect.top + 2, kLButton | kDoubleClick);
        CPoint up(rect.left + 2, rect.top + 2);
        h.frame->onMouseUp(up, kLButton);
        EXPECT_EQ(c.resets ? 0.5f : 0.9f, c.knob->getValue());
    }
}

TEST_F(ModTopBarViews, TheVoiceCountsShowRightAlignedAndDrawOnlyWhenTheyChange)
{
    auto* bar = new CTopBarView(CRect(30, 0, 877, 32), h.frame, &listener);
    h.frame->addView(bar);
    struct Case
    {
        int32_t active, maximum;
        const char* activeText;
        const char* maximumText;
    };
    // The numbers are padded to three places and grow beyond that instead of being cut: 7 gives "
    // 7  /", 1000 gives "1000  /". The active count differs from one case to the next, which the
    // dirty check after the first call relies on.
    const Case cases[] = {
        {0, 16, "  0  /", " 16"},        {7, 32, "  7  /", " 32"}, {999, 128, "999  /", "128"},
        {1000, 1000, "1000  /", "1000"}, {-1, 0, " -1  /", "  0"},
    };
    for (const Case& c : cases)
    {
        VoiceCountDisplay(bar, c.active, c.maximum);
        EXPECT_STREQ(c.activeText, bar->activeVoicesLabel->getText());
        EXPECT_STREQ(c.maximumText, bar->maxVoicesLabel->getText());
        EXPECT_TRUE(bar->activeVoicesLabel->isDirty());
        // Draws the pending change and clears the dirty mark, so that the second call with equal
        // counts can be seen to set none.
        h.frame->idle();
        EXPECT_FALSE(bar->activeVoicesLabel->isDirty());
        VoiceCountDisplay(bar, c.active, c.maximum);
        EXPECT_FALSE(bar->activeVoicesLabel->isDirty()) << "the same counts again draw nothing";
        EXPECT_FALSE(bar->maxVoicesLabel->isDirty());
    }
    VoiceCountDisplay(nullptr, 1, 2); // no bar: nothing
}

TEST_F(ModTopBarViews, TheAboutPageShowsItsPictureAndItsLinkPressesOnly)
{
    // The sums give a page from (399, 206) to (591, 329) in the frame, 192 by 123.
    auto* about = new CFXAboutView(CRect(125 + 274, 53 + 153, 317 + 274, 176 + 153), h.frame, &listener);
    h.frame->addView(about);
    ASSERT_EQ(1, about->getNbViews());
    CNoteButton* link = about->buttonLink;
    ASSERT_EQ(link, about->getView(0));
    EXPECT_EQ(1038, link->getTag());
    EXPECT_TRUE(link->fixedVelocity);
    // Relative to the page, which is why the presses below add the page's left and top.
    EXPECT_EQ(CRect(25, 97, 165, 110), link->getViewSize()) << "140 x 13, a frame of 10068";
    ASSERT_NE(nullptr, about->getBackground());
    EXPECT_EQ(10067, about->getBackground()->getResourceId());
    EXPECT_EQ(192, about->getViewSize().getWidth());
    EXPECT_EQ(123, about->getViewSize().getHeight());

    const CCoord left = about->getViewSize().left, top = about->getViewSize().top;
    h.press(left + 10, top + 20); // the picture, away from the line
    EXPECT_TRUE(listener.values.empty());
    // Close to the middle of the link: 25 + 70 = 95 lies between 25 and 165, and 97 + 6 = 103
    // between 97 and 110.
    h.press(left + 25 + 70, top + 97 + 6);
    EXPECT_EQ(std::vector<float>{1.0f}, listener.values) << "pressed: highlighted, reported once";
    EXPECT_EQ(1.0f, link->getValue());
    CPoint up(left + 25 + 70, top + 97 + 6);
    h.frame->onMouseUp(up, kLButton);
    // The release adds a 0 to the record, so one click reports exactly two values.
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), listener.values);
    EXPECT_EQ(0.0f, link->getValue());
}

} // namespace

namespace
{

using namespace kittest;
using namespace modlayout;

// Gives each parameter tag a value of its own kind: tag 83 gives 3071 % 100 = 71 and so 0.715. The
// added half keeps results between 0.005 and 0.995 and off 0.5, where a switch changes picture.
// Tags from 1000 on stay at 0, the picture at rest.
float SpreadValue(int32_t tag)
{
    return tag >= 1000 ? 0.0f : (static_cast<float>((tag * 37) % 100) + 0.5f) / 100.0f;
}

TEST_F(ModTopBarViews, EachControlIsDrawnWithThePictureForItsValue)
{
    auto* background = new CBitmap(10001);
    h.frame->setBackground(background);
    // Releases the test's own reference; the frame keeps the one it took in setBackground.
    background->forget();
    auto* bar = new CTopBarView(kTopBar, h.frame, &listener);
    auto* mod = new CModView(kModPanel, h.frame, &listener);
    h.frame->addView(bar);
    h.frame->addView(mod);
    // Menus and labels are passed over: a menu's value is the index of an entry, not a share from
    // 0 to 1, and a label shows text.
    for (CViewContainer* view : {static_cast<CViewContainer*>(bar), static_cast<CViewContainer*>(mod)})
        for (int32_t i = 0; i < view->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(view->getView(i)))
                if (dynamic_cast<COptionMenuFix*>(control) == nullptr &&
                    dynamic_cast<CLabel*>(control) == nullptr)
                    control->setValue(SpreadValue(control->getTag()));
    // Marks the whole frame, so the single idle draws the background together with both panels.
    h.frame->setDirty();
    h.frame->idle();
    const auto shown = [&](int x, int y) { return h.pixel(x, y); };
    // The function that set the values is handed over again, so the expected picture is chosen for
    // the same value. The result names a difference, and the empty string means none.
    EXPECT_EQ("", PicturesDifference(TopBarLayout(), kTopBar, shown, SpreadValue));
    EXPECT_EQ("", PicturesDifference(ModLayout(), kModPanel, shown, SpreadValue));
}

} // namespace
