/*
 * Exercises views alone, inside containers and under a frame, checking results through return
 * values, dirty flags, reference counts, a log and real pixels. A fake window at the top of the
 * parent chain records what is invalidated and supplies a scripted pointer position, so
 * coordinates can be checked through nested containers. Views and bitmaps created with new are
 * reference counted and given up with forget. Several tests clear the dirty flag or set up a known
 * state first, so that a later check can only be explained by the call under test.
 */
#include "effect/gui/bitmap.h"
#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/view.h"
#include "effect/gui/view_container.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/gui/surface.h"
#include "tests/effect/gui/test_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{

using guitest::FakeWindow;
using guitest::Log;
using guitest::RecordingView;
using Tessim::CBitmap;
using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CView;
using Tessim::CViewContainer;

// The edge cases of a single view, each answering whether it held.
TEST(View, EdgeCases)
{
    // Each row builds its own views, so rows don't affect one another and can be reordered. A
    // lambda returns one combined answer, and the row's name is what identifies a failure.
    struct
    {
        const char* name;
        std::function<bool()> holds;
    } cases[] = {
        {"hiding a hidden view leaves it clean",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             v.setVisible(false);
             // Clearing the flag here means that only the second hide could leave the view dirty.
             v.setDirty(false);
             v.setVisible(false);
             return !v.isDirty() && !v.isVisible();
         }},
        {"showing a hidden view dirties it",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             v.setVisible(false);
             v.setDirty(false);
             v.setVisible(true);
             return v.isDirty();
         }},
        {"setActive with the same value still dirties",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             // A new view is already active, so this call changes no state and yet must mark the
             // view for redrawing.
             v.setActive(true);
             return v.isDirty() && v.isActive();
         }},
        {"only the mouseable area is hit, its right and bottom edges included",
         []
         {
             CView v(CRect(0, 0, 100, 100));
             v.setMouseableArea(CRect(10, 10, 20, 30));
             // A point exactly on (20, 30) counts as inside, while x = 20.5 is already outside.
             // The point (50, 50) lies within the view's size but outside the mouseable area, so
             // the size alone doesn't decide a hit.
             return v.hitTest(CPoint(10, 10)) && v.hitTest(CPoint(20, 30)) && v.hitTest(CPoint(15, 20)) &&
                    !v.hitTest(CPoint(20.5, 20)) && !v.hitTest(CPoint(50, 50)) && !v.hitTest(CPoint(9.9, 10));
         }},
        {"setViewSize keeps the mouseable area",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             v.setDirty(false);
             // The second argument decides whether the view becomes dirty: false resizes silently,
             // and leaving it out dirties. In both cases the mouseable area stays at its old 0 to
             // 10, so code that resizes a view must set that area itself if it should follow.
             v.setViewSize(CRect(5, 5, 50, 50), false);
             const bool clean = !v.isDirty();
             v.setViewSize(CRect(5, 5, 60, 60));
             return clean && v.isDirty() && v.getMouseableArea() == CRect(0, 0, 10, 10) &&
                    v.getViewSize() == CRect(5, 5, 60, 60);
         }},
        {"a lone view has no visible size",
         []
         {
             CView v(CRect(10, 10, 20, 20));
             // Starting with non-zero sides shows that the zeros in the answer come from the call
             // and not from an untouched rectangle.
             CRect visibleSize(1, 2, 3, 4);
             return v.getVisibleSize(visibleSize) == CRect(0, 0, 0, 0);
         }},
        {"a horizontal wheel reaches the one-axis handler negated, a vertical one as it is",
         []
         {
             Log log;
             RecordingView v("v", &log, CRect(0, 0, 10, 10));
             // The same distance of 2 is sent along both axes, so the sign in the log is the only
             // difference: -2 for horizontal, 2 for vertical.
             v.onWheel(CPoint(1, 2), Tessim::MouseWheelAxisX, 2.0f, 0);
             v.onWheel(CPoint(1, 2), Tessim::MouseWheelAxisY, 2.0f, 0);
             return log == Log{"v wheel 1,2 -2", "v wheel 1,2 2"};
         }},
        {"attached twice answers false and keeps the first parent",
         []
         {
             CView parent(CRect(0, 0, 10, 10)), other(CRect(0, 0, 10, 10));
             CView v(CRect(0, 0, 10, 10));
             const bool first = v.attached(&parent);
             return first && !v.attached(&other) && v.getParentView() == &parent && v.isAttached();
         }},
        {"a container attached twice keeps its first parent and frame",
         []
         {
             CFrame* frame = new CFrame(CRect(0, 0, 10, 10), nullptr);
             CViewContainer* container = new CViewContainer(CRect(0, 0, 10, 10));
             frame->addView(container);
             CView other(CRect(0, 0, 10, 10));
             const bool holds = !container->attached(&other) && container->getParentView() == frame &&
                                container->getFrame() == frame;
             container->forget();
             frame->forget();
             return holds;
         }},
        {"removed when not attached answers false",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             return !v.removed(nullptr);
         }},
        {"the base ignores all input",
         []
         {
             CView v(CRect(0, 0, 10, 10));
             CPoint p;
             VstKeyCode key{'a', 0, 0};
             // Every handler has its own way to say "not handled": the mouse events return a
             // dedicated result, the keys -1, wheel and drop false, and notify 0. A caller can't
             // test them all the same way.
             return v.onMouseDown(p, Tessim::MouseLeft) == Tessim::MouseEventNotImplemented &&
                    v.onMouseUp(p, 0) == Tessim::MouseEventNotImplemented &&
                    v.onMouseMoved(p, 0) == Tessim::MouseEventNotImplemented && v.onKeyDown(key) == -1 &&
                    v.onKeyUp(key) == -1 && !v.onWheel(p, 1.0f, 0) && !v.onDrop(nullptr, p) &&
                    v.notify(nullptr, Tessim::kMsgCheckIfViewContainer) == 0;
         }},
    };
    // EXPECT is used rather than ASSERT so that one failing row doesn't keep the rest from
    // running.
    for (const auto& t : cases)
        EXPECT_TRUE(t.holds()) << t.name;
}

// What a view invalidates climbs to the frame's window, unless the view is detached or hidden.
TEST(View, InvalidRectReachesTheWindowOnlyWhenAttachedAndVisible)
{
    FakeWindow window;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), nullptr, &window);
    CView* detached = new CView(CRect(0, 0, 10, 10));
    // There is no parent to pass the rectangle to. The count of exactly one further down also
    // proves that neither this call nor addView put an entry in the window's list.
    detached->invalidRect(CRect(0, 0, 5, 5));
    CView* view = new CView(CRect(20, 30, 40, 50));
    frame->addView(view);
    view->invalid();
    ASSERT_EQ(window.invalidated.size(), 1u);
    // The frame's corner is at 0,0, so the view's rectangle arrives with its numbers unchanged.
    EXPECT_EQ(window.invalidated[0], CRect(20, 30, 40, 50));
    EXPECT_FALSE(view->isDirty()) << "invalid cleans the view";

    view->setVisible(false);
    // The count staying at one covers the hiding as well as this call: neither reaches the window.
    view->invalidRect(CRect(20, 30, 25, 35));
    EXPECT_EQ(window.invalidated.size(), 1u) << "hidden";
    detached->forget();
    frame->forget();
}

TEST(View, AttributesGrowAndAreReplacedButNeverShrink)
{
    CView v(CRect(0, 0, 1, 1));
    // The lookups below must answer false for an id that was never set, since a size alone
    // couldn't tell a missing attribute from an empty one.
    int32_t size = -1;
    char out[16] = {};
    EXPECT_FALSE(v.getAttributeSize(7, size));
    EXPECT_FALSE(v.getAttribute(7, sizeof(out), out, size));

    EXPECT_TRUE(v.setAttribute(7, 4, "abcd"));
    // A second id is stored between the writes to id 7, so the read of "zz" near the end shows
    // that overwriting and growing one attribute leaves its neighbour alone.
    EXPECT_TRUE(v.setAttribute(9, 2, "zz"));
    // Two bytes go over "abcd" and give "XYcd". The recorded size doesn't tell how long the latest
    // value was, so whoever stores values of varying length must mark their end in some other way.
    EXPECT_TRUE(v.setAttribute(7, 2, "XY"));
    ASSERT_TRUE(v.getAttributeSize(7, size));
    EXPECT_EQ(size, 4) << "a smaller value is copied over the start; the size stays";
    ASSERT_TRUE(v.getAttribute(7, sizeof(out), out, size));
    EXPECT_EQ(std::string(out, 4), "XYcd");

    EXPECT_TRUE(v.setAttribute(7, 6, "123456"));
    ASSERT_TRUE(v.getAttribute(7, sizeof(out), out, size));
    EXPECT_EQ(size, 6) << "a larger value gets a new buffer";
    EXPECT_EQ(std::string(out, 6), "123456");
    // Six bytes don't fit into five, and the read is refused rather than cut short. A buffer of
    // exactly the right size is enough, as the two-byte read of id 9 shows.
    EXPECT_FALSE(v.getAttribute(7, 5, out, size)) << "the caller's buffer is too small";
    ASSERT_TRUE(v.getAttribute(9, 2, out, size));
    EXPECT_EQ(std::string(out, 2), "zz");

    EXPECT_TRUE(v.setAttribute(11, 0, nullptr));
    ASSERT_TRUE(v.getAttributeSize(11, size));
    EXPECT_EQ(size, 0) << "an empty attribute exists with no bytes";
    // Null is accepted only together with a size of zero. The refused call must not leave an entry
    // behind, which the next line checks.
    EXPECT_FALSE(v.setAttribute(12, 3, nullptr)) << "bytes to copy but none given";
    EXPECT_FALSE(v.getAttributeSize(12, size));
}

// Settings travel with a copy, but state doesn't: the original is hidden, inactive and attached,
// while the copy comes out visible, active, detached and clean. The picture's reference count
// follows the sharing: 1 when created, 2 once the original holds it, 3 with the copy, 2 after the
// copy is gone and 1 after the original lets go.
TEST(View, CopiesKeepSettingsShareTheBackgroundAndStartDetached)
{
    CBitmap* background = new CBitmap;
    CView original(CRect(1, 2, 3, 4));
    original.setMouseableArea(CRect(1, 2, 2, 3));
    original.setMouseEnabled(false);
    original.setTransparency(true);
    original.setWantsFocus(true);
    original.setBackground(background);
    original.setAttribute(5, 3, "abc");
    original.setVisible(false);
    original.setActive(false);
    CView parent(CRect(0, 0, 10, 10));
    original.attached(&parent);
    EXPECT_EQ(background->getNbReference(), 2);

    CView* copy = original.newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_EQ(copy->getMouseableArea(), CRect(1, 2, 2, 3));
    EXPECT_FALSE(copy->getMouseEnabled());
    EXPECT_TRUE(copy->getTransparency());
    EXPECT_TRUE(copy->wantsFocus());
    EXPECT_EQ(copy->getBackground(), background);
    EXPECT_EQ(background->getNbReference(), 3) << "shared";
    char out[3];
    int32_t size = 0;
    EXPECT_TRUE(copy->getAttribute(5, 3, out, size));
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_TRUE(copy->isVisible());
    EXPECT_TRUE(copy->isActive());
    EXPECT_FALSE(copy->isAttached());
    EXPECT_FALSE(copy->isDirty());
    EXPECT_EQ(copy->getParentView(), nullptr);
    copy->forget();
    EXPECT_EQ(background->getNbReference(), 2);

    // A setter that took a new reference without giving back the old one would show 3 here.
    original.setBackground(background);
    EXPECT_EQ(background->getNbReference(), 2) << "setting the same picture again keeps it";
    original.setBackground(nullptr);
    EXPECT_EQ(background->getNbReference(), 1);
    // This gives up the test's own reference, the last one. The original was told to drop the
    // picture beforehand, so it has nothing left to release when it goes out of scope.
    background->forget();
}

// A minimal control whose draw does nothing and whose newCopy answers null, since it is only asked
// for its class identity.
struct TestControl : Tessim::CControl
{
    TestControl() : CControl(CRect(0, 0, 1, 1), nullptr, 0) {}
    void draw(Tessim::CDrawContext*) override {}
    CView* newCopy() const override { return nullptr; }
};

TEST(View, ClassIdentity)
{
    CView view{CRect()};
    CViewContainer* container = new CViewContainer(CRect());
    CFrame* frame = new CFrame(CRect(), nullptr);
    TestControl control;
    // getClassName gives one name, while isTypeOf also accepts the names of base classes, so a
    // frame answers to three. The two needn't agree: the control reports "CView" as its name but
    // still accepts "CControl". Names must match whole, so "View" is refused.
    struct
    {
        const CView* view;
        const char* className;
        std::vector<const char*> accepts;
        std::vector<const char*> refuses;
    } cases[] = {
        {&view, "CView", {"CView"}, {"CViewContainer", "CFrame", "CControl", "View", ""}},
        {container, "CViewContainer", {"CViewContainer", "CView"}, {"CFrame", "CControl"}},
        {frame, "CFrame", {"CFrame", "CViewContainer", "CView"}, {"CControl"}},
        {&control, "CView", {"CControl", "CView"}, {"CViewContainer"}},
    };
    for (const auto& t : cases)
    {
        EXPECT_STREQ(t.view->getClassName(), t.className);
        for (const char* name : t.accepts)
            EXPECT_TRUE(t.view->isTypeOf(name)) << t.className << " is a " << name;
        for (const char* name : t.refuses)
            EXPECT_FALSE(t.view->isTypeOf(name)) << t.className << " is no " << name;
        EXPECT_FALSE(t.view->isTypeOf(nullptr));
    }
    EXPECT_EQ(container->notify(nullptr, Tessim::kMsgCheckIfViewContainer), 1);
    // The string holds the same characters in a buffer of its own. Senders must therefore pass the
    // constant itself, because a copy of its text goes unrecognised.
    const std::string equalText = Tessim::kMsgCheckIfViewContainer;
    EXPECT_EQ(container->notify(nullptr, equalText.c_str()), 0) << "messages are compared by address";
    EXPECT_EQ(frame->newCopy(), nullptr) << "a frame is never copied";
    frame->forget();
    container->forget();
}

TEST(View, DrawsItsBackgroundIntoItsSizeAndIsCleanAfterwards)
{
    // The picture is fully opaque, so the transparency setting must make no difference to the
    // pixels.
    for (bool transparent : {false, true})
    {
        guitest::Bitmap picture = guitest::SolidBitmap(4, 4, 0, 0, 255, 255);
        CView view(CRect(2, 3, 6, 7));
        view.setBackground(picture.get());
        view.setTransparency(transparent);
        guitest::Surface s(10, 10, guitest::kWhite);
        Tessim::CDrawContext context(&s.context);
        // The context's offset is added to the view's position: x runs from 2 + 1 = 3 for four
        // pixels, up to 6, and y stays at 3 to 6. The right and bottom that are checked below are
        // the last changed pixels, not one past them.
        context.setOffset(CPoint(1, 0));
        view.draw(&context);
        EXPECT_FALSE(view.isDirty());
        const guitest::Changes drawn = s.changedFrom(guitest::kWhite);
        EXPECT_EQ(drawn.left, 3);
        EXPECT_EQ(drawn.top, 3);
        EXPECT_EQ(drawn.right, 6);
        EXPECT_EQ(drawn.bottom, 6);
        // The picture is solid blue, and blue comes first in the surface's byte order.
        EXPECT_EQ(s.at(4, 4), (guitest::Bgra{255, 0, 0, 255}));
        view.setBackground(nullptr);
    }
}

// Positions climb the parent chain: each container adds its corner.
TEST(View, CoordinatesAndMouseLocationGoThroughEveryEnclosingContainer)
{
    FakeWindow window;
    window.origin = CPoint(500, 400);
    CFrame* frame = new CFrame(CRect(0, 0, 300, 300), nullptr, &window);
    CViewContainer* outer = new CViewContainer(CRect(10, 20, 200, 200));
    CViewContainer* inner = new CViewContainer(CRect(5, 6, 100, 100));
    CView* view = new CView(CRect(1, 2, 30, 30));
    frame->addView(outer);
    outer->addView(inner);
    inner->addView(view);

    CPoint corner;
    // The view's own corner counts too: 10 + 5 + 1 = 16 across and 20 + 6 + 2 = 28 down.
    view->getFrameTopLeftPos(corner);
    EXPECT_EQ(corner.x, 16);
    EXPECT_EQ(corner.y, 28);

    CPoint p(100, 100);
    // Only the containers' corners are subtracted here, not the view's own: 100 - 10 - 5 = 85 and
    // 100 - 20 - 6 = 74. This differs from the corner above, which includes the view's 1 and 2.
    view->frameToLocal(p);
    EXPECT_EQ(p.x, 85) << "in the view's parent's coordinates";
    EXPECT_EQ(p.y, 74);
    view->localToFrame(p);
    EXPECT_EQ(p.x, 100);

    Tessim::CDrawContext* context = frame->createDrawContext();
    // The pointer position is given in screen coordinates, so the window's origin must come off as
    // well as the containers' corners.
    window.script({CPoint(550, 450)});
    CPoint where;
    view->getMouseLocation(context, where);
    EXPECT_EQ(where.x, 35) << "550 - 500 - 10 - 5";
    EXPECT_EQ(where.y, 24) << "450 - 400 - 20 - 6";
    EXPECT_EQ(context->getWindowOrigin().x, 500) << "origin and offset are restored";
    EXPECT_EQ(context->getOffset().x, 0);

    CRect visibleSize;
    view->getVisibleSize(visibleSize);
    EXPECT_EQ(visibleSize, CRect(1, 2, 30, 30));
    // The inner container is 100 - 5 = 95 wide and 94 high. The right side is cut from 130 to 95,
    // while the bottom at 30 fits. The result stays in the container's coordinates, like the
    // view's size.
    view->setViewSize(CRect(80, 2, 130, 30));
    view->getVisibleSize(visibleSize);
    EXPECT_EQ(visibleSize, CRect(80, 2, 95, 30)) << "cut by the inner container";

    // The context was created for the caller, who releases it here while the frame still exists.
    context->forget();
    frame->forget();
}

TEST(View, RemovalTellsTheFrameWhichDropsItsFocus)
{
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    Log log;
    RecordingView* view = new RecordingView("v", &log, CRect(0, 0, 10, 10));
    view->setWantsFocus(true);
    frame->addView(view);
    EXPECT_EQ(view->getFrame(), frame);
    frame->setFocusView(view);
    EXPECT_EQ(frame->getFocusView(), view);
    // With false the view survives its removal, and the test releases it below. The frame has to
    // drop its focus pointer at this moment, or it would be left pointing at a view that is about
    // to be destroyed.
    frame->removeView(view, false);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->getFrame(), nullptr);
    EXPECT_EQ(view->getParentView(), nullptr);
    view->forget();
    frame->forget();
}

} // namespace
