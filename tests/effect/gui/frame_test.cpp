// The frame over a scripted window: the modal view, the views under the mouse, the wheel's
// mouse-down view, the focus walk, the cursor, the size, the tracking loop and drawing.

#include "effect/gui/frame.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using guitest::FakeWindow;
using guitest::Log;
using guitest::RecordingView;
using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CView;
using Tessim::CViewContainer;

// Takes the host's part: it agrees to every size asked for and keeps the requests. The idle count
// lets the tracking test match the loop's passes against the window's pumps.
struct RecordingEditor : Tessim::VSTGUIEditorInterface
{
    void doIdleStuff() override { ++idles; }
    bool sizeWindow(int32_t width, int32_t height) override
    {
        requests.emplace_back(width, height);
        return true;
    }
    int idles = 0;
    std::vector<std::pair<int32_t, int32_t>> requests;
};

struct RecordingObserver : Tessim::CMouseObserver
{
    explicit RecordingObserver(Log* log) : log(log) {}
    void onMouseEntered(CView* view, CFrame*) override { log->push_back(Name(view) + " observed entering"); }
    void onMouseExited(CView* view, CFrame*) override { log->push_back(Name(view) + " observed leaving"); }
    // The cast requires every reported view to be a RecordingView. That holds in the test using
    // it, where the plain container around `b` is itself never reported as entered or left.
    static std::string Name(CView* view) { return static_cast<RecordingView*>(view)->name; }
    Log* log;
};

// A 200 × 200 frame over a scripted window, with views added and their creators' references
// handed to it.
struct Frame
{
    // Member initialisers run before this body, so the frame is already built when the window is
    // given the matching size.
    Frame() { window.sizeWidth = 200, window.sizeHeight = 200; }
    // The body of the destructor runs before the members are destroyed, so the log, the window and
    // the editor are still there while the frame takes itself apart and calls them.
    ~Frame() { frame->forget(); }
    RecordingView* add(const char* name, const CRect& size, CViewContainer* parent = nullptr)
    {
        RecordingView* view = new RecordingView(name, &log, size);
        (parent != nullptr ? parent : frame)->addView(view);
        // The parent holds its own reference after addView, so the creator's can go. The returned
        // pointer is only borrowed and is valid as long as the view stays in the tree or a test
        // takes a reference.
        view->forget();
        return view;
    }
    CViewContainer* addContainer(const CRect& size)
    {
        CViewContainer* container = new CViewContainer(size);
        frame->addView(container);
        container->forget();
        return container;
    }
    int32_t down(double x, double y, int32_t buttons = Tessim::MouseLeft)
    {
        CPoint where(x, y);
        return frame->onMouseDown(where, buttons);
    }
    int32_t up(double x, double y, int32_t buttons = 0)
    {
        CPoint where(x, y);
        return frame->onMouseUp(where, buttons);
    }
    int32_t moved(double x, double y, int32_t buttons = 0)
    {
        CPoint where(x, y);
        return frame->onMouseMoved(where, buttons);
    }
    int32_t key(unsigned char virt, unsigned char modifier = 0)
    {
        // The character is always 0, so a test tells keys apart by virtual key and modifier alone;
        // key(0) is a key press that carries none of the three.
        VstKeyCode code{0, virt, modifier};
        return frame->onKeyDown(code);
    }

    Log log;
    FakeWindow window;
    RecordingEditor editor;
    // Declared last because its initialiser hands out the addresses of the editor and the window,
    // which must exist by then.
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), &editor, &window);
};

TEST(Frame, IsAttachedToItselfAndHasABackBufferOnlyWithAWindow)
{
    Frame f;
    EXPECT_EQ(f.frame->getFrame(), f.frame);
    EXPECT_TRUE(f.frame->isAttached());
    EXPECT_TRUE(f.frame->isOpen());
    ASSERT_NE(f.frame->getPixelMap(), nullptr);
    EXPECT_EQ(f.frame->getPixelMap()->width(), 200u);
    EXPECT_EQ(f.frame->getPixelMap()->height(), 200u);
    EXPECT_EQ(f.frame->newCopy(), nullptr);
    EXPECT_TRUE(f.frame->isTypeOf("CFrame"));
    EXPECT_TRUE(f.frame->isTypeOf("CViewContainer"));
    EXPECT_STREQ(f.frame->getClassName(), "CFrame");

    CFrame* windowless = new CFrame(CRect(0, 0, 100, 100), nullptr);
    EXPECT_EQ(windowless->getPixelMap(), nullptr);
    EXPECT_EQ(windowless->getRenderContext(), nullptr);
    EXPECT_FALSE(windowless->setDropActive(true)) << "no window to take drops";
    windowless->forget();
    // The cast selects the constructor that takes a `void*` parent. With a null parent the frame
    // makes no window and, as above, has no back buffer either.
    CFrame* noParent = new CFrame(CRect(0, 0, 100, 100), static_cast<void*>(nullptr), nullptr);
    EXPECT_EQ(noParent->getWindow(), nullptr);
    EXPECT_EQ(noParent->getPixelMap(), nullptr);
    noParent->forget();
}

TEST(Frame, AModalViewTakesEveryClickAndSwallowsThoseOutsideIt)
{
    Frame f;
    f.add("back", CRect(0, 0, 200, 200));
    // Made without the add helper, so the creator's reference is still held and the reference
    // counts further down can be followed.
    RecordingView* modal = new RecordingView("modal", &f.log, CRect(50, 50, 100, 100));
    ASSERT_TRUE(f.frame->setModalView(modal));
    EXPECT_EQ(f.frame->getModalView(), modal);
    EXPECT_EQ(f.frame->getViewUnderMouse(), modal);

    // The point lies outside the modal view but inside `back`, which covers the whole frame and
    // would log the click if it were let through.
    EXPECT_EQ(f.down(10, 10), Tessim::MouseEventNotHandled);
    EXPECT_EQ(f.up(10, 10), Tessim::MouseEventNotHandled);
    EXPECT_TRUE(f.log.empty()) << "the view behind gets nothing";

    EXPECT_EQ(f.down(60, 70), Tessim::MouseEventHandled);
    // The accepted press made the modal view the one that holds the mouse, so it keeps getting
    // moves and the release at 150,150, well outside its own rectangle.
    f.moved(150, 150);
    EXPECT_EQ(f.up(150, 150), Tessim::MouseEventHandled);
    EXPECT_EQ(f.log, (Log{"modal down 60,70", "modal moved 150,150", "modal up 150,150"}));

    // A modal view that turns the press down: still nobody else gets it.
    f.log.clear();
    modal->downAnswer = Tessim::MouseEventNotHandled;
    EXPECT_EQ(f.down(60, 70), Tessim::MouseEventNotHandled);
    EXPECT_EQ(f.log, (Log{"modal down 60,70"}));

    // Keys: the focus view first, then the modal view.
    f.log.clear();
    RecordingView* focused = f.add("focused", CRect(0, 0, 10, 10));
    f.frame->setFocusView(focused);
    modal->keyAnswer = 1;
    EXPECT_EQ(f.key(0), 1);
    // An answer of 0 still ends the search: it is returned as it is, and the modal view, which
    // would have answered 1, is not asked.
    focused->keyAnswer = 0;
    EXPECT_EQ(f.key(0), 0);
    EXPECT_EQ(f.log, (Log{"focused key down", "modal key down", "focused key down"}));
    f.frame->setFocusView(nullptr);

    RecordingView* second = new RecordingView("second", &f.log, CRect(0, 0, 10, 10));
    EXPECT_FALSE(f.frame->setModalView(second)) << "one modal view at a time";
    EXPECT_EQ(f.frame->getModalView(), modal);
    EXPECT_FALSE(f.frame->setModalView(focused)) << "nor one that is attached";

    // Removed, it is modal no more, and another may take its place.
    modal->remember();
    // Three references exist at this point: the creator's, the frame's and the one just taken.
    // Removing the view drops the first two, which leaves the count of 1 checked below; without
    // the extra one the view would be gone already.
    EXPECT_TRUE(f.frame->removeView(modal));
    EXPECT_EQ(f.frame->getModalView(), nullptr);
    EXPECT_EQ(modal->getNbReference(), 1) << "the creator's reference went with the removal";
    modal->forget();
    EXPECT_TRUE(f.frame->setModalView(second));
    // Ending the modal view this way gives up only the frame's own reference, unlike removeView
    // above, so the creator must still call forget.
    EXPECT_TRUE(f.frame->setModalView(nullptr));
    EXPECT_FALSE(f.frame->isChild(second));
    EXPECT_EQ(second->getNbReference(), 1) << "ending the modal view leaves its creator's reference";
    second->forget();
}

TEST(Frame, TheModalViewStillHeldByItsCreatorOutlivesTheFrame)
{
    int destroyed = 0;
    RecordingView* modal = nullptr;
    {
        Frame f;
        modal = new RecordingView("modal", &f.log, CRect(0, 0, 10, 10));
        // Destruction is counted in a variable outside the block because the view outlives `f`,
        // and the log it writes to goes with `f`.
        modal->destroyed = &destroyed;
        ASSERT_TRUE(f.frame->setModalView(modal));
    }
    EXPECT_EQ(destroyed, 0);
    // The frame detaches the view on its way out, so the survivor does not go on counting itself
    // as part of a tree that has ended.
    EXPECT_FALSE(modal->isAttached());
    modal->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(Frame, MovesTellTheViewsUnderTheMouseWhenTheyAreEnteredAndLeft)
{
    Frame f;
    RecordingObserver observer(&f.log);
    f.frame->setMouseObserver(&observer);
    EXPECT_EQ(f.frame->getMouseObserver(), &observer);
    f.add("a", CRect(0, 0, 100, 100));
    CViewContainer* panel = f.addContainer(CRect(100, 100, 200, 200));
    // The rectangle is in the panel's coordinates, so `b` covers 110 to 150 of the frame, and the
    // frame's point 120,130 reaches it as 20,30.
    RecordingView* b = f.add("b", CRect(10, 10, 50, 50), panel);

    // The first and third moves change which view is under the mouse and are answered as handled.
    // The second stays on `a` and is not, although `a` gets it.
    EXPECT_EQ(f.moved(20, 30), Tessim::MouseEventHandled);
    EXPECT_EQ(f.moved(25, 30, Tessim::MouseLeft), Tessim::MouseEventNotHandled);
    EXPECT_EQ(f.moved(120, 130), Tessim::MouseEventHandled);
    // A move first goes down the tree, and then the view under the mouse is determined. If that
    // view changed, the old one is left and the new one entered; if it is the same, it gets the
    // move once more. That is why 25,30 appears twice and the other moves once.
    EXPECT_EQ(f.log, (Log{"a moved 20,30", "a entered 20,30", "a observed entering", "a moved 25,30",
                          "a moved 25,30", "b moved 20,30", "a exited 120,130", "a observed leaving",
                          "b entered 20,30", "b observed entering"}))
        << "the view under the mouse gets the move again, in its parent's coordinates, without "
           "buttons while nothing holds the mouse";
    EXPECT_EQ(b->lastMovedButtons, 0);

    // A press ends the hover first.
    f.log.clear();
    // Turning the press down keeps `b` from holding the mouse, which would otherwise direct the
    // later moves to it and hide the entering and leaving.
    b->downAnswer = Tessim::MouseEventNotHandled;
    f.down(120, 130);
    // The exit carries the point as the frame received it, even for a view inside a container,
    // while the press that follows is translated to the panel's coordinates.
    EXPECT_EQ(f.log, (Log{"b exited 120,130", "b observed leaving", "b down 20,30"}));

    // A view leaving the tree is no longer the one under the mouse.
    f.moved(120, 130);
    f.log.clear();
    // The panel held the last reference, so this deletes `b`. The frame must forget it as the view
    // under the mouse at the same time, or the next move would tell a deleted view that it was
    // left.
    panel->removeView(b);
    f.moved(130, 140);
    EXPECT_EQ(f.log, (Log{})) << "nothing to leave, nothing to enter";
}

TEST(Frame, AWheelStepOverAChildMakesItTheMouseDownView)
{
    Frame f;
    RecordingView* back = f.add("back", CRect(0, 0, 200, 200));
    RecordingView* front = f.add("front", CRect(50, 50, 150, 150));
    // Added last, so it lies in front of the other two at the same place. It must be passed over
    // because it is invisible, and it never shows up in the log.
    RecordingView* hidden = f.add("hidden", CRect(50, 50, 150, 150));
    hidden->setVisible(false);

    front->wheelAnswer = false;
    EXPECT_TRUE(f.frame->onWheel(CPoint(60, 60), 1.0f, 0));
    EXPECT_EQ(f.log, (Log{"front wheel 60,60 1", "back wheel 60,60 1"}))
        << "front to back until one takes it";
    EXPECT_EQ(f.frame->getMouseDownView(), back);

    f.log.clear();
    // Only a modifier is down and no button, yet the move goes to `back` with the modifier intact:
    // being the mouse-down view is enough.
    f.moved(10, 20, Tessim::ModifierShift);
    ASSERT_FALSE(f.log.empty());
    EXPECT_EQ(f.log.front(), "back moved 10,20") << "the moves go to it";
    EXPECT_EQ(back->lastMovedButtons, Tessim::ModifierShift);
    f.log.clear();
    // This point is over `front`, which would get the move first if the tree were searched again.
    f.moved(70, 80);
    ASSERT_FALSE(f.log.empty());
    EXPECT_EQ(f.log.front(), "back moved 70,80") << "also over another view";

    // The axis is not passed on: a sideways step reaches the handler as it is.
    f.log.clear();
    front->wheelAnswer = true;
    EXPECT_TRUE(f.frame->onWheel(CPoint(60, 60), Tessim::MouseWheelAxisX, 2.0f, 0));
    EXPECT_EQ(f.log, (Log{"front wheel 60,60 2"}));
    EXPECT_EQ(f.frame->getMouseDownView(), front);
    back->downAnswer = Tessim::MouseEventNotHandled;
    front->downAnswer = Tessim::MouseEventNotHandled;
    // Both views refuse the press so that no new mouse-down view takes over. The null below
    // therefore shows that a press clears the old one even when nobody handles it.
    f.down(10, 10);
    EXPECT_EQ(f.frame->getMouseDownView(), nullptr) << "until a press";

    front->setMouseEnabled(false);
    back->setMouseEnabled(false);
    f.log.clear();
    // With the mouse disabled on two views and the third invisible, no view is left to ask, so the
    // step is reported as unused.
    EXPECT_FALSE(f.frame->onWheel(CPoint(60, 60), 1.0f, 0));
    EXPECT_TRUE(f.log.empty());
}

TEST(Frame, TabAndShiftTabWalkTheFocus)
{
    Frame f;
    EXPECT_EQ(f.key(VKEY_TAB), -1) << "nothing wants the focus";
    EXPECT_EQ(f.key(VKEY_TAB, MODIFIER_SHIFT), -1);

    RecordingView* a = f.add("a", CRect(0, 0, 10, 10));
    // Never asks for the focus, so the walk has to go from `a` straight into the panel.
    f.add("plain", CRect(0, 0, 10, 10));
    CViewContainer* panel = f.addContainer(CRect(20, 20, 100, 100));
    RecordingView* b = f.add("b", CRect(0, 0, 10, 10), panel);
    RecordingView* c = f.add("c", CRect(10, 0, 20, 10), panel);
    RecordingView* d = f.add("d", CRect(150, 150, 160, 160));
    for (RecordingView* v : {a, b, c, d})
        v->setWantsFocus(true);

    // The steps build on each other, each starting from the focus the last one left. The walk
    // follows the order in which views were added and descends into containers: a, b, c, d.
    // Stepping past either end clears the focus and answers -1, after which Tab starts at `a` and
    // Shift+Tab at `d`.
    struct
    {
        bool shift;
        int32_t answer;
        CView* focus;
    } steps[] =
        {
            {false, 1, a}, {false, 1, b},        {false, 1, c},
            {false, 1, d}, {false, -1, nullptr}, // past the last: no focus, and the next Tab starts again
            {false, 1, a}, {true, -1, nullptr},  {true, 1, d},
            {true, 1, c},  {true, 1, b},         {true, 1, a},
        };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        EXPECT_EQ(f.key(VKEY_TAB, steps[i].shift ? MODIFIER_SHIFT : 0), steps[i].answer) << i;
        EXPECT_EQ(f.frame->getFocusView(), steps[i].focus) << i;
    }

    // The focus view may take Tab itself; other keys move nothing.
    a->keyAnswer = 1;
    // The table ended with the focus on `a`, so `a` is offered the key first, and its answer of 1
    // stops the walk before it moves.
    EXPECT_EQ(f.key(VKEY_TAB), 1);
    EXPECT_EQ(f.frame->getFocusView(), a);
    a->keyAnswer = -1;
    EXPECT_EQ(f.key(VKEY_RETURN), -1);
    EXPECT_EQ(f.frame->getFocusView(), a);

    // With a modal view that is no container, the focus goes to it and stays there.
    CView* modal = new CView(CRect(0, 0, 5, 5));
    ASSERT_TRUE(f.frame->setModalView(modal));
    modal->forget();
    // The focus leaves `a`, which lies outside the modal view. The modal view gets it although
    // nothing here called setWantsFocus on it.
    EXPECT_EQ(f.key(VKEY_TAB), 1);
    EXPECT_EQ(f.frame->getFocusView(), modal);
    EXPECT_EQ(f.key(VKEY_TAB), -1);
}

// Moves the focus again from inside the looseFocus that a change of focus calls.
struct Stubborn : CView
{
    Stubborn() : CView(CRect(0, 0, 10, 10)) {}
    void looseFocus() override
    {
        ++losses;
        // Runs while the frame is still inside its own setFocusView. If this inner call were
        // obeyed, the view would take back the focus it is just losing, or the two calls would
        // keep setting each other off.
        getFrame()->setFocusView(this);
    }
    int losses = 0;
};

TEST(Frame, AFocusChangeFromInsideLooseFocusIsIgnored)
{
    Frame f;
    Stubborn* stubborn = new Stubborn;
    f.frame->addView(stubborn);
    stubborn->forget();
    RecordingView* other = f.add("other", CRect(0, 0, 10, 10));
    f.frame->setFocusView(stubborn);
    f.frame->setFocusView(other);
    EXPECT_EQ(f.frame->getFocusView(), other);
    EXPECT_EQ(stubborn->losses, 1);
}

TEST(Frame, TheCursorShownBeforeTheFirstChangeComesBack)
{
    // A bare window and frame are used here because the checks come after the frame's end. The
    // window must outlive the frame, which sets the cursor once more as it goes.
    FakeWindow window;
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), nullptr, &window);
    // The numbers 7 and 42 match no known cursor and reach the window as 0, the same as an
    // explicit 0. Every call is passed on, even when the value repeats.
    for (int32_t type : std::vector<int32_t>{Tessim::CursorHand, Tessim::CursorSizeWestEast, 7,
                                             Tessim::CursorNotAllowed, 0, 42, Tessim::CursorWait})
        frame->setCursor(type);
    EXPECT_EQ(window.cursors, (std::vector<int32_t>{Tessim::CursorHand, Tessim::CursorSizeWestEast, 0,
                                                    Tessim::CursorNotAllowed, 0, 0, Tessim::CursorWait}));
    frame->forget();
    EXPECT_EQ(window.cursors.back(), 0) << "the frame's end shows the saved cursor";

    FakeWindow untouched;
    frame = new CFrame(CRect(0, 0, 10, 10), nullptr, &untouched);
    frame->forget();
    EXPECT_TRUE(untouched.cursors.empty()) << "a cursor never changed is left alone";
}

TEST(Frame, SetSizeResizesTheWindowAndTheBackBufferAndAsksTheHost)
{
    Frame f;
    RecordingView* child = f.add("child", CRect(0, 0, 10, 10));
    child->setDirty(false);
    EXPECT_FALSE(f.frame->setSize(200, 200)) << "the size it has";
    EXPECT_TRUE(f.editor.requests.empty());

    // The view keeps the fraction, but the window, the host and the back buffer work in whole
    // pixels and get it cut off: 300.7 becomes 300, not 301.
    ASSERT_TRUE(f.frame->setSize(300.7, 150));
    EXPECT_EQ(f.frame->getViewSize(), CRect(0, 0, 300.7, 150));
    EXPECT_EQ(f.window.sizeWidth, 300);
    EXPECT_EQ(f.window.sizeHeight, 150);
    EXPECT_EQ(f.editor.requests, (std::vector<std::pair<int32_t, int32_t>>{{300, 150}}));
    ASSERT_NE(f.frame->getPixelMap(), nullptr);
    EXPECT_EQ(f.frame->getPixelMap()->width(), 300u);
    EXPECT_EQ(f.frame->getPixelMap()->height(), 150u);
    EXPECT_TRUE(f.frame->isDirty());
    CRect rect;
    // getSize reports what the window says, hence 300 here while getViewSize still has 300.7.
    ASSERT_TRUE(f.frame->getSize(rect));
    EXPECT_EQ(rect, CRect(0, 0, 300, 150));

    f.frame->setViewSize(CRect(0, 0, 250, 100));
    EXPECT_EQ(f.window.sizeWidth, 250);

    f.window.origin = CPoint(640, 480);
    double x = 0, y = 0;
    ASSERT_TRUE(f.frame->getPosition(x, y));
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
    EXPECT_FALSE(f.frame->setPosition(1, 1));

    // Once the window is gone nothing is asked of it.
    f.frame->setOpenFlag(false);
    EXPECT_FALSE(f.frame->setSize(400, 400));
    EXPECT_FALSE(f.frame->getSize(rect));
    EXPECT_FALSE(f.frame->getPosition(x, y));
    EXPECT_EQ(f.window.sizeWidth, 250);
    f.window.invalidated.clear();
    // A dirty child would normally give idle something to invalidate; with the list cleared just
    // before, an empty one shows that a closed frame does not reach for its window.
    child->setDirty(true);
    f.frame->idle();
    EXPECT_TRUE(f.window.invalidated.empty()) << "idle does nothing";
}

TEST(Frame, TheTrackingLoopMovesUntilAButtonHeldAtTheStartIsReleased)
{
    const int32_t L = Tessim::MouseLeft;
    struct
    {
        const char* name;
        int32_t buttons; // -1: the window's buttons at the start
        // One entry answers each button query and the last one repeats. When `buttons` is -1, the
        // first entry is used up at the start to find out which button to wait for.
        std::vector<int32_t> held;
        // In the first case the pass at 110,110 is still at the press point and sends no move. The
        // next two give 20,30 and 25,35, the second with Shift added, which does not count as a
        // release. The fourth finds no button held and sends the release at 26,36.
        std::vector<CPoint> pointer; // screen, the window at (100, 100)
        bool pointerGone;
        Log log;
    } cases[] = {
        {"moves until released",
         -1,
         {L, L, L, L | Tessim::ModifierShift, 0},
         {CPoint(110, 110), CPoint(120, 130), CPoint(125, 135), CPoint(126, 136)},
         false,
         {"v down 10,10", "v moved 20,30", "v moved 25,35", "v up 26,36"}},
        {"the right button given",
         Tessim::MouseRight,
         {Tessim::MouseRight, L},
         {CPoint(110, 110)},
         false,
         {"v down 10,10", "v up 10,10"}},
        {"the pointer can no longer be told",
         -1,
         {L},
         {CPoint(110, 110)},
         true,
         {"v down 10,10", "v up 10,10"}},
        {"no button held",
         0,
         {L},
         {CPoint(110, 110), CPoint(150, 150)},
         false,
         {"v down 10,10", "v up 10,10"}},
    };
    for (const auto& t : cases)
    {
        Frame f;
        f.add("v", CRect(0, 0, 200, 200))->movedAnswer = Tessim::MouseEventHandled;
        f.window.origin = CPoint(100, 100);
        f.window.scriptButtons(t.held);
        f.window.script(t.pointer);
        Tessim::CDrawContext* context = f.frame->createDrawContext();
        if (t.pointerGone)
            f.window.hasPointer = false;
        CPoint where(10, 10);
        f.frame->mouse(context, where, t.buttons);
        context->forget();
        EXPECT_EQ(f.log, t.log) << t.name;
        EXPECT_EQ(f.frame->getMouseDownView(), nullptr) << t.name;
        // The number of passes differs from case to case, so the two counts are compared with each
        // other and not with a fixed number.
        EXPECT_EQ(f.window.trackingPumps, f.editor.idles) << t.name << ": each pass idles and pumps";
    }

    // A press nobody handles starts no loop.
    Frame f;
    RecordingView* v = f.add("v", CRect(0, 0, 200, 200));
    v->downAnswer = Tessim::MouseEventNotHandled;
    CPoint where(10, 10);
    // The context may be null, as no drawing takes place here. The refused press ends the call at
    // once, without a release or a pump.
    f.frame->mouse(nullptr, where, L);
    EXPECT_EQ(f.log, (Log{"v down 10,10"}));
    EXPECT_EQ(f.window.trackingPumps, 0);
}

TEST(Frame, DrawsItsTreeIntoItsBackBufferWithinTheUpdateRectangle)
{
    Frame f;
    f.frame->setBackgroundColor(Tessim::ColorWhite);
    CViewContainer* red = f.addContainer(CRect(50, 50, 150, 150));
    red->setBackgroundColor(Tessim::ColorRed);
    const Tessim::RenderContext& pixels = *f.frame->getRenderContext();

    // Without a context the frame supplies its own. The red panel reaches from 50 to 150, so 60,60
    // is drawn, while 120,120 belongs to the panel but lies outside the update and keeps its
    // zeroes.
    f.frame->drawRect(nullptr, CRect(0, 0, 100, 100));
    EXPECT_EQ(guitest::PixelAt(pixels, 10, 10), (guitest::Bgra{255, 255, 255, 255}));
    EXPECT_EQ(guitest::PixelAt(pixels, 60, 60), (guitest::Bgra{0, 0, 255, 255}));
    EXPECT_EQ(guitest::PixelAt(pixels, 120, 120), (guitest::Bgra{0, 0, 0, 0})) << "outside the update";

    Tessim::CDrawContext* context = f.frame->createDrawContext();
    // Slightly smaller than the frame, so that a clip reset to the full area could be told from
    // one that was properly restored.
    CRect clip(5, 5, 195, 195);
    context->setClipRect(clip);
    // The rectangle has no width, which must count as nothing to draw and not as a request for the
    // whole frame.
    f.frame->drawRect(context, CRect(0, 0, 0, 200));
    EXPECT_EQ(guitest::PixelAt(pixels, 120, 120), (guitest::Bgra{0, 0, 0, 0}))
        << "an empty update draws nothing";
    f.frame->draw(context);
    EXPECT_EQ(guitest::PixelAt(pixels, 120, 120), (guitest::Bgra{0, 0, 255, 255}));
    CRect after;
    EXPECT_EQ(context->getClipRect(after), clip) << "the caller's clip is left as it was";
    // Neither drawing call may keep the caller's context: the only reference left is the one
    // released next.
    EXPECT_EQ(context->getNbReference(), 1);
    context->forget();
}

TEST(Frame, MarksTheChildrenAnAreaTouchesAndAsksTheWindowAboutThePointer)
{
    Frame f;
    RecordingView* left = f.add("left", CRect(0, 0, 50, 50));
    RecordingView* right = f.add("right", CRect(100, 0, 150, 50));
    left->setDirty(false);
    right->setDirty(false);
    // The area and `left` share just the point 50,50, which is enough to mark the view. `right`
    // starts at x = 100, beyond the area's edge at 90.
    f.frame->setDirtyIn(CRect(50, 50, 90, 90));
    EXPECT_TRUE(left->isDirty()) << "a touching corner counts";
    EXPECT_FALSE(right->isDirty());

    f.window.origin = CPoint(300, 200);
    f.window.script({CPoint(310, 215)});
    // The fourth button and the value 1 are extra bits that the frame has to drop; only the left
    // button and Control come through below.
    f.window.scriptButtons({Tessim::MouseLeft | Tessim::ModifierControl | Tessim::MouseButton4 | 1});
    CPoint where;
    // The window reports screen positions, and the frame subtracts the window's origin: 310 - 300
    // gives 10 and 215 - 200 gives 15.
    ASSERT_TRUE(f.frame->getCurrentLocation(where));
    EXPECT_EQ(where.x, 10);
    EXPECT_EQ(where.y, 15);
    EXPECT_EQ(f.frame->getCurrentMouseButtons(), Tessim::MouseLeft | Tessim::ModifierControl);
    f.window.hasPointer = false;
    EXPECT_FALSE(f.frame->getCurrentMouseLocation(where));
}

} // namespace
