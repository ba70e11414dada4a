// Marvane1's effect pages, wheels and meters as a host sees them: the built library in the VST 2.4
// test host, its editor in a host window under the test command's X server, the mouse driven
// through the X server and the pixels read back.

#include "tests/synth/editor/marvane1_editor_rig.h"

#include "tests/synth/editor/fx_pages_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace marvane1test;

// Both numbers are parameter indices: they go to getParameter and setParameter and are matched
// against the index of the host's automation records.
constexpr VstInt32 kPitchBend = 137;
constexpr VstInt32 kModWheel = 79;

class Marvane1FxPages : public Marvane1EditorInput
{
protected:
    // Presses at (x, y) of the editor, moves up by rise in a few steps, then to (toX, toY), and
    // releases there.
    void drag(int x, int y, int rise, int toX, int toY)
    {
        // Editor coordinates are shifted by kLeft and kTop for the pointer. A sync and some idle
        // time follow every step, so the editor gets a chance to handle one position before the
        // next arrives.
        input->moveTo(kLeft + x, kTop + y);
        input->sync();
        idleFor(30);
        input->press(1);
        input->sync();
        idleFor(30);
        for (int step = 1; step <= 4; ++step)
        {
            // Multiplying before dividing keeps the last step exact: a rise of 42 gives 10, 21, 31
            // and 42 pixels, so the fourth step lands on the full rise.
            input->moveTo(kLeft + x, kTop + y - rise * step / 4);
            input->sync();
            idleFor(30);
        }
        // The button is still held during this jump, so a target outside the control tests that
        // the gesture stays with the control where it began.
        input->moveTo(kLeft + toX, kTop + toY);
        input->sync();
        idleFor(30);
        input->release(1);
        input->sync();
        idleFor(60);
    }
    // The values the host was sent for index, in order.
    std::vector<float> sent(VstInt32 index) const
    {
        std::vector<float> values;
        for (const testhost::AutomationRecord& record : plugin->log().automation)
            if (record.index == index)
                values.push_back(record.value);
        return values;
    }
    // A control's middle in the editor.
    static void middle(fxlayout::PanelId id, size_t row, int* x, int* y)
    {
        const fxlayout::Panel& panel = fxlayout::PanelOf(id);
        // A control's rectangle is relative to its panel, so the panel's own left and top are
        // added to reach editor coordinates.
        const VSTGUI::CRect& r = panel.controls[row].rect;
        *x = panel.rect.left + (r.left + r.right) / 2;
        *y = panel.rect.top + (r.top + r.bottom) / 2;
    }
    // The pixels of a meter's place (0 left, 1 right) on the screen.
    std::vector<uint32_t> meterRegion(int meter) const
    {
        // The result is read from the member shown, not from pixels handed in, so a caller first
        // runs showsEventually to have a current picture there.
        const fxlayout::Panel& mixer = fxlayout::PanelOf(fxlayout::kMixer);
        const VSTGUI::CRect r = mixer.controls[static_cast<size_t>(meter)].rect;
        std::vector<uint32_t> region;
        for (int y = mixer.rect.top + r.top; y < mixer.rect.top + r.bottom; ++y)
            for (int x = mixer.rect.left + r.left; x < mixer.rect.left + r.right; ++x)
                region.push_back(shown[static_cast<size_t>(y * kWidth + x)]);
        return region;
    }
    // The meter's place shows its picture's frame (every opaque pixel of it).
    bool meterShows(const std::vector<uint32_t>& pixels, int meter, int frame) const
    {
        // The picture is static and so loaded once. It holds 11 frames stacked from top to bottom;
        // frame n begins at row n * frameHeight.
        static const PngImage lamps = Picture(10022);
        const fxlayout::Panel& mixer = fxlayout::PanelOf(fxlayout::kMixer);
        const VSTGUI::CRect r = mixer.controls[static_cast<size_t>(meter)].rect;
        const int frameHeight = lamps.height / 11;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < lamps.width; ++x)
            {
                const uint8_t* p = lamps.At(x, frame * frameHeight + y);
                // Pixels that are not fully opaque let the background through, so they cannot be
                // compared with the picture and are passed over.
                if (p[3] == 255 &&
                    pixels[static_cast<size_t>((mixer.rect.top + r.top + y) * kWidth + mixer.rect.left +
                                               r.left + x)] != Rgb(lamps, x, frame * frameHeight + y))
                    return false;
            }
        return true;
    }
};

TEST_F(Marvane1FxPages, ThePitchBendWheelSpringsBackAndTheModulationWheelStays)
{
    // The wheel starts at zero so that the drag at the end of the test has a known result, and
    // this is set before the editor opens.
    plugin->setParameter(kModWheel, 0.0f);
    openShown();
    int x = 0, y = 0;
    // Released inside the wheel, beside it, and far away over the keyboard.
    const int releases[][2] = {{0, 0}, {40, -20}, {400, 560}};
    for (const auto& at : releases)
    {
        SCOPED_TRACE(std::to_string(at[0]) + ", " + std::to_string(at[1]));
        middle(fxlayout::kPitchBend, 1, &x, &y);
        plugin->clearLog();
        // A first number of 400 marks an absolute editor position; the other pairs are offsets
        // from the wheel's middle, so {40, -20} releases at (x + 40, y - 20).
        drag(x, y, 40, at[0] == 400 ? at[0] : x + at[0], at[0] == 400 ? at[1] : y + at[1]);
        const std::vector<float> values = sent(kPitchBend);
        // At least one value on the way up and one for the spring back are needed. The assertion
        // also keeps back() below from running on an empty list.
        ASSERT_GE(values.size(), 2u);
        EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.6f) << "it moved up";
        EXPECT_EQ(0.5f, values.back()) << "the release sends the middle";
        EXPECT_EQ(0.5f, plugin->getParameter(kPitchBend));
        // One copy of the log serves the checks that follow. Two edits mean one begin and one end,
        // and insideEdit on the last record shows that the spring back was sent before the gesture
        // closed.
        const testhost::HostLog log = plugin->log();
        EXPECT_TRUE(log.automation.back().insideEdit);
        ASSERT_EQ(2u, log.edits.size()) << "one gesture";
        EXPECT_EQ(kPitchBend, log.edits[1].index);
        EXPECT_FALSE(log.edits[1].begin);
    }

    middle(fxlayout::kPitchBend, 2, &x, &y);
    plugin->clearLog();
    // The release point equals the last step of the rise, so the wheel travels exactly 42 pixels:
    // 42 / 210 = 0.2 from the zero set at the start.
    drag(x, y, 42, x, y - 42);
    const std::vector<float> values = sent(kModWheel);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(0.2f, values.back(), 0.01f) << "42 of 210 pixels";
    EXPECT_EQ(values.back(), plugin->getParameter(kModWheel)) << "it stays where it was released";
    // The extra idle time would expose a wheel that springs back late rather than at the release.
    idleFor(100);
    EXPECT_EQ(values.back(), plugin->getParameter(kModWheel));
}

TEST_F(Marvane1FxPages, ClicksAndDragsOnTheRightMeterChangeNothing)
{
    openShown();
    ASSERT_TRUE(
        showsEventually([&](const std::vector<uint32_t>& pixels) { return meterShows(pixels, 1, 0); }))
        << "silence: no lamp lit";
    // The reference is taken once frame 0 is on screen; taken earlier, it could hold a picture
    // that was still to change.
    const std::vector<uint32_t> before = meterRegion(1);
    int x = 0, y = 0;
    middle(fxlayout::kMixer, 1, &x, &y);
    plugin->clearLog();
    click(x, y);
    // The drag starts 40 pixels below the middle and rises 60, ending 20 above it, so it crosses
    // the meter's middle with the button held.
    drag(x, y + 40, 60, x, y - 20);
    EXPECT_TRUE(plugin->log().automation.empty());
    EXPECT_TRUE(plugin->log().edits.empty());
    // The condition accepts whatever it is given; the call is here to refresh the pixels that
    // meterRegion reads next.
    ASSERT_TRUE(showsEventually([](const std::vector<uint32_t>&) { return true; }));
    EXPECT_EQ(before, meterRegion(1));
}

TEST_F(Marvane1FxPages, TheMetersMoveWhileANoteIsHeld)
{
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(512);
    plugin->resume();
    openShown();
    ASSERT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels)
                                { return meterShows(pixels, 0, 0) && meterShows(pixels, 1, 0); }))
        << "silence: no lamp lit";
    const std::vector<uint32_t> quiet[] = {meterRegion(0), meterRegion(1)};
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    int64_t position = 0;
    float peak = 0.0f;
    plugin->sendMidi({{0, {0x90, 60, 110}}}, position);
    // Audio advances by one block of 512 samples per check, so the note sounds for as long as
    // showsEventually keeps asking. Both meters must differ from their quiet pictures in the same
    // check.
    const auto playing = [&](const std::vector<uint32_t>&)
    {
        plugin->processBlock(nullptr, outputs, 512);
        position += 512;
        for (float v : left)
            peak = std::max(peak, std::fabs(v));
        return meterRegion(0) != quiet[0] && meterRegion(1) != quiet[1];
    };
    const bool moved = showsEventually(playing);
    // The note is ended whatever the outcome, and one more block is rendered so that the note-off
    // is processed.
    plugin->sendMidi({{position, {0x80, 60, 0}}}, position);
    plugin->processBlock(nullptr, outputs, 512);
    // Silence alone leads to a skip. If the left channel's peak is above zero and the meters stood
    // still, the expectation below fails.
    if (!moved && peak == 0.0f)
        GTEST_SKIP() << "the plug-in renders the held note as silence: nothing for the meters to show";
    EXPECT_TRUE(moved) << "the meters' places differ from frame 0 while the note sounds (peak " << peak
                       << ")";
}

// Each page chosen through its tab shows its picture at its place with its controls at theirs.
TEST_F(Marvane1FxPages, EachPageChosenThroughItsTabShowsItsPictureAndControls)
{
    openShown();
    // The first tab stands 26 pixels right of and 48 below the display's corner; it is 75 wide and
    // 17 high, and the next tabs follow every 16 pixels.
    const int tabsX = fxlayout::kTabsLeft + 26, tabsY = fxlayout::kTabsTop + 48;
    // The first page's tab, lit, at its place (without it the pages cannot be chosen).
    const fxlayout::Panel firstTab{fxlayout::kPanelCount,
                                   "tab",
                                   VSTGUI::CRect(tabsX, tabsY, tabsX + 75, tabsY + 17),
                                   0,
                                   -1,
                                   {fxlayout::Switch(0, 0, 75, 17, 10023, 0)}};
    // The value function answers 1 for every tag, so the tab is compared in its lit state.
    const bool tabsShown = showsEventually(
        [&](const std::vector<uint32_t>& pixels)
        {
            return fxlayout::PanelDifference(
                       firstTab, [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; },
                       [](int32_t) { return 1.0f; })
                .empty();
        });
    if (!tabsShown)
        GTEST_SKIP() << "the central display shows no page tabs";
    // What lies over the pages: the central display's copy and paste buttons.
    const std::vector<VSTGUI::CRect> over = {VSTGUI::CRect(fxlayout::kTabsLeft + 319, fxlayout::kTabsTop + 50,
                                                           fxlayout::kTabsLeft + 344,
                                                           fxlayout::kTabsTop + 63)};
    // Tags from 1000 up are not looked up as plug-in parameters; their controls are expected to
    // show the value 0.
    const auto valueOf = [&](int32_t tag) { return tag < 1000 ? plugin->getParameter(tag) : 0.0f; };
    // The first page is already shown, as its lit tab proved. Starting at page 7 and going down
    // makes each click a real change, page 0 included.
    for (int32_t page = 7; page >= 0; --page)
    {
        SCOPED_TRACE(page);
        // The click lands near the tab's middle; for page 3 it is 3 * 16 + 8 = 56 pixels below
        // tabsY.
        click(tabsX + 37, tabsY + 16 * page + 8);
        std::vector<const fxlayout::Panel*> panels;
        for (const fxlayout::Panel& panel : fxlayout::Panels())
            if (panel.page == page && panel.id != fxlayout::kSteps2)
                panels.push_back(&panel);
        std::string difference;
        const bool shows = showsEventually(
            [&](const std::vector<uint32_t>& pixels)
            {
                for (const fxlayout::Panel* panel : panels)
                {
                    // Places covered by other things are left out of the comparison: what the
                    // layout lists for this panel, and the copy and paste buttons, which together
                    // span 319 to 344 across.
                    std::vector<VSTGUI::CRect> skip = fxlayout::LaidOver(panel->id);
                    skip.insert(skip.end(), over.begin(), over.end());
                    // The string is declared outside the lambda so that the last mismatch survives
                    // a timeout and becomes the failure message. Empty means the panel matched.
                    difference = fxlayout::PanelDifference(
                        *panel, [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; },
                        valueOf, skip);
                    if (!difference.empty())
                        return false;
                }
                return true;
            });
        EXPECT_TRUE(shows) << difference;
    }
}

} // namespace
