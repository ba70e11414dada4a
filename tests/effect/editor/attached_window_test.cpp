// The attached windows' common behaviour in the editor's frame: the tabs and the selectors that
// open and close them, the animation by the window's clock, the hit tests, what a draw touches,
// the mouse routed to the child dials with their gestures, and the close button.

#include "tests/effect/editor/windows_test_frame.h"

#include "effect/editor/attached_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_AttachedWindow;
using windowstest::WindowsFrame;

// The tabs' centres.
const CPoint kEnvelopeTab(200, 58);
const CPoint kLfoTab(344, 58);
const CPoint kRingModTab(95, 200);
const CPoint kDistTab(209, 200);
const CPoint kLimiterTab(379, 200);

TEST(AttachedWindows, TabsAndSelectorsOpenAndCloseTheWindows)
{
    struct Case
    {
        const char* name;
        std::function<void(WindowsFrame&)> steps;
        const char* open;
        float left;
        float right;
    };
    auto clickAt = [](const CPoint& p) { return [p](WindowsFrame& f) { f.click(p.x, p.y); }; };
    auto then = [](std::function<void(WindowsFrame&)> a, std::function<void(WindowsFrame&)> b)
    {
        return [a, b](WindowsFrame& f)
        {
            a(f);
            b(f);
        };
    };
    auto setLeft = [](float v)
    { return [v](WindowsFrame& f) { Tovrik::SetValue(f.editor->getPageLeftParameter(), v); }; };
    const Case cases[] = {
        {"a fresh editor", [](WindowsFrame&) {}, ".....", 0.0f, 0.0f},
        {"the envelope's tab", clickAt(kEnvelopeTab), "E....", 1.0f, 0.0f},
        {"the tab again folds it, leaving the selector", then(clickAt(kEnvelopeTab), clickAt(kEnvelopeTab)),
         ".....", 1.0f, 0.0f},
        {"the ring modulator closes the envelope", then(clickAt(kEnvelopeTab), clickAt(kRingModTab)), "..R..",
         2.0f, 0.0f},
        {"the ring modulator leaves the distortion (same index) open",
         then(clickAt(kDistTab), clickAt(kRingModTab)), "..RD.", 2.0f, 0.0f},
        {"the envelope closes both of index 2",
         then(then(clickAt(kDistTab), clickAt(kRingModTab)), clickAt(kEnvelopeTab)), "E....", 1.0f, 0.0f},
        {"the other side's selector is another group", then(clickAt(kEnvelopeTab), clickAt(kLimiterTab)),
         "E...M", 1.0f, 2.0f},
        {"the LFO closes the limiter", then(clickAt(kLimiterTab), clickAt(kLfoTab)), ".L...", 0.0f, 1.0f},
        {"a right click on a tab",
         [](WindowsFrame& f) { f.click(kEnvelopeTab.x, kEnvelopeTab.y, Tessim::MouseRight); }, ".....", 0.0f,
         0.0f},
        {"a click on the open panel outside the tab", then(clickAt(kEnvelopeTab), clickAt(CPoint(90, 175))),
         "E....", 1.0f, 0.0f},
        {"a click where the closed panel would be", clickAt(CPoint(90, 175)), ".....", 0.0f, 0.0f},
        {"the limiter's tab past its panel's right edge", clickAt(CPoint(485, 200)), "....M", 0.0f, 2.0f},
        {"1.95 counts as 2", then(then(clickAt(kDistTab), clickAt(kEnvelopeTab)), setLeft(1.95f)), ".....",
         1.95f, 0.0f},
        {"1.85 counts as 1", then(clickAt(kEnvelopeTab), setLeft(1.85f)), "E....", 1.85f, 0.0f},
        {"a selector change never opens a window", setLeft(2.0f), ".....", 2.0f, 0.0f},
        {"a selector whose maximum is below the index gets the maximum",
         [](WindowsFrame& f)
         {
             Tovrik::SetMax(f.editor->getPageRightParameter(), 1.0f);
             f.click(kLimiterTab.x, kLimiterTab.y);
         },
         "....M", 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WindowsFrame f;
        c.steps(f);
        EXPECT_EQ(c.open, f.openWindows());
        EXPECT_FLOAT_EQ(c.left, f.pageLeft());
        EXPECT_FLOAT_EQ(c.right, f.pageRight());
    }
}

TEST(AttachedWindows, TabClicksAreOfferedBehindAndHitTestsAreHalfOpen)
{
    WindowsFrame f;
    Tessim_AttachedWindow* envelope = f.envelope;
    // Closed: the tab only, right and bottom edges excluded (the tab is snapped to 114.5 ... 266.5).
    EXPECT_TRUE(envelope->hitTest(CPoint(114.5, 52.5)));
    EXPECT_FALSE(envelope->hitTest(CPoint(266.5, 58)));
    EXPECT_FALSE(envelope->hitTest(CPoint(200, 64.5)));
    EXPECT_FALSE(envelope->hitTest(CPoint(90, 100)));

    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    EXPECT_EQ((guitest::Log{"behind down 200,58", "behind up 200,58"}), f.log)
        << "the tab toggles and lets the click through";
    EXPECT_TRUE(envelope->hitTest(CPoint(90, 100)));
    EXPECT_TRUE(envelope->hitTest(CPoint(70.5, 52.5)));
    EXPECT_FALSE(envelope->hitTest(CPoint(266.5, 100)));
    EXPECT_FALSE(envelope->hitTest(CPoint(90, 184.5)));

    // The frame finds the window under the mouse where it takes clicks now.
    CPoint underClosedLimiter(400, 150);
    EXPECT_FALSE(f.limiter->getMouseableArea().isInside(underClosedLimiter));
    f.click(kLimiterTab.x, kLimiterTab.y);
    EXPECT_TRUE(f.limiter->getMouseableArea().isInside(underClosedLimiter));
    EXPECT_FALSE(f.limiter->hitTest(CPoint(485, 200))) << "the open limiter ends at its panel";
}

TEST(AttachedWindows, TheAnimationMovesByTheTimeBetweenDraws)
{
    struct Case
    {
        uint32_t milliseconds;
        double share; // of the way covered
    };
    const Case cases[] = {{250, 1.0}, {120, 1.0}, {12, 0.1}, {60, 0.5}, {0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.milliseconds);
        WindowsFrame f;
        Tessim_AttachedWindow* envelope = f.envelope;
        f.drawAt(10000);
        EXPECT_EQ(envelope->getClosedRect(), envelope->getCurrentRect());
        f.click(kEnvelopeTab.x, kEnvelopeTab.y);
        f.drawAt(10000 + c.milliseconds);
        const CRect& from = envelope->getClosedRect();
        const CRect& to = envelope->getOpenRect();
        const CRect& now = envelope->getCurrentRect();
        EXPECT_NEAR(from.left + c.share * (to.left - from.left), now.left, 1e-4);
        EXPECT_NEAR(from.bottom + c.share * (to.bottom - from.bottom), now.bottom, 1e-4);
        EXPECT_EQ(to.right, now.right);
        EXPECT_EQ(to.top, now.top);
    }

    // Folding back runs the same way, and a window never steps backwards on a clock that does.
    WindowsFrame f;
    f.drawAt(5000);
    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    f.drawAt(5300);
    EXPECT_EQ(f.envelope->getOpenRect(), f.envelope->getCurrentRect());
    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    f.drawAt(5200);
    EXPECT_EQ(f.envelope->getOpenRect(), f.envelope->getCurrentRect());
    f.drawAt(5260);
    EXPECT_NEAR(184.5 - 0.5 * (184.5 - 64.5), f.envelope->getCurrentRect().bottom, 1e-4);
    f.drawAt(5600);
    EXPECT_EQ(f.envelope->getClosedRect(), f.envelope->getCurrentRect());
}

TEST(AttachedWindows, AnEdgeSnapsOnceLessThanAboutSevenTenthsOfAPixelAway)
{
    // A window that unfolds by a whole number of pixels downwards: 108 ms (nine tenths) leave a
    // tenth of the way, and 12 ms more show whether that last piece moves or snaps.
    struct Case
    {
        double unfold;
        double afterSecond; // the distance left after the second draw
    };
    const Case cases[] = {{8.0, 0.8 * 0.9}, {7.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unfold);
        windowstest::Canvas canvas;
        Tessim_AttachedWindow::CInfo record;
        record.size = CRect(10, 10, 100, 20 + c.unfold);
        record.closedRect = CRect(10, 10, 100, 20);
        auto* window = new Tessim_AttachedWindow(record);
        canvas.clock.clock = 1000;
        window->draw(canvas.context);
        window->setOpen(true);
        canvas.clock.clock = 1108;
        window->draw(canvas.context);
        EXPECT_NEAR(0.1 * c.unfold, window->getOpenRect().bottom - window->getCurrentRect().bottom, 1e-4);
        canvas.clock.clock = 1120;
        window->draw(canvas.context);
        EXPECT_NEAR(c.afterSecond, window->getOpenRect().bottom - window->getCurrentRect().bottom, 1e-4);
        window->forget();
    }
}

TEST(AttachedWindows, ADrawTouchesOnlyTheAnimatedRectangleAndKeepsTheWindowDirty)
{
    WindowsFrame f;
    // What each state of a window adds to the frame: the same frame drawn with it and without.
    auto changes = [&f](Tessim_AttachedWindow* window, uint32_t at)
    {
        window->setVisible(false);
        f.drawAt(at);
        std::vector<guitest::Bgra> without(534 * 488);
        for (int y = 0; y < 488; ++y)
            for (int x = 0; x < 534; ++x)
                without[static_cast<size_t>(y * 534 + x)] = f.pixel(x, y);
        window->setVisible(true);
        f.drawAt(at);
        return guitest::FindChanges(
            534, 488,
            [&](int x, int y) {
                return f.pixel(x, y) == without[static_cast<size_t>(y * 534 + x)] ? guitest::kBlack
                                                                                  : guitest::kWhite;
            },
            guitest::kBlack);
    };
    struct Case
    {
        const char* name;
        Tessim_AttachedWindow* window;
        bool open;
        CRect within; // pixels
        CRect reaching;
    };
    const Case cases[] = {
        {"the closed envelope: its tab only", f.envelope, false, CRect(114, 52, 266, 64),
         CRect(130, 53, 250, 63)},
        {"the closed limiter: its whole tab", f.limiter, false, CRect(268, 194, 490, 206),
         CRect(280, 195, 489, 205)},
        {"the open envelope: its panel", f.envelope, true, CRect(70, 52, 266, 184), CRect(71, 53, 265, 183)},
        {"the open limiter: its panel", f.limiter, true, CRect(268, 111, 410, 206),
         CRect(269, 112, 409, 205)},
    };
    uint32_t t = 20000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.open && !c.window->isOpen())
        {
            c.window->setOpen(true);
            f.drawAt(t += 500);
        }
        const guitest::Changes changed = changes(c.window, t += 500);
        EXPECT_GE(changed.left, c.within.left);
        EXPECT_GE(changed.top, c.within.top);
        EXPECT_LE(changed.right, c.within.right);
        EXPECT_LE(changed.bottom, c.within.bottom);
        EXPECT_LE(changed.left, c.reaching.left);
        EXPECT_LE(changed.top, c.reaching.top);
        EXPECT_GE(changed.right, c.reaching.right);
        EXPECT_GE(changed.bottom, c.reaching.bottom);
        EXPECT_TRUE(c.window->isDirty()) << "drawn again at every idle pass";
    }
}

// Black and white columns one pixel wide: a blur evens them out.
class Stripes : public Tessim::CView
{
public:
    explicit Stripes(const CRect& size) : CView(size) {}
    void draw(Tessim::CDrawContext* context) override
    {
        Tessim::RenderContext* render = context->getRenderContext();
        const CPoint& shift = context->getOffset();
        render->noLine();
        for (int x = static_cast<int>(size.left); x < static_cast<int>(size.right); ++x)
        {
            const uint8_t v = x % 2 == 0 ? 0 : 255;
            render->setFillColor(Tessim::RenderContext::Rgba(v, v, v, 255));
            render->rectangle(x + shift.x, size.top + shift.y, x + 1 + shift.x, size.bottom + shift.y);
        }
    }
};

TEST(AttachedWindows, OnlyAnOpenOrMovingPanelBlursWhatLiesUnderIt)
{
    WindowsFrame f;
    f.frame->addView(new Stripes(CRect(260, 100, 500, 215)), f.envelope);
    // How far two neighbouring columns differ at a point.
    auto contrast = [&f](int x, int y) { return std::abs(int(f.pixel(x, y).g) - int(f.pixel(x + 1, y).g)); };

    f.drawAt(1000);
    EXPECT_GT(contrast(300, 200), 100) << "the closed tab lets the stripes show through sharply";
    f.limiter->setOpen(true);
    f.drawAt(1012);
    ASSERT_NE(f.limiter->getOpenRect(), f.limiter->getCurrentRect());
    EXPECT_LT(contrast(300, 200), 40) << "moving";
    EXPECT_GT(contrast(300, 120), 100) << "not yet under the panel";
    f.drawAt(2000);
    EXPECT_LT(contrast(300, 200), 40) << "open";
    EXPECT_LT(contrast(300, 120), 40);
    EXPECT_GT(contrast(450, 150), 100) << "beside the panel, above the tab's far end";
    EXPECT_GT(contrast(300, 108), 100) << "above the panel";
}

TEST(AttachedWindows, AWindowReachingPastTheBufferDrawsWithinIt)
{
    WindowsFrame f;
    Tessim_AttachedWindow::CInfo record;
    record.size = CRect(480, 400, 640, 560);
    record.closedRect = CRect(480, 400, 600, 412);
    record.caption = nullptr;
    f.editor->constructAndAdd(&record);
    auto* window = static_cast<Tessim_AttachedWindow*>(record.object);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, window->getCaption());
    f.drawAt(1000);
    window->setOpen(true);
    for (uint32_t t = 1010; t <= 1400; t += 30)
        f.drawAt(t);
    f.drawAt(2000);
    EXPECT_EQ(window->getOpenRect(), window->getCurrentRect());
}

TEST(AttachedWindows, ADialUnderAPressTakesTheDragWithOneGesture)
{
    WindowsFrame f;
    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    f.log.clear();
    Tovrik::CParameter* attack = f.parameter(12);
    ASSERT_STREQ("LP Attack", attack->key);
    Tessim::Tessim_MiniDial* attackDial = f.envelope->getSlotDial(0);
    ASSERT_NE(nullptr, attackDial);
    const CRect& at = attackDial->getViewSize();
    const float before = Tessim::DrawingPosition(attack);

    // 40 pixels up: a fifth of the dial's 200-pixel range.
    f.drag(at.left + 20, at.top + 6, at.top - 34);
    EXPECT_NEAR(before + 0.2f, Tessim::DrawingPosition(attack), 1e-3f);
    EXPECT_EQ(std::vector<int32_t>{12}, f.callback.begins);
    EXPECT_EQ(std::vector<int32_t>{12}, f.callback.ends);
    EXPECT_TRUE(f.log.empty()) << "nothing behind the panel saw the drag";
    EXPECT_EQ(nullptr, f.envelope->getCapturedChild());
    EXPECT_FALSE(attackDial->isGestureOpen());
    EXPECT_TRUE(f.envelope->isOpen());

    // The zoom dial edits the window's own parameter: the columns change, no host parameter does.
    Tessim::Tessim_MiniDial* zoomDial = f.envelope->getZoomDial();
    ASSERT_NE(nullptr, zoomDial);
    const int32_t columns = f.envelope->getBlocksPerColumn();
    const CRect& zoomAt = zoomDial->getViewSize();
    f.drag(zoomAt.left + 10, zoomAt.top + 6, zoomAt.top - 94);
    EXPECT_NE(columns, f.envelope->getBlocksPerColumn());
    EXPECT_EQ(Tessim::Tessim_AttachedWindow::SelectorIndex(f.envelope->getZoomParameter()->value),
              f.envelope->getBlocksPerColumn());
    EXPECT_EQ(1u, f.callback.begins.size());
    EXPECT_EQ(1u, f.callback.ends.size());

    // The global limiter switch flips with a click that reaches no host, and asks for no moves.
    f.click(kLimiterTab.x, kLimiterTab.y);
    f.log.clear();
    Tovrik::CParameter* global = f.product->getGlobalLimiterProperty();
    const float was = global->value;
    const CRect& globalAt = f.limiter->getSlotDial(3)->getViewSize();
    f.click(globalAt.left + 10, globalAt.top + 6);
    EXPECT_NE(was, global->value.load());
    EXPECT_EQ(1u, f.callback.begins.size());
    EXPECT_EQ(1u, f.callback.ends.size());
    EXPECT_EQ(nullptr, f.limiter->getCapturedChild());
    EXPECT_TRUE(f.log.empty());
}

TEST(AttachedWindows, PressesBesideTheDialsAndOnAClosingPanelKeepTheTabsAnswers)
{
    WindowsFrame f;
    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    f.log.clear();
    const float attack = f.parameter(12)->value;
    const CRect& at = f.envelope->getSlotDial(0)->getViewSize();

    // The right button on a dial, and the left one between the rows, go on behind the panel.
    f.click(at.left + 20, at.top + 6, Tessim::MouseRight);
    f.click(at.left + 20, at.bottom + 1);
    EXPECT_EQ(4u, f.log.size());
    EXPECT_EQ(attack, f.parameter(12)->value.load());
    EXPECT_TRUE(f.callback.begins.empty());

    // Folding: the panel takes presses in its tab only.
    f.click(kEnvelopeTab.x, kEnvelopeTab.y);
    f.log.clear();
    f.drag(at.left + 20, at.top + 6, at.top - 34);
    EXPECT_EQ(attack, f.parameter(12)->value.load());
    EXPECT_TRUE(f.callback.begins.empty());
    EXPECT_FALSE(f.log.empty()) << "offered behind";
}

TEST(AttachedWindows, AWindowLeavingTheFrameMidDragEndsTheGesture)
{
    WindowsFrame f;
    f.click(kDistTab.x, kDistTab.y);
    const CRect at = f.dist->getSlotDial(0)->getViewSize();
    CPoint press(at.left + 20, at.top + 6);
    f.frame->onMouseDown(press, Tessim::MouseLeft);
    CPoint moved(at.left + 20, at.top - 14);
    f.frame->onMouseMoved(moved, Tessim::MouseLeft);
    ASSERT_EQ(f.dist->getSlotDial(0), f.dist->getCapturedChild());
    ASSERT_EQ(std::vector<int32_t>{27}, f.callback.begins);
    EXPECT_TRUE(f.callback.ends.empty());

    f.frame->removeView(f.dist);
    EXPECT_EQ(std::vector<int32_t>{27}, f.callback.ends);
    CPoint up(at.left + 20, at.top - 14);
    f.frame->onMouseUp(up, 0);
    EXPECT_EQ(1u, f.callback.ends.size());
}

TEST(AttachedWindows, TheCloseButtonFoldsEveryWindowAndLeavesTheSelectors)
{
    WindowsFrame f;
    f.click(kDistTab.x, kDistTab.y);
    f.click(kRingModTab.x, kRingModTab.y);
    f.click(kLfoTab.x, kLfoTab.y);
    ASSERT_EQ(".LRD.", f.openWindows());
    f.click(506, 60);
    EXPECT_EQ(".....", f.openWindows());
    EXPECT_EQ(2.0f, f.pageLeft());
    EXPECT_EQ(1.0f, f.pageRight());
}

TEST(AttachedWindows, SelectorIndicesAreTheValuePlusATenthRoundedDown)
{
    const struct
    {
        float value;
        int32_t index;
    } cases[] = {{0.0f, 0},  {0.89f, 0}, {0.9f, 1},  {1.85f, 1},
                 {1.95f, 2}, {2.95f, 3}, {4.95f, 5}, {-0.5f, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.index, Tessim_AttachedWindow::SelectorIndex(c.value));
    }
    EXPECT_EQ(INT32_MAX, Tessim_AttachedWindow::SelectorIndex(1e20f));
    EXPECT_EQ(INT32_MIN, Tessim_AttachedWindow::SelectorIndex(std::nanf("")));
}

TEST(AttachedWindows, TheToggleSquareAndTheArrowFollowTheSide)
{
    const struct
    {
        int32_t side;
        double squareLeft; // of the tab (20.5 ... 120.5), square 10 + 4
        bool apexUpWhenOpen;
    } cases[] = {{0, 120.5 - 14 - 2, true}, {1, 20.5, true}, {2, 120.5 - 14 - 2, false}, {3, 20.5, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.side);
        Tessim_AttachedWindow::CInfo record;
        record.size = CRect(20, 20, 120, 80);
        record.closedRect = CRect(20, 20, 120, 32);
        record.side = c.side;
        record.squareSize = 10.0;
        record.caption = nullptr;
        auto* window = new Tessim_AttachedWindow(record);
        EXPECT_EQ(CRect(c.squareLeft, 20.5, c.squareLeft + 14, 34.5), window->getToggleSquare());
        // The arrow points away from the tab's way while closed and back once open: a panel
        // that unfolds downwards shows its apex below while closed. With the apex up, the
        // arrow's upper rows hold less of its fill than its lower ones.
        auto apexUp = [&](bool open)
        {
            windowstest::Canvas canvas;
            window->setOpen(open);
            canvas.draw(window);
            const CRect square = window->getToggleSquare();
            const int cx = static_cast<int>(square.getCenter().x) + 3;
            const int cy = static_cast<int>(square.getCenter().y);
            int upper = 0, lower = 0;
            for (int x = cx - 4; x <= cx + 4; ++x)
            {
                upper += canvas.at(x, cy - 3).a;
                lower += canvas.at(x, cy + 3).a;
            }
            return upper < lower;
        };
        EXPECT_EQ(c.apexUpWhenOpen, apexUp(true));
        EXPECT_EQ(!c.apexUpWhenOpen, apexUp(false));
        window->forget();
    }
}

} // namespace
