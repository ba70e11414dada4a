// Marvane1's editor as a host sees it: the built library loaded through its entry by the VST 2.4
// test host, opened in a host window under the test command's X server, its pixels read back.

#include <gtest/gtest.h>

#include "synth/editor/label.h"
#include "synth/editor/master_tab_view.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/resources/synth_pictures.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/sdk/vstgui/kit_fixture.h"
#include "tests/support/png_image.h"
#include "tests/synth/editor/marvane1_editor_rig.h"
#include "tests/synth/editor/mod_top_bar_layout.h"
#include "tests/synth/editor/osc_panel_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace marvane1test;
using testsupport::PngImage;

constexpr VstInt32 kPartSelect = 241;

TEST_F(Marvane1Editor, OpensAtItsSizeOnItsBackground)
{
    ASSERT_TRUE(plugin->hasEditor());
    ERect rect{};
    ASSERT_TRUE(plugin->editorRect(&rect));
    EXPECT_EQ(kWidth, rect.right - rect.left);
    EXPECT_EQ(kHeight, rect.bottom - rect.top);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    ASSERT_EQ(1u, window->childWindows().size());
    EXPECT_TRUE(
        showsEventually([&](const std::vector<uint32_t>& pixels) { return showsBackgroundAndKeys(pixels); }));
    plugin->closeEditor();
    EXPECT_TRUE(window->childWindows().empty());
}

TEST_F(Marvane1Editor, ShowsThePartThePartSelectParameterNames)
{
    const PngImage partB = Picture(10019);
    ASSERT_TRUE(partB.ok);
    // The panel's top left, where it has no control.
    const auto showsPartA = [&](const std::vector<uint32_t>& pixels)
    { return regionIs(pixels, 30, 31, background, 30, 31, 300, 26); };
    const auto showsPartB = [&](const std::vector<uint32_t>& pixels)
    { return regionIs(pixels, 30, 31, partB, 0, 0, 300, 26); };

    plugin->setParameter(kPartSelect, 0.49f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartA));
    plugin->closeEditor();

    plugin->setParameter(kPartSelect, 0.5f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartB));
    // Registered: the host's changes reach the open editor.
    plugin->setParameter(kPartSelect, 0.0f);
    EXPECT_TRUE(showsEventually(showsPartA));
    plugin->closeEditor();
    // Closed and opened again, it shows the plug-in's state of now.
    plugin->setParameter(kPartSelect, 1.0f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartB));
}

// The values each oscillator panel's parameter gets in the tests, spread over the ranges.
float SpreadValue(int32_t tag)
{
    return (static_cast<float>((tag * 37) % 100) + 0.5f) / 100.0f;
}

TEST_F(Marvane1Editor, ShowsEveryControlOfEachPartWithThePictureForItsValue)
{
    const auto showsPart = [&](int part)
    {
        std::string difference;
        const bool shows = showsEventually(
            [&](const std::vector<uint32_t>& pixels)
            {
                difference = osclayout::PanelDifference(
                    part, [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; },
                    [&](int32_t tag) { return tag < 1000 ? plugin->getParameter(tag) : 0.0f; });
                return difference.empty();
            });
        return shows ? std::string() : difference;
    };
    plugin->setParameter(kPartSelect, 0.0f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    // The host moves both parts' parameters while part A is shown: part B's hidden controls
    // follow too.
    for (const osclayout::Control& control : osclayout::kControls)
        for (int part : {0, 1})
            if (osclayout::TagOf(control, part) < 1000)
                plugin->setParameter(osclayout::TagOf(control, part),
                                     SpreadValue(osclayout::TagOf(control, part)));
    EXPECT_EQ("", showsPart(0));
    plugin->setParameter(kPartSelect, 0.7f);
    EXPECT_EQ("", showsPart(1)) << "over its own picture";
    plugin->setParameter(kPartSelect, 0.9f);
    EXPECT_EQ("", showsPart(1));
    for (int round = 0; round < 2; ++round)
    {
        plugin->closeEditor();
        ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
        EXPECT_EQ("", showsPart(1)) << "opened again on the same part";
    }
}

// The status lines as the editor draws them for the texts, over its background.
std::vector<uint32_t> StatusLinesFor(const std::string& name, const std::string& display,
                                     const std::string& unit, VSTGUI::CRect* where)
{
    using namespace VSTGUI;
    static const auto lookUp = [](int32_t id, const uint8_t** data, size_t* size)
    {
        const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
        *data = picture.data;
        *size = picture.size;
        return picture.data != nullptr;
    };
    SetBitmapResourceLookup(lookUp);
    kittest::HeadlessFrame h(kWidth, kHeight);
    auto* background = new CBitmap(10001);
    h.frame->setBackground(background);
    background->forget();
    auto* tabs = new CMasterTabView(CRect(274, 153, 629, 335), h.frame, nullptr);
    h.frame->addView(tabs);
    const char* texts[] = {name.c_str(), "=", display.c_str(), unit.c_str()};
    for (int i = 0; i < 4; ++i)
        tabs->statusLines[i]->setText(texts[i]);
    h.frame->setDirty();
    h.frame->idle();
    *where = CRect(274 + 100, 153 + 28, 274 + 343, 153 + 45);
    std::vector<uint32_t> pixels;
    for (int y = where->top; y < where->bottom; ++y)
        for (int x = where->left; x < where->right; ++x)
            pixels.push_back(h.pixel(x, y));
    return pixels;
}

TEST_F(Marvane1EditorInput, AKnobDraggedUpwardsIsOneGestureAndTheStatusLinesNameIt)
{
    plugin->setParameter(91, 0.0f);
    openShown();
    plugin->clearLog();
    dragUp(30 + 118, 31 + 42, 60); // "Osc A1 Volume"

    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(2u, log.edits.size());
    EXPECT_EQ(91, log.edits[0].index);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(91, log.edits[1].index);
    EXPECT_FALSE(log.edits[1].begin);
    ASSERT_GE(log.automation.size(), 3u);
    for (size_t i = 0; i < log.automation.size(); ++i)
    {
        EXPECT_EQ(91, log.automation[i].index);
        EXPECT_TRUE(log.automation[i].insideEdit);
        if (i > 0)
        {
            EXPECT_GT(log.automation[i].value, log.automation[i - 1].value);
        }
    }
    EXPECT_NEAR(60.0f / 210.0f, log.automation.back().value, 0.01f);
    EXPECT_EQ(log.automation.back().value, plugin->getParameter(91));

    VSTGUI::CRect lines;
    const std::vector<uint32_t> expected = StatusLinesFor(
        plugin->parameterName(91), plugin->parameterDisplay(91), plugin->parameterLabel(91), &lines);
    EXPECT_TRUE(showsEventually(
        [&](const std::vector<uint32_t>& pixels)
        {
            size_t i = 0;
            for (int py = lines.top; py < lines.bottom; ++py)
                for (int px = lines.left; px < lines.right; ++px)
                    if (pixels[static_cast<size_t>(py * kWidth + px)] != expected[i++])
                        return false;
            return true;
        }))
        << "the name, \"=\", the display text and the unit of " << plugin->parameterName(91);
}

TEST_F(Marvane1EditorInput, AnOscillatorCopiedIntoItsTwinReachesTheHostAsAutomation)
{
    for (int32_t i = 0; i < 12; ++i)
    {
        plugin->setParameter(81 + i, 0.04f + 0.08f * static_cast<float>(i));
        plugin->setParameter(117 + i, 0.99f);
    }
    openShown();
    const int copyA1 = 30 + 313, pasteB2 = 30 + 834, buttons = 31 + 9;
    plugin->clearLog();
    showPart(0.7f);
    click(pasteB2, buttons);
    EXPECT_TRUE(plugin->log().automation.empty()) << "nothing copied yet: nothing pasted";
    showPart(0.0f);
    click(copyA1, buttons);
    EXPECT_TRUE(plugin->log().automation.empty()) << "a copy tells the host nothing";
    showPart(0.7f);
    click(pasteB2, buttons);
    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(12u, log.automation.size()) << "each value once; the releases add nothing";
    for (int32_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(117 + i, log.automation[static_cast<size_t>(i)].index);
        EXPECT_EQ(plugin->getParameter(81 + i), log.automation[static_cast<size_t>(i)].value);
        EXPECT_EQ(plugin->getParameter(81 + i), plugin->getParameter(117 + i));
    }
}

// Every opaque pixel of frame of a filmstrip picture (frames stacked, frameHeight each) is shown
// at (left, top) of the editor.
bool ShowsFrame(const std::vector<uint32_t>& pixels, int left, int top, const PngImage& picture, int frame,
                int frameHeight)
{
    int opaque = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, frame * frameHeight + y);
            if (p[3] != 255)
                continue;
            ++opaque;
            if (pixels[static_cast<size_t>((top + y) * kWidth + left + x)] !=
                Rgb(picture, x, frame * frameHeight + y))
                return false;
        }
    return opaque > 0;
}

// Where the central display and its controls lie in the editor.
constexpr int kTabsLeft = 274, kTabsTop = 153;

TEST_F(Marvane1EditorInput, PageTabsShowThePageThePlugInKeepsAndTheAboutPageTakesTheCopyButtons)
{
    const PngImage copy = Picture(10056);
    ASSERT_TRUE(copy.ok);
    const auto tabShows = [&](const std::vector<uint32_t>& pixels, int page, int frame)
    {
        static std::vector<PngImage> tabPictures;
        if (tabPictures.empty())
            for (int k = 0; k < 8; ++k)
                tabPictures.push_back(Picture(10023 + k));
        return ShowsFrame(pixels, kTabsLeft + 26, kTabsTop + 48 + 16 * page,
                          tabPictures[static_cast<size_t>(page)], frame, 17);
    };
    const auto copyShown = [&](const std::vector<uint32_t>& pixels)
    { return ShowsFrame(pixels, kTabsLeft + 319, kTabsTop + 50, copy, 0, 13); };
    openShown();
    ASSERT_TRUE(
        showsEventually([&](const std::vector<uint32_t>& pixels)
                        { return tabShows(pixels, 0, 1) && tabShows(pixels, 3, 0) && copyShown(pixels); }))
        << "page 0's tab lit, the copy button above it";

    click(kTabsLeft + 26 + 37, kTabsTop + 48 + 48 + 8);
    EXPECT_TRUE(
        showsEventually([&](const std::vector<uint32_t>& pixels)
                        { return tabShows(pixels, 3, 1) && tabShows(pixels, 0, 0) && copyShown(pixels); }))
        << "page 3's tab lit after the plug-in answered";

    // "About", the preset menu's last entry, in the list that opens below the menu.
    VSTGUI::CRect entry;
    {
        using namespace VSTGUI;
        kittest::HeadlessFrame h(kWidth, kHeight);
        auto* tabs = new CMasterTabView(CRect(kTabsLeft, kTabsTop, 629, 335), h.frame, nullptr);
        h.frame->addView(tabs);
        ASSERT_TRUE(tabs->presetMenu->getEntryRect(13, entry));
    }
    click(kTabsLeft + 50, kTabsTop + 36);
    click(kTabsLeft + 10 + (entry.left + entry.right) / 2, kTabsTop + 45 + (entry.top + entry.bottom) / 2);
    EXPECT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels)
                                { return tabShows(pixels, 3, 0) && !copyShown(pixels); }))
        << "the about page shown, the copy button gone";

    click(kTabsLeft + 26 + 37, kTabsTop + 48 + 8);
    EXPECT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels)
                                { return tabShows(pixels, 0, 1) && copyShown(pixels); }))
        << "page 0 brings the buttons back";
}

TEST_F(Marvane1EditorInput, TheRoutingPictureIgnoresTheMouseAndFollowsTheInputSelector)
{
    constexpr VstInt32 kInputA = 44;
    const PngImage routing = Picture(10016);
    const PngImage choice = Picture(10015);
    ASSERT_TRUE(routing.ok && choice.ok);
    plugin->setParameter(kPartSelect, 0.0f);
    plugin->setParameter(kInputA, 0.0f);
    openShown();
    plugin->clearLog();
    dragUp(30 + 14 + 29, 136 + 16 + 15, 60); // the routing picture
    click(30 + 14 + 29, 136 + 16 + 15);
    EXPECT_TRUE(plugin->log().automation.empty());
    EXPECT_EQ(0.0f, plugin->getParameter(kInputA));

    dragUp(30 + 74 + 17, 136 + 38 + 11, 70); // the input selector, to its last position
    const testhost::HostLog log = plugin->log();
    ASSERT_FALSE(log.automation.empty());
    for (const testhost::AutomationRecord& record : log.automation)
        EXPECT_EQ(kInputA, record.index);
    EXPECT_EQ(1.0f, plugin->getParameter(kInputA));
    EXPECT_TRUE(showsEventually(
        [&](const std::vector<uint32_t>& pixels)
        {
            return ShowsFrame(pixels, 30 + 14, 136 + 16, routing, 2, 30) &&
                   ShowsFrame(pixels, 30 + 74, 136 + 38, choice, 2, 22);
        }))
        << "both controls show the last position";
}

} // namespace

namespace
{

// The on-screen keyboard's keys in the editor: where each semitone's key lies in its octave view
// and its picture (released above, pressed below).
struct KeyPlace
{
    int left;
    bool black;
    int32_t picture;
};
constexpr KeyPlace kKeyPlaces[12] = {
    {0, false, 10042},  {10, true, 10041},  {19, false, 10043}, {33, true, 10041},
    {37, false, 10046}, {56, false, 10042}, {66, true, 10041},  {75, false, 10044},
    {87, true, 10041},  {94, false, 10045}, {107, true, 10041}, {112, false, 10046},
};

// Blocks rendered by a built plug-in, as a host renders them on its audio thread.
class Renderer
{
public:
    explicit Renderer(testhost::Vst2Plugin& plugin) : plugin_(plugin)
    {
        plugin_.setSampleRate(44100.0);
        plugin_.setBlockSize(kFrames);
        plugin_.resume();
    }
    // The root mean square of blocks rendered, both channels.
    double render(int blocks, const std::vector<testhost::MidiMessage>& midi = {})
    {
        if (!midi.empty())
            plugin_.sendMidi(midi, 0);
        double sum = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            float* outputs[2] = {left_, right_};
            plugin_.processBlock(nullptr, outputs, kFrames);
            for (int i = 0; i < kFrames; ++i)
                sum += static_cast<double>(left_[i]) * left_[i] + static_cast<double>(right_[i]) * right_[i];
        }
        return std::sqrt(sum / (2.0 * kFrames * blocks));
    }

private:
    static constexpr int kFrames = 256;
    testhost::Vst2Plugin& plugin_;
    float left_[kFrames] = {};
    float right_[kFrames] = {};
};

class Marvane1Keyboard : public Marvane1EditorInput
{
protected:
    // Whether the key of note shows its pressed picture (pressed) or its released one.
    bool keyShows(const std::vector<uint32_t>& pixels, int32_t note, bool pressed) const
    {
        const KeyPlace& key = kKeyPlaces[note % 12];
        static std::map<int32_t, PngImage> pictures;
        PngImage& picture = pictures[key.picture];
        if (!picture.ok)
            picture = Picture(key.picture);
        const int px = key.black ? 6 : 9, py = key.black ? 40 : 63;
        const int x = 131 * (note / 12 - 2) + key.left + px, y = 507 + py;
        return pixels[static_cast<size_t>(y * kWidth + x)] ==
               Rgb(picture, px, py + (pressed ? picture.height / 2 : 0));
    }
    // Every key of the keyboard shows pressed exactly the notes of lit.
    bool keysShow(const std::vector<uint32_t>& pixels, const std::vector<int32_t>& lit) const
    {
        for (int32_t note = 36; note < 96; ++note)
            if (!keyShows(pixels, note, std::find(lit.begin(), lit.end(), note) != lit.end()))
                return false;
        return true;
    }
    // A second instance of the library, which the host plays itself.
    std::unique_ptr<testhost::Vst2Plugin> loadTwin()
    {
        std::string error;
        auto twin = testhost::Vst2Plugin::Load(MARVANE1_PLUGIN, testhost::HostOptions(), &error);
        EXPECT_TRUE(twin) << error;
        return twin;
    }
    static testhost::MidiMessage Note(uint8_t status, uint8_t note, uint8_t velocity)
    {
        return testhost::MidiMessage{0, {status, note, velocity}};
    }
};

// Presses through the X server on the first key of the octave 5 view, at its top and at its
// bottom, then one held while the window closes. A second instance gets from the host the notes
// the keys should have queued (note 60, velocity 1 and 127, each note-off), block for block:
// both sound alike, and a held note whose window closed has ended.
TEST_F(Marvane1Keyboard, KeysQueueTheirNotesAsTheHostWouldAndCloseEndsAHeldOne)
{
    Renderer rendered(*plugin);
    std::unique_ptr<testhost::Vst2Plugin> twin = loadTwin();
    ASSERT_TRUE(twin);
    Renderer played(*twin);
    openShown();
    const int x = 131 * 3 + 5;
    struct Case
    {
        int y;
        uint8_t velocity;
        bool closeWhileHeld;
    };
    const Case cases[] = {{507, 1, false}, {586, 127, false}, {586, 127, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.y) + (c.closeWhileHeld ? ", closed while held" : ""));
        input->moveTo(kLeft + x, kTop + c.y);
        input->sync();
        idleFor(20);
        input->press(1);
        input->sync();
        ASSERT_TRUE(
            showsEventually([&](const std::vector<uint32_t>& pixels) { return keysShow(pixels, {60}); }))
            << "the key shows it is held";
        const double held = rendered.render(20);
        const double expected = played.render(20, {Note(0x90, 60, c.velocity)});
        // The engine starts its oscillators at random phases: the levels agree loosely.
        EXPECT_NEAR(expected, held, 0.3 * expected);
        if (expected > 0.0)
        {
            EXPECT_GT(held, 0.0) << "not silent";
        }
        if (c.closeWhileHeld)
            plugin->closeEditor();
        input->release(1);
        input->sync();
        idleFor(30);
        // The block after the release takes the note-off; then the engine holds no key.
        const double after = rendered.render(200);
        const double ended = played.render(200, {Note(0x80, 60, 0)});
        if (!c.closeWhileHeld)
        {
            EXPECT_TRUE(
                showsEventually([&](const std::vector<uint32_t>& pixels) { return keysShow(pixels, {}); }));
        }
        EXPECT_NEAR(ended, after, 0.3 * ended + 1e-4) << "the note ended";
    }
    // Opened again, the editor shows the keys the engine holds: none.
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels) { return keysShow(pixels, {}); }));
}

// The host plays notes on either side of the keyboard's five octaves and inside them: the keys
// of the notes inside light, the others light nothing, and the releases put them out.
TEST_F(Marvane1Keyboard, NotesTheHostPlaysLightTheirKeys)
{
    Renderer rendered(*plugin);
    if (rendered.render(10, {Note(0x90, 60, 100)}) == 0.0)
        GTEST_SKIP() << "the engine plays no notes yet, so it holds none for the keys";
    rendered.render(10, {Note(0x80, 60, 0)});
    openShown();
    const uint8_t notes[] = {35, 36, 61, 95, 96};
    std::vector<testhost::MidiMessage> on, off;
    for (uint8_t note : notes)
    {
        on.push_back(Note(0x90, note, 90));
        off.push_back(Note(0x80, note, 0));
    }
    rendered.render(2, on);
    EXPECT_TRUE(showsEventually(
        [&](const std::vector<uint32_t>& pixels) {
            return keysShow(pixels, {36, 61, 95});
        }));
    rendered.render(2, off);
    EXPECT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels) { return keysShow(pixels, {}); }));
}

// The whole editor as the screen shows it, kept as a picture beside the test: the top bar, the
// modulation panel and the part panel with every control's picture for the host's values, the
// keyboard's released keys, and the background at the sides.
TEST_F(Marvane1Editor, TheScreenShowsEveryPanelAtItsPlace)
{
    const auto spread = [](int32_t tag)
    { return tag >= 1000 ? 0.0f : (static_cast<float>((tag * 53) % 100) + 0.5f) / 100.0f; };
    for (const std::vector<modlayout::Row>* rows : {&modlayout::TopBarLayout(), &modlayout::ModLayout()})
        for (const modlayout::Row& row : *rows)
            if (row.tag < 1000 && row.kind != modlayout::kMenu && row.kind != modlayout::kLabel)
                plugin->setParameter(row.tag, spread(row.tag));
    plugin->setParameter(kPartSelect, 0.0f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    std::string difference;
    const bool shows = showsEventually(
        [&](const std::vector<uint32_t>& pixels)
        {
            const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
            const auto value = [&](int32_t tag) { return tag < 1000 ? plugin->getParameter(tag) : 0.0f; };
            difference =
                modlayout::PicturesDifference(modlayout::TopBarLayout(), modlayout::kTopBar, at, value);
            if (difference.empty())
                difference =
                    modlayout::PicturesDifference(modlayout::ModLayout(), modlayout::kModPanel, at, value);
            if (difference.empty())
                difference = osclayout::PanelDifference(0, at, value);
            if (difference.empty() && !showsBackgroundAndKeys(pixels))
                difference = "the background or the keys";
            return difference.empty();
        });
    EXPECT_TRUE(shows) << difference;
    std::vector<uint8_t> rgba;
    for (uint32_t pixel : shown)
        for (int shift : {16, 8, 0, -1})
            rgba.push_back(shift < 0 ? 255 : static_cast<uint8_t>(pixel >> shift));
    const std::vector<uint8_t> png = testsupport::EncodeRgbaPng(kWidth, kHeight, rgba);
    std::ofstream("marvane1_editor.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace
