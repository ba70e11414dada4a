// Option menus in a real frame under the test command's X server: a right click opens the popup
// at the menu, an XTest click on an entry chooses it, and Escape, a click outside or the host's
// window going cancel it; every way gives one begin and one end of the edit, and leaves the
// pointer and the keyboard free for other clients.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "effect/gui/context_menu.h"
#include "effect/gui/frame.h"
#include "effect/gui/frame_window.h"
#include "effect/gui/option_menu.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "os/x11/pump.h"
#include "tests/effect/gui/test_control.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{

using guitest::EventLog;
using Tessim::CFrame;
using Tessim::COptionMenu;
using Tessim::CPoint;
using Tessim::CRect;

// A frame of the editor's size in the host window, with one option menu of four entries at
// (250, 150) in it, away from the windows other tests open at the screen's top left.
class OptionMenuWindowTest : public x11test::InputTest
{
public:
    void SetUp() override
    {
        InputTest::SetUp();
        if (IsSkipped())
            return;
        frame = new CFrame(CRect(0, 0, 534, 488), host->parentHandle(), &editor);
        ASSERT_NE(frame->getWindow(), nullptr);
        menu = new COptionMenu(CRect(250, 150, 350, 170));
        menu->setListener(&listener);
        menu->setTag(5);
        for (const char* text : {"zero", "one", "two", "three"})
            menu->addEntry(text);
        frame->addView(menu);
        menu->forget();
        ASSERT_TRUE(pumpUntil([&] { return host->childWindows().size() == 1; }));
    }
    void TearDown() override
    {
        if (frame != nullptr)
            frame->forget();
        InputTest::TearDown();
    }

    // A right click on the menu; true once its popup is open on the screen.
    bool openByRightClick()
    {
        pointAt(300, 160);
        input->click(3);
        return pumpUntil([&] { return popupLevel(0, nullptr); });
    }
    bool popupLevel(int32_t level, CRect* rect)
    {
        CRect on;
        const bool open = menu->getPopup() != nullptr && menu->getPopup()->levelOnScreen(level, on);
        if (open && rect != nullptr)
            *rect = on;
        return open;
    }
    // The pointer to the middle of an entry of the open popup (in screen coordinates).
    void pointAtEntry(int32_t entry)
    {
        CRect level, item;
        ASSERT_TRUE(popupLevel(0, &level));
        ASSERT_TRUE(menu->getPopup()->itemRect(0, entry, item));
        host->raise();
        input->moveTo(static_cast<int>(level.left + item.getCenter().x),
                      static_cast<int>(level.top + item.getCenter().y));
    }
    enum class Way
    {
        Escape,
        ClickOutside,
        HostWindowGone,
    };
    void leave(Way way)
    {
        switch (way)
        {
        case Way::Escape:
            input->tap(XK_Escape);
            break;
        case Way::ClickOutside:
            pointAt(500, 400);
            input->click(1);
            break;
        case Way::HostWindowGone:
            host->destroyWindow();
            break;
        }
    }
    bool closed()
    {
        return pumpUntil([&] { return menu->getPopup() == nullptr; });
    }
    void expectOneGesture()
    {
        EXPECT_EQ(guitest::Count(log, "listener begin"), 1);
        EXPECT_EQ(guitest::Count(log, "listener end"), 1);
        EXPECT_EQ(guitest::Count(log, "editor begin 5"), 1);
        EXPECT_EQ(guitest::Count(log, "editor end 5"), 1);
        EXPECT_EQ(frame->getFocusView(), nullptr);
        EXPECT_TRUE(input->canGrabPointerAndKeyboard()) << "the grabs are gone";
    }

    EventLog log;
    guitest::LoggingListener listener{&log};
    guitest::LoggingEditor editor{&log};
    CFrame* frame = nullptr;
    COptionMenu* menu = nullptr;
};

TEST_F(OptionMenuWindowTest, ARightClickOpensThePopupAtTheMenuAndAClickOnAnEntryChoosesIt)
{
    ASSERT_TRUE(openByRightClick());
    CPoint origin;
    ASSERT_TRUE(frame->getWindow()->windowOrigin(origin));
    CRect level;
    ASSERT_TRUE(popupLevel(0, &level));
    EXPECT_EQ(level.left, origin.x + 250);
    EXPECT_EQ(level.top, origin.y + 170) << "below the menu";
    EXPECT_FALSE(input->canGrabPointerAndKeyboard()) << "the popup holds the pointer and the keyboard";
    // The release of the opening click chose nothing.
    pumpFor(50);
    EXPECT_EQ(guitest::Count(log, "listener changed 0.000000"), 0);
    ASSERT_NE(menu->getPopup(), nullptr);

    pointAtEntry(2);
    input->click(1);
    ASSERT_TRUE(closed());
    EXPECT_EQ(log, (EventLog{"listener begin", "editor begin 5", "editor end 5", "listener end",
                             "listener changed 2.000000"}));
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 2);
    expectOneGesture();
}

TEST_F(OptionMenuWindowTest, EscapeAClickOutsideAndTheWindowGoingCancel)
{
    const struct
    {
        const char* name;
        Way way;
    } ways[] = {{"Escape", Way::Escape},
                {"a click outside", Way::ClickOutside},
                {"the host's window destroyed", Way::HostWindowGone}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        log.clear();
        ASSERT_TRUE(openByRightClick());
        leave(way.way);
        ASSERT_TRUE(closed());
        EXPECT_EQ(menu->getLastResult(), -1);
        EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 0) << "unchosen";
        expectOneGesture();
    }
}

} // namespace
