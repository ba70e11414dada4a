// The kit in a real host window under the test command's X server: the frame's child window and
// its pixels, XTest presses and drags reaching views, keys reaching a text edit, menus in their
// popups with the grabs given back on every way out.

#include "tests/os/x11/window_fixture.h"

#include "sdk/vstgui/draw_context.h"
#include "sdk/vstgui/option_menu.h"
#include "sdk/vstgui/text_edit.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{

using namespace kittest;

// Logs presses and releases but keeps only the last position and a count for moves, because the
// number of motion events an X server delivers for one drag is not fixed. The log can therefore be
// compared exactly.
class Tracker : public CView
{
public:
    explicit Tracker(const CRect& size) : CView(size) {}
    void draw(CDrawContext* context) override
    {
        // Read back from the window as 0x00c864, the value the pixel test waits for.
        context->setFillColor(MakeCColor(0, 200, 100));
        context->fillRect(size);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        log.push_back("down " + std::to_string(where.x) + "," + std::to_string(where.y) +
                      ((buttons & kLButton) ? " left" : ""));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        last = where;
        ++moves;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        log.push_back("up " + std::to_string(where.x) + "," + std::to_string(where.y));
        return kMouseEventHandled;
    }
    std::vector<std::string> log;
    CPoint last;
    int moves = 0;
};

struct Reports : CControlListener
{
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

class KitWindowTest : public x11test::InputTest
{
protected:
    void TearDown() override
    {
        // The frame's window is a child of the host window, so the frame goes before the base
        // fixture is torn down. Deleting null is fine for a test that never opened one.
        delete frame;
        frame = nullptr;
        x11test::InputTest::TearDown();
    }
    // Returns void because the ASSERT macros leave the function with a plain return.
    void openFrame(int32_t width, int32_t height)
    {
        // The host's X window id travels as the untyped parent handle; the null at the end means
        // no editor.
        frame = new CFrame(CRect(0, 0, width, height), reinterpret_cast<void*>(host->id()), nullptr);
        ASSERT_TRUE(frame->isOpen());
        ASSERT_TRUE(childrenEventually({frame->getPluginWindow()->id()}));
    }
    // Pumps and lets the frame draw until done holds.
    bool idleUntil(const std::function<bool()>& done)
    {
        return pumpUntil(
            [&]
            {
                // Drawing into the window happens in idle(), so it runs on each round, before the
                // condition is looked at.
                frame->idle();
                return done();
            });
    }
    void clickAt(int x, int y)
    {
        pointAt(x, y);
        input->click(1);
        input->sync();
    }

    CFrame* frame = nullptr;
};

TEST_F(KitWindowTest, TheFrameShowsItsBufferInAChildOfTheHostWindow)
{
    openFrame(300, 200);
    frame->addView(new Tracker(CRect(40, 30, 80, 60)));
    int width = 0, height = 0;
    ASSERT_TRUE(frame->getPluginWindow()->getSize(width, height));
    EXPECT_EQ(300, width);
    EXPECT_EQ(200, height);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(idleUntil(
        [&]
        {
            // Pixels are stored row by row: 45 * 300 + 50 is the point 50,45, inside the tracker.
            // The window may not be painted on the first rounds, so the read is repeated until the
            // colour shows.
            return host->readPixels(frame->getPluginWindow()->id(), &pixels, nullptr, nullptr) &&
                   pixels[static_cast<size_t>(45 * 300 + 50)] == 0x00c864u;
        }));
    // 10,10 lies outside the tracker and shows the frame's own colour.
    EXPECT_EQ(0x000000u, pixels[static_cast<size_t>(10 * 300 + 10)]);
}

TEST_F(KitWindowTest, PressesDragsAndReleasesReachTheViewThatTookThem)
{
    openFrame(300, 200);
    auto* tracker = new Tracker(CRect(40, 30, 140, 130));
    frame->addView(tracker);
    pointAt(50, 40);
    input->press(1);
    input->sync();
    // The press has to arrive before the pointer moves on, so that the drag is known to have begun
    // at 50,40.
    ASSERT_TRUE(idleUntil([&] { return !tracker->log.empty(); }));
    pointAt(120, 110);
    input->sync();
    ASSERT_TRUE(idleUntil([&] { return tracker->last == CPoint(120, 110); }));
    pointAt(250, 180); // beyond the view: the drag stays its
    input->release(1);
    input->sync();
    // Moves are not logged, so two entries mean one press and one release, however many motions
    // came between.
    ASSERT_TRUE(idleUntil([&] { return tracker->log.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"down 50,40 left", "up 250,180"}), tracker->log);
}

TEST_F(KitWindowTest, AGestureEndsWhenTheHostWindowGoes)
{
    openFrame(300, 200);
    auto* tracker = new Tracker(CRect(0, 0, 300, 200));
    frame->addView(tracker);
    // Keeps the tracker, and with it the log read at the end, alive whatever the frame does with
    // its views once its window is gone.
    tracker->remember();
    pointAt(60, 60);
    input->press(1);
    input->sync();
    ASSERT_TRUE(idleUntil([&] { return !tracker->log.empty(); }));
    // X destroys child windows along with their parent. The frame learns of it through events,
    // hence the pumping until it no longer counts as open.
    host->destroyWindow();
    ASSERT_TRUE(idleUntil([&] { return !frame->isOpen(); }));
    // The server still holds the button down after the window is gone, so it is let go here. The
    // short pump gives a second "up" time to show itself if one were sent.
    input->release(1);
    input->sync();
    pumpFor(50);
    EXPECT_EQ((std::vector<std::string>{"down 60,60 left", "up 60,60"}), tracker->log);
    tracker->forget();
}

TEST_F(KitWindowTest, KeysReachTheTextEditThatHasTheFocus)
{
    openFrame(300, 200);
    struct : CControlListener
    {
        void valueChanged(CControl* control) override
        {
            auto* edit = static_cast<CTextEdit*>(control);
            reports.push_back(std::string(edit->getText()) + (edit->bWasReturnPressed ? " (enter)" : ""));
        }
        std::vector<std::string> reports;
    } listener;
    auto* edit = new CTextEdit(CRect(20, 20, 200, 40), &listener, 1, "");
    frame->addView(edit);
    clickAt(30, 30);
    ASSERT_TRUE(idleUntil([&] { return edit->isEditing(); }));
    // Editing begins inside the kit, but the keyboard focus is the X server's to change and may
    // follow later. Keys tapped before that would go to another window.
    ASSERT_TRUE(idleUntil([&] { return input->focusWindow() == frame->getPluginWindow()->id(); }));
    for (unsigned long key : {XK_B, XK_a, XK_s, XK_s})
        input->tap(key);
    input->tap(XK_Return);
    input->sync();
    ASSERT_TRUE(idleUntil([&] { return !listener.reports.empty(); }));
    // The shift of XK_B is the layout's: the text is what the keys typed.
    EXPECT_EQ(1u, listener.reports.size());
    EXPECT_NE(std::string::npos, listener.reports[0].find("ass (enter)"));
    // The listener ends with this test body, before TearDown deletes the frame, so the edit has to
    // be over by now: one still open would report to it then.
    EXPECT_FALSE(edit->isEditing());
}

TEST_F(KitWindowTest, AMenuChoosesInItsPopupAndAlwaysGivesTheGrabsBack)
{
    openFrame(300, 200);
    Reports reports;
    auto* menu = new COptionMenu(CRect(20, 20, 120, 36), &reports, 35, nullptr, kCheckStyle);
    // Every string takes an index, the "-" ones too, so "Pitch B" is entry 6.
    const char* entries[] = {"- ", "-G- Oscillators -", "Volume A", "Volume B", "-", "Pitch A", "Pitch B"};
    for (const char* entry : entries)
        menu->addEntry(entry);
    // Entries 0 to 3 fill the first column and 4 to 6 the second, which puts entry 4 level with
    // entry 0 and to its right.
    menu->setNbItemsPerColumn(4);
    frame->addView(menu);
    const CPoint size = menu->getPopupSize();
    CRect first, fifth;
    ASSERT_TRUE(menu->getEntryRect(0, first));
    ASSERT_TRUE(menu->getEntryRect(4, fifth));
    EXPECT_GT(fifth.left, first.left) << "four entries a column";
    EXPECT_EQ(first.top, fifth.top);

    const auto openMenu = [&]
    {
        clickAt(60, 28);
        return idleUntil([&] { return menu->isPopupOpen(); });
    };
    // The list opens below the control; its entries lie at their rectangles there.
    const auto entryPoint = [&](int32_t index)
    {
        CRect r;
        menu->getEntryRect(index, r);
        // 20 and 36 are the control's left and bottom edges, where the popup has its origin; the
        // rest is the middle of the entry's rectangle.
        return CPoint(20 + (r.left + r.right) / 2, 36 + (r.top + r.bottom) / 2);
    };
    ASSERT_TRUE(openMenu());
    EXPECT_GT(size.x, 0);
    CPoint at = entryPoint(1); // a greyed heading: nothing
    clickAt(at.x, at.y);
    // There is no event to wait for when nothing should happen, so the test pumps for a fixed time
    // and then looks.
    pumpFor(100);
    EXPECT_TRUE(menu->isPopupOpen());
    at = entryPoint(6);
    clickAt(at.x, at.y);
    ASSERT_TRUE(idleUntil([&] { return !menu->isPopupOpen(); }));
    // The control's value is the index of the chosen entry, as a float.
    EXPECT_EQ(std::vector<float>{6.0f}, reports.values);
    EXPECT_EQ(6, menu->getCurrent());
    // X lets one client at a time hold the pointer or keyboard grab, so the input client can take
    // both only if the menu has let them go.
    EXPECT_TRUE(input->canGrabPointerAndKeyboard());

    ASSERT_TRUE(openMenu());
    input->tap(XK_Escape);
    input->sync();
    ASSERT_TRUE(idleUntil([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(1u, reports.values.size()) << "Escape chooses nothing";
    EXPECT_TRUE(input->canGrabPointerAndKeyboard());

    ASSERT_TRUE(openMenu());
    // This releases the menu, so the pointer is not used again. The count of reports stays at 1
    // because going away is not a choice.
    frame->removeView(menu, true); // the menu goes while its list is open
    pumpFor(50);
    EXPECT_TRUE(input->canGrabPointerAndKeyboard());
    EXPECT_EQ(1u, reports.values.size());
}

} // namespace
