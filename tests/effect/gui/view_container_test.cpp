/*
 * Builds small view trees and checks how a container draws, orders, owns and copies its children,
 * and how it passes on mouse, key, focus, wheel, drag and repaint work. Recording views write the
 * calls they get into a shared Log, so a test can compare the order of calls and the coordinates
 * that arrive. Views are reference counted: new gives the creator one reference, addView adds the
 * container's, and the tests forget views in an order that keeps each pointer valid while it is
 * used. Tests that need repaint requests or a draw context for a window hang the tree in a frame
 * with a FakeWindow.
 */
#include "effect/gui/bitmap.h"
#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/render_context.h"
#include "effect/gui/view.h"
#include "effect/gui/view_container.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/gui/surface.h"
#include "tests/effect/gui/test_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using guitest::Bgra;
using guitest::Bitmap;
using guitest::FakeWindow;
using guitest::Log;
using guitest::RecordingView;
using guitest::SolidBitmap;
using Tessim::CDrawContext;
using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CView;
using Tessim::CViewContainer;

// A picture whose pixel (x, y) is red 6 × y, green x: a background offset shows where it starts.
Bitmap Gradient(int width, int height)
{
    // Filled row by row, four bytes a pixel. The red byte holds 6 × y only up to y = 42 (252); a
    // taller picture would wrap round. The one used here is 40 high, so its red ends at 234.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(6 * y), static_cast<uint8_t>(x), 0, 255});
    Bitmap bitmap = guitest::NewBitmap();
    guitest::LoadFromBytes(
        *bitmap, guitest::EncodeRgba(static_cast<uint32_t>(width), static_cast<uint32_t>(height), rgba));
    return bitmap;
}

// The caller gets the view with the creator's reference still on it. Tree never forgets these
// views; the end of the container they are added to releases that reference along with its own.
CView* WithBackground(const CRect& size, Tessim::CBitmap* picture)
{
    CView* view = new CView(size);
    view->setBackground(picture);
    return view;
}

// A frame of 100 × 100 with a white background, holding a red container A at (10, 10) with an
// opaque blue child, a half-transparent green one over it, a hidden one, and a container D whose
// background picture starts at an offset and whose yellow child reaches out of it.
struct Tree
{
    // Children are added back to front, so the order of the addView calls decides what covers
    // what: green over blue, D over green. The rectangles are relative to the parent, which puts
    // A's child at (5, 5) at (15, 15) in the frame.
    Tree()
    {
        frame->setBackgroundColor(Tessim::ColorWhite);
        a->setBackgroundColor(Tessim::ColorRed);
        frame->addView(a);
        a->addView(WithBackground(CRect(5, 5, 35, 35), blue.get()));
        a->addView(WithBackground(CRect(20, 20, 50, 50), green.get()));
        CView* hidden = WithBackground(CRect(55, 5, 75, 25), magenta.get());
        hidden->setVisible(false);
        a->addView(hidden);
        d->setBackground(gradient.get());
        d->setBackgroundOffset(CPoint(10, 5));
        a->addView(d);
        d->addView(WithBackground(CRect(20, 20, 50, 50), yellow.get()));
        context = frame->createDrawContext();
    }
    // Forgetting the frame ends the whole tree, creators' references included. The pictures are
    // members, so they are destroyed only after this body and outlast the views that draw them.
    ~Tree()
    {
        context->forget();
        frame->forget();
    }
    Bgra at(int x, int y) const { return guitest::PixelAt(*context->getRenderContext(), x, y); }

    // Members are initialised before the constructor body runs, so pictures and views all exist by
    // the time the tree is put together.
    Bitmap blue = SolidBitmap(40, 40, 0, 0, 255, 255);
    Bitmap green = SolidBitmap(30, 30, 0, 255, 0, 128);
    Bitmap magenta = SolidBitmap(20, 20, 255, 0, 255, 255);
    Bitmap yellow = SolidBitmap(30, 30, 255, 255, 0, 255);
    Bitmap gradient = Gradient(40, 40);
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    CViewContainer* a = new CViewContainer(CRect(10, 10, 90, 90));
    CViewContainer* d = new CViewContainer(CRect(45, 45, 75, 75));
    CDrawContext* context = nullptr;
};

TEST(ViewContainer, DrawsItsTreeBackToFrontClippedAndOffset)
{
    Tree tree;
    tree.frame->draw(tree.context);
    // Bgra lists blue first, so red is {0, 0, 255, 255} and yellow further down is {0, 255, 255,
    // 255}.
    const Bgra white{255, 255, 255, 255}, red{0, 0, 255, 255}, blue{255, 0, 0, 255};
    // Points are in frame coordinates; take off A's corner (10, 10) to find them in A. (35, 35)
    // becomes (25, 25), inside both blue and green, while (50, 40) becomes (40, 30), inside green
    // only. (88, 80) is (33, 25) in D: the yellow child reaches that far, but D is only 30 wide,
    // so A's red shows.
    struct
    {
        const char* what;
        int x, y;
        Bgra expected;
    } cases[] = {
        {"the frame's background", 5, 5, white},
        {"the container's background colour", 12, 12, red},
        {"the opaque child, at the container's offset", 20, 20, blue},
        // Premultiplied green 127 at alpha 128 over the others: d × 127 >> 8, plus 127.
        {"the half-transparent child over the opaque one", 35, 35, Bgra{126, 127, 0, 255}},
        {"the half-transparent child over the container", 50, 40, Bgra{0, 127, 126, 255}},
        {"the hidden child is not drawn", 70, 20, red},
        // D's corner is at (55, 55); its picture starts at (10, 5): (57, 57) shows (12, 7).
        {"the nested background from its offset, over the earlier child", 57, 57, Bgra{0, 12, 42, 255}},
        {"the nested child", 80, 80, Bgra{0, 255, 255, 255}},
        {"the nested child is clipped to its container", 88, 80, red},
        {"outside the container", 95, 95, white},
    };
    for (const auto& t : cases)
        EXPECT_EQ(tree.at(t.x, t.y), t.expected) << t.what << " at " << t.x << ", " << t.y;

    // Drawing cleans what it drew; the hidden child stays dirty (and so its container) until shown.
    EXPECT_FALSE(tree.d->isDirty());
    // Children are numbered in the order they were added: 0 is the blue one, 2 the hidden one.
    EXPECT_FALSE(tree.a->getView(0)->isDirty());
    EXPECT_TRUE(tree.a->getView(2)->isDirty());
    EXPECT_TRUE(tree.a->isDirty());

    // The clip is back to the whole frame, on the render context too.
    EXPECT_EQ(tree.context->getSurfaceClipRect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(tree.context->getOffset().x, 0);
    // Fills the whole frame to prove the clip by its effect: a clip left over from a child would
    // keep the far corners from turning black. The line is made transparent so that only the fill
    // counts.
    tree.context->setFillColor(Tessim::ColorBlack);
    tree.context->getRenderContext()->setLineColor(Tessim::RenderContext::Rgba(0, 0, 0, 0));
    tree.context->getRenderContext()->rectangle(0, 0, 100, 100);
    EXPECT_EQ(tree.at(99, 0), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(tree.at(0, 99), (Bgra{0, 0, 0, 255}));
}

TEST(ViewContainer, DrawRectRedrawsOnlyTheUpdateRectangle)
{
    Tree tree;
    // Starts from an empty surface, so a pixel that still reads as all zeros was not drawn. (20,
    // 20) and (12, 12) lie inside the 30 × 30 update rectangle, (80, 80) and (50, 40) outside it.
    tree.context->clearSurface();
    tree.frame->drawRect(tree.context, CRect(0, 0, 30, 30));
    EXPECT_EQ(tree.at(20, 20), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(tree.at(12, 12), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(tree.at(80, 80), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(tree.at(50, 40), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(tree.context->getSurfaceClipRect(), CRect(0, 0, 100, 100));
}

TEST(ViewContainer, TransparentContainersDrawNoBackground)
{
    Tree tree;
    // Only A's own background is left out; its children still draw, as the blue pixel at (20, 20)
    // shows.
    tree.a->setTransparency(true);
    tree.frame->draw(tree.context);
    EXPECT_EQ(tree.at(12, 12), (Bgra{255, 255, 255, 255})) << "the frame shows through";
    EXPECT_EQ(tree.at(20, 20), (Bgra{255, 0, 0, 255}));
}

// The order children are kept in, back to front, by their names.
std::string Order(const CViewContainer& container)
{
    std::string names;
    for (int32_t i = 0; i < container.getNbViews(); ++i)
        names += static_cast<RecordingView*>(container.getView(i))->name;
    return names;
}

TEST(ViewContainer, ChildListTables)
{
    Log log;
    struct
    {
        const char* name;
        const char* before; // the child to go behind: "" none, "?" one that is no child
        const char* expected;
    } cases[] = {
        {"behind the first", "a", "xabc"},
        {"behind the middle", "b", "axbc"},
        {"behind the last", "c", "abxc"},
        {"a foreign before goes in front of the last", "?", "abxc"},
        {"a null before goes in front of the last", "", "abxc"},
    };
    for (const auto& t : cases)
    {
        CViewContainer* container = new CViewContainer(CRect(0, 0, 10, 10));
        RecordingView* views[] = {new RecordingView("a", &log, CRect()),
                                  new RecordingView("b", &log, CRect()),
                                  new RecordingView("c", &log, CRect())};
        RecordingView* x = new RecordingView("x", &log, CRect());
        RecordingView* stranger = new RecordingView("?", &log, CRect());
        for (RecordingView* v : views)
            EXPECT_TRUE(container->addView(v));
        // Stays null for the "" case, since no view has an empty name; "?" is not in views either
        // and is set by hand below.
        CView* before = nullptr;
        for (RecordingView* v : views)
            before = std::string(v->name) == t.before ? v : before;
        if (std::string(t.before) == "?")
            before = stranger;
        // Order reads back to front, so "abxc" means that x went in just behind c. A null or
        // foreign before therefore does not put the new child at the very front, as addView with
        // the view alone does.
        EXPECT_TRUE(container->addView(x, before)) << t.name;
        EXPECT_EQ(Order(*container), t.expected) << t.name;
        // The container still holds a, b, c and x after this, and its own forget frees them. The
        // stranger was never added, so its forget is its last.
        for (RecordingView* v : views)
            v->forget();
        x->forget();
        stranger->forget();
        container->forget();
    }

    CViewContainer* container = new CViewContainer(CRect(0, 0, 10, 10));
    RecordingView* only = new RecordingView("o", &log, CRect());
    // The view named as before is the one being added and so is no child yet. With no last child
    // to go behind, it simply becomes the only one.
    EXPECT_TRUE(container->addView(only, only)) << "into an empty container";
    EXPECT_EQ(Order(*container), "o");
    EXPECT_FALSE(container->addView(nullptr));
    EXPECT_FALSE(container->addView(nullptr, only));
    EXPECT_EQ(container->getView(1), nullptr);
    EXPECT_EQ(container->getView(-1), nullptr);
    EXPECT_TRUE(container->isChild(only));
    EXPECT_FALSE(container->isChild(nullptr));
    only->forget();
    container->forget();
}

TEST(ViewContainer, AViewInAnotherAttachedContainerStaysThere)
{
    Log log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    CViewContainer* first = new CViewContainer(CRect(0, 0, 50, 50));
    CViewContainer* second = new CViewContainer(CRect(50, 0, 100, 50));
    frame->addView(first);
    frame->addView(second);
    RecordingView* views[3] = {new RecordingView("a", &log, CRect()), new RecordingView("b", &log, CRect()),
                               new RecordingView("c", &log, CRect())};
    for (RecordingView* v : views)
        first->addView(v);
    // Each of the three addView forms has to refuse a view that sits in another attached
    // container. The second form also asks for mouse off, and the view must keep its mouse flag,
    // parent and place: a refused call changes nothing.
    EXPECT_FALSE(second->addView(views[0]));
    EXPECT_FALSE(second->addView(views[0], CRect(1, 1, 2, 2), false));
    EXPECT_FALSE(second->addView(views[0], nullptr));
    EXPECT_EQ(views[0]->getParentView(), first);
    EXPECT_TRUE(views[0]->getMouseEnabled());
    EXPECT_EQ(second->getNbViews(), 0);

    EXPECT_EQ(first->getView(0), views[0]) << "the first added is at the back";
    EXPECT_EQ(first->getView(5), nullptr);
    EXPECT_FALSE(second->removeView(views[1])) << "not a child there";
    EXPECT_EQ(first->getNbViews(), 3);
    // One reference is the creator's and one is first's; the failed removeView on second must not
    // have dropped either.
    EXPECT_EQ(views[1]->getNbReference(), 2);

    RecordingView* placed = new RecordingView("p", &log, CRect(0, 0, 10, 10));
    // This form also sets the area that takes the mouse, here smaller than the view, and whether
    // the mouse is enabled at all.
    EXPECT_TRUE(second->addView(placed, CRect(2, 2, 4, 4), false));
    EXPECT_FALSE(placed->getMouseEnabled());
    EXPECT_EQ(placed->getMouseableArea(), CRect(2, 2, 4, 4));
    EXPECT_TRUE(placed->isDirty()) << "added to an attached container";
    EXPECT_EQ(placed->getFrame(), frame);
    for (RecordingView* v : views)
        v->forget();
    placed->forget();
    frame->forget();
}

// Both ways of owning a child end with it freed exactly once (the sanitizer build checks the
// memory): the creator keeps its reference (container and creator) or forgets it after adding
// (the container alone).
TEST(ViewContainer, RemovingReleasesTheCreatorsReferenceOnlyWhileItIsStillThere)
{
    Log log;
    // Adding brings the count to 2. Removing with forget drops the container's reference and the
    // creator's too if it is still there: 2 to 0, or 1 to 0 when the creator has forgotten.
    // Without forget only the container's goes, so a kept view is left with 1 and a forgotten one
    // ends.
    struct
    {
        const char* name;
        bool creatorForgets;
        bool withForget;
        bool removeAll;
        int references; // after the removal, when it outlives it
    } cases[] = {
        {"creator keeps, removeView with forget", false, true, false, 0},
        {"creator forgot, removeView with forget", true, true, false, 0},
        {"creator keeps, removeView without forget", false, false, false, 1},
        {"creator keeps, removeAll with forget", false, true, true, 0},
        {"creator forgot, removeAll with forget", true, true, true, 0},
        {"creator forgot, removeAll without forget", true, false, true, 0},
    };
    for (const auto& t : cases)
    {
        int destroyed = 0;
        CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
        RecordingView* view = new RecordingView("v", &log, CRect(0, 0, 10, 10));
        // The counter lives outside the view, so it can be read after the view is gone.
        view->destroyed = &destroyed;
        frame->addView(view);
        EXPECT_EQ(view->getNbReference(), 2) << t.name;
        // From here the frame holds the only reference, so the pointer is good only until the
        // removal.
        if (t.creatorForgets)
            view->forget();
        if (t.removeAll)
            frame->removeAll(t.withForget);
        else
            frame->removeView(view, t.withForget);
        EXPECT_EQ(frame->getNbViews(), 0) << t.name;
        // With no reference left, view points to freed memory and only the counter may be looked
        // at.
        if (t.references == 0)
        {
            EXPECT_EQ(destroyed, 1) << t.name;
        }
        else
        {
            EXPECT_EQ(destroyed, 0) << t.name;
            EXPECT_EQ(view->getNbReference(), t.references) << t.name;
            EXPECT_FALSE(view->isAttached()) << t.name;
            // The creator's reference is the last one here, so the test has to give it up itself
            // to end the view.
            view->forget();
            EXPECT_EQ(destroyed, 1) << t.name;
        }
        frame->forget();
    }

    // A container's end releases children of both kinds, nested ones too.
    int destroyed = 0;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    CViewContainer* inner = new CViewContainer(CRect(0, 0, 50, 50));
    RecordingView* kept = new RecordingView("k", &log, CRect());
    RecordingView* given = new RecordingView("g", &log, CRect());
    // Both children count into the same variable, so the 2 expected at the end is one for each.
    kept->destroyed = given->destroyed = &destroyed;
    frame->addView(inner);
    // The frame already holds inner, so it stays usable for the two calls below. Forgetting it
    // before adding it would have freed it.
    inner->forget();
    inner->addView(kept);
    inner->addView(given);
    // Only given loses its creator's reference; kept goes into the frame's end with both
    // references, which covers the two ways of owning.
    given->forget();
    frame->forget();
    EXPECT_EQ(destroyed, 2);
}

TEST(ViewContainer, ACopyCopiesItsChildrenAndOwnsThem)
{
    Log log;
    int destroyed = 0;
    // An object on the stack: it must never be forgotten down to zero, and its destructor lets go
    // of the children. The children are on the heap and lose their creator's reference as soon as
    // they are added.
    CViewContainer original(CRect(1, 1, 50, 50));
    original.setBackgroundColor(Tessim::ColorGreen);
    original.setBackgroundOffset(CPoint(3, 4));
    original.setLayerFlag(true);
    CViewContainer* nested = new CViewContainer(CRect(0, 0, 20, 20));
    nested->addView(new CView(CRect(1, 1, 2, 2)));
    nested->getView(0)->forget();
    original.addView(new CView(CRect(5, 5, 6, 6)));
    original.getView(0)->forget();
    original.addView(nested);
    nested->forget();

    CViewContainer* copy = static_cast<CViewContainer*>(original.newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getNbViews(), 2);
    // A different pointer with one child of its own shows that the copy goes down through nested
    // containers rather than sharing them.
    EXPECT_NE(copy->getView(1), nested);
    EXPECT_EQ(copy->getView(0)->getViewSize(), CRect(5, 5, 6, 6));
    // An assertion rather than an expectation, because the cast on the next line relies on the
    // type.
    ASSERT_TRUE(copy->getView(1)->isTypeOf("CViewContainer"));
    EXPECT_EQ(static_cast<CViewContainer*>(copy->getView(1))->getNbViews(), 1);
    EXPECT_EQ(copy->getBackgroundColor().green, 255);
    EXPECT_EQ(copy->getBackgroundOffset().y, 4);
    EXPECT_TRUE(copy->getLayerFlag());
    // A view added after copying, with a counter, shows that the copy releases its children when
    // it ends, just as an original does.
    RecordingView* counted = new RecordingView("c", &log, CRect());
    counted->destroyed = &destroyed;
    copy->addView(counted);
    counted->forget();
    copy->forget();
    EXPECT_EQ(destroyed, 1);
}

// Two overlapping children, the later one in front, inside a container at (100, 50).
struct Routing
{
    // Attaches the container without a frame before the children go in, which is enough for the
    // mouse and key routing tested with it.
    Routing()
    {
        container->attached(nullptr);
        container->addView(back);
        container->addView(front);
    }
    // Gives up the creator's references, which the tests must therefore leave in place. The
    // container still holds its children until its own forget.
    ~Routing()
    {
        back->forget();
        front->forget();
        container->forget();
    }
    Log log;
    CViewContainer* container = new CViewContainer(CRect(100, 50, 300, 250));
    RecordingView* back = new RecordingView("back", &log, CRect(0, 0, 100, 100));
    RecordingView* front = new RecordingView("front", &log, CRect(50, 50, 150, 150));
};

TEST(ViewContainer, MouseDownGoesToTheFrontMostChildThatTakesIt)
{
    // The container's corner (100, 50) is taken off the point before a child sees it: (160, 110)
    // becomes (60, 60), inside both children. The children get it in the container's coordinates,
    // not counted from their own corner, so front, which starts at (50, 50), also logs 60,60.
    // (110, 60) becomes (10, 10), over back only, and (290, 240) becomes (190, 190), over neither.
    struct
    {
        const char* name;
        int32_t frontAnswer;
        bool frontVisible, frontEnabled, frontActive;
        CPoint where;
        int32_t expected;
        Log log;
        bool backIsMouseDownView;
    } cases[] = {
        {"front takes it",
         Tessim::MouseEventHandled,
         true,
         true,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"front down 60,60"},
         false},
        {"front declines, back takes it",
         Tessim::MouseEventNotHandled,
         true,
         true,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"front down 60,60", "back down 60,60"},
         true},
        {"front not implemented: its older entry, then back",
         Tessim::MouseEventNotImplemented,
         true,
         true,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"front down 60,60", "front mouse 60,60", "back down 60,60"},
         true},
        {"front handled with no further events: the search ends",
         Tessim::MouseEventHandledNoFurtherEvents,
         true,
         true,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandledNoFurtherEvents,
         {"front down 60,60"},
         false},
        {"hidden front is passed over",
         Tessim::MouseEventHandled,
         false,
         true,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"back down 60,60"},
         true},
        {"mouse-disabled front is passed over",
         Tessim::MouseEventHandled,
         true,
         false,
         true,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"back down 60,60"},
         true},
        {"inactive front is passed over",
         Tessim::MouseEventHandled,
         true,
         true,
         false,
         CPoint(160, 110),
         Tessim::MouseEventHandled,
         {"back down 60,60"},
         true},
        {"only the back one is there",
         Tessim::MouseEventHandled,
         true,
         true,
         true,
         CPoint(110, 60),
         Tessim::MouseEventHandled,
         {"back down 10,10"},
         true},
        {"nobody there",
         Tessim::MouseEventHandled,
         true,
         true,
         true,
         CPoint(290, 240),
         Tessim::MouseEventNotHandled,
         {},
         false},
    };
    for (auto& t : cases)
    {
        // A new tree for each case, because the mouse-down view and the log would carry over. Only
        // front is set up; back keeps its default and takes the press.
        Routing r;
        r.front->downAnswer = t.frontAnswer;
        r.front->setVisible(t.frontVisible);
        r.front->setMouseEnabled(t.frontEnabled);
        r.front->setActive(t.frontActive);
        EXPECT_EQ(r.container->onMouseDown(t.where, Tessim::MouseLeft), t.expected) << t.name;
        EXPECT_EQ(r.log, t.log) << t.name;
        // Only a plain MouseEventHandled leaves a mouse-down view. For the other answers the
        // expected view is null, and backIsMouseDownView has no effect.
        CView* expectedDown =
            t.expected == Tessim::MouseEventHandled ? (t.backIsMouseDownView ? r.back : r.front) : nullptr;
        EXPECT_EQ(r.container->getMouseDownView(), expectedDown) << t.name;
    }
}

TEST(ViewContainer, TheMouseDownViewGetsTheMovesAndTheRelease)
{
    Routing r;
    CPoint press(160, 110);
    ASSERT_EQ(r.container->onMouseDown(press, Tessim::MouseLeft), Tessim::MouseEventHandled);
    // The move comes to (20, 20) in the container, outside front's 50 to 150, yet front must get
    // it because it took the press.
    r.front->movedAnswer = Tessim::MouseEventHandled;
    CPoint move(120, 70); // over the back child only
    EXPECT_EQ(r.container->onMouseMoved(move, Tessim::MouseLeft), Tessim::MouseEventHandled);
    CPoint release(130, 80);
    EXPECT_EQ(r.container->onMouseUp(release, 0), Tessim::MouseEventHandled);
    EXPECT_EQ(r.container->getMouseDownView(), nullptr);
    // The first release cleared the mouse-down view, so this one reaches nobody, and the log below
    // has a single up entry.
    EXPECT_EQ(r.container->onMouseUp(release, 0), Tessim::MouseEventNotHandled) << "released once";
    EXPECT_EQ(r.log, (Log{"front down 60,60", "front moved 20,20", "front up 30,30"}));

    // A mouse-down view that declines the move lets the children under the pointer have it.
    r.log.clear();
    r.front->movedAnswer = Tessim::MouseEventNotHandled;
    // The same point is used as for the first press, and the log expects 60,60 again, so the
    // container must not have altered the caller's point.
    r.container->onMouseDown(press, Tessim::MouseLeft);
    r.back->movedAnswer = Tessim::MouseEventHandled;
    EXPECT_EQ(r.container->onMouseMoved(move, Tessim::MouseLeft), Tessim::MouseEventHandled);
    EXPECT_EQ(r.log, (Log{"front down 60,60", "front moved 20,20", "back moved 20,20"}));

    // After a press that wanted no further events there is no mouse-down view to release.
    r.log.clear();
    // Ends the press left over from the step above; otherwise its mouse-down view could still be
    // there to answer the release below.
    r.container->onMouseUp(release, 0);
    r.front->downAnswer = Tessim::MouseEventHandledNoFurtherEvents;
    r.container->onMouseDown(press, Tessim::MouseLeft);
    EXPECT_EQ(r.container->onMouseUp(release, 0), Tessim::MouseEventNotHandled);
}

TEST(ViewContainer, ARemovedMouseDownViewGetsNothingMore)
{
    Routing r;
    CPoint press(160, 110);
    r.container->onMouseDown(press, Tessim::MouseLeft);
    // False leaves the creator's reference alone. With true the view would be freed here, and
    // Routing's destructor would forget it a second time.
    r.container->removeView(r.front, false);
    // The container must drop its pointer along with the child, or the release below would go to a
    // view it no longer holds.
    EXPECT_EQ(r.container->getMouseDownView(), nullptr);
    EXPECT_EQ(r.container->onMouseUp(press, 0), Tessim::MouseEventNotHandled);
}

// The older entry without a frame gets no draw context; with one, it gets a context for the
// frame's window.
TEST(ViewContainer, NotImplementedPressesReachTheOlderEntryWithAContextInAFrame)
{
    Log log;
    // Declared before the frame that is given its address, and the frame is forgotten before the
    // window goes out of scope.
    FakeWindow window;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, &window);
    RecordingView* view = new RecordingView("v", &log, CRect(10, 10, 30, 30));
    // The press is offered twice, first to the newer entry and then to the older one. Neither
    // takes it, so the frame reports it as not handled.
    view->downAnswer = Tessim::MouseEventNotImplemented;
    frame->addView(view);
    CPoint where(15, 15);
    EXPECT_EQ(frame->onMouseDown(where, Tessim::MouseLeft), Tessim::MouseEventNotHandled);
    EXPECT_EQ(log, (Log{"v down 15,15", "v mouse with context 15,15"}));
    view->forget();
    frame->forget();
}

// A click with a modifier goes to a control's listener first; a listener that takes it keeps
// it from the control and from becoming the mouse-down view.
TEST(ViewContainer, ModifierClicksGoToTheListenerFirst)
{
    // The number in the listener's log entry is the whole button mask: the left button is 2, so 18
    // is 2 + 16 with shift, 34 is 2 + 32 with control and 66 is 2 + 64 with alt. A non-zero answer
    // takes the click and is returned as it is, so 5 comes back as 5; 0 passes the click on to the
    // control.
    struct
    {
        const char* name;
        int32_t buttons;
        int32_t listenerAnswer;
        int32_t expected;
        Log log;
        bool knobIsMouseDownView;
    } cases[] = {
        {"shift-click taken by the listener",
         Tessim::MouseLeft | Tessim::ModifierShift,
         5,
         5,
         {"listener 18"},
         false},
        {"control-click taken", Tessim::MouseLeft | Tessim::ModifierControl, 1, 1, {"listener 34"}, false},
        {"alt-click taken", Tessim::MouseLeft | Tessim::ModifierAlt, 1, 1, {"listener 66"}, false},
        {"bit 128 taken", Tessim::MouseLeft | 128, 1, 1, {"listener 130"}, false},
        {"left by the listener",
         Tessim::MouseLeft | Tessim::ModifierShift,
         0,
         Tessim::MouseEventHandled,
         {"listener 18", "knob down 5,5"},
         true},
        {"no modifier: the listener is not asked",
         Tessim::MouseLeft,
         1,
         Tessim::MouseEventHandled,
         {"knob down 5,5"},
         true},
    };
    for (auto& t : cases)
    {
        Log log;
        // The control holds a pointer to this listener, so the container, and the control with it,
        // is forgotten before the loop body ends.
        guitest::ModifierListener listener(&log, t.listenerAnswer);
        CViewContainer* container = new CViewContainer(CRect(0, 0, 100, 100));
        guitest::RecordingControl* knob =
            new guitest::RecordingControl("knob", &log, CRect(0, 0, 10, 10), &listener);
        container->addView(knob);
        // The container's reference keeps the knob alive, so the pointer can still be compared
        // below.
        knob->forget();
        CPoint where(5, 5);
        EXPECT_EQ(container->onMouseDown(where, t.buttons), t.expected) << t.name;
        EXPECT_EQ(log, t.log) << t.name;
        EXPECT_EQ(container->getMouseDownView(), t.knobIsMouseDownView ? knob : nullptr) << t.name;
        container->forget();
    }

    // A control without listener simply gets the click.
    Log log;
    CViewContainer* container = new CViewContainer(CRect(0, 0, 100, 100));
    guitest::RecordingControl* knob =
        new guitest::RecordingControl("knob", &log, CRect(0, 0, 10, 10), nullptr);
    container->addView(knob);
    knob->forget();
    CPoint where(5, 5);
    EXPECT_EQ(container->onMouseDown(where, Tessim::MouseLeft | Tessim::ModifierShift),
              Tessim::MouseEventHandled);
    container->forget();
}

TEST(ViewContainer, KeysAreOfferedFrontToBackUntilOneIsTaken)
{
    // Only -1 means that a key was declined. 0 counts as taken, as the last row shows: front
    // declines, back answers 0, and 0 is the result. When front answers 1, back is not asked.
    struct
    {
        int32_t backAnswer, frontAnswer, expected;
        Log log;
    } cases[] = {
        {-1, -1, -1, {"front key down", "back key down"}},
        {-1, 1, 1, {"front key down"}},
        {0, -1, 0, {"front key down", "back key down"}},
    };
    for (auto& t : cases)
    {
        Routing r;
        r.back->keyAnswer = t.backAnswer;
        r.front->keyAnswer = t.frontAnswer;
        VstKeyCode key{'a', 0, 0};
        EXPECT_EQ(r.container->onKeyDown(key), t.expected);
        EXPECT_EQ(r.log, t.log);
        r.log.clear();
        // The key release is judged by its answer alone, which has to follow the same rule as the
        // press.
        EXPECT_EQ(r.container->onKeyUp(key), t.expected);
    }
}

// A panel in a frame with focusable views a, b (inside container c) and d, and one that takes no
// focus.
struct Focus
{
    // The panel's children in order are a, plain, c and d, with b inside c. Focus follows this
    // order and not the positions, so it does not matter that a, plain and d share one rectangle.
    Focus()
    {
        a->setWantsFocus(true);
        b->setWantsFocus(true);
        d->setWantsFocus(true);
        frame->addView(panel);
        panel->addView(a);
        panel->addView(plain);
        panel->addView(c);
        c->addView(b);
        panel->addView(d);
        // Once all of them are in the tree, the creator's references go and the frame is the sole
        // owner. The casts give the list a single element type.
        for (CView* v : {static_cast<CView*>(a), static_cast<CView*>(b), static_cast<CView*>(d),
                         static_cast<CView*>(plain), static_cast<CView*>(c), static_cast<CView*>(panel)})
            v->forget();
    }
    // Runs before the members are destroyed, so the log is still there while the views end.
    ~Focus() { frame->forget(); }
    Log log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    CViewContainer* panel = new CViewContainer(CRect(0, 0, 100, 100));
    RecordingView* a = new RecordingView("a", &log, CRect(0, 0, 10, 10));
    RecordingView* plain = new RecordingView("p", &log, CRect(0, 0, 10, 10));
    CViewContainer* c = new CViewContainer(CRect(20, 20, 60, 60));
    RecordingView* b = new RecordingView("b", &log, CRect(0, 0, 10, 10));
    RecordingView* d = new RecordingView("d", &log, CRect(0, 0, 10, 10));
};

TEST(ViewContainer, FocusAdvancesThroughTheChildrenBothWays)
{
    Focus f;
    // The old focus has to be a direct child of the container that is asked. To move on from b,
    // the panel is given c, which leads to d; given b itself it finds nothing, even though b lies
    // inside it.
    struct
    {
        const char* name;
        CViewContainer* container;
        CView* oldFocus;
        bool reverse;
        bool moved;
        CView* focus;
    } cases[] = {
        {"from the start", f.panel, nullptr, false, true, f.a},
        {"past a view without focus into a container", f.panel, f.a, false, true, f.b},
        {"past the container", f.panel, f.c, false, true, f.d},
        {"nothing after the last", f.panel, f.d, false, false, nullptr},
        {"reverse from the start", f.panel, nullptr, true, true, f.d},
        {"reverse into the container", f.panel, f.d, true, true, f.b},
        {"reverse past the first", f.panel, f.a, true, false, nullptr},
        {"an old focus that is no child finds nothing", f.panel, f.b, false, false, nullptr},
        {"within the container", f.c, nullptr, false, true, f.b},
    };
    for (const auto& t : cases)
    {
        // Starts each case without a focus, so a null afterwards shows that a search that found
        // nothing also set nothing.
        f.frame->setFocusView(nullptr);
        EXPECT_EQ(t.container->advanceNextFocusView(t.oldFocus, t.reverse), t.moved) << t.name;
        EXPECT_EQ(f.frame->getFocusView(), t.focus) << t.name;
    }

    CViewContainer* detached = new CViewContainer(CRect(0, 0, 10, 10));
    CView* wanting = new CView(CRect(0, 0, 1, 1));
    // The view does want the focus, so the only thing that can stop the search from succeeding is
    // the missing frame.
    wanting->setWantsFocus(true);
    detached->addView(wanting);
    wanting->forget();
    EXPECT_FALSE(detached->advanceNextFocusView(nullptr)) << "no frame to hold a focus";
    detached->forget();
}

TEST(ViewContainer, FocusChangesDirtyBothViewsAndTellTheOldOne)
{
    Focus f;
    f.frame->setFocusView(f.a);
    // Cleaned after it took the focus, so the dirty flag checked below comes from losing it.
    f.a->setDirty(false);
    f.frame->setFocusView(f.d);
    EXPECT_TRUE(f.a->isDirty());
    EXPECT_TRUE(f.d->isDirty());
    EXPECT_EQ(f.log, (Log{"a looseFocus"}));
    f.frame->setFocusView(f.d);
    EXPECT_EQ(f.log.size(), 1u) << "the same view again changes nothing";
}

TEST(ViewContainer, IsDirtyOnlyForDirtyChildrenInsideIt)
{
    // The container is 100 × 100, so its inside runs from 0 to 100 in the child's coordinates,
    // wherever the container itself lies. The right edge is exclusive: a child that starts at 100
    // shares no pixel with it. The one from -20 to -5 would be at 480 to 495 outside, left of the
    // container's 500.
    struct
    {
        const char* name;
        CRect child;
        bool dirty;
    } cases[] = {
        {"inside", CRect(10, 10, 20, 20), true},
        {"partly inside", CRect(90, 90, 120, 120), true},
        {"wholly outside", CRect(150, 10, 160, 20), false},
        {"touching the right edge", CRect(100, 10, 110, 20), false},
        {"left of it (children are relative to its corner)", CRect(-20, 10, -5, 20), false},
    };
    for (const auto& t : cases)
    {
        CViewContainer* container = new CViewContainer(CRect(500, 500, 600, 600));
        EXPECT_TRUE(container->isDirty()) << "a new container is dirty";
        CView* child = new CView(t.child);
        container->addView(child);
        child->forget();
        // Clears the container's own flag, so that what isDirty reports below can only come from
        // the child.
        container->setDirty(false);
        child->setDirty(true);
        EXPECT_EQ(container->isDirty(), t.dirty) << t.name;
        child->setDirty(false);
        EXPECT_FALSE(container->isDirty()) << t.name;
        container->forget();
    }
}

// The idle pass turns dirty views into rectangles the window repaints: a dirty child its own
// rectangle, a dirty container its whole size, in frame coordinates and cut to each container.
TEST(ViewContainer, InvalidateDirtyViewsHandsTheDirtyRectanglesToTheWindow)
{
    FakeWindow window;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), nullptr, &window);
    CViewContainer* panel = new CViewContainer(CRect(10, 20, 110, 120));
    CViewContainer* inner = new CViewContainer(CRect(50, 50, 150, 150)); // reaches out of the panel
    CView* knob = new CView(CRect(5, 5, 15, 15));
    CView* hidden = new CView(CRect(30, 30, 40, 40));
    CView* clean = new CView(CRect(60, 0, 70, 10));
    frame->addView(panel);
    panel->addView(knob);
    panel->addView(hidden);
    panel->addView(clean);
    panel->addView(inner);
    for (CView* v : {static_cast<CView*>(panel), static_cast<CView*>(inner), knob, hidden, clean})
        v->forget();

    // Everything added is dirty: draw once to clean it.
    CDrawContext* context = frame->createDrawContext();
    // All the views are still visible here. A view hidden before this draw would be passed over
    // and stay dirty, and the frame would not come out clean.
    frame->draw(context);
    context->forget();
    EXPECT_FALSE(frame->isDirty());

    knob->setDirty(true);
    hidden->setDirty(true);
    // Hidden only after it was made dirty: the flag alone must not bring a rectangle, so two are
    // expected for three dirty views.
    hidden->setVisible(false);
    inner->setDirty(true);
    frame->idle();
    ASSERT_EQ(window.invalidated.size(), 2u);
    // Rectangles come in child order. The knob's (5, 5) plus the panel's corner (10, 20) gives
    // (15, 25).
    EXPECT_EQ(window.invalidated[0], CRect(15, 25, 25, 35)) << "the knob, moved by the panel's corner";
    // Inner lies at (60, 70) to (160, 170) in the frame, and the panel ends at (110, 120).
    EXPECT_EQ(window.invalidated[1], CRect(60, 70, 110, 120)) << "the inner container, cut to the panel";
    EXPECT_FALSE(knob->isDirty()) << "invalid cleans a view";
    EXPECT_TRUE(inner->isDirty()) << "a container stays dirty until drawn";

    window.invalidated.clear();
    // Inner is still dirty from the step above, so there would be a rectangle to hand over if the
    // panel were visible.
    panel->setVisible(false);
    frame->idle();
    EXPECT_TRUE(window.invalidated.empty()) << "nothing of a hidden container";

    window.invalidated.clear();
    // Closed before the panel is shown again. Inner is dirty and visible once more, so only the
    // closed flag keeps the window from hearing of it.
    frame->setOpenFlag(false);
    panel->setVisible(true);
    frame->idle();
    EXPECT_TRUE(window.invalidated.empty()) << "a closed frame does no idle work";
    frame->forget();
}

TEST(ViewContainer, InvalidRectIsCutToTheContainer)
{
    FakeWindow window;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), nullptr, &window);
    CViewContainer* panel = new CViewContainer(CRect(10, 20, 110, 120));
    frame->addView(panel);
    panel->forget();
    // The rectangle is relative to the panel: moved by (10, 20) it is (100, 110) to (210, 220),
    // and the cut leaves (100, 110) to (110, 120).
    panel->invalidRect(CRect(90, 90, 200, 200));
    // Wholly outside the panel, so nothing is left after the cut and the window is not told: three
    // calls give two entries.
    panel->invalidRect(CRect(200, 200, 300, 300));
    panel->invalid();
    ASSERT_EQ(window.invalidated.size(), 2u);
    EXPECT_EQ(window.invalidated[0], CRect(100, 110, 110, 120));
    EXPECT_EQ(window.invalidated[1], CRect(10, 20, 110, 120));
    EXPECT_TRUE(panel->isDirty()) << "invalid leaves a container's flag";
    frame->forget();
}

// Hit tests, wheel and drag follow the view under the pointer, which needs a frame.
TEST(ViewContainer, ViewsUnderThePointerTakeWheelAndDrag)
{
    Log log;
    CFrame* frame = new CFrame(CRect(0, 0, 300, 300), nullptr);
    CViewContainer* panel = new CViewContainer(CRect(100, 50, 300, 250));
    RecordingView* back = new RecordingView("back", &log, CRect(0, 0, 100, 100));
    RecordingView* front = new RecordingView("front", &log, CRect(50, 50, 150, 150));
    frame->addView(panel);
    panel->addView(back);
    panel->addView(front);
    for (CView* v : {static_cast<CView*>(panel), static_cast<CView*>(back), static_cast<CView*>(front)})
        v->forget();

    // Without the second argument the search stops at the frame's direct child. With true it goes
    // on into the panel and finds the front-most view there.
    EXPECT_EQ(frame->getViewAt(CPoint(160, 110)), panel);
    EXPECT_EQ(frame->getViewAt(CPoint(160, 110), true), front);
    EXPECT_EQ(frame->getViewAt(CPoint(110, 60), true), back);
    EXPECT_EQ(frame->getViewAt(CPoint(10, 10), true), nullptr);
    EXPECT_EQ(frame->getContainerAt(CPoint(160, 110), true), panel);
    // Where no child lies under the point, getViewAt gives null but getContainerAt gives the frame
    // itself.
    EXPECT_EQ(frame->getContainerAt(CPoint(10, 10), true), frame);
    front->setVisible(false);
    EXPECT_EQ(panel->getViewAt(CPoint(160, 110)), back) << "hidden views are passed over";
    front->setVisible(true);

    EXPECT_TRUE(panel->onWheel(CPoint(160, 110), 1.5f, 0));
    // On the X axis the amount reaches the log with its sign turned, 1.5 as -1.5; without an axis
    // it arrives unchanged.
    EXPECT_TRUE(panel->onWheel(CPoint(160, 110), Tessim::MouseWheelAxisX, 1.5f, 0));
    EXPECT_FALSE(panel->onWheel(CPoint(290, 240), 1.5f, 0));
    EXPECT_EQ(log, (Log{"front wheel 60,60 1.5", "front wheel 60,60 -1.5"}));

    log.clear();
    // The panel remembers which child the drag is over. The first move stays over back; the second
    // comes to (60, 60), where front covers back, so back gets a leave and front an enter in place
    // of a move.
    panel->onDragEnter(nullptr, CPoint(110, 60));
    panel->onDragMove(nullptr, CPoint(120, 70));
    panel->onDragMove(nullptr, CPoint(160, 110));
    EXPECT_TRUE(panel->onDrop(nullptr, CPoint(160, 110)));
    // The drop before this one ended with a leave for front, so a drop over no child finds nobody
    // to tell and adds nothing to the log.
    EXPECT_FALSE(panel->onDrop(nullptr, CPoint(290, 240)));
    EXPECT_EQ(log, (Log{"back drag enter 10,10", "back drag move 20,20", "back drag leave 60,60",
                        "front drag enter 60,60", "front drop 60,60", "front drag leave 60,60"}));

    CViewContainer* detached = new CViewContainer(CRect(0, 0, 10, 10));
    EXPECT_EQ(detached->getViewAt(CPoint(1, 1)), nullptr) << "nothing is under the pointer without a frame";
    EXPECT_FALSE(detached->onDrop(nullptr, CPoint(1, 1)));
    detached->forget();
    frame->forget();
}

} // namespace
