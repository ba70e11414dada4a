/*
 * Checks the draw context against the render context and the back buffer beneath it, the fake
 * window behind it and, for a few tests, a frame. Drawing tests set state on the context, draw,
 * and then read either the render context's colours or the pixels that differ from a clear
 * surface. Some tests change the render context directly to find out whether the draw context
 * passes a setting on or skips it. The mouse and clock tests script the fake window first and then
 * let the context ask it, so the scripts have to be in place before the wait begins. The colour
 * conversions between HSV and RGB are checked at the end.
 */
#include "effect/gui/draw_context.h"
#include "effect/gui/font_desc.h"
#include "effect/gui/frame.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/render_context.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using guitest::Bgra;
using guitest::FakeWindow;
using Tessim::CColor;
using Tessim::CDrawContext;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::RenderContext;
using Rgba = RenderContext::Rgba;

constexpr Bgra kClear{0, 0, 0, 0};

// Compares the four channels one by one, for use inside EXPECT_TRUE.
bool SameRgba(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A frame-less context is released with forget, as every holder of one does.
struct Context
{
    // Without a window the context can still draw, but it has no pointer, no buttons and nowhere
    // to present its buffer.
    explicit Context(Tessim::PlatformWindow* window = nullptr) : context(new CDrawContext(nullptr, window)) {}
    ~Context() { context->forget(); }
    CDrawContext* operator->() const { return context; }
    RenderContext& render() const { return *context->getRenderContext(); }
    CDrawContext* context;
};

TEST(DrawContext, WithoutFrameItClipsTo1000AndOwnsAZeroedBottomUpBackBuffer)
{
    Context c;
    CRect clip;
    EXPECT_EQ(c->getClipRect(clip), CRect(0, 0, 1000, 1000));
    const Tessim::PixelMap* buffer = c->getPixelMap();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->width(), 1000u);
    EXPECT_EQ(buffer->height(), 1000u);
    const uint8_t* memory = buffer->buffer();
    EXPECT_EQ(std::count(memory, memory + buffer->byteCount(), 0), static_cast<long>(buffer->byteCount()));

    // Row 0 of the render context is the top of the picture, the last row in memory.
    const RenderContext::AttachedBuffer& attached = c.render().attachedBuffer();
    EXPECT_EQ(attached.pixels, memory);
    // The stride is 1000 pixels of 4 bytes, negative because the rows lie bottom-up in memory:
    // going one row down the picture means going 4000 bytes back.
    EXPECT_EQ(attached.stride, -4000);
    c->setFillColor(Tessim::ColorRed);
    c->drawRect(CRect(0, 0, 3, 1), Tessim::DrawStyleFilled);
    // Row 0 of the picture is the last of the 1000 rows in memory and starts at byte 999 × 4000.
    // Each pixel is blue, green, red, alpha, so byte 2 of pixel 1 is its red and byte 3 its alpha.
    const uint8_t* topRow = memory + 999 * 4000;
    EXPECT_EQ(topRow[1 * 4 + 2], 255) << "red lands in the top row";
    EXPECT_EQ(topRow[1 * 4 + 3], 255);
    EXPECT_EQ(memory[1 * 4 + 3], 0) << "the bottom row stays clear";
}

TEST(DrawContext, ForAFrameWithoutBackBufferItMakesOneOfTheFramesSize)
{
    Tessim::CFrame* frame = new Tessim::CFrame(CRect(0, 0, 534, 488), nullptr);
    // The context comes with a reference of its own, which the test gives back before the frame's.
    CDrawContext* context = frame->createDrawContext();
    CRect clip;
    EXPECT_EQ(context->getClipRect(clip), CRect(0, 0, 534, 488));
    ASSERT_NE(context->getPixelMap(), nullptr);
    EXPECT_EQ(context->getPixelMap()->width(), 534u);
    EXPECT_EQ(context->getPixelMap()->height(), 488u);
    context->forget();
    frame->forget();
}

TEST(DrawContext, StartsWithTheDefaultState)
{
    Context c;
    const CColor white = Tessim::ColorWhite;
    EXPECT_EQ(c->getFrameColor().red, white.red);
    EXPECT_EQ(c->getFillColor().alpha, 255);
    EXPECT_EQ(c->getFillColor().red, 0);
    EXPECT_EQ(c->getFontColor().green, 255);
    EXPECT_EQ(c->getLineWidth(), 1.0);
    EXPECT_EQ(c->getDrawMode(), 0);
    // Compared by address: the context uses the shared start-up font object itself, not a copy of
    // it.
    EXPECT_EQ(c->getFont(), &Tessim::StartupFont4());
    EXPECT_EQ(c->getFontSize(), 12.0);
    EXPECT_EQ(c.render().blendMode(), RenderContext::kBlendAlpha);
    EXPECT_EQ(c.render().fontHeight(), 12.0);
    EXPECT_TRUE(SameRgba(c.render().lineColor(), Rgba(255, 255, 255, 255)));
    EXPECT_TRUE(SameRgba(c.render().fillColor(), Rgba(0, 0, 0, 255)));
    EXPECT_GT(c->getStringWidth("Hz"), 5.0) << "the start-up font has glyphs";
}

TEST(DrawContext, SetFontSkipsTheSameSelectionAndWritesASizeIntoTheFont)
{
    Context c;
    // A font of this test's own: a size written into it reaches every user of the object.
    Tessim::CFontDesc font("libFont.ttf", 12, 1);
    // Size 0 means the font's own size, which is 12 here.
    c->setFont(&font, 0);
    EXPECT_EQ(c->getFontSize(), 12.0);
    EXPECT_EQ(c.render().fontHeight(), 12.0);

    // Mark the render context: an unchanged selection must not touch it.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    font.getFontData(data, size);
    // Sets height 9 behind the draw context's back. If setFont passed the selection on again, the
    // height would return to 12.
    c.render().SetRenderFont(font.getName(), data, size, 1, 9.0, 0.0);
    c->setFont(&font, 0);
    EXPECT_EQ(c.render().fontHeight(), 9.0) << "same font, size 0 again: nothing done";

    c->setFont(&font, 14);
    EXPECT_EQ(font.getSize(), 14.0) << "the size is written into the font itself";
    EXPECT_EQ(c->getFontSize(), 14.0);
    EXPECT_EQ(c.render().fontHeight(), 14.0);
}

// Drawing with a style switches off the colour it does not need by making it transparent in the
// render context. The draw context's own fill and frame colours stay as set, which is how the
// third case gets both back.
TEST(DrawContext, DrawStyleSetsTheRenderColoursAndLeavesThemSo)
{
    Context c;
    c->setFillColor(CColor(10, 20, 30, 255));
    c->setFrameColor(CColor(40, 50, 60, 255));
    const Rgba fill(10, 20, 30, 255), line(40, 50, 60, 255), none(0, 0, 0, 0);
    struct
    {
        int style;
        Rgba fill;
        Rgba line;
    } cases[] = {{Tessim::DrawStyleStroked, none, line},
                 {Tessim::DrawStyleFilled, fill, none},
                 {Tessim::DrawStyleFilledAndStroked, fill, line}};
    for (const auto& t : cases)
    {
        c->drawRect(CRect(1, 1, 5, 5), t.style);
        EXPECT_TRUE(SameRgba(c.render().fillColor(), t.fill)) << "style " << t.style;
        EXPECT_TRUE(SameRgba(c.render().lineColor(), t.line)) << "style " << t.style;
    }
    // Works only because the last case left both render colours visible: had one been switched
    // off, an unknown style could not be seen to leave it alone.
    c->setDrawStyle(7);
    EXPECT_TRUE(SameRgba(c.render().fillColor(), fill)) << "an unknown style changes nothing";
    EXPECT_TRUE(SameRgba(c.render().lineColor(), line));
}

TEST(DrawContext, AStrokedRectLeavesTheRenderFillTransparentForTheNextShape)
{
    Context c;
    c->clearSurface();
    c->setFillColor(Tessim::ColorRed);
    c->drawRect(CRect(5, 5, 6, 6), Tessim::DrawStyleStroked);
    // Drawn straight on the render context, so no draw style is applied first and the fill left
    // behind by the stroked rectangle counts. The edges lie on pixel centres, so a line of width 1
    // covers row 20 fully and gives alpha 255.
    c.render().rectangle(20.5, 20.5, 40.5, 40.5);
    EXPECT_EQ(guitest::PixelAt(c.render(), 30, 30), kClear) << "no fill inside";
    EXPECT_EQ(guitest::PixelAt(c.render(), 30, 20).a, 255) << "but the outline";
}

TEST(DrawContext, LineWidthReachesTheRenderContextOnlyWhenItChanges)
{
    Context c;
    // Changes the width without the draw context knowing; it still takes 1 for the current width
    // and skips the next call. Code that sets the render context's width directly therefore can't
    // rely on setLineWidth to put the old one back.
    c.render().setLineWidth(3.0);
    c->setLineWidth(1.0);
    EXPECT_EQ(c.render().lineWidth(), 3.0) << "the current width again";
    c->setLineWidth(2.0);
    EXPECT_EQ(c.render().lineWidth(), 2.0);
}

TEST(DrawContext, DrawModeAddBlendsPlusEveryOtherModeNormally)
{
    Context c;
    // Add comes first, so that the next mode has to switch the blending back. Modes with no
    // meaning of their own, even -1, are still answered as they were set.
    for (int mode : {int(Tessim::DrawModeAdd), 0, 1, 5, -1})
    {
        c->setDrawMode(mode);
        EXPECT_EQ(c->getDrawMode(), mode);
        EXPECT_EQ(c.render().blendMode(),
                  mode == Tessim::DrawModeAdd ? RenderContext::kBlendPlus : RenderContext::kBlendAlpha);
    }
}

TEST(DrawContext, ClipIsStoredWithTheOffsetAndAnsweredWithout)
{
    Context c;
    c->setOffset(CPoint(30, 40));
    // Stored on the surface as (0 + 30, 0 + 40) to (10 + 30, 10 + 40). getClipRect takes the
    // offset off again.
    c->setClipRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(c->getSurfaceClipRect(), CRect(30, 40, 40, 50));
    CRect clip;
    EXPECT_EQ(c->getClipRect(clip), CRect(0, 0, 10, 10));

    c->clearSurface();
    c->setFillColor(Tessim::ColorRed);
    // Reaches past the clip on every side, so the painted area is the clip itself. Columns 30 to
    // 40 are 11 columns, one more than the rectangle's width of 10.
    c->drawRect(CRect(-100, -100, 200, 200), Tessim::DrawStyleFilled);
    const guitest::Changes painted = guitest::ChangedFrom(c.render(), kClear);
    EXPECT_EQ(painted.left, 30);
    EXPECT_EQ(painted.top, 40);
    EXPECT_EQ(painted.right, 40) << "the render context keeps both corners";
    EXPECT_EQ(painted.bottom, 50);

    c->resetClipRect();
    EXPECT_EQ(c->getSurfaceClipRect(), CRect(0, 0, 1000, 1000)) << "stored without the offset";
}

// Left-aligned text at an offset lands where the same text without offset lands moved by it.
TEST(DrawContext, TextAtAContainerOffsetStartsAtTheRectangleLeftPlusTheOffset)
{
    Context moved, plain;
    // White on clear: sub-pixel glyphs change the colour bytes, not alpha.
    for (Context* c : {&moved, &plain})
        (*c)->clearSurface();
    moved->setOffset(CPoint(30, 40));
    moved->drawString("Hello", CRect(10, 10, 200, 30), true, Tessim::TextAlignLeft);
    // The same rectangle moved by hand: 10 + 30, 10 + 40, 200 + 30 and 30 + 40. Its middle height
    // is (50 + 70) / 2 = 60, the number used below.
    plain->drawString("Hello", CRect(40, 50, 230, 70), true, Tessim::TextAlignLeft);
    const guitest::Changes a = guitest::ChangedFrom(moved.render(), kClear);
    const guitest::Changes b = guitest::ChangedFrom(plain.render(), kClear);
    // Two empty drawings would agree in everything compared below, so there has to be some text
    // first.
    ASSERT_GT(a.count, 10);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_GE(a.left, 40) << "rect left + offset x";
    EXPECT_LE(a.left, 42);
    EXPECT_NEAR((a.top + a.bottom) / 2.0, 60, 2) << "centred in the rectangle's height";
}

TEST(DrawContext, TextWhollyOutsideTheClipDrawsNothingAndKeepsTheClip)
{
    Context c;
    c->clearSurface();
    c->setClipRect(CRect(10, 10, 50, 50));
    c->setFontColor(Tessim::ColorWhite);
    // Starts at 51 because column 50 still belongs to the clip.
    c->drawString("HHHH", CRect(51, 10, 120, 50), true, Tessim::TextAlignLeft);
    c->drawString("HHHH", CRect(0, 51, 60, 80), true, Tessim::TextAlignLeft);
    // Right-aligned, so the text ends at 9.5, just left of the clip.
    c->drawString("HHHH", CRect(-80, 60, 9.5, 80), true, Tessim::TextAlignRight);
    EXPECT_EQ(guitest::ChangedFrom(c.render(), kClear).count, 0);
    EXPECT_EQ(c->getSurfaceClipRect(), CRect(10, 10, 50, 50));

    c->drawString("HHHH", CRect(0, 10, 60, 50), true, Tessim::TextAlignLeft);
    const guitest::Changes inside = guitest::ChangedFrom(c.render(), kClear);
    EXPECT_GT(inside.count, 0) << "text that overlaps the clip is drawn within it";
    EXPECT_GE(inside.left, 10);
    EXPECT_LE(inside.right, 50);
    EXPECT_EQ(c->getSurfaceClipRect(), CRect(10, 10, 50, 50));
}

// Which colour channels a drawing changed on a clear surface (sub-pixel text leaves alpha).
struct Channels
{
    int red = 0, green = 0, blue = 0;
};

// Counts, for each colour, the pixels in the top-left width × height area where it is not zero.
// The counts describe one drawing only if the surface was cleared before it.
Channels ChannelsUsed(const RenderContext& render, int width, int height)
{
    Channels used;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const Bgra p = guitest::PixelAt(render, x, y);
            used.red += p.r != 0;
            used.green += p.g != 0;
            used.blue += p.b != 0;
        }
    }
    return used;
}

TEST(DrawContext, DrawStringRestoresTheRenderColoursOnlyWithTheFontColour)
{
    Context c;
    c->clearSurface();
    c->setFontColor(CColor(0, 0, 255, 255));
    // Three pure colours tell the sources apart: blue is the font colour, red the render fill and
    // green the render line. Any red in the first text would mean that the render fill had been
    // used.
    c.render().setFillColor(Rgba(255, 0, 0, 255));
    c.render().setLineColor(Rgba(0, 255, 0, 255));
    c->drawString("H", CRect(0, 0, 40, 20), true, Tessim::TextAlignLeft);
    EXPECT_TRUE(SameRgba(c.render().fillColor(), Rgba(255, 0, 0, 255)));
    EXPECT_TRUE(SameRgba(c.render().lineColor(), Rgba(0, 255, 0, 255)));
    const Channels fontColour = ChannelsUsed(c.render(), 40, 20);
    EXPECT_GT(fontColour.blue, 0) << "in the font colour";
    EXPECT_EQ(fontColour.red, 0);

    // Without clearing, the blue of the first text would still be counted for the second.
    c->clearSurface();
    c->drawString("H", CRect(0, 0, 40, 20), false, Tessim::TextAlignLeft);
    const Channels renderColour = ChannelsUsed(c.render(), 40, 20);
    EXPECT_GT(renderColour.red, 0) << "in the render context's fill";
    EXPECT_EQ(renderColour.blue, 0);
    EXPECT_TRUE(SameRgba(c.render().fillColor(), Rgba(255, 0, 0, 255)));
}

TEST(DrawContext, StringsAlignLeftCentreAndRightInTheirRectangle)
{
    Context c;
    const char* text = "Wave";
    // The expected places come from the measured width, so they hold for whatever glyphs the font
    // has. A text 40 pixels wide would start at 20, 100 and 180. The 2 pixels allowed below cover
    // the space a glyph keeps at its sides.
    const double width = c->getStringWidth(text);
    ASSERT_GT(width, 10);
    struct
    {
        int align;
        double expectedLeft;
    } cases[] = {{Tessim::TextAlignLeft, 20},
                 {Tessim::TextAlignCenter, 20 + (200 - width) / 2},
                 {Tessim::TextAlignRight, 220 - width}};
    for (const auto& t : cases)
    {
        c->clearSurface();
        c->drawString(text, CRect(20, 0, 220, 30), true, t.align);
        const guitest::Changes drawn = guitest::ChangedFrom(c.render(), kClear);
        EXPECT_NEAR(drawn.left, t.expectedLeft, 2) << "align " << t.align;
    }
}

// Snapping moves each coordinate to the centre of its pixel: a filled edge at 10.2 becomes one at
// 10.5 (column 10 half covered), one at -0.2 one at -0.5 (column 0 wholly covered).
TEST(DrawContext, SnappedPolygonsLieOnPixelCentres)
{
    // Coverage is the covered part of the column times 255. Unsnapped, an edge at 10.2 covers 0.8
    // of column 10, which is 204. Snapped, 5.0 becomes 5.5 and covers half of column 5, where
    // unsnapped it covers none. The negative case needs rounding down: cutting -0.2 towards zero
    // would give 0.5 and leave column 0 half covered.
    struct
    {
        double left, right;
        bool snap;
        int column;
        int coverage; // alpha of that column's pixels, within 3
    } cases[] = {
        {10.2, 20.2, true, 10, 128}, {10.2, 20.2, true, 20, 128}, {10.2, 20.2, false, 10, 204},
        {-0.2, 5.0, true, 0, 255},   {-0.2, 5.0, true, 5, 128},   {-0.2, 5.0, false, 5, 0},
    };
    for (const auto& t : cases)
    {
        Context c;
        c->clearSurface();
        c->setFillColor(Tessim::ColorRed);
        // An invisible outline, so that the alpha read below comes from the fill alone.
        c->setFrameColor(CColor(0, 0, 0, 0));
        const CPoint points[] = {CPoint(t.left, 2), CPoint(t.right, 2), CPoint(t.right, 8),
                                 CPoint(t.left, 8)};
        c->drawPolygon(points, 4, true, t.snap);
        EXPECT_NEAR(guitest::PixelAt(c.render(), t.column, 5).a, t.coverage, 3)
            << t.left << ".." << t.right << (t.snap ? " snapped" : "") << ", column " << t.column;
    }
}

TEST(DrawContext, LinesAndOutlinesStayOpenAndMoveWithTheOffset)
{
    Context c;
    c->clearSurface();
    c->setOffset(CPoint(10, 0));
    c->setFrameColor(Tessim::ColorRed);
    // With the offset these are (10.5, 10.5), (30.5, 10.5) and (30.5, 30.5). A closing segment
    // would run along the diagonal through pixel (20, 20), and a fill would reach its edge there.
    const CPoint corner[] = {CPoint(0.5, 10.5), CPoint(20.5, 10.5), CPoint(20.5, 30.5)};
    c->drawPolygon(corner, 3, false);
    EXPECT_EQ(guitest::PixelAt(c.render(), 20, 10).a, 255);
    EXPECT_EQ(guitest::PixelAt(c.render(), 30, 20).a, 255);
    EXPECT_EQ(guitest::PixelAt(c.render(), 20, 20), kClear) << "no closing segment, no fill";

    c->moveTo(CPoint(0.5, 50.5));
    // The line runs from 10.5 to 30.5 on the surface, so pixel 15 is on it and pixel 5 is not.
    c->lineTo(CPoint(20.5, 50.5));
    EXPECT_EQ(guitest::PixelAt(c.render(), 15, 50).a, 255);
    EXPECT_EQ(guitest::PixelAt(c.render(), 5, 50), kClear) << "the pen starts at its point plus the offset";

    c->clearSurface();
    c->setFrameColor(CColor(0, 0, 0, 0));
    c->drawLines(corner, 3);
    EXPECT_EQ(guitest::ChangedFrom(c.render(), kClear).count, 0) << "an invisible line strokes nothing";
}

TEST(DrawContext, FillSurfaceOverwritesEveryPixelIgnoringTheClip)
{
    Context c;
    c->setClipRect(CRect(10, 10, 20, 20));
    c->fillSurface(CColor(1, 2, 3, 4));
    // The colour is given as red, green, blue, alpha and stored as blue, green, red, alpha,
    // unscaled by the low alpha. The brackets around Bgra keep the macro from splitting its
    // arguments at the commas. Both pixels lie outside the clip.
    EXPECT_EQ(guitest::PixelAt(c.render(), 0, 0), (Bgra{3, 2, 1, 4}));
    EXPECT_EQ(guitest::PixelAt(c.render(), 999, 999), (Bgra{3, 2, 1, 4}));
    c->clearSurface();
    EXPECT_EQ(guitest::PixelAt(c.render(), 500, 0), kClear);
}

TEST(DrawContext, CopyToWindowPresentsTheWholeBackBufferOnlyWithAWindow)
{
    Context alone;
    alone->copyToWindow();

    FakeWindow window;
    Context shown(&window);
    shown->copyToWindow();
    EXPECT_EQ(window.presents, 1);
    // The same address: the window is handed the back buffer itself, not a copy.
    EXPECT_EQ(window.presentedPixels, shown->getPixelMap()->buffer());
    EXPECT_EQ(window.presentedWidth, 1000);
    EXPECT_EQ(window.presentedHeight, 1000);
}

TEST(DrawContext, MouseQueriesGoThroughTheWindow)
{
    FakeWindow window;
    window.origin = CPoint(100, 200);
    Context c(&window);
    EXPECT_EQ(c->getWindowOrigin().x, 100);

    // The pointer is scripted in screen coordinates and answered relative to the window: 130 - 100
    // and 250 - 200.
    window.script({CPoint(130, 250)});
    CPoint where;
    c->getMouseLocation(where);
    EXPECT_EQ(where.x, 30);
    EXPECT_EQ(where.y, 50);

    // The answer keeps the left button and the shift key; the lowest bit and the double-click flag
    // are dropped.
    window.scriptButtons({Tessim::MouseLeft | Tessim::ModifierShift | 1 | Tessim::MouseDoubleClick});
    EXPECT_EQ(c->getMouseButtons(), Tessim::MouseLeft | Tessim::ModifierShift);

    Context alone;
    CPoint untouched(7, 8);
    alone->getMouseLocation(untouched);
    EXPECT_EQ(untouched.x, 7) << "no window, no pointer";
    EXPECT_EQ(alone->getMouseButtons(), 0);
}

// waitDoubleClick: a second press before the double-click time since the event ends it with
// true; the pointer leaving the 2-pixel box (left and top included, right and bottom not) or the
// time running out ends it with false.
TEST(DrawContext, WaitDoubleClickKeepsItsDeadlineAndBox)
{
    // The deadline lies 500 ms after the event, not after the start of the wait: a press at 499
    // counts and one at 500 doesn't, and a wait that starts at 1600 is already too late. Around
    // (50, 50) the box runs from 48 up to but not including 52, so 48 and 51.9 are inside while 52
    // and 47.9 are outside.
    struct
    {
        const char* name;
        uint32_t startClock; // when the wait starts, the event having come at 1000
        std::vector<CPoint> pointer;
        int pressAfter; // -1: no press
        bool expected;
    } cases[] = {
        {"second press in time", 1000, {CPoint(50, 50)}, 100, true},
        {"press just before the deadline", 1000, {CPoint(50, 50)}, 499, true},
        {"press too late", 1000, {CPoint(50, 50)}, 500, false},
        {"no press", 1000, {CPoint(50, 50)}, -1, false},
        {"deadline passed before the wait", 1600, {CPoint(50, 50)}, 0, false},
        {"pointer within the box", 1000, {CPoint(50, 50), CPoint(48, 48), CPoint(51.9, 51.9)}, 5, true},
        {"pointer on the right edge", 1000, {CPoint(50, 50), CPoint(52, 50)}, 5, false},
        {"pointer on the bottom edge", 1000, {CPoint(50, 50), CPoint(50, 52)}, 5, false},
        {"pointer past the left edge", 1000, {CPoint(50, 50), CPoint(47.9, 50)}, 5, false},
    };
    for (const auto& t : cases)
    {
        FakeWindow window;
        window.eventTime = 1000;
        window.clock = t.startClock;
        window.script(t.pointer);
        if (t.pressAfter >= 0)
            window.pressAt(static_cast<uint32_t>(t.pressAfter));
        Context c(&window);
        // Set again after the context is built, so that the wait starts at exactly this time
        // whatever building it did to the fake clock.
        window.clock = t.startClock;
        EXPECT_EQ(c->waitDoubleClick(), t.expected) << t.name;
    }

    FakeWindow wrapped;
    wrapped.eventTime = 0xFFFFFF00u;
    wrapped.clock = 0xFFFFFF00u;
    // The clock starts 256 ms before it wraps, so the press comes at 144 and the deadline is 244.
    // Both are smaller than the start time, so the wait has to compare elapsed times and not clock
    // values.
    wrapped.pressAt(400);
    Context c(&wrapped);
    wrapped.clock = 0xFFFFFF00u;
    EXPECT_TRUE(c->waitDoubleClick()) << "the clock wraps during the wait";

    Context alone;
    EXPECT_FALSE(alone->waitDoubleClick());
}

// The frame's idle work runs while the button is held.
struct CountingEditor : Tessim::VSTGUIEditorInterface
{
    // Counts the rounds of the wait loop, since waitDrag lets the editor idle while it holds on.
    void doIdleStuff() override { ++idles; }
    int idles = 0;
};

TEST(DrawContext, WaitDragEndsOnLeavingTheBoxOrReleasingTheButton)
{
    // The first pointer position is the centre of the box, which again includes its left and top
    // edges: from (10, 10), x 8 is inside, while 12 and 7 are outside. In the first case (11, 11)
    // keeps the wait going and (12, 10) ends it, which makes two rounds of idling. The right
    // button alone is no drag, however far the pointer moves.
    struct
    {
        const char* name;
        std::vector<CPoint> pointer;
        std::vector<int32_t> buttons;
        bool expected;
        int idles;
    } cases[] = {
        {"moved out while held",
         {CPoint(10, 10), CPoint(11, 11), CPoint(12, 10)},
         {Tessim::MouseLeft},
         true,
         2},
        {"released in the box", {CPoint(10, 10)}, {Tessim::MouseLeft, Tessim::MouseLeft, 0}, false, 2},
        {"not held at all", {CPoint(10, 10), CPoint(30, 30)}, {Tessim::MouseRight}, false, 0},
        {"left edge stays inside",
         {CPoint(10, 10), CPoint(8, 8), CPoint(7, 8)},
         {Tessim::MouseLeft},
         true,
         2},
    };
    for (const auto& t : cases)
    {
        CountingEditor editor;
        FakeWindow window;
        // The editor is reached through the frame, so a context made by this frame is needed for
        // the idle calls to be counted.
        Tessim::CFrame* frame = new Tessim::CFrame(CRect(0, 0, 50, 50), &editor, &window);
        CDrawContext* context = frame->createDrawContext();
        window.script(t.pointer);
        window.scriptButtons(t.buttons);
        EXPECT_EQ(context->waitDrag(), t.expected) << t.name;
        EXPECT_EQ(editor.idles, t.idles) << t.name;
        context->forget();
        frame->forget();
    }

    FakeWindow window;
    window.scriptButtons({Tessim::MouseLeft});
    // With a frame, this held button and far move would be a drag.
    window.script({CPoint(0, 0), CPoint(50, 50)});
    Context frameless(&window);
    EXPECT_FALSE(frameless->waitDrag()) << "only with a frame";
}

TEST(DrawContext, MarkFrameTimeKeepsTheStepBetweenCallsInSixtieths)
{
    FakeWindow window;
    // Keeps the fake clock still between the values set here, so the step is exactly 120 ms.
    window.clockStep = 0;
    Context c(&window);
    window.clock = 1120;
    // The first call sets the stamp from which the second measures: 1240 - 1120 is 120 ms, or 2
    // units of 60 ms.
    c->markFrameTime();
    window.clock = 1240;
    c->markFrameTime();
    EXPECT_EQ(c->getTickStamp(), 1240u);
    EXPECT_FLOAT_EQ(c->getTickDelta(), 2.0f);
}

TEST(ColorConversion, HsvAndRgbFollowTheSectors)
{
    // Hue is taken around the circle, so -60 is 300 and 360 is 0, and saturation and value above 1
    // count as 1. Half of 255 comes out as 127 for a grey, where saturation is 0, but as 128
    // inside a sector.
    struct
    {
        double h, s, v;
        CColor rgb;
    } cases[] = {
        {0, 1, 1, CColor(255, 0, 0, 9)},         {120, 1, 1, CColor(0, 255, 0, 9)},
        {240, 1, 1, CColor(0, 0, 255, 9)},       {60, 1, 1, CColor(255, 255, 0, 9)},
        {300, 0.5, 1, CColor(255, 128, 255, 9)}, {-60, 1, 1, CColor(255, 0, 255, 9)},
        {360, 1, 1, CColor(255, 0, 0, 9)},       {30, 0, 0.5, CColor(127, 127, 127, 9)},
        {30, 1, 0, CColor(0, 0, 0, 9)},          {30, 2, 2, CColor(255, 128, 0, 9)},
    };
    for (const auto& t : cases)
    {
        // Starts with an alpha of 9 and colours that differ from every expected result, so an
        // output left unwritten shows up.
        CColor out(1, 2, 3, 9);
        Tessim::HsvToRgb(t.h, t.s, t.v, out);
        EXPECT_EQ(out.red, t.rgb.red) << t.h << " " << t.s << " " << t.v;
        EXPECT_EQ(out.green, t.rgb.green) << t.h << " " << t.s << " " << t.v;
        EXPECT_EQ(out.blue, t.rgb.blue) << t.h << " " << t.s << " " << t.v;
        EXPECT_EQ(out.alpha, 9) << "alpha untouched";
    }

    // Black and grey have no hue, and black has no saturation either; they are answered as 0 where
    // a plain division would be by zero. The grey's value is 51 / 255 = 0.2. Magenta comes back as
    // 300, not as -60.
    struct
    {
        CColor rgb;
        double h, s, v;
    } back[] = {
        {CColor(255, 0, 0, 255), 0, 1, 1},   {CColor(0, 255, 0, 255), 120, 1, 1},
        {CColor(0, 0, 255, 255), 240, 1, 1}, {CColor(255, 0, 255, 255), 300, 1, 1},
        {CColor(0, 0, 0, 255), 0, 0, 0},     {CColor(51, 51, 51, 255), 0, 0, 0.2},
    };
    for (const auto& t : back)
    {
        // None of the expected results is -1, so an output the conversion leaves alone fails the
        // check.
        double h = -1, s = -1, v = -1;
        Tessim::RgbToHsv(t.rgb, h, s, v);
        EXPECT_NEAR(h, t.h, 1e-9);
        EXPECT_NEAR(s, t.s, 1e-9);
        EXPECT_NEAR(v, t.v, 1e-9);
    }
}

} // namespace
