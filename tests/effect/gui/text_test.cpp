/*
 * Draws and measures short strings on small surfaces and judges them by how many pixels changed
 * and where the outermost changed rows and columns lie. The Text fixture runs its tests in font
 * modes 0 to 3; select() has to come before drawing or measuring, because it sets font, fill and
 * line together. The SubPixelText tests draw in mode 2 and look at the colour channels, the clip
 * and the width against mode 1. In both groups the font outlives the surface whose context uses
 * it.
 */
#include "effect/gui/font_desc.h"
#include "effect/gui/render_context.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using guitest::Bgra;
using guitest::kWhite;
using guitest::Surface;
using Tessim::CFontDesc;
using Tessim::RenderContext;

// Glyph pixels differ between FreeType versions: these tests look at where text lands, how wide
// it measures and which channels it touches, not at stored pictures.
class Text : public ::testing::TestWithParam<int>
{
protected:
    // Called again on the same surface to change the size. A height that is not finite is
    // accepted; text then measures 0 and draws nothing until a good size is selected.
    void select(Surface& s, int mode, double height = 12)
    {
        guitest::SelectFont(s.context, font, mode, height);
        s.context.setFillColor(RenderContext::Rgba(0, 0, 0, 255));
        // Outline text would also be stroked around its edges.
        s.context.noLine();
    }

    // gtest builds a new fixture for each test and destroys it after the test body, so the font is
    // still there while the body's local surfaces go away.
    CFontDesc font{"libFont.ttf", 12, 2};
};

TEST_P(Text, EmptyAndGlyphlessTextsMeasureNothingAndDrawNothing)
{
    Surface s(120, 40, kWhite);
    select(s, GetParam());
    // Three ways to have nothing to show: no characters, control characters only, and two
    // three-byte UTF-8 sequences that yield no glyph.
    for (const char* text : {"", "\x01\x02", "\xE4\xB8\xAD\xE6\x96\x87"})
    {
        EXPECT_EQ(s.context.textWidth(text), 0.0) << GetParam();
        s.context.text(10, 10, text);
    }
    s.context.text(10, 10, nullptr);
    EXPECT_EQ(s.context.textWidth(nullptr), 0.0);
    EXPECT_EQ(s.changedFrom(kWhite).count, 0) << "mode " << GetParam();
}

TEST_P(Text, CentredTextStartsHalfItsWidthLeft)
{
    Surface centred(160, 40, kWhite);
    select(centred, GetParam());
    const double width = centred.context.textWidth("ab");
    ASSERT_GT(width, 5.0);
    centred.context.setTextAlignment(RenderContext::kAlignCenter, RenderContext::kAlignTop);
    centred.context.text(80, 10, "ab");

    Surface left(160, 40, kWhite);
    select(left, GetParam());
    // The measured width goes in unrounded, so the exact pixel match below needs centring to keep
    // the fraction too: a width of 13 has to start at 73.5.
    left.context.text(80 - width / 2, 10, "ab");
    EXPECT_GT(left.changedFrom(kWhite).count, 0);
    EXPECT_TRUE(centred.pixels == left.pixels) << "mode " << GetParam();

    Surface right(160, 40, kWhite);
    select(right, GetParam());
    right.context.setTextAlignment(RenderContext::kAlignRight, RenderContext::kAlignTop);
    right.context.text(80, 10, "ab");
    const Surface::Changes c = right.changedFrom(kWhite);
    EXPECT_LE(c.right, 80) << "right-aligned text ends at x";
    EXPECT_GE(c.right, 77);
}

// Top alignment puts the top of the capitals at y, the baseline alignment puts the capitals just
// above y, the middle one centres them on y.
TEST_P(Text, VerticalAlignmentPlacesTheCapitalHeight)
{
    struct
    {
        int align;
        double y;
    } cases[] = {{RenderContext::kAlignTop, 20},
                 {RenderContext::kAlignBaseline, 40},
                 {RenderContext::kAlignMiddle, 30}};
    Surface::Changes rows[3];
    for (int i = 0; i < 3; ++i)
    {
        Surface s(60, 60, kWhite);
        select(s, GetParam());
        s.context.setTextAlignment(RenderContext::kAlignLeft, cases[i].align);
        s.context.text(10, cases[i].y, "H");
        rows[i] = s.changedFrom(kWhite);
        ASSERT_GT(rows[i].count, 0);
    }
    // The bounds are inclusive, hence the + 1: ink in rows 31 to 39 is 9 high.
    const int height = rows[1].bottom - rows[1].top + 1;
    EXPECT_NEAR(height, 9, 1);
    EXPECT_NEAR(rows[0].top, 20, 1) << "mode " << GetParam();
    EXPECT_NEAR(rows[1].bottom, 39, 1) << "mode " << GetParam();
    // The + 1 serves the centre as well: ink in rows 26 to 34 is centred on 30.5, within 1 of 30.
    EXPECT_NEAR((rows[2].top + rows[2].bottom + 1) / 2.0, 30, 1) << "mode " << GetParam();
}

TEST_P(Text, AccentedLetterMeasuresAsOneGlyph)
{
    Surface s(10, 10, kWhite);
    select(s, GetParam());
    const double utf8 = s.context.textWidth("\xC3\xA9");
    EXPECT_GT(utf8, 3.0);
    EXPECT_EQ(utf8, s.context.textWidth("\xE9")) << "the same letter as a Latin-1 byte";
    // Fails if the two UTF-8 bytes are measured as two Latin-1 letters.
    EXPECT_NE(utf8, s.context.textWidth("\xC3") + s.context.textWidth("\xA9"));
    EXPECT_EQ(s.context.textWidth("a\xC3\xA9z"), s.context.textWidth("a") + utf8 + s.context.textWidth("z"))
        << "no kerning";
}

TEST_P(Text, NonFiniteSizeOrPositionDrawsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Surface s(60, 30, kWhite);
    select(s, GetParam());
    s.context.text(nan, 10, "H");
    s.context.text(10, std::numeric_limits<double>::infinity(), "H");
    // The surface is kept, so the count below covers the two bad positions as well as the bad
    // size.
    select(s, GetParam(), nan);
    EXPECT_EQ(s.context.textWidth("H"), 0.0);
    s.context.text(10, 10, "H");
    EXPECT_EQ(s.changedFrom(kWhite).count, 0);
    select(s, GetParam(), 12);
    s.context.text(10, 10, "H");
    EXPECT_GT(s.changedFrom(kWhite).count, 0) << "a good size after a bad one draws again";
}

INSTANTIATE_TEST_SUITE_P(EveryGlyphRendering, Text, ::testing::Values(0, 1, 2, 3));

// Sub-pixel text blends colour channels one by one and leaves alpha alone; measured in pixels it
// matches grey text of the same size to within a pixel.
TEST(SubPixelText, ChangesColourBytesButNoAlpha)
{
    // Declared first: the face reads the font's bytes for as long as the render context has it.
    const CFontDesc font("libFont.ttf", 12, 2);
    // An alpha that differs from both the white start and the opaque ink, so that a write to it
    // would show.
    const Bgra start{255, 255, 255, 77};
    Surface s(120, 30, start);
    guitest::SelectFont(s.context, font, 2, 12);
    s.context.setFillColor(RenderContext::Rgba(0, 0, 0, 255));
    s.context.text(5.3, 5, "Wave 42");
    int changed = 0;
    int unequalChannels = 0;
    for (const Bgra& p : s.pixels)
    {
        EXPECT_EQ(p.a, 77);
        changed += p != start;
        unequalChannels += p.r != p.g || p.g != p.b;
    }
    EXPECT_GT(changed, 20);
    EXPECT_GT(unequalChannels, 0) << "edges fall on thirds of pixels";

    const double subPixelWidth = s.context.textWidth("Wave 42");
    guitest::SelectFont(s.context, font, 1, 12);
    // Half a pixel of slack for each of the seven characters, 3.5 in all.
    EXPECT_NEAR(subPixelWidth, s.context.textWidth("Wave 42"), 7 * 0.5);
}

TEST(SubPixelText, FollowsTheClipBox)
{
    const CFontDesc font("libFont.ttf", 12, 2);
    Surface s(120, 30, kWhite);
    guitest::SelectFont(s.context, font, 2, 12);
    s.context.setFillColor(RenderContext::Rgba(0, 0, 0, 255));
    // The text starts 35 pixels left of the box, so the left bound fails if glyphs ignore the
    // clip.
    s.context.clipBox(40, 0, 60, 30);
    s.context.text(5, 5, "HHHHHHHHHHHHHHHH");
    const Surface::Changes c = s.changedFrom(kWhite);
    EXPECT_GT(c.count, 0);
    EXPECT_GE(c.left, 40);
    EXPECT_LE(c.right, 60);
}

} // namespace
