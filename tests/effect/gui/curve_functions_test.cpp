/*
 * Checks the GUI's curve, animation and indicator helpers, partly by numbers and partly by pixels.
 * The numeric tests hand parameters, rectangles, colours and clock values to a helper and compare
 * what comes back. The drawing tests go through Context, whose back buffer starts zeroed, so a
 * pixel that differs from kClear was drawn by the call under test. Where a position matters,
 * SkewMap puts the value into the parameter and the helper has to find the same position again,
 * which ties both directions of the skew curve together.
 */
#include "effect/gui/curve_functions.h"

#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/tint_colors.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using guitest::Bgra;
using Tessim::CColor;
using Tessim::CDrawContext;
using Tessim::CPoint;
using Tessim::CRect;
using Tovrik::CParameter;

constexpr Bgra kClear{0, 0, 0, 0};

// A frame-less context over its own zeroed 1000 × 1000 back buffer.
struct Context
{
    // Takes over the reference the new context starts with, and the destructor gives it back
    // through forget. A copy of this struct would give the same reference back twice, so hand it
    // on by reference.
    Context() : context(new CDrawContext(nullptr, nullptr)) {}
    ~Context() { context->forget(); }
    CDrawContext* operator->() const { return context; }
    Bgra at(int x, int y) const { return guitest::PixelAt(*context->getRenderContext(), x, y); }
    guitest::Changes changes() const { return guitest::ChangedFrom(*context->getRenderContext(), kClear); }
    CDrawContext* context;
};

// The skew curve the GUI draws with is the framework's: the position of a value and the value of
// a position are inverse mappings.
TEST(CurveFunctions, SkewCurveAndDrawingPositionInvertEachOther)
{
    EXPECT_FLOAT_EQ(Tovrik::SkewCurve(0.5f, 0.5f), 0.4f);
    EXPECT_FLOAT_EQ(Tovrik::SkewCurve(-0.5f, 0.5f), 0.6f);
    EXPECT_NEAR(Tovrik::SkewCurve(-0.7f, Tovrik::SkewCurve(0.7f, 0.3f)), 0.3f, 1e-6f);

    struct Case
    {
        float min, max, skew, position;
    };
    for (const Case& c : {Case{0, 1, 0, 0.25f}, Case{20, 20000, 0.8f, 0.5f}, Case{-24, 24, -0.6f, 0.9f},
                          Case{0, 1, 0.99f, 1.0f}})
    {
        CParameter p;
        p.min = c.min;
        p.max = c.max;
        p.skew = c.skew;
        // Goes from position to value, so that the check below has to come back from the stored
        // value to the position.
        SkewMap(&p, c.position);
        EXPECT_NEAR(Tessim::DrawingPosition(&p), c.position, 1e-5f)
            << c.min << "…" << c.max << " skew " << c.skew;
        // With a value passed in, the one stored in p plays no part: the ends of the range give 1
        // and 0 whatever the skew.
        EXPECT_NEAR(Tessim::DrawingPosition(&p, p.max), 1.0f, 1e-6f);
        EXPECT_NEAR(Tessim::DrawingPosition(&p, p.min), 0.0f, 1e-6f);
    }
}

// An empty range or a value that is no number would give a position that is no number: it is 0.
TEST(CurveFunctions, APositionThatIsNoNumberIsZero)
{
    // Value minus minimum and maximum minus minimum are both 0 here, and 0 / 0 is no number.
    CParameter empty;
    empty.min = 1.0f;
    empty.max = 1.0f;
    empty.value = 1.0f;
    EXPECT_EQ(Tessim::DrawingPosition(&empty), 0.0f);
    CParameter plain;
    EXPECT_EQ(Tessim::DrawingPosition(&plain, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(Tessim::DrawingPosition(&plain, std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(Tessim::DrawingPosition(nullptr), 0.0f);

    CPoint tip;
    Tessim::DialPointForValue(tip, &empty, CRect(0, 0, 12, 12));
    EXPECT_NEAR(tip.x, 2.257, 0.01) << "drawn at the minimum";
    EXPECT_NEAR(tip.y, 10.743, 0.01);
}

// The difference of the two clock values has to be taken modulo 2^32 and then read as signed. From
// 0xFFFFFFF0 to 0x20 are 48 ms, and 48 / 120 is 0.4; from 1000 to 990 is -10, which gives 0, where
// an unsigned reading would give a huge time and a full step.
TEST(CurveFunctions, AnimationStepIsA120thPerMillisecondWithinZeroToOne)
{
    struct Case
    {
        uint32_t last, now;
        float step;
    };
    for (const Case& c : {Case{1000, 1060, 0.5f}, Case{1000, 1500, 1.0f}, Case{1000, 1000, 0.0f},
                          Case{1000, 990, 0.0f}, Case{0xFFFFFFF0u, 0x20u, 0.4f}})
    {
        uint32_t last = c.last;
        EXPECT_FLOAT_EQ(Tessim::AnimationStep(last, c.now), c.step) << c.last << " to " << c.now;
        EXPECT_EQ(last, c.now);
    }

    uint32_t last = 1000;
    // One tick is 60 ms, so 120 ms are 2 ticks. The call also moves last on to the new time, which
    // is why the next one measures 6000 ms and not 6120.
    EXPECT_FLOAT_EQ(Tessim::ElapsedTicks60(last, 1120), 2.0f);
    EXPECT_EQ(last, 1120u);
    EXPECT_FLOAT_EQ(Tessim::ElapsedTicks60(last, 1120 + 6000), 100.0f) << "not limited";
}

// An edge whose squared distance to the target is within 0.5 lands on the target at once. Without
// the snap, top would stop at 10.25 and bottom at 50.3; left, 10 pixels away, takes its half and
// reaches 5.
TEST(CurveFunctions, ApproachRectMovesEachEdgeItsShareAndSnapsTheNearOnes)
{
    CRect current(0, 10, 100, 50.6);
    Tessim::ApproachRect(current, CRect(10, 10.5, 90, 50), 0.5f);
    EXPECT_DOUBLE_EQ(current.left, 5.0);
    EXPECT_DOUBLE_EQ(current.right, 95.0);
    EXPECT_DOUBLE_EQ(current.top, 10.5) << "0.25 squared is within 0.5";
    EXPECT_DOUBLE_EQ(current.bottom, 50.0) << "0.6 pixel away: 0.36 is within 0.5";
}

// The share of the difference is cut towards zero before it is added. Half of 255 is 127.5, so
// rising from 0 gives 127 and falling from 255 gives 255 - 127 = 128, while a difference of 1 adds
// nothing. Steps outside 0 to 1 are limited: 2 arrives at the target, -1 stays at the start.
TEST(CurveFunctions, ApproachColorTakesTheStepsShareOfEachSignedDifference)
{
    struct Case
    {
        CColor from, to;
        float step;
        CColor result;
    };
    for (const Case& c : {Case{{200, 0, 0, 255}, {100, 0, 0, 255}, 0.5f, {150, 0, 0, 255}},
                          Case{{0, 255, 10, 0}, {255, 0, 11, 255}, 0.5f, {127, 128, 10, 127}},
                          Case{{0, 0, 0, 0}, {255, 255, 255, 255}, 2.0f, {255, 255, 255, 255}},
                          Case{{9, 9, 9, 9}, {200, 200, 200, 200}, -1.0f, {9, 9, 9, 9}}})
    {
        CColor result;
        Tessim::ApproachColor(result, c.from, c.to, c.step);
        EXPECT_EQ(result.red, c.result.red);
        EXPECT_EQ(result.green, c.result.green);
        EXPECT_EQ(result.blue, c.result.blue);
        EXPECT_EQ(result.alpha, c.result.alpha);
    }
}

TEST(CurveFunctions, DialPointsTurnClockwiseFromLowerLeftToLowerRight)
{
    CParameter p;
    p.min = 20.0f;
    p.max = 20000.0f;
    p.skew = 0.7f;
    struct Case
    {
        float position;
        double x, y;
    };
    // The tips lie on a circle of radius 6 around (6.5, 6.5), half a pixel off the middle of the
    // 12-pixel square. At position 0 the tip is 6 × cos 45° = 4.243 left of and below the centre,
    // which is (2.257, 10.743); half way it is straight above, at (6.5, 0.5).
    for (const Case& c : {Case{0.0f, 2.257, 10.743}, Case{1.0f, 10.743, 10.743}, Case{0.5f, 6.5, 0.5}})
    {
        SkewMap(&p, c.position);
        CPoint tip;
        EXPECT_EQ(&Tessim::DialPointForValue(tip, &p, CRect(0, 0, 12, 12)), &tip);
        EXPECT_NEAR(tip.x, c.x, 0.01) << c.position;
        EXPECT_NEAR(tip.y, c.y, 0.01) << c.position;
    }
    // A rectangle is read as the square of its width, from its top-left corner.
    CPoint tip;
    // The parameter still stands at position 0.5 from the last case, so the tip is the top of the
    // circle. The height of 60 plays no part.
    Tessim::DialPointForValue(tip, &p, CRect(100, 200, 112, 260));
    EXPECT_NEAR(tip.x, 106.5, 0.01);
    EXPECT_NEAR(tip.y, 200.5, 0.01);
}

TEST(CurveFunctions, SkewedCurvePointsRunAcrossEvenlyAndUpTheCurve)
{
    CPoint point;
    // The curve runs from y 100 up to y 0, so a skew curve height of 0.4 means 40 up from 100, at
    // y 60.
    Tessim::SkewedCurvePoint(point, CPoint(10, 100), CPoint(30, 0), 0.5, 0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(point.x), 20.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(point.y), 100.0f - 100.0f * 0.4f);
}

TEST(CurveFunctions, SkewedCurvesNeedAtLeastOnePixelAcross)
{
    {
        // Widths of 0.9 and -10 and one that is no number. The last fails every ordered
        // comparison, so a test for "less than 1" alone would let it through.
        Context c;
        c->setFrameColor(Tessim::ColorWhite);
        Tessim::DrawSkewedCurve(c.context, CPoint(10, 0), CPoint(10.9, 5), 0.0f);
        Tessim::DrawSkewedCurve(c.context, CPoint(20, 0), CPoint(10, 5), 0.0f);
        Tessim::DrawSkewedCurve(c.context, CPoint(std::nan(""), 0), CPoint(10, 5), 0.0f);
        EXPECT_EQ(c.changes().count, 0);
    }
    Context c;
    c->setFrameColor(Tessim::ColorWhite);
    c->setOffset(CPoint(100, 100));
    Tessim::DrawSkewedCurve(c.context, CPoint(0.5, 0.5), CPoint(40.5, 40.5), 0.6f);
    const guitest::Changes drawn = c.changes();
    EXPECT_GT(drawn.count, 40);
    EXPECT_GE(drawn.left, 99);
    EXPECT_LE(drawn.right, 141);
    // Half way across, the curve has risen only to the skew curve's height, above the diagonal.
    const int y = static_cast<int>(100.5 + 40.0 * Tovrik::SkewCurve(0.6f, 0.5f));
    EXPECT_NE(c.at(120, y), kClear);
    // (120, 120) is the middle of the straight line between the end points, so a curve drawn
    // without its skew would colour it.
    EXPECT_EQ(c.at(120, 120), kClear);
}

TEST(CurveFunctions, SwitchIndicatorsAreBoxesFilledWhileOn)
{
    CParameter p;
    p.displayType = 8;
    for (float value : {0.0f, 1.0f})
    {
        p.value = value;
        Context c;
        // With the offset the box runs from 50.5 to 62.5: column 50 holds its left edge and (56,
        // 56) is well inside.
        c->setOffset(CPoint(50, 50));
        Tessim::DrawParameterIndicator(&p, c.context, CRect(0.5, 0.5, 12.5, 12.5));
        EXPECT_NE(c.at(50, 56), kClear) << "the outline";
        if (value >= 0.5f)
            EXPECT_EQ(c.at(56, 56).a, Tessim::TintColor200.alpha) << "filled";
        else
            EXPECT_EQ(c.at(56, 56), kClear) << "only the outline";
        EXPECT_EQ(c->getLineWidth(), 1.0);
    }
}

TEST(CurveFunctions, ContinuousIndicatorsPointAtTheValueAndKeepTheLineWidth)
{
    CParameter p;
    p.value = 0.5f;
    Context c;
    // A width other than the default of 1 shows that the indicator puts back what it found.
    c->setLineWidth(3.0);
    Tessim::DrawParameterIndicator(&p, c.context, CRect(0, 0, 24, 24));
    EXPECT_EQ(c->getLineWidth(), 3.0);
    EXPECT_NE(c.at(12, 5), kClear) << "the pointer goes straight up";
    EXPECT_EQ(c.at(12, 18), kClear) << "nothing below the centre but the circle";
    EXPECT_NE(c.at(12, 23), kClear) << "the circle";

    Context none;
    Tessim::DrawParameterIndicator(nullptr, none.context, CRect(0, 0, 24, 24));
    Tessim::DrawValueArc(nullptr, none.context, CRect(0, 0, 24, 24));
    EXPECT_EQ(none.changes().count, 0);
}

TEST(CurveFunctions, ValueArcsBrightenFromHalfWay)
{
    CParameter p;
    for (float value : {0.2f, 0.8f})
    {
        p.value = value;
        Context c;
        Tessim::DrawValueArc(&p, c.context, CRect(0, 0, 24, 24));
        // The colour and width are read back from the context after the call, because DrawValueArc
        // leaves both set.
        const CColor expected = value >= 0.5f ? Tessim::TintColor200 : Tessim::TintColor60;
        EXPECT_EQ(c->getFrameColor().alpha, expected.alpha);
        EXPECT_EQ(c->getLineWidth(), 2.0);
        EXPECT_GT(c.changes().count, 0);
    }
}

TEST(CurveFunctions, LockIconsFillTheLowerHalfAndLeaveTheWideLine)
{
    Context c;
    // The middle of the rectangle is y 16: row 19 lies in the filled half and row 13 in the open
    // one. The outline may reach one pixel past the rectangle.
    Tessim::DrawLockIcon(c.context, CRect(10, 10, 20, 22));
    EXPECT_EQ(c->getLineWidth(), 1.5);
    EXPECT_EQ(c.at(15, 19).a, Tessim::TintColor120.alpha) << "the body";
    EXPECT_EQ(c.at(15, 13), kClear) << "inside the shackle";
    const guitest::Changes drawn = c.changes();
    EXPECT_GE(drawn.top, 9);
    EXPECT_LE(drawn.bottom, 23);
}

} // namespace
