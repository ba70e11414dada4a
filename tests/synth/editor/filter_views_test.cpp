// The filter panels of both parts and the filter control panel on a frame without a window, with
// the library's own pictures: every control where the layout puts it with its picture, tag and
// settings; the selectors' steps over their mouse travel; the routing picture that ignores the
// mouse; knobs that keep their value on a double click.

#include "sdk/vstgui/bitmap.h"
#include "synth/editor/buttons.h"
#include "synth/editor/filter_views.h"
#include "synth/editor/gui_knob.h"
#include "synth/resources/synth_pictures.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace
{

using namespace kittest;

// Adapts the synth's picture table to the lookup form the bitmap code calls. Both outputs are
// written even for an id that isn't found. The return value alone says whether they can be used.
bool SynthPicture(int32_t id, const uint8_t** data, size_t* size)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    *data = picture.data;
    *size = picture.size;
    return picture.data != nullptr;
}

// The first three kinds are all CGuiKnob objects that differ only in settings; kToggle is a
// CSwitchButton and kPush a CNoteButton. The tests choose their casts by this split.
enum Kind
{
    kKnob,     // 210 pixels for the range
    kSelector, // stepped over 70 pixels
    kDisplay,  // shows its value only
    kToggle,
    kPush,
};

struct Row
{
    Kind kind;
    CRect rect; // in the panel, as laid out
    int32_t picture;
    int32_t tag;
    // Compared for the knob kinds only; for a selector it also gives the number of steps.
    int32_t frames;
};

// Part A's and part B's panels in creation order: A's tag, B's tag, A's picture, B's picture.
struct PartRow
{
    Kind kind;
    CRect rect;
    int32_t pictureA, pictureB;
    int32_t tagA, tagB;
    int32_t frames;
};

// The position of a row is its child index in the panel, and the cases further down pick rows by
// that number, so a new row in the middle shifts them. After the rectangle come picture A, picture
// B, tag A, tag B. The display and the input selector share a tag (44 or 50), as both stand for
// the same value.
constexpr PartRow kPartRows[] = {
    {kToggle, {183, 49, 207, 81}, 10013, 10013, 47, 53, 2},
    {kKnob, {17, 69, 48, 100}, 10009, 10009, 42, 48, 63},
    {kKnob, {71, 69, 102, 100}, 10009, 10009, 45, 51, 63},
    {kKnob, {133, 69, 164, 100}, 10009, 10009, 43, 49, 63},
    {kDisplay, {14, 16, 72, 46}, 10016, 10018, 44, 50, 3},
    {kSelector, {74, 38, 108, 60}, 10015, 10017, 44, 50, 3},
    {kSelector, {129, 38, 166, 58}, 10014, 10014, 46, 52, 4},
    {kPush, {185, 4, 196, 14}, 10058, 10058, 1011, 1012, 2},
    {kPush, {197, 4, 208, 14}, 10059, 10059, 1013, 1014, 2},
};

constexpr Row kControlRows[] = {
    {kToggle, {172, 15, 202, 41}, 10007, 57, 2},
    {kKnob, {152, 43, 183, 74}, 10009, 55, 63},
    {kKnob, {20, 31, 61, 72}, 10021, 54, 63},
    {kKnob, {79, 31, 120, 72}, 10021, 56, 63},
};

// Frame coordinates, while the tables hold panel coordinates. The type selector's middle (91, 49)
// in a table row thus lies at (121, 185) on the frame.
constexpr CRect kPartPlace(30, 136, 245, 254);
constexpr CRect kControlPlace(30, 257, 245, 349);

// Part 0 takes the A columns, and any other number the B columns.
Row RowOf(const PartRow& row, int part)
{
    return Row{row.kind, row.rect, part == 0 ? row.pictureA : row.pictureB, part == 0 ? row.tagA : row.tagB,
               row.frames};
}

class FilterPanels : public ::testing::Test
{
protected:
    // The lookup is set before a test builds a panel, because the controls' pictures are found
    // through it.
    FilterPanels() : h(908, 591, &editor) { SetBitmapResourceLookup(&SynthPicture); }

    // View 0 part A, 1 part B, 2 the control panel, on the frame at the editor's place.
    CPanelView* build(int view)
    {
        CPanelView* built = nullptr;
        if (view == 0)
            built = new CPartAFiltView(kPartPlace, h.frame, &listener);
        else if (view == 1)
            built = new CPartBFiltView(kPartPlace, h.frame, &listener);
        else
            built = new CFiltCtlView(kControlPlace, h.frame, &listener);
        // The caller takes the panel off the frame again before building the next one; parts A and
        // B share a place and would otherwise lie on top of each other.
        h.frame->addView(built);
        return built;
    }
    std::vector<Row> rowsOf(int view) const
    {
        std::vector<Row> rows;
        if (view == 2)
            rows.assign(std::begin(kControlRows), std::end(kControlRows));
        else
            for (const PartRow& row : kPartRows)
                rows.push_back(RowOf(row, view));
        return rows;
    }
    // A drag upwards from the control's centre by pixels, in 10-pixel moves.
    void dragUp(CPanelView* view, const CRect& rect, int pixels, CButtonState buttons = kLButton)
    {
        const CRect place = view->getViewSize();
        const CCoord x = place.left + (rect.left + rect.right) / 2,
                     y = place.top + (rect.top + rect.bottom) / 2;
        // Moves the fixture's own clock on, so that this press is well apart in time from the one
        // before.
        h.clock.now += 500;
        h.press(x, y, buttons);
        // Upwards means a smaller y. With 70 pixels there are seven moves, the last at y - 70,
        // where the button is also released. Keep pixels a multiple of 10, or the release lands
        // beyond the last move.
        for (int moved = 10; moved <= pixels; moved += 10)
            h.move(x, y - moved);
        h.release(x, y - pixels);
    }

    // The editor and the listener are declared before the frame that is given their addresses, so
    // they are constructed first and destroyed last.
    RecordingEditor editor;
    RecordingListener listener;
    HeadlessFrame h;
};

TEST_F(FilterPanels, EveryControlStandsAtItsPlaceWithItsPictureTagAndSettings)
{
    for (int view : {0, 1, 2})
    {
        SCOPED_TRACE(view == 2 ? "filter control" : (view == 0 ? "part A" : "part B"));
        CPanelView* panel = build(view);
        // Filled in the order of the table rows, so that members[i], rows[i] and the panel's child
        // i mean the same control.
        std::vector<const CControl*> members;
        if (view == 2)
        {
            const auto* c = static_cast<CFiltCtlView*>(panel);
            members = {c->switchWarmDrive, c->knobKeyTrack, c->knobCutoff, c->knobReso};
        }
        else
        {
            // Casting the first arm to the shared base gives both arms a common type, so c refers
            // to the panel itself and no copy is made.
            const FiltPartControls& c =
                view == 0 ? static_cast<const FiltPartControls&>(*static_cast<CPartAFiltView*>(panel))
                          : *static_cast<CPartBFiltView*>(panel);
            members = {c.switchSlope, c.knobCutoff, c.knobReso,   c.knobDrive,  c.knobInputDisplay,
                       c.knobInput,   c.knobType,   c.buttonCopy, c.buttonPaste};
        }
        const std::vector<Row> rows = rowsOf(view);
        // Stops here on a different count, since the loop below uses one index for the rows, the
        // members and the children.
        ASSERT_EQ(static_cast<int32_t>(rows.size()), panel->getNbViews());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const Row& row = rows[i];
            SCOPED_TRACE("tag " + std::to_string(row.tag));
            auto* control = dynamic_cast<CControl*>(panel->getView(static_cast<int32_t>(i)));
            ASSERT_NE(nullptr, control);
            EXPECT_EQ(members[i], control) << "kept in its member";
            const CRect& rect = control->getViewSize();
            EXPECT_EQ(row.rect.left, rect.left);
            EXPECT_EQ(row.rect.top, rect.top);
            EXPECT_EQ(row.rect.right, rect.right);
            EXPECT_EQ(row.rect.bottom, rect.bottom);
            EXPECT_EQ(row.tag, control->getTag());
            EXPECT_EQ(&listener, control->getListener());
            ASSERT_NE(nullptr, control->getBackground());
            EXPECT_EQ(row.picture, control->getBackground()->getResourceId());
            EXPECT_EQ(0.0f, control->getValue());
            if (auto* knob = dynamic_cast<CGuiKnob*>(control))
            {
                EXPECT_EQ(row.frames, knob->getFrames());
                EXPECT_FALSE(knob->dblClickDefault);
                EXPECT_FALSE(knob->returnToDefault);
                EXPECT_EQ(row.kind == kSelector ? 70.0f : 210.0f, knob->dragPixels);
                EXPECT_EQ(row.kind == kSelector ? 1 : 0, knob->stepped);
                EXPECT_EQ(row.kind != kDisplay, knob->getMouseEnabled());
                // The object's class chose this branch, so the table's kind must agree with it;
                // the button branches check the same.
                EXPECT_TRUE(row.kind == kKnob || row.kind == kSelector || row.kind == kDisplay);
            }
            else if (auto* button = dynamic_cast<CSwitchButton*>(control))
            {
                EXPECT_EQ(kToggle, row.kind);
                EXPECT_EQ(0, button->splitMode);
            }
            else
            {
                auto* push = dynamic_cast<CNoteButton*>(control);
                ASSERT_NE(nullptr, push);
                EXPECT_EQ(kPush, row.kind);
                EXPECT_TRUE(push->fixedVelocity);
            }
        }
        // Part B covers the part A artwork of the editor's background with its own picture.
        EXPECT_EQ(view != 1, panel->getTransparency());
        if (view == 1)
        {
            ASSERT_NE(nullptr, panel->getBackground());
            EXPECT_EQ(10020, panel->getBackground()->getResourceId());
        }
        else
        {
            EXPECT_EQ(nullptr, panel->getBackground());
        }
        h.frame->removeView(panel);
    }
}

TEST_F(FilterPanels, SelectorsStepThroughTheirPicturesOverSeventyPixelsAndKnobsOverTwoHundredAndTen)
{
    struct Case
    {
        int view;
        int32_t row; // in the view's table
        int pixels;
        // The distinct values the listener must have heard, in no particular order; left empty,
        // they aren't checked.
        std::set<float> reported;
        float last;
    };
    // The end value is the share of the travel covered. The drive knob moves 70 of 210 pixels,
    // hence 1/3. The type selector's four positions are 0, 1/3, 2/3 and 1; 40 of 70 pixels is 0.57
    // of its travel and lands on 2/3.
    const Case cases[] = {
        {0, 5, 70, {0.0f, 0.5f, 1.0f}, 1.0f},                      // input selector, 3 positions
        {1, 6, 70, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}, 1.0f},  // type selector, 4 positions
        {0, 6, 40, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, 2.0f / 3.0f}, // part-way
        {0, 1, 210, {}, 1.0f},                                     // cutoff
        {1, 3, 70, {}, 1.0f / 3.0f},                               // drive
        {2, 2, 210, {}, 1.0f},                                     // control cutoff
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("view " + std::to_string(c.view) + " row " + std::to_string(c.row));
        CPanelView* panel = build(c.view);
        auto* knob = static_cast<CGuiKnob*>(panel->getView(c.row));
        listener.values.clear();
        dragUp(panel, rowsOf(c.view)[static_cast<size_t>(c.row)].rect, c.pixels);
        EXPECT_NEAR(c.last, knob->getValue(), 0.01f);
        if (!c.reported.empty())
        {
            // An exact comparison, unlike the one above: a selector has to report precisely these
            // steps and nothing between them.
            EXPECT_EQ(c.reported, std::set<float>(listener.values.begin(), listener.values.end()));
        }
        h.frame->removeView(panel);
    }
}

TEST_F(FilterPanels, TheRoutingPictureIgnoresTheMouseAndNoKnobResetsOnADoubleClick)
{
    for (int view : {0, 1, 2})
    {
        CPanelView* panel = build(view);
        const std::vector<Row> rows = rowsOf(view);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const Row& row = rows[i];
            // Buttons are left out, as the cast below is valid for the knob kinds only.
            if (row.kind == kToggle || row.kind == kPush)
                continue;
            SCOPED_TRACE("tag " + std::to_string(row.tag));
            auto* knob = static_cast<CGuiKnob*>(panel->getView(static_cast<int32_t>(i)));
            // A selector's press snaps it to its step: its last one stays where it is.
            const float value = row.kind == kDisplay ? 0.5f : (row.kind == kSelector ? 1.0f : 0.25f);
            // None of the three values is the 0 a new control starts with, so a jump back to it
            // would show.
            knob->setValue(value);
            // Cleared after the value is set, so that what is recorded from here on comes from the
            // mouse.
            listener.values.clear();
            const CRect place = panel->getViewSize();
            const CCoord x = place.left + (row.rect.left + row.rect.right) / 2;
            const CCoord y = place.top + (row.rect.top + row.rect.bottom) / 2;
            h.clock.now += 500;
            h.press(x, y, kLButton | kDoubleClick);
            h.release(x, y);
            EXPECT_EQ(value, knob->getValue()) << "double click";
            if (row.kind == kDisplay)
            {
                // Dragged once plainly and once with the control key, so that neither way of
                // dragging gets through.
                dragUp(panel, row.rect, 70);
                dragUp(panel, row.rect, 70, kLButton | kControl);
                EXPECT_EQ(0.5f, knob->getValue()) << "a click or drag";
                // Covers the double click above as well, since nothing has cleared the list in
                // between.
                EXPECT_TRUE(listener.values.empty());
            }
        }
        h.frame->removeView(panel);
    }
    // Counted over all three panels: a begin without its end would leave an odd number.
    EXPECT_EQ(editor.gestures.size() % 2, 0u) << "every edit begun is ended";
}

} // namespace
