// The frame in a real host window under the test command's X server: its child window, the
// paint of its back buffer, XTest input reaching its views, the host destroying its window
// first, and two frames on one connection.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/frame_window.h"
#include "effect/gui/pixel_map.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "os/x11/pump.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/keysym.h>

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CView;
using Tessim::CViewContainer;

// What reached a pad: a press, a release or a wheel step, where (in its parent's coordinates)
// and with which buttons.
struct Event
{
    std::string what;
    double x, y;
    int32_t buttons;
    float distance;
};

class Pad : public CView
{
public:
    explicit Pad(const CRect& size) : CView(size) {}
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override
    {
        events.push_back(Event{"down", where.x, where.y, buttons, 0.0f});
        if (onDown)
            onDown();
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override
    {
        events.push_back(Event{"up", where.x, where.y, buttons, 0.0f});
        return Tessim::MouseEventHandled;
    }
    using CView::onWheel;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override
    {
        events.push_back(Event{"wheel", where.x, where.y, buttons, distance});
        return true;
    }
    void draw(Tessim::CDrawContext* context) override
    {
        ++draws;
        CView::draw(context);
    }
    size_t count(const std::string& what) const
    {
        size_t n = 0;
        for (const Event& event : events)
            n += event.what == what ? 1 : 0;
        return n;
    }
    std::vector<const Event*> of(const std::string& what) const
    {
        std::vector<const Event*> found;
        for (const Event& event : events)
        {
            if (event.what == what)
                found.push_back(&event);
        }
        return found;
    }

    std::vector<Event> events;
    std::function<void()> onDown;
    int draws = 0;
};

struct Editor : Tessim::VSTGUIEditorInterface
{
    void doIdleStuff() override
    {
        if (idle)
            idle();
    }
    std::function<void()> idle;
};

// The window tests' host window and error handler, with frames opened in it; the frames go
// before the fixture checks that nothing was left open.
template <class Base> class Frames : public Base
{
protected:
    void TearDown() override
    {
        for (CFrame* frame : frames)
            frame->forget();
        frames.clear();
        Base::TearDown();
    }

    CFrame* open(int width = 534, int height = 488)
    {
        frames.push_back(new CFrame(CRect(0, 0, width, height), this->host->parentHandle(), &editor));
        return frames.back();
    }
    void close(CFrame* frame)
    {
        frames.erase(std::find(frames.begin(), frames.end(), frame));
        frame->forget();
    }
    static unsigned long WindowOf(CFrame* frame)
    {
        return frame->getWindow() != nullptr ? static_cast<Tessim::FrameWindow*>(frame->getWindow())->id()
                                             : 0;
    }
    // A pad over the whole frame, for the clicks.
    Pad* addPad(CFrame* frame)
    {
        Pad* pad = new Pad(frame->getViewSize());
        frame->addView(pad);
        pad->forget();
        return pad;
    }

    Editor editor;
    std::vector<CFrame*> frames;
};

using FrameWindowTest = Frames<x11test::WindowTest>;
using FrameInputTest = Frames<x11test::InputTest>;

// The back buffer as a window shows it: 0xRRGGBB, top row first.
std::vector<uint32_t> TopFirst(const Tessim::PixelMap& buffer)
{
    std::vector<uint32_t> pixels;
    const uint32_t width = buffer.width(), height = buffer.height();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint8_t* p = buffer.buffer() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
        }
    return pixels;
}

// What a paint shows: the frame drawn into its back buffer.
std::vector<uint32_t> Drawn(CFrame* frame)
{
    frame->draw(nullptr);
    return TopFirst(*frame->getPixelMap());
}

CViewContainer* AddBox(CFrame* frame, const CRect& size, const Tessim::CColor& color)
{
    CViewContainer* box = new CViewContainer(size);
    box->setBackgroundColor(color);
    frame->addView(box);
    box->forget();
    return box;
}

using FramePaintTest = x11test::EachPresenter<FrameWindowTest>;

TEST_P(FramePaintTest, AnExposeShowsTheBackBufferTheRightWayUp)
{
    CFrame* frame = open();
    ASSERT_NE(frame->getWindow(), nullptr);
    const unsigned long window = WindowOf(frame);
    EXPECT_EQ(host->childWindows(), std::vector<unsigned long>{window});
    int width = 0, height = 0;
    ASSERT_TRUE(host->windowSize(window, &width, &height));
    EXPECT_EQ(width, 534);
    EXPECT_EQ(height, 488);

    // Red rows at the top, blue ones at the bottom and a box off the middle: a picture upside
    // down or shifted shows.
    frame->setBackgroundColor(Tessim::CColor{0, 128, 0, 255});
    AddBox(frame, CRect(0, 0, 534, 4), Tessim::ColorRed);
    AddBox(frame, CRect(0, 484, 534, 488), Tessim::CColor{0, 0, 255, 255});
    CViewContainer* box = AddBox(frame, CRect(100, 60, 180, 90), Tessim::CColor{255, 255, 0, 255});
    frame->invalid();
    EXPECT_TRUE(showsEventually(window, Drawn(frame)));

    // Changed without an invalidation, the window shows the change only when the server asks.
    box->setBackgroundColor(Tessim::CColor{0, 255, 255, 255});
    const std::vector<uint32_t> changed = Drawn(frame);
    pumpFor(20);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(host->readPixels(window, &shown, &width, &height));
    EXPECT_NE(shown, changed);
    host->expose(window);
    ASSERT_TRUE(showsEventually(window, changed));
    ASSERT_TRUE(host->readPixels(window, &shown, &width, &height));
    EXPECT_EQ(shown.front(), 0xFF0000u) << "the top row is red";
    EXPECT_EQ(shown.back(), 0x0000FFu) << "the bottom row is blue";
    EXPECT_EQ(shown[70 * 534 + 120], 0x00FFFFu);
    EXPECT_EQ(static_cast<Tessim::FrameWindow*>(frame->getWindow())->presentedThroughSharedMemory(),
              GetParam().sharedMemory);
}

INSTANTIATE_TEST_SUITE_P(Presenters, FramePaintTest, x11test::Presenters(), x11test::PresenterName);

TEST_F(FrameInputTest, ClicksReachTheViewThereWithTheirPairs)
{
    struct Press
    {
        int dx, dy;
        bool twice;
    };
    const struct
    {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        {"the same place three times", {{0, 0, false}, {0, 0, true}, {0, 0, false}}},
        {"4 pixels away", {{0, 0, false}, {4, 4, true}}},
        {"5 pixels away", {{0, 0, false}, {0, 5, false}}},
    };
    CFrame* frame = open();
    Pad* pad = addPad(frame);
    int y = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Far from the last press, which ends any pair; all presses given before a pump.
        y += 80;
        const size_t before = pad->count("down");
        for (const Press& press : c.presses)
        {
            pointAt(300 + press.dx, y + press.dy);
            input->click(1);
        }
        ASSERT_TRUE(pumpUntil([&] { return pad->count("up") == before + c.presses.size(); }));
        const auto downs = pad->of("down");
        const auto ups = pad->of("up");
        for (size_t i = 0; i < c.presses.size(); ++i)
        {
            const Event& down = *downs[before + i];
            EXPECT_EQ(down.x, 300 + c.presses[i].dx) << i;
            EXPECT_EQ(down.y, y + c.presses[i].dy) << i;
            EXPECT_EQ(down.buttons, Tessim::MouseLeft | (c.presses[i].twice ? Tessim::MouseDoubleClick : 0))
                << i;
            EXPECT_EQ(ups[before + i]->buttons, 0) << i;
        }
    }
}

TEST_F(FrameInputTest, WheelStepsAndModifiersReachTheViewThere)
{
    const struct
    {
        const char* name;
        unsigned long modifier; // 0: none
        unsigned int button;
        const char* what;
        int32_t buttons;
        float distance;
    } cases[] = {
        {"button 4 is a step up", 0, 4, "wheel", 0, 1.0f},
        {"button 5 is a step down", 0, 5, "wheel", 0, -1.0f},
        {"Shift with a click", XK_Shift_L, 1, "down", Tessim::MouseLeft | Tessim::ModifierShift, 0.0f},
        {"Control with a click", XK_Control_L, 1, "down", Tessim::MouseLeft | Tessim::ModifierControl, 0.0f},
        {"Control with a step", XK_Control_L, 5, "wheel", Tessim::ModifierControl, -1.0f},
        {"the right button", 0, 3, "down", Tessim::MouseRight, 0.0f},
    };
    CFrame* frame = open();
    Pad* pad = addPad(frame);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        pad->events.clear();
        pointAt(250 + static_cast<int>(i) * 40, 120 + static_cast<int>(i) * 30);
        if (c.modifier != 0)
        {
            ASSERT_TRUE(input->keyDown(c.modifier));
        }
        input->click(c.button);
        if (c.modifier != 0)
            input->keyUp(c.modifier);
        ASSERT_TRUE(pumpUntil([&] { return !pad->events.empty(); }));
        pumpFor(30);
        const Event& first = pad->events.front();
        EXPECT_EQ(first.what, c.what);
        EXPECT_EQ(first.x, 250 + static_cast<int>(i) * 40);
        EXPECT_EQ(first.buttons, c.buttons);
        EXPECT_EQ(first.distance, c.distance);
        // A wheel step's release says nothing; a click's release is the only other event.
        EXPECT_EQ(pad->events.size(), std::string(c.what) == "wheel" ? 1u : 2u);
    }
}

TEST_F(FrameInputTest, AViewWaitingForASecondClickTakesIt)
{
    CFrame* frame = open();
    Pad* pad = addPad(frame);
    std::vector<bool> answers;
    pad->onDown = [&]
    {
        Tessim::CDrawContext* context = frame->createDrawContext();
        answers.push_back(context->waitDoubleClick());
        context->forget();
    };
    pointAt(320, 160);
    // Both clicks wait before the first press is handed on.
    input->click(1);
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return pad->count("up") == 1; }));
    pumpFor(30);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(pad->count("down"), 1u) << "the second press was taken by the view";
    EXPECT_EQ(pad->count("up"), 1u) << "the second release finds no view holding the mouse";

    // A lone click waits in vain.
    pointAt(400, 260);
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return pad->count("up") == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(FrameInputTest, IdleWorkInsideAHandlerPaintsWhatWasAskedFor)
{
    CFrame* frame = open();
    Pad* pad = addPad(frame);
    ASSERT_TRUE(pumpUntil([&] { return pad->draws > 0; }));
    pumpFor(20);
    // As a view that loops in its handler does: changes, asks for a paint, idles.
    std::vector<int> paintedAt;
    pad->onDown = [&]
    {
        // On a loaded machine an expose can come in the same pump pass as the press: its paint
        // is due before the handler runs, so it goes first and the count starts after it.
        frame->doIdleStuff();
        const int before = pad->draws;
        frame->doIdleStuff();
        paintedAt.push_back(pad->draws - before);
        pad->invalid();
        frame->doIdleStuff();
        paintedAt.push_back(pad->draws - before);
    };
    pointAt(300, 200);
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return pad->count("up") == 1; }));
    const int drawn = pad->draws;
    pumpFor(30);
    EXPECT_EQ(paintedAt, (std::vector<int>{0, 1})) << "nothing asked for, then the paint at once";
    EXPECT_EQ(pad->draws, drawn) << "the pump found the paint done";
}

// Takes every press and records what it gets.
struct Mover : CView
{
    explicit Mover(const CRect& size) : CView(size) {}
    int32_t onMouseDown(CPoint&, const int32_t&) override
    {
        ++downs;
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseUp(CPoint&, const int32_t&) override
    {
        ++ups;
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseMoved(CPoint& where, const int32_t&) override
    {
        moves.push_back(where);
        return Tessim::MouseEventHandled;
    }
    int downs = 0;
    int ups = 0;
    std::vector<CPoint> moves;
};

TEST_F(FrameInputTest, TheTrackingLoopFollowsThePointerUntilTheRelease)
{
    CFrame* frame = open();
    Mover* mover = new Mover(frame->getViewSize());
    frame->addView(mover);
    mover->forget();
    pumpFor(20);

    // The hand: pressed before the loop starts, moved and released from the editor's idle work
    // while the loop runs.
    pointAt(260, 140);
    input->press(1);
    input->sync();
    int passes = 0;
    editor.idle = [&]
    {
        ++passes;
        if (passes == 2)
            pointAt(300, 170);
        if (passes == 10)
            input->release(1);
        input->sync();
    };
    CPoint where(260, 140);
    frame->mouse(nullptr, where);
    editor.idle = nullptr;
    EXPECT_GE(passes, 10) << "the loop ran until the release";
    ASSERT_FALSE(mover->moves.empty());
    EXPECT_EQ(mover->moves.back().x, 300);
    EXPECT_EQ(mover->moves.back().y, 170);
    // What the server sent meanwhile (the press, the move, the release) went by while the loop
    // pumped: none of it reaches the view a second time, then or afterwards.
    const size_t seen = mover->moves.size();
    pumpFor(50);
    EXPECT_EQ(mover->moves.size(), seen);
    EXPECT_EQ(mover->downs, 1);
    EXPECT_EQ(mover->ups, 1);
}

TEST_F(FrameWindowTest, TheHostDestroyingItsWindowFirstIsHarmless)
{
    CFrame* frame = open();
    addPad(frame);
    ASSERT_TRUE(showsEventually(WindowOf(frame), Drawn(frame)));

    host->destroyWindow();
    ASSERT_TRUE(pumpUntil([&] { return !frame->isOpen(); }));
    EXPECT_EQ(WindowOf(frame), 0ul);

    // Nothing names the window again: the server would answer with an error.
    const uint32_t errors = os::x11::SwallowedErrorCount();
    frame->setDirty(true);
    frame->idle();
    frame->invalid();
    frame->setCursor(Tessim::CursorHand);
    EXPECT_FALSE(frame->setSize(300, 200));
    CRect rect;
    EXPECT_FALSE(frame->getSize(rect));
    double x = 0, y = 0;
    EXPECT_FALSE(frame->getPosition(x, y));
    CPoint where;
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));
    frame->draw(nullptr);
    pumpFor(30);
    EXPECT_EQ(os::x11::SwallowedErrorCount(), errors);

    // The host's own errors still reach its handler while our connection is open.
    expectHostErrors = true;
    XMapWindow(host->display(), 0x3FFFFFF);
    host->sync();
    ASSERT_EQ(x11test::Reached().size(), 1u);
    EXPECT_EQ(x11test::Reached()[0].display, host->display());

    close(frame);
    os::x11::Pump();
    EXPECT_EQ(os::x11::SwallowedErrorCount(), errors);
    EXPECT_FALSE(os::x11::ConnectionIsOpen());
}

TEST_F(FrameWindowTest, TwoFramesShareOneConnectionClosedWithTheSecond)
{
    CFrame* first = open();
    const int fd = os::x11::ConnectionFileDescriptor();
    ASSERT_GE(fd, 0);
    CFrame* second = open(100, 50);
    EXPECT_EQ(os::x11::ConnectionFileDescriptor(), fd);
    EXPECT_EQ(host->childWindows().size(), 2u);
    const unsigned long secondWindow = WindowOf(second);

    close(first);
    EXPECT_TRUE(os::x11::ConnectionIsOpen());
    EXPECT_TRUE(childrenEventually({secondWindow}));

    close(second);
    EXPECT_FALSE(os::x11::ConnectionIsOpen());
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the connection's descriptor is closed";
    EXPECT_TRUE(childrenEventually({}));
    EXPECT_EQ(XSetErrorHandler(&x11test::RecordingHandler), &x11test::RecordingHandler)
        << "our error handler is out of the chain";
}

TEST_F(FrameWindowTest, AParentThatIsNoWindowLeavesTheFrameWithoutOne)
{
    Display* display = host->display();
    Window gone = XCreateSimpleWindow(display, host->id(), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    CFrame* frame =
        new CFrame(CRect(0, 0, 534, 488), reinterpret_cast<void*>(static_cast<uintptr_t>(gone)), &editor);
    EXPECT_EQ(frame->getWindow(), nullptr);
    EXPECT_EQ(frame->getPixelMap(), nullptr);
    EXPECT_FALSE(os::x11::ConnectionIsOpen());
    frame->forget();
}

} // namespace
