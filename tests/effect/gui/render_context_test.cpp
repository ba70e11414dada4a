/*
 * Draws into small in-memory BGRA surfaces through RenderContext and checks the pixels that come
 * out. A test typically makes a Surface, which attaches its own pixel vector to a context, sets
 * the drawing state, draws, and then reads single pixels or the bounds of what changed. State such
 * as the clip box, the colours and the blend mode stays in the context between calls, so it is set
 * before the shape it should affect. Source pictures come from the local Picture helper, which
 * keeps their bytes alive during the call. Partly covered pixels and floating-point blends are
 * checked by range or tolerance.
 */
#include "effect/gui/render_context.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using guitest::Bgra;
using guitest::kBlack;
using guitest::kWhite;
using guitest::Surface;
using Rgba = Tessim::RenderContext::Rgba;

const Rgba kRed(255, 0, 0, 255);
// The same red as kRed, but in memory order: Bgra lists blue first, Rgba red first.
constexpr Bgra kRedPixel{0, 0, 255, 255};

// A picture of premultiplied pixels, given left to right and top to bottom.
struct Picture
{
    Picture(int width, int height, std::vector<Bgra> pixels) : pixels(std::move(pixels))
    {
        // The parameter shares its name with the member and has been moved from by now, so this->
        // is needed to reach the bytes that were kept. The stride counts bytes, four per pixel,
        // and is positive, so row 0 comes first in memory.
        buffer.attach(reinterpret_cast<agg::int8u*>(this->pixels.data()), width, height, width * 4);
    }
    std::vector<Bgra> pixels;
    // Only a view into pixels: it holds the address taken in the constructor. A copied Picture
    // would still point at the vector of the one it came from, and resizing pixels could leave the
    // view stale.
    agg::rendering_buffer buffer;
};

TEST(RenderContext, ClipBoxKeepsWholePixelsBothCornersIncluded)
{
    Surface s(40, 40, kWhite);
    s.context.noLine();
    s.context.setFillColor(kRed);
    s.context.clipBox(10, 10, 20, 20);
    s.context.rectangle(0, 0, 40, 40);
    const Surface::Changes c = s.changedFrom(kWhite);
    // Columns 10 to 20 and rows 10 to 20 with both ends counted are 11 each, so 121 pixels change
    // although the rectangle spans the whole surface.
    EXPECT_EQ(c.count, 11 * 11);
    EXPECT_EQ(c.left, 10);
    EXPECT_EQ(c.top, 10);
    EXPECT_EQ(c.right, 20);
    EXPECT_EQ(c.bottom, 20);
    EXPECT_EQ(s.at(15, 15), kRedPixel);
}

// The same integer box for the pixels, but shapes are cut at the fractional edges: the first
// column is only a tenth covered.
TEST(RenderContext, FractionalClipCutsShapesAtItsExactEdges)
{
    Surface s(40, 40, kWhite);
    s.context.noLine();
    s.context.setFillColor(kRed);
    s.context.clipBox(10.9, 10.9, 20.9, 20.9);
    s.context.rectangle(0, 0, 40, 40);
    const Surface::Changes c = s.changedFrom(kWhite);
    EXPECT_EQ(c.left, 10);
    EXPECT_EQ(c.right, 20);
    EXPECT_EQ(c.bottom, 20);
    EXPECT_EQ(s.at(15, 15), kRedPixel);
    // Column 10 runs from 10 to 11 and the shape starts at 10.9, so blue drops from 255 to roughly
    // 229, inside the range checked here. That is still a change, which is why the left bound
    // above stays 10.
    EXPECT_NE(s.at(10, 15), kRedPixel);
    EXPECT_LT(s.at(10, 15).b, 255) << "partly covered";
    EXPECT_GT(s.at(10, 15).b, 200);
}

TEST(RenderContext, InvisibleFillOrLineIsLeftOut)
{
    {
        Surface s(40, 40, kWhite);
        s.context.noFill();
        s.context.setLineColor(kRed);
        // The half coordinates put an outline of width 1 exactly on whole pixels: the left side
        // runs from 10 to 11, so column 10 is fully red. At 10 it would be split between columns 9
        // and 10.
        s.context.rectangle(10.5, 10.5, 30.5, 30.5);
        EXPECT_EQ(s.at(20, 20), kWhite) << "a transparent fill draws only the outline";
        EXPECT_EQ(s.at(10, 20), kRedPixel);
    }
    {
        Surface s(40, 40, kWhite);
        s.context.setFillColor(kRed);
        s.context.setLineColor(Rgba(0, 0, 255, 255));
        // On whole coordinates an outline of width 1 would reach half a pixel outside the shape
        // and tint column 9, so the white at (9, 20) tells that none was drawn.
        s.context.setLineWidth(0);
        s.context.rectangle(10, 10, 30, 30);
        EXPECT_EQ(s.at(10, 20), kRedPixel) << "no outline at width 0, only the fill";
        EXPECT_EQ(s.at(9, 20), kWhite);
    }
    {
        Surface s(40, 40, kWhite);
        s.context.setFillColor(kRed);
        s.context.noLine();
        // A line takes the line colour alone, so with noLine set the red fill gives it nothing to
        // draw.
        s.context.line(0, 20, 40, 20);
        EXPECT_EQ(s.changedFrom(kWhite).count, 0) << "a line is never filled";
    }
}

TEST(RenderContext, ShapesCoverTheirArea)
{
    Surface s(60, 60, kWhite);
    s.context.noLine();
    s.context.setFillColor(kRed);
    s.context.ellipse(30, 30, 20, 10);
    EXPECT_EQ(s.at(30, 30), kRedPixel);
    EXPECT_EQ(s.at(12, 30), kRedPixel);
    EXPECT_EQ(s.at(30, 22), kRedPixel);
    EXPECT_EQ(s.at(30, 15), kWhite);
    // The centre of this pixel gives 17.5 / 20 squared plus 7.5 / 10 squared, about 0.77 + 0.56 =
    // 1.33. That is over 1 and so outside the ellipse, which spans x 10 to 50 and y 20 to 40.
    EXPECT_EQ(s.at(12, 22), kWhite) << "outside the curve, inside its box";

    const double triangle[] = {0, 0, 20, 0, 0, 20};
    // The count is of points, not of numbers: six doubles make three corners. The slanted side is
    // x + y = 20, so (3, 3) lies inside and (16, 16) outside.
    s.context.polygon(triangle, 3);
    EXPECT_EQ(s.at(3, 3), kRedPixel);
    EXPECT_EQ(s.at(16, 16), kWhite);

    // An arc's fill takes the chord: the half ellipse below the centre line.
    Surface a(60, 60, kWhite);
    a.context.noLine();
    a.context.setFillColor(kRed);
    // With y running downwards, the angles from 0 to pi sweep the lower half: a point 10 below the
    // centre is filled and one 10 above it is not.
    a.context.arc(30, 30, 20, 20, 0, agg::pi);
    EXPECT_EQ(a.at(30, 40), kRedPixel);
    EXPECT_EQ(a.at(30, 20), kWhite);
}

TEST(RenderContext, ANegativeStrideMakesRowZeroTheLastInMemory)
{
    Surface s(8, 8, kWhite, true);
    // The default outline is black and one pixel wide; on this one-row rectangle it would mix into
    // the very row being checked.
    s.context.noLine();
    s.context.setFillColor(kRed);
    s.context.rectangle(0, 0, 8, 1);
    // Row 0 takes the last 8 pixels of the vector, so its right end is the last element. The first
    // element belongs to row 7, which a rectangle of height 1 does not reach. The stride is 8
    // pixels of 4 bytes, negated.
    EXPECT_EQ(s.pixels.back(), kRedPixel);
    EXPECT_EQ(s.pixels.front(), kWhite);
    EXPECT_EQ(s.context.attachedBuffer().stride, -32);
}

TEST(RenderContext, PremultipliedPicturesBlendWithTheirOwnAndTheGlobalAlpha)
{
    // At global alpha 255 the resulting alpha is 255 - ((255 - sa) * (255 - da) >> 8): a source
    // alpha of 128 over an empty pixel gives 255 - (127 * 255 >> 8) = 129, not 128. The all-zero
    // source has to leave 3, 2, 1, 4 untouched, where the colour formula would already round 3
    // down to 2.
    const struct
    {
        Bgra source;
        // A plain int, so that the table can also hold values outside 0..255.
        int alpha;
        Bgra destination;
        // Worked for global alpha 127 and source alpha 128: k = 255 - (128 * 128 >> 8) = 191, and
        // red becomes (255 * 191 + 128 * 100) >> 8 = 240. The shift rounds down, so the expected
        // numbers are exact and depend on this order of operations.
        Bgra result;
    } cases[] = {
        // (255 * 127 >> 8) + 100
        {{0, 0, 100, 128}, 255, {255, 255, 255, 255}, {126, 126, 226, 255}},
        {{0, 0, 0, 0}, 255, {3, 2, 1, 4}, {3, 2, 1, 4}},
        {{30, 20, 10, 255}, 255, {200, 200, 200, 0}, {30, 20, 10, 255}},
        {{70, 60, 50, 128}, 255, {0, 0, 0, 0}, {70, 60, 50, 129}},
        // k = 255 - ((g + 1) * sa >> 8), channel (d * k + (g + 1) * s) >> 8
        {{0, 50, 100, 128}, 127, {255, 255, 255, 255}, {190, 215, 240, 255}},
        {{0, 0, 255, 255}, 200, {255, 0, 0, 255}, {54, 0, 200, 255}},
        {{0, 0, 255, 255}, 254, {0, 0, 0, 0}, {0, 0, 254, 255}},
        {{100, 100, 100, 100}, 0, {255, 255, 255, 0}, {254, 254, 254, 1}},
        // Outside 0..255 the global alpha is taken as its nearest end.
        {{0, 0, 100, 128}, 300, {255, 255, 255, 255}, {126, 126, 226, 255}},
        {{0, 0, 255, 255}, -5, {255, 0, 0, 255}, {254, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        Surface s(1, 1, c.destination);
        Picture picture(1, 1, {c.source});
        s.context.blendImage(picture.buffer, 0, 0, c.alpha);
        EXPECT_EQ(s.at(0, 0), c.result) << "source " << c.source << " at alpha " << c.alpha;
    }
}

TEST(RenderContext, PicturesLandOnTheTruncatedPointAndTakeTheirRectangleInclusive)
{
    Surface s(40, 40, kWhite);
    Picture red(3, 3, std::vector<Bgra>(9, kRedPixel));
    // The fractions are dropped, not spread over neighbouring pixels: the 3 x 3 picture covers
    // columns 10 to 12 and rows 5 to 7 and changes exactly nine pixels.
    s.context.blendImage(red.buffer, 10.7, 5.2, 255);
    EXPECT_EQ(s.at(10, 5), kRedPixel);
    EXPECT_EQ(s.at(12, 7), kRedPixel);
    EXPECT_EQ(s.at(9, 5), kWhite);
    EXPECT_EQ(s.at(10, 4), kWhite);
    EXPECT_EQ(s.at(13, 7), kWhite);
    EXPECT_EQ(s.changedFrom(kWhite).count, 9);

    // The inner 2 x 2 of a 4 x 4 picture, corners (1, 1) and (2, 2) both taken.
    std::vector<Bgra> numbered;
    // A pixel's blue is its index, row * 4 + column, so the value found on the surface tells which
    // source pixel landed there: 5 is (1, 1) and 10 is (2, 2).
    for (int i = 0; i < 16; ++i)
        numbered.push_back(Bgra{static_cast<uint8_t>(i), 0, 0, 255});
    Picture picture(4, 4, numbered);
    Surface t(10, 10, kWhite);
    t.context.blendImage(picture.buffer, 1, 1, 2, 2, 3, 4, 255);
    EXPECT_EQ(t.at(3, 4).b, 5);
    EXPECT_EQ(t.at(4, 4).b, 6);
    EXPECT_EQ(t.at(3, 5).b, 9);
    EXPECT_EQ(t.at(4, 5).b, 10);
    EXPECT_EQ(t.changedFrom(kWhite).count, 4);

    // The clip box holds for pictures too; a rectangle beyond the picture is cut to it.
    Surface u(10, 10, kWhite);
    u.context.clipBox(0, 0, 4, 4);
    // Source columns and rows 2 to 100 are cut to 2 to 3. The remaining 2 x 2 pixels land on 3 to
    // 4, just inside the inclusive clip box, and the last one is source pixel 3 * 4 + 3 = 15.
    u.context.blendImage(picture.buffer, 2, 2, 100, 100, 3, 3, 255);
    EXPECT_EQ(u.changedFrom(kWhite).count, 4);
    EXPECT_EQ(u.at(4, 4).b, 15);
}

TEST(RenderContext, PlusModeAddsColours)
{
    Surface s(4, 4, kBlack);
    s.context.noLine();
    s.context.setFillColor(Rgba(100, 0, 0, 255));
    s.context.setBlendMode(Tessim::RenderContext::kBlendPlus);
    s.context.rectangle(0, 0, 4, 4);
    // The second pass shows the sum: 100 + 100 = 200 on black, where source-over would leave 100.
    s.context.rectangle(0, 0, 4, 4);
    // AGG composites in floating point: a unit either way.
    EXPECT_NEAR(s.at(1, 1).r, 200, 1);
    EXPECT_EQ(s.at(1, 1).g, 0);

    // Lands on a pixel that already holds 200 red, so adding 50 gives 250, still below the limit
    // of 255, while blue goes from 0 to 50.
    Picture grey(1, 1, {Bgra{50, 50, 50, 255}});
    s.context.blendImage(grey.buffer, 0, 0, 255);
    EXPECT_NEAR(s.at(0, 0).b, 50, 1) << "pictures are added too";
    EXPECT_NEAR(s.at(0, 0).r, 250, 1);
}

// Only 28 and AGG's operations have a meaning; any other number draws as source-over instead of
// reading past the end of AGG's table of operations.
TEST(RenderContext, BlendModesOutsideTheOperationsDrawSourceOver)
{
    for (int mode : {13, 25, 27, 29, 99, -1})
    {
        Surface s(4, 4, kWhite);
        s.context.noLine();
        s.context.setFillColor(kRed);
        s.context.setBlendMode(mode);
        s.context.rectangle(0, 0, 4, 4);
        // The white ground tells the modes apart: red added to white would stay white, while
        // source-over gives plain red.
        EXPECT_EQ(s.at(1, 1), kRedPixel) << "mode " << mode;
    }
}

// From (0, 10) to (0, 110), black to white: entry 0 above the start, entry 1 at it (both black),
// the middle grey, entry 255 (white) from the end on.
TEST(RenderContext, LinearGradientSpreadsItsEntriesAlongTheAxis)
{
    Surface s(4, 130, kWhite);
    s.context.noLine();
    s.context.fillLinearGradient(0, 10, 0, 110, Rgba(0, 0, 0, 255), Rgba(255, 255, 255, 255));
    // Setting a gradient leaves the fill colour opaque; a transparent fill would be left out, as
    // with noFill.
    EXPECT_EQ(s.context.fillColor().a, 255);
    s.context.rectangle(0, 0, 4, 130);
    EXPECT_EQ(s.at(1, 0), kBlack);
    EXPECT_EQ(s.at(1, 10), kBlack);
    // Row 60 is index 129, t = 128 / 254: 255 * 129 >> 8.
    EXPECT_EQ(s.at(1, 60), (Bgra{128, 128, 128, 255}));
    EXPECT_EQ(s.at(1, 115), kWhite);
    EXPECT_EQ(s.at(1, 129), kWhite);
    // Starts at 1 because a row is compared with the one above it. Equal neighbours are allowed,
    // since the rows before the start and after the end hold one colour.
    for (int y = 1; y < 130; ++y)
        EXPECT_GE(s.at(1, y).r, s.at(1, y - 1).r) << "row " << y;

    // A solid fill set afterwards ends the gradient.
    s.context.setFillColor(kRed);
    s.context.rectangle(0, 0, 4, 130);
    EXPECT_EQ(s.at(1, 0), kRedPixel);
    EXPECT_EQ(s.at(1, 129), kRedPixel);
}

TEST(RenderContext, BlurStaysInsideItsRectangle)
{
    Surface s(20, 20, kBlack);
    // at returns a reference, so this writes straight into the attached memory without going
    // through the context.
    s.at(10, 10) = kWhite;
    s.context.blur(5, 5, 15, 15, 2, 2);
    EXPECT_LT(s.at(10, 10).r, 255);
    EXPECT_GT(s.at(11, 10).r, 0);
    EXPECT_GT(s.at(10, 12).r, 0);
    // Radius 2 carries the white from column 10 to column 12 and no further, well short of the
    // rectangle's edge at 15.
    EXPECT_EQ(s.changedFrom(kBlack).right, 12);

    Surface wide(20, 20, kBlack);
    wide.at(10, 10) = kWhite;
    // The rectangle begins one column to the right of the white pixel. A radius of 5 would reach
    // that pixel, but the blur takes in nothing from outside its rectangle, so no white leaks in.
    wide.context.blur(11, 0, 19, 19, 5, 5);
    EXPECT_EQ(wide.changedFrom(kBlack).count, 1) << "the white pixel lies outside the blurred rectangle";
}

TEST(RenderContext, BlurThatIsEmptyOrWithoutRadiusChangesNothing)
{
    const struct
    {
        int x1, y1, x2, y2;
        // Fractional radii are allowed, but 0.4 and 0.2 are too small to change a pixel, just like
        // 0.
        double rx, ry;
    } cases[] = {
        {-5, 0, -1, 19, 3, 3},   // nothing left after clamping
        {10, 10, 10, 15, 3, 3},  // x2 <= x1
        {0, 0, 19, 19, 0, 0},    // no radius
        {0, 0, 19, 19, -3, -40}, // a negative radius is none, not the largest
        {0, 0, 19, 19, 0.4, 0.2},
    };
    for (const auto& c : cases)
    {
        Surface s(20, 20, kBlack);
        s.at(10, 10) = kWhite;
        s.context.blur(c.x1, c.y1, c.x2, c.y2, c.rx, c.ry);
        // The lone white pixel is the one difference from black, so a count of 1 means it was not
        // spread.
        EXPECT_EQ(s.changedFrom(kBlack).count, 1) << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
    }
}

// AGG rounds coordinates to its fixed point with no defined answer for these; the calls draw
// nothing and leave the surface as it was.
TEST(RenderContext, NonFiniteOrFarOffValuesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The lambdas capture this, nan and inf by reference, so all three have to outlive the loop
    // that runs them.
    Picture red(2, 2, std::vector<Bgra>(4, kRedPixel));
    using Tessim::RenderContext;
    const struct
    {
        const char* what;
        std::function<void(RenderContext&)> draw;
    } cases[] = {
        {"rectangle", [&](RenderContext& c) { c.rectangle(nan, 0, 10, 10); }},
        {"rectangle far off", [&](RenderContext& c) { c.rectangle(0, 0, 1e300, 10); }},
        {"line", [&](RenderContext& c) { c.line(0, 0, inf, 10); }},
        {"ellipse", [&](RenderContext& c) { c.ellipse(10, 10, nan, 5); }},
        {"arc", [&](RenderContext& c) { c.arc(10, 10, 5, 5, 0, inf); }},
        {"polygon",
         [&](RenderContext& c)
         {
             // One bad coordinate out of six is enough to drop the whole polygon, not just its
             // corner.
             const double xy[] = {0, 0, 10, nan, 0, 10};
             c.polygon(xy, 3);
         }},
        {"line width",
         [&](RenderContext& c)
         {
             // Leaves the outline as the only thing to draw; a red fill would change pixels
             // whatever became of the width.
             c.noFill();
             c.setLineWidth(nan);
             c.rectangle(2, 2, 10, 10);
         }},
        {"picture", [&](RenderContext& c) { c.blendImage(red.buffer, nan, 0, 255); }},
        {"picture far off", [&](RenderContext& c) { c.blendImage(red.buffer, 0, -1e300, 255); }},
        {"blur", [&](RenderContext& c) { c.blur(0, 0, 15, 15, nan, 2); }},
        {"gradient",
         [&](RenderContext& c)
         {
             // The red fill set before does not step in for the refused gradient: the rectangle
             // that follows draws nothing. noLine keeps the default outline from counting as a
             // change.
             c.fillLinearGradient(0, 0, nan, 10, Rgba(0, 0, 0, 255), Rgba(255, 255, 255, 255));
             c.noLine();
             c.rectangle(0, 0, 16, 16);
         }},
    };
    for (const auto& c : cases)
    {
        // A new surface for each case, so that a width or gradient set by one lambda does not
        // reach the next.
        Surface s(16, 16, kWhite);
        // Gives the count a known value of 1 and gives the blur something it would spread if it
        // ran.
        s.at(8, 8) = kBlack;
        s.context.setFillColor(kRed);
        c.draw(s.context);
        Surface::Changes changes = s.changedFrom(kWhite);
        EXPECT_EQ(changes.count, 1) << c.what;
    }

    // A clip box that is not finite is not taken: the one before holds.
    Surface s(16, 16, kWhite);
    s.context.noLine();
    s.context.setFillColor(kRed);
    s.context.clipBox(0, 0, 3, 3);
    s.context.clipBox(nan, 0, 10, 10);
    s.context.rectangle(0, 0, 16, 16);
    // Columns and rows 0 to 3 of the earlier box, both ends included, make 4 x 4 = 16 pixels.
    EXPECT_EQ(s.changedFrom(kWhite).count, 16);
}

TEST(RenderContext, NothingIsDrawnBeforeAttach)
{
    // With no buffer attached, the calls below have to return without touching pixels, and the
    // null pointer at the end shows that none of them made a buffer of its own.
    Tessim::RenderContext context;
    context.setFillColor(kRed);
    context.rectangle(0, 0, 10, 10);
    context.line(0, 0, 10, 10);
    context.blur(0, 0, 10, 10, 2, 2);
    Picture red(1, 1, {kRedPixel});
    context.blendImage(red.buffer, 0, 0, 255);
    context.text(0, 0, "text");
    EXPECT_EQ(context.attachedBuffer().pixels, nullptr);
}

TEST(RenderContext, AttachResetsTheDrawingState)
{
    Surface s(10, 10, kWhite);
    // The settings are moved away from their defaults first; otherwise the checks after attach
    // would pass without any reset.
    s.context.setFillColor(kRed);
    s.context.noLine();
    s.context.setLineWidth(4);
    s.context.setBlendMode(Tessim::RenderContext::kBlendPlus);
    s.context.setTextAlignment(2, 2);
    s.context.clipBox(0, 0, 1, 1);
    std::vector<Bgra> other(100, kBlack);
    // The context draws into this memory itself, so the vector has to stay alive and keep its size
    // while it is attached. The stride is 10 pixels of 4 bytes.
    s.context.attach(reinterpret_cast<uint8_t*>(other.data()), 10, 10, 40);
    EXPECT_EQ(s.context.fillColor().r, 255);
    EXPECT_EQ(s.context.fillColor().b, 255);
    EXPECT_EQ(s.context.lineColor().a, 255);
    EXPECT_EQ(s.context.lineColor().r, 0);
    EXPECT_EQ(s.context.lineWidth(), 1.0);
    EXPECT_EQ(s.context.blendMode(), Tessim::RenderContext::kBlendAlpha);
    EXPECT_EQ(s.context.textAlignmentX(), Tessim::RenderContext::kAlignLeft);
    EXPECT_EQ(s.context.textAlignmentY(), Tessim::RenderContext::kAlignTop);
    EXPECT_TRUE(s.context.fontEngine().getFlipY());
    s.context.noLine();
    s.context.rectangle(0, 0, 10, 10);
    // The old clip box ended at (1, 1) and the old fill was red, so white in the last of the 100
    // pixels needs both the clip and the colour to have been reset.
    EXPECT_EQ(other[99], kWhite) << "the whole new buffer is open to drawing";
    EXPECT_EQ(s.context.attachedBuffer().pixels, reinterpret_cast<uint8_t*>(other.data()));
}

} // namespace
