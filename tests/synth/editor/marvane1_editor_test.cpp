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
#include "tests/synth/editor/osc_panel_layout.h"

#include <chrono>
#include <functional>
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
