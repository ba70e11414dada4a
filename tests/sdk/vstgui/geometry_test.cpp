/*
 * Checks the rectangle arithmetic and the hit tests with tables of small cases, chiefly where
 * edges meet, since the two point tests disagree there.
 */
#include "sdk/vstgui/geometry.h"

#include <gtest/gtest.h>

namespace
{

using VSTGUI::CPoint;
using VSTGUI::CRect;

TEST(KitGeometry, IntersectionAndUnion)
{
    struct Case
    {
        CRect a, b, bound, unite;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), CRect(5, 5, 10, 10), CRect(0, 0, 20, 20)},
        // Apart: the intersection is empty with its edges together, the union spans both.
        {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), CRect(20, 20, 20, 20), CRect(0, 0, 30, 30)},
        // An empty rectangle adds nothing to a union.
        {CRect(0, 0, 10, 10), CRect(3, 3, 3, 3), CRect(3, 3, 3, 3), CRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases)
    {
        // The table is const, and bound() and unite() work on the rectangle they are called on, so
        // each starts from a fresh copy.
        CRect bound = c.a;
        EXPECT_EQ(c.bound, bound.bound(c.b));
        CRect unite = c.a;
        EXPECT_EQ(c.unite, unite.unite(c.b));
    }
    EXPECT_TRUE(CRect(20, 20, 20, 20).isEmpty());
}

TEST(KitGeometry, PointsOnTheEdges)
{
    // pointInside() leaves out the right and bottom edges, isInside() counts them: x = 30 fails
    // the first and passes the second, x = 31 fails both.
    const CRect r(10, 20, 30, 40);
    struct Case
    {
        CPoint p;
        bool pointInside, isInside;
    };
    const Case cases[] = {
        {CPoint(10, 20), true, true},  {CPoint(29, 39), true, true},  {CPoint(30, 39), false, true},
        {CPoint(29, 40), false, true}, {CPoint(9, 25), false, false}, {CPoint(31, 25), false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pointInside, r.pointInside(c.p)) << c.p.x << "," << c.p.y;
        EXPECT_EQ(c.isInside, r.isInside(c.p)) << c.p.x << "," << c.p.y;
    }
    // The two share just the pixel at 29,39, which is enough to overlap.
    EXPECT_TRUE(r.rectOverlap(CRect(29, 39, 50, 50)));
    EXPECT_FALSE(r.rectOverlap(CRect(30, 20, 50, 40))) << "touching edges share no pixel";
    CRect moved = r;
    EXPECT_EQ(CRect(0, 0, 20, 20), moved.moveTo(0, 0));
}

} // namespace
