/*
 * Pins down the arithmetic of CRect and CPoint with small worked cases. Each test builds its own
 * rectangles or points, changes them in place and compares edges exactly, so no state passes
 * between tests. Together they fix which operations sort or collapse edges, where an edge counts
 * as inside, and how snapping rounds.
 */
#include "effect/gui/rect.h"

#include <gtest/gtest.h>

namespace
{

using Tessim::CPoint;
using Tessim::CRect;

void ExpectRect(const CRect& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(Rect, CornersMakeANormalisedRectangleTheEdgesDoNot)
{
    ExpectRect(CRect(CPoint(10, 20), CPoint(0, 5)), 0, 5, 10, 20);
    // Four plain numbers are stored as given, so the width is 0 - 10 = -10 and the rectangle
    // counts as empty.
    const CRect given(10, 20, 0, 5);
    ExpectRect(given, 10, 20, 0, 5);
    EXPECT_TRUE(given.isEmpty());
    EXPECT_EQ(given.getWidth(), -10);
}

TEST(Rect, SizeCornersAndMovesKeepTheOtherEdges)
{
    CRect r(1, 2, 11, 22);
    EXPECT_EQ(r.getCenter().x, 6);
    EXPECT_EQ(r.getCenter().y, 12);
    r.setTopLeft(CPoint(3, 4));
    ExpectRect(r, 3, 4, 11, 22);
    r.setBottomRight(CPoint(13, 14));
    ExpectRect(r, 3, 4, 13, 14);
    // Sizing keeps the top left corner: 3 + 5 = 8 and 4 + 6 = 10. The later moves keep this 5 by 6
    // size.
    r.setSize(CPoint(5, 6));
    ExpectRect(r, 3, 4, 8, 10);
    r.moveTo(CPoint(-1, -2));
    ExpectRect(r, -1, -2, 4, 4);
    r.offset(1, 2);
    ExpectRect(r, 0, 0, 5, 6);
}

// Views test the mouse with isInside, which takes the right and bottom edges; pointInside does not.
TEST(Rect, EdgesBelongToIsInsideButNotToPointInside)
{
    const CRect r(0, 0, 10, 10);
    struct Case
    {
        CPoint p;
        bool inside;
        bool pointInside;
    } cases[] = {
        {{10, 5}, true, false}, {{5, 10}, true, false},    {{0, 0}, true, true},
        {{5, 5}, true, true},   {{10.5, 5}, false, false}, {{-0.1, 5}, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(r.isInside(c.p), c.inside) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(r.pointInside(c.p), c.pointInside) << c.p.x << ", " << c.p.y;
    }
}

TEST(Rect, BoundCollapsesWhenApartAndTouchingEdgesOverlap)
{
    // With no common area the result sits at the larger left and top, 20, with right and bottom
    // pulled up to them instead of staying at 10.
    CRect apart(0, 0, 10, 10);
    apart.bound(CRect(20, 20, 30, 30));
    ExpectRect(apart, 20, 20, 20, 20);
    EXPECT_TRUE(apart.isEmpty());

    CRect crossing(0, 0, 10, 10);
    crossing.bound(CRect(5, -5, 20, 8));
    ExpectRect(crossing, 5, 0, 10, 8);

    EXPECT_TRUE(CRect(0, 0, 10, 10).rectOverlap(CRect(10, 10, 20, 20)));
    EXPECT_FALSE(CRect(0, 0, 10, 10).rectOverlap(CRect(10.5, 0, 20, 20)));

    CRect united(0, 0, 10, 10);
    united.unite(CRect(-5, 5, 3, 30));
    ExpectRect(united, -5, 0, 10, 30);
}

TEST(Rect, SnapsEveryEdgeToAPixelCentre)
{
    // Each edge goes to the nearest whole number, halves upwards, plus 0.5: 0.7 gives 1.5, 10.5
    // gives 11.5 and 3.49 gives 3.5.
    CRect r(0.2, 0.7, 10.5, 3.49);
    r.snapToPixelCenters();
    ExpectRect(r, 0.5, 1.5, 11.5, 3.5);
}

TEST(Point, ComparesExactly)
{
    CPoint p(1, 2);
    EXPECT_FALSE(p != CPoint(1, 2));
    // A double near 1 can hold a step of 1e-12, so a comparison with a tolerance would fail here.
    p.offset(CPoint(1e-12, 0));
    EXPECT_TRUE(p != CPoint(1, 2));
    EXPECT_FALSE(CRect(0, 0, 1, 1) != CRect(0, 0, 1, 1));
    EXPECT_TRUE(CRect(0, 0, 1, 1) != CRect(0, 0, 1, 1.0000001));
}

} // namespace
