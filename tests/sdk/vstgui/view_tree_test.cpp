// Views in containers on a frame without a window: drawing order, clipping and offsets, what a
// pass draws, the mouse's way to the front-most view, the ownership of children.

#include "sdk/vstgui/draw_context.h"
#include "sdk/vstgui/view_container.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace kittest;

// A view that fills itself with one colour, counts its draws and records its mouse events.
class Probe : public CView
{
public:
    // The log and the counter are borrowed. The counter must outlive the probe, whose destructor
    // writes to it; the log must outlive a gesture still open, because the frame's end sends that
    // view an "up".
    Probe(const CRect& size, CColor colour, CMouseEventResult answer, std::vector<std::string>* log = nullptr,
          int* alive = nullptr)
        : CView(size), colour(colour), answer(answer), log(log), alive(alive)
    {
        if (alive != nullptr)
            ++*alive;
    }
    ~Probe() override
    {
        if (alive != nullptr)
            --*alive;
    }
    void draw(CDrawContext* context) override
    {
        context->setFillColor(colour);
        // size is in the parent's coordinates; the context adds the container's offset.
        context->fillRect(size);
        ++draws;
        // Tells the next pass that this view is up to date; the draw counts in the tests rest on
        // it.
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        record("down", where);
        // The answer steers what follows: kMouseEventNotHandled passes the press to the view
        // behind, kMouseEventHandled brings the moves and the release here, and the answer that
        // needs no moves ends the matter with the press.
        return answer;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        record("move", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        record("up", where);
        return kMouseEventHandled;
    }
    void record(const char* what, const CPoint& where)
    {
        if (log != nullptr)
            log->push_back(std::string(what) + " " + std::to_string(where.x) + "," + std::to_string(where.y));
    }

    CColor colour;
    CMouseEventResult answer;
    std::vector<std::string>* log;
    int* alive;
    int draws = 0;
};

const CColor kRed = MakeCColor(255, 0, 0);
const CColor kGreen = MakeCColor(0, 255, 0);
const CColor kBlue = MakeCColor(0, 0, 255);

TEST(KitViewTree, ChildrenDrawInOrderInsideTheirContainer)
{
    HeadlessFrame h;
    // The box's corner is added to its children: red covers 60,50 to 80,70 and green would cover
    // 70,60 to 140,80, but the box ends at x = 110. So 75,65 lies in both, and 109 and 110 lie on
    // either side of the cut.
    auto* box = new CViewContainer(CRect(50, 40, 110, 100), h.frame);
    box->setBackgroundColor(kBlue);
    box->addView(new Probe(CRect(10, 10, 30, 30), kRed, kMouseEventNotHandled));
    // Reaches past the container: cut at its edge.
    box->addView(new Probe(CRect(20, 20, 90, 40), kGreen, kMouseEventNotHandled));
    h.frame->addView(box);
    h.frame->idle();
    EXPECT_EQ(0x000000u, h.pixel(5, 5)) << "the frame's colour";
    EXPECT_EQ(0x0000ffu, h.pixel(52, 42)) << "the container's";
    EXPECT_EQ(0xff0000u, h.pixel(61, 51)) << "a child at its place in the container";
    EXPECT_EQ(0x00ff00u, h.pixel(75, 65)) << "the later child on top";
    EXPECT_EQ(0x00ff00u, h.pixel(109, 65));
    EXPECT_EQ(0x000000u, h.pixel(110, 65)) << "cut at the container's edge";

    // The pixel at 52,42 is in the box but outside both children. It was blue after the first
    // pass, so black now means the frame's own background was painted there again.
    box->setTransparency(true);
    box->setDirty();
    h.frame->idle();
    EXPECT_EQ(0x000000u, h.pixel(52, 42)) << "a transparent container shows what lies below";
}

TEST(KitViewTree, APassDrawsOnlyWhatChanged)
{
    HeadlessFrame h;
    auto* left = new Probe(CRect(0, 0, 50, 50), kRed, kMouseEventNotHandled);
    auto* right = new Probe(CRect(100, 0, 150, 50), kGreen, kMouseEventNotHandled);
    h.frame->addView(left);
    h.frame->addView(right);
    h.frame->idle();
    EXPECT_EQ(1, left->draws);
    EXPECT_EQ(1, right->draws);
    h.frame->idle();
    EXPECT_EQ(1, left->draws) << "nothing changed, nothing drawn";
    right->setDirty();
    h.frame->idle();
    EXPECT_EQ(1, left->draws);
    EXPECT_EQ(2, right->draws);
    // Changing the colour does not mark the view dirty, so the new pixel can come only from
    // redraw().
    right->colour = kBlue;
    right->redraw(); // at once, without an idle
    EXPECT_EQ(0x0000ffu, h.pixel(120, 20));
}

TEST(KitViewTree, ATransparentPictureIsDrawnOverTheBackgroundEachTime)
{
    // Declared before the frame so that the pictures stay registered until the frame and its views
    // are gone.
    TestPictures pictures;
    pictures.add(1, 200, 150, [](int, int) { return 0xff204060u; });
    pictures.add(2, 10, 10, [](int, int) { return 0x80ffffffu; });
    HeadlessFrame h;
    auto* background = new CBitmap(1);
    h.frame->setBackground(background);
    // The frame keeps its own reference to the bitmap; this drops the one that came with new. The
    // same goes for glass and its control below.
    background->forget();
    auto* glass = new CBitmap(2);
    auto* control = new CControl(CRect(20, 20, 30, 30), nullptr, 0, glass);
    glass->forget();
    control->setTransparency(true);
    h.frame->addView(control);
    h.frame->idle();
    // Half-transparent white over red 0x20 gives about 0x90. Blended over its own result instead
    // of the background, the next pass would give about 0xc8 and later ones would near white, so
    // an equal pixel after three more passes shows the background came first.
    const uint32_t once = h.pixel(25, 25);
    EXPECT_NE(0x204060u, once);
    for (int i = 0; i < 3; ++i)
    {
        control->setDirty();
        h.frame->idle();
    }
    EXPECT_EQ(once, h.pixel(25, 25)) << "the background is drawn again below it, so nothing piles up";
}

TEST(KitViewTree, ThePressGoesToTheFrontMostViewThatTakesIt)
{
    HeadlessFrame h;
    std::vector<std::string> log;
    auto* box = new CViewContainer(CRect(10, 10, 110, 110), h.frame);
    auto* below = new Probe(CRect(0, 0, 50, 50), kRed, kMouseEventHandled, &log);
    auto* declines = new Probe(CRect(20, 20, 60, 60), kGreen, kMouseEventNotHandled, &log);
    auto* disabled = new Probe(CRect(0, 0, 100, 100), kBlue, kMouseEventHandled, &log);
    // It was added last and covers the whole box, so it would take every press here if its mouse
    // were not switched off.
    disabled->setMouseEnabled(false);
    box->addView(below);
    box->addView(declines);
    box->addView(disabled);
    h.frame->addView(box);

    // 40,40 in the frame is 30,30 in the box, which lies in both below and declines.
    EXPECT_EQ(kMouseEventHandled, h.press(40, 40));
    h.move(45, 42);
    h.release(45, 42);
    // Points in the container's coordinates; the declining view was asked first.
    EXPECT_EQ((std::vector<std::string>{"down 30,30", "down 30,30", "move 35,32", "up 35,32"}), log);

    log.clear();
    // This is 90,90 in the box, past the ends of below (50) and declines (60).
    EXPECT_EQ(kMouseEventNotHandled, h.press(100, 100)) << "only the disabled view lies there";
    EXPECT_TRUE(log.empty());
    // The right and bottom edges of a view are its own.
    EXPECT_EQ(kMouseEventHandled, h.press(60, 60));
    h.release(60, 60);
    // 50,50 is the very corner of below and well inside declines, so declines logs the first
    // "down" and below the second.
    EXPECT_EQ((std::vector<std::string>{"down 50,50", "down 50,50", "up 50,50"}), log);
}

TEST(KitViewTree, AViewThatWantsNoMovesGetsNone)
{
    HeadlessFrame h;
    std::vector<std::string> log;
    h.frame->addView(
        new Probe(CRect(0, 0, 50, 50), kRed, kMouseDownEventHandledButDontNeedMovedOrUpEvents, &log));
    // The frame passes the view's answer on to its caller and keeps no target for the drag, so the
    // move and the release below reach nobody.
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, h.press(5, 5));
    h.move(8, 8);
    h.release(8, 8);
    EXPECT_EQ((std::vector<std::string>{"down 5,5"}), log);
}

TEST(KitViewTree, AGestureEndsOnceWhenItsViewOrTheFrameGoes)
{
    // Outside the block because the frame's destructor still causes an "up" to be written here.
    std::vector<std::string> log;
    {
        HeadlessFrame h;
        auto* box = new CViewContainer(CRect(0, 0, 100, 100), h.frame);
        auto* probe = new Probe(CRect(0, 0, 50, 50), kRed, kMouseEventHandled, &log);
        box->addView(probe);
        h.frame->addView(box);
        h.press(5, 5);
        h.move(7, 9);
        // Removing with true gives up the container's reference; this extra one keeps the probe
        // alive until the matching forget() below.
        probe->remember();
        box->removeView(probe, true); // removed mid-drag
        // The "up" made by the removal carries the last point the mouse reached, 7,9, not the
        // point of the press.
        EXPECT_EQ((std::vector<std::string>{"down 5,5", "move 7,9", "up 7,9"}), log);
        h.release(7, 9);
        EXPECT_EQ(3u, log.size()) << "one release only";
        probe->forget();

        log.clear();
        box->addView(new Probe(CRect(0, 0, 50, 50), kRed, kMouseEventHandled, &log));
        h.press(3, 4);
    } // the frame goes mid-drag
    // No move came this time, so the closing "up" repeats the point of the press.
    EXPECT_EQ((std::vector<std::string>{"down 3,4", "up 3,4"}), log);
}

TEST(KitViewTree, ContainersOwnTheirChildrenAndGiveThemBack)
{
    int alive = 0;
    {
        HeadlessFrame h;
        auto* kept = new Probe(CRect(0, 0, 10, 10), kRed, kMouseEventHandled, nullptr, &alive);
        auto* dropped = new Probe(CRect(0, 0, 10, 10), kRed, kMouseEventHandled, nullptr, &alive);
        h.frame->addView(kept);
        h.frame->addView(dropped);
        h.frame->addView(new Probe(CRect(0, 0, 10, 10), kRed, kMouseEventHandled, nullptr, &alive));
        EXPECT_EQ(3, alive);
        // With false the reference passes to the caller, so the count stays at 3 until
        // kept->forget() is called. With true the container's reference is released and the view
        // is deleted at once, as nobody else holds it.
        EXPECT_TRUE(h.frame->removeView(kept, false)); // given back: the caller's now
        EXPECT_FALSE(kept->isAttached());
        EXPECT_TRUE(h.frame->removeView(dropped, true));
        EXPECT_EQ(2, alive);
        // dropped was deleted when the count fell to 2; its pointer serves here just as an address
        // the frame no longer lists.
        EXPECT_FALSE(h.frame->removeView(dropped, true)) << "not a child any more";
        kept->forget();
        EXPECT_EQ(1, alive);
    }
    EXPECT_EQ(0, alive) << "the frame releases what it holds";
}

} // namespace
