// Popups: every way out releases the grabs and destroys the windows before the result arrives.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/popup.h"

#include "os/x11/plugin_window.h"
#include "os/x11/pump.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/keysym.h>

#include <algorithm>

namespace
{

using namespace os::x11;
using x11test::BackBuffer;
using x11test::InputTest;
using x11test::RecordingClient;

// The value of result until onPopupClosed() has run. Choosing an entry gives event.y / 20, which
// is not negative inside a level.
constexpr int32_t kNoResult = -100;

// A menu with entries 20 pixels high that records what the popup tells it. A release over a level
// finishes the popup with the entry's index.
struct MenuClient : PopupClient
{
    explicit MenuClient(testhost::X11Input& input) : input(input) {}

    void onPopupPaint(Popup& popup, int32_t level) override
    {
        ++paints;
        int32_t x = 0, y = 0, width = 0, height = 0;
        // Asks for the level's size on every paint, so one function serves levels of different
        // sizes.
        popup.levelRect(level, x, y, width, height);
        BackBuffer buffer(width, height);
        buffer.fill([](int32_t, int32_t) { return 0x3050A0u; });
        popup.present(level, buffer.rows());
    }
    void onPopupPointer(Popup& popup, const PopupPointerEvent& event) override
    {
        pointer.push_back(event);
        // A release outside all levels carries a negative level and chooses nothing. Inside, y
        // counts from the top of the level, so 45 / 20 chooses entry 2.
        if (event.type == PopupPointerEvent::Released && event.level >= 0 && chooseOnRelease)
            popup.finish(event.y / 20);
    }
    bool onPopupKey(Popup&, const KeyEvent& event) override
    {
        keys.push_back(event);
        // Not handled, so the popup goes on to treat the key itself; the Escape test depends on
        // this.
        return false;
    }
    void onPopupClosed(Popup& popup, int32_t value) override
    {
        ++results;
        result = value;
        // Asked inside the callback, because the popup must already be closed when the result
        // arrives and not just soon afterwards.
        closedWhileOpen = popup.isOpen();
        // The result's work may want the pointer and the keyboard: nobody may hold them now.
        grabsFreeAtResult = input.canGrabPointerAndKeyboard();
    }

    testhost::X11Input& input;
    bool chooseOnRelease = true;
    int paints = 0;
    std::vector<PopupPointerEvent> pointer;
    std::vector<KeyEvent> keys;
    int results = 0;
    int32_t result = kNoResult;
    // This flag and the next start with the failing value, so expectClosedWith() cannot pass on
    // them unless the callback has set them.
    bool closedWhileOpen = true;
    bool grabsFreeAtResult = false;
};

class PopupTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // GTEST_SKIP() in the base leaves only the base's SetUp(), so without this return the code
        // below would use a host or an input that is null.
        if (IsSkipped())
            return;
        window = open(windowClient);
        ASSERT_NE(nullptr, window);
        menu = std::make_unique<MenuClient>(*input);
    }
    void TearDown() override
    {
        // The popup goes while its window still exists. The base then deletes the windows and
        // expects the layer's connection to be closed.
        popup.reset();
        InputTest::TearDown();
    }

    // Opens the popup at (x, y) of the host window and waits for its first paint.
    void openAt(int32_t x, int32_t y, int32_t width = 120, int32_t height = 80)
    {
        // The popup takes screen coordinates: (250, 150) of the host window is (950, 650) on the
        // screen.
        ASSERT_TRUE(popup->open(*window, *menu, x11test::kHostX + x, x11test::kHostY + y, width, height));
        // paints adds up over all popups of a test, so a test that opens a second one sets it to 0
        // first; otherwise this wait would end at once.
        ASSERT_TRUE(pumpUntil([&] { return menu->paints >= 1; }));
        ASSERT_FALSE(input->canGrabPointerAndKeyboard()) << "the open popup holds the grabs";
        ASSERT_EQ(1, popup->levelCount());
        ASSERT_EQ(1, PopupWindows());
        // Kept in screen coordinates for the tests to aim at, read back from the popup because
        // open() may move a level to keep it on the screen.
        popup->levelRect(0, levelX, levelY, levelWidth, levelHeight);
    }

    // Popup windows shown now: only the tests that hold the input lock open any.
    int PopupWindows() const
    {
        // Other tests' windows may go while we look at them: that is no error of ours.
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        int count = 0;
        for (unsigned long child : host->childWindowsOf(DefaultRootWindow(host->display())))
        {
            // A popup window is a visible child of the root that the window manager leaves alone
            // (override_redirect). A window that went after the list was made gives 0 here and is
            // passed over.
            XWindowAttributes attributes;
            if (XGetWindowAttributes(host->display(), child, &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable)
                ++count;
        }
        // Brings in errors still on their way while the handler that ignores them is in place;
        // after the next line they would count as failures.
        host->sync();
        XSetErrorHandler(previous);
        return count;
    }

    // The first press the menu was told of, or null if there was none. It points into
    // menu->pointer, so it holds only until another event is recorded.
    const PopupPointerEvent* firstPress() const
    {
        auto found =
            std::find_if(menu->pointer.begin(), menu->pointer.end(),
                         [](const PopupPointerEvent& e) { return e.type == PopupPointerEvent::Pressed; });
        return found != menu->pointer.end() ? &*found : nullptr;
    }

    // Checks one complete close: a single result with the right value, given after the popup
    // closed, with no window and no grab left. It counts from zero, so a test that closes a second
    // popup must reset results.
    void expectClosedWith(int32_t result)
    {
        ASSERT_TRUE(pumpUntil([&] { return menu->results == 1; }));
        // Pumps on after the first result, so that a second one would have time to arrive and be
        // counted.
        pumpFor(20);
        EXPECT_EQ(1, menu->results) << "one result for one popup";
        EXPECT_EQ(result, menu->result);
        EXPECT_FALSE(menu->closedWhileOpen);
        EXPECT_TRUE(menu->grabsFreeAtResult);
        EXPECT_EQ(0, PopupWindows()) << "the popup window is gone";
        EXPECT_TRUE(input->canGrabPointerAndKeyboard());
    }

    RecordingClient windowClient;
    PluginWindow* window = nullptr;
    // Made in SetUp(), since it needs the input, which exists only from then on.
    std::unique_ptr<MenuClient> menu;
    std::unique_ptr<Popup> popup = std::make_unique<Popup>();
    int32_t levelX = 0, levelY = 0, levelWidth = 0, levelHeight = 0;
};

TEST_F(PopupTest, AClickOnAnEntryChoosesItAfterTheGrabsAreGone)
{
    // The popup lies over the plugin window, which covers 534 by 488 from the host's top left
    // corner, so a click that fell through would be recorded in windowClient.downs.
    openAt(250, 150);
    input->moveTo(levelX + 30, levelY + 45);
    input->click(1);
    // The release is 45 pixels down in the level, and 45 / 20 gives entry 2.
    expectClosedWith(2);
    const PopupPointerEvent* press = firstPress();
    ASSERT_NE(nullptr, press);
    EXPECT_EQ(0, press->level);
    EXPECT_EQ(30, press->x);
    EXPECT_EQ(45, press->y);
    EXPECT_EQ(levelX + 30, press->rootX);
    EXPECT_EQ(kButtonLeft, press->buttons);
    EXPECT_TRUE(windowClient.downs.empty()) << "the window under the popup got nothing";
}

TEST_F(PopupTest, EscapeCancels)
{
    openAt(250, 150);
    input->tap(XK_Escape);
    expectClosedWith(Popup::kCancelled);
    ASSERT_FALSE(menu->keys.empty());
    EXPECT_EQ(kKeyEscape, menu->keys[0].virtualKey) << "the menu saw the key first";
}

TEST_F(PopupTest, APressOutsideCancelsAndReachesNoWindow)
{
    openAt(250, 150);
    // The popup covers 250 to 369 across and 150 to 229 down, so this point is clear of it.
    pointAt(400, 300); // on our window, outside the popup
    input->click(1);
    expectClosedWith(Popup::kCancelled);
    // Time for a press passed on late to show up; without it the empty list would prove little.
    pumpFor(30);
    EXPECT_TRUE(windowClient.downs.empty());
    EXPECT_EQ(nullptr, firstPress());
}

TEST_F(PopupTest, OurWindowDestroyedByTheHostCancels)
{
    openAt(250, 150);
    // The host destroys the window on its own connection, so the layer learns of it from an event.
    // The menu must still get its result, and the window's client is told once.
    host->destroyWindow();
    expectClosedWith(Popup::kCancelled);
    EXPECT_EQ(1, windowClient.gone);
}

TEST_F(PopupTest, DeletingThePopupOrItsWindowReleasesEverythingWithoutAResult)
{
    openAt(250, 150);
    // Deleting an open popup differs from cancelling it: the grabs and the window go, but the
    // client hears nothing.
    popup.reset();
    pumpFor(30);
    EXPECT_TRUE(input->canGrabPointerAndKeyboard());
    EXPECT_EQ(0, PopupWindows());
    EXPECT_EQ(0, menu->results);

    popup = std::make_unique<Popup>();
    menu->paints = 0;
    openAt(250, 150);
    // Now the popup object outlives the window it was opened on. It must close by itself, again
    // without a result.
    windows.clear();
    pumpFor(30);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_TRUE(input->canGrabPointerAndKeyboard());
    EXPECT_EQ(0, menu->results);
}

TEST_F(PopupTest, AGrabHeldElsewhereOpensNothing)
{
    Display* other = host->display();
    // Only the pointer is taken, by another connection. The keyboard is still free, so an open()
    // that got it first has to give it back when the pointer is refused.
    ASSERT_EQ(GrabSuccess, XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime));
    host->sync();
    EXPECT_FALSE(popup->open(*window, *menu, 10, 10, 50, 50));
    EXPECT_FALSE(popup->isOpen());
    XUngrabPointer(other, CurrentTime);
    // The ungrab must have reached the server before the last check tries both grabs again.
    host->sync();
    pumpFor(30);
    EXPECT_EQ(0, PopupWindows()) << "no popup window is left";
    EXPECT_EQ(0, menu->results);
    EXPECT_TRUE(input->canGrabPointerAndKeyboard()) << "the keyboard was not kept either";
}

TEST_F(PopupTest, LevelsAreKeptOnTheScreenAndTheTopmostGetsThePointer)
{
    const int screenWidth = DisplayWidth(host->display(), DefaultScreen(host->display()));
    const int screenHeight = DisplayHeight(host->display(), DefaultScreen(host->display()));
    // On a screen of 1280 by 1024 this asks for (1270, 1014), and a level of 100 by 100 is moved
    // to (1180, 924) to fit.
    ASSERT_TRUE(popup->open(*window, *menu, screenWidth - 10, screenHeight - 10, 100, 100));
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(popup->levelRect(0, x, y, width, height));
    EXPECT_EQ(screenWidth - 100, x);
    EXPECT_EQ(screenHeight - 100, y);

    // Returns the index of the new level, and a position beyond the top left edge is moved to (0,
    // 0).
    const int32_t sub = popup->addLevel(-50, -20, 60, 40);
    ASSERT_EQ(1, sub);
    ASSERT_TRUE(popup->levelRect(sub, x, y, width, height));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    popup->closeLevelsFrom(1);
    EXPECT_EQ(1, popup->levelCount());
    // Closes in two steps: windows and grabs go inside this call, while onPopupClosed() waits for
    // a pump, so the caller is not called back from its own cancel().
    popup->cancel();
    EXPECT_FALSE(popup->isOpen()) << "the windows and grabs go at once";
    EXPECT_EQ(0, menu->results) << "the result comes from the pump";
    ASSERT_TRUE(pumpUntil([&] { return menu->results == 1; }));
    EXPECT_EQ(Popup::kCancelled, menu->result);

    // A sub-menu over the first level takes the pointer where it lies on top.
    menu->results = 0;
    menu->paints = 0;
    openAt(250, 150, 120, 80);
    // The second level overlaps the last 20 columns of the first, which is 120 wide. The click
    // below is at (110, 30) of the first and (10, 10) of the second, so both contain it.
    const int32_t second = popup->addLevel(levelX + 100, levelY + 20, 80, 60);
    ASSERT_EQ(1, second);
    ASSERT_TRUE(pumpUntil([&] { return menu->paints >= 2; }));
    input->moveTo(levelX + 110, levelY + 30);
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return menu->results == 1; }));
    const PopupPointerEvent* press = firstPress();
    ASSERT_NE(nullptr, press);
    EXPECT_EQ(1, press->level);
    EXPECT_EQ(10, press->x);
    EXPECT_EQ(10, press->y);
    // 10 / 20 gives entry 0; had the first level received the release, 30 / 20 would have given 1.
    EXPECT_EQ(0, menu->result);
}

// Menus lay out their levels for the screen their window is on.
TEST_F(PopupTest, TheWindowTellsTheSizeOfTheScreenItsPopupsAreKeptOn)
{
    int32_t width = 0, height = 0;
    ASSERT_TRUE(window->screenSize(width, height));
    EXPECT_EQ(DisplayWidth(host->display(), DefaultScreen(host->display())), width);
    EXPECT_EQ(DisplayHeight(host->display(), DefaultScreen(host->display())), height);
    host->destroyWindow();
    // The window counts as open until a pump has read the event of its destruction, so the refusal
    // below can only be checked after this wait.
    ASSERT_TRUE(pumpUntil([&] { return !window->isOpen(); }));
    EXPECT_FALSE(window->screenSize(width, height)) << "no window, no screen";
}

} // namespace
