// The top bar, the modulation panel, the keyboard and the about page in the open editor, with the
// plug-in object (a recording engine behind it) in a host window under the test command's X
// server; the mouse is the X server's pointer moved and pressed through XTest, so presses take
// the way a user's take.

#include "tests/synth/editor/editor_fixture.h"

#include "synth/editor/about_view.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/parameter_lists.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/common/x11_input.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace editortest;

class ModTopBarEditor : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (!makeWindow())
            GTEST_SKIP() << skipReason;
        std::string error;
        input = testhost::X11Input::Create(&error);
        if (!input)
            GTEST_SKIP() << error;
        plugin->start();
        ASSERT_TRUE(open());
        idle(3);
    }
    // The screen position of (x, y) of the editor.
    CPoint onScreen(CCoord x, CCoord y) const
    {
        int32_t left = 0, top = 0;
        editor->getFrame()->getPluginWindow()->windowOrigin(left, top);
        return CPoint(left + x, top + y);
    }
    void pointAt(CPoint screen)
    {
        input->moveTo(static_cast<int>(screen.x), static_cast<int>(screen.y));
        input->sync();
        idleFor(20);
    }
    void press()
    {
        input->press(1);
        input->sync();
        idleFor(30);
    }
    void release()
    {
        input->release(1);
        input->sync();
        idleFor(30);
    }
    void clickAt(CPoint screen)
    {
        pointAt(screen);
        press();
        release();
    }
    void idleFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The MIDI messages the engine received so far.
    std::vector<int32_t> midi()
    {
        plugin->render(64);
        std::vector<int32_t> messages;
        for (const synthtest::EngineCall& call : plugin->engine().Calls(synthtest::EngineCall::kDispatch))
            if (call.event.type == OSVEL::kMidiEvent)
                messages.push_back(call.event.data);
        return messages;
    }

    std::unique_ptr<testhost::X11Input> input;
};

TEST_F(ModTopBarEditor, TheTopBarsControlsReachThePlugIn)
{
    struct Case
    {
        CCoord x, y; // in the editor
        int32_t parameter;
    };
    // The middle of each switch; a second click switches back.
    const Case cases[] = {{30 + 542, 15, 147}, {30 + 628, 15, 148}, {30 + 423, 15, 241}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        const float before = plugin->object().getParameter(c.parameter);
        clickAt(onScreen(c.x, c.y));
        EXPECT_EQ(before < 0.5f ? 1.0f : 0.0f, plugin->object().getParameter(c.parameter));
        if (c.parameter == 241)
        {
            EXPECT_EQ(before < 0.5f ? 'B' : 'A', shownPart()) << "the part switch swaps the panels";
        }
        clickAt(onScreen(c.x, c.y));
        EXPECT_EQ(before, plugin->object().getParameter(c.parameter));
    }
    float learn = -1.0f;
    clickAt(onScreen(30 + 745, 15));
    plugin->object().GetValueById(&learn, 17);
    EXPECT_EQ(1.0f, learn) << "MIDI learn on";
    EXPECT_EQ(1.0f, editor->topBarView->switchLearn->getValue());
    clickAt(onScreen(30 + 745, 15));
    plugin->object().GetValueById(&learn, 17);
    EXPECT_EQ(0.0f, learn);

    // The engine's counts, shown at the idle.
    plugin->object().Values().SetNumber(12, 6);
    plugin->object().Values().SetNumber(13, 64);
    idle();
    EXPECT_STREQ("  6  /", editor->topBarView->activeVoicesLabel->getText());
    EXPECT_STREQ(" 64", editor->topBarView->maxVoicesLabel->getText());
}

TEST_F(ModTopBarEditor, ADestinationIsChosenFromItsListAndShownFromItsValue)
{
    COptionMenuFix* menu = editor->modView->menuDestination[8]; // free slot 1A, "yModMisc1A Dest1"
    ASSERT_EQ(233, menu->getTag());
    // The value 27/32 shows the last destination.
    plugin->object().setParameter(233, 27.0f / 32.0f);
    idle();
    EXPECT_EQ(30, menu->getCurrent());
    EXPECT_STREQ("Dist Amount", menu->getEntry(menu->getCurrent()));

    CRect at = menu->getViewSize();
    menu->localToFrame(at);
    // The list opens below the menu, kept on the screen (1280 x 1024 under the test command).
    const CPoint size = menu->getPopupSize();
    const CPoint below = onScreen(at.left, at.bottom);
    const CCoord listLeft = std::max<CCoord>(0, std::min<CCoord>(below.x, 1280 - size.x));
    const CCoord listTop = std::max<CCoord>(0, std::min<CCoord>(below.y, 1024 - size.y));
    const auto entryAt = [&](int32_t entry)
    {
        CRect r;
        menu->getEntryRect(entry, r);
        return CPoint(listLeft + (r.left + r.right) / 2, listTop + (r.top + r.bottom) / 2);
    };
    // Pressed on the menu; released off the list, which may have opened under the pointer.
    const auto openList = [&]
    {
        pointAt(onScreen((at.left + at.right) / 2, (at.top + at.bottom) / 2));
        press();
        const bool opened = idleUntil([&] { return menu->isPopupOpen(); });
        pointAt(CPoint(listLeft - 10, listTop - 10));
        release();
        return opened && menu->isPopupOpen();
    };
    synthtest::Answers().automation.clear();
    ASSERT_TRUE(openList());
    for (int32_t heading : {1, 14, 21})
    {
        clickAt(entryAt(heading));
        EXPECT_TRUE(menu->isPopupOpen()) << "a heading is not chosen";
    }
    EXPECT_TRUE(synthtest::Answers().automation.empty());
    EXPECT_EQ(27.0f / 32.0f, plugin->object().getParameter(233));

    clickAt(entryAt(15)); // "Cutoff A"
    ASSERT_TRUE(idleUntil([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(13.0f / 32.0f, plugin->object().getParameter(233));
    EXPECT_EQ(15, menu->getCurrent());
    EXPECT_STREQ("Cutoff A", menu->getEntry(15));
    EXPECT_EQ(233, editor->lastTouchedParameter);
    EXPECT_TRUE(input->canGrabPointerAndKeyboard()) << "the list gave the grabs back";
}

TEST_F(ModTopBarEditor, KeysPlayWithTheVelocityOfThePressHeightAndEndEveryNoteTheyStarted)
{
    // The first (white) key of the octave 5 view, clear of the black key beside it.
    const CCoord x = 131 + 2 * 131 + 5;
    struct Case
    {
        CCoord y;
        uint8_t velocity;
    };
    const Case presses[] = {{507, 1}, {586, 127}, {507 + 40, 64}};
    std::vector<int32_t> expected;
    for (const Case& c : presses)
    {
        SCOPED_TRACE(c.y);
        pointAt(onScreen(x, c.y));
        press();
        EXPECT_GT(key(60), 0.0f) << "lit while held";
        release();
        EXPECT_EQ(0.0f, key(60));
        expected.push_back(OSVEL::PackMidi(0x90, 60, c.velocity));
        expected.push_back(OSVEL::PackMidi(0x80, 60, 0));
        EXPECT_EQ(expected, midi());
    }

    // The window closes while a key is held: its note ends all the same, once.
    pointAt(onScreen(131 + 4 * 131 + 113 + 9, 586)); // the last key, B of octave 7
    press();
    expected.push_back(OSVEL::PackMidi(0x90, 95, 127));
    EXPECT_EQ(expected, midi());
    close();
    input->release(1);
    input->sync();
    expected.push_back(OSVEL::PackMidi(0x80, 95, 0));
    EXPECT_EQ(expected, midi());
    // A key lit by the plug-in was never pressed here: closing sends nothing for it.
    ASSERT_TRUE(open());
    const int32_t note = 62;
    const uint8_t down = 1;
    editor->HandleNotification(5, &note, &down);
    idle();
    close();
    EXPECT_EQ(expected, midi());
}

// An opener of the desktop's that notes its arguments and then stays until the test lets it go
// (or its folder is gone, should it start late), first on the PATH.
class FakeOpener
{
public:
    FakeOpener() : previousPath_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")
    {
        const std::string script = scratch_.path("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << scratch_.path("opened")
                              << "'\nwhile [ ! -e '" << scratch_.path("go") << "' ] && [ -d '"
                              << scratch_.path("") << "' ]; do sleep 0.02; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (scratch_.path("") + ":" + previousPath_).c_str(), 1);
    }
    ~FakeOpener()
    {
        letGo();
        setenv("PATH", previousPath_.c_str(), 1);
        // The opener sees the file within its next look and ends before the folder goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string opened() const
    {
        std::ifstream in(scratch_.path("opened"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void letGo() const { std::ofstream(scratch_.path("go")) << ""; }

private:
    testhost::ScratchFolder scratch_;
    std::string previousPath_;
};

TEST_F(ModTopBarEditor, TheAboutPagesLinkOpensTheWebPageOncePerPressWithoutWaiting)
{
    FakeOpener opener;
    editor->masterTabView->setPage(CMasterTabView::kAboutPage);
    idle();
    auto* about = dynamic_cast<CFXAboutView*>(editor->masterTabView->pages[CMasterTabView::kAboutPage]);
    ASSERT_NE(nullptr, about);
    CRect link = about->buttonLink->getViewSize();
    about->buttonLink->localToFrame(link);
    const std::string page = std::string(CGuiEditor::kHomePage) + "\n";

    pointAt(onScreen(link.left + 10, link.top - 20)); // the picture above the line
    press();
    release();
    pointAt(onScreen((link.left + link.right) / 2, (link.top + link.bottom) / 2));
    press();
    EXPECT_EQ(1.0f, about->buttonLink->getValue()) << "highlighted while held";
    // The opener still runs (it waits for the test): the GUI thread went on without it.
    ASSERT_TRUE(idleUntil([&] { return !opener.opened().empty(); }));
    release();
    EXPECT_EQ(0.0f, about->buttonLink->getValue());
    idleFor(100);
    EXPECT_EQ(page, opener.opened()) << "once, at the press; the release and the picture open nothing";
    press();
    release();
    ASSERT_TRUE(idleUntil([&] { return opener.opened() == page + page; }));
}

} // namespace
