/*
 * Draws shapes, strokes, gradients and pictures into an attached pixel buffer through AGG. A shape
 * is first built in the shared path, read back through the curve and stroke converters, turned
 * into coverage by the shared rasterizer and blended by a renderer chosen from the current blend
 * mode. Because path and rasterizer are reused, each drawing call empties them before adding its
 * own outline. Colours, widths, blend mode and clip box are state that stays for later calls until
 * changed or until attach resets it, so attach comes first.
 */
#include "effect/gui/render_context.h"

#include "agg_bezier_arc.h"
#include "agg_span_gradient.h"
#include "agg_span_interpolator_linear.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessim
{

namespace
{

constexpr double kFarOff = RenderContext::kFarOff;

// Truncated toward zero, as the renderer bases take the clip box.
int ClipEdge(double v)
{
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // 10.9 gives 10 and -0.7 gives 0.
    return static_cast<int>(std::trunc(std::clamp(v, -kFarOff, kFarOff)));
}

// AGG's compositing operations in the numbering blend modes use; the installed AGG lacks minus,
// contrast, invert and invert-rgb and numbers the others after minus one lower. A mode it cannot
// do is drawn source-over, and so is a number outside the operations: indexing AGG's table with it
// would run off its end.
unsigned CompositingOperation(int mode)
{
    // Examples: 12 stays 12, 14 becomes 13 and 24 becomes 23, while 13, 25 to 27 and kBlendAlpha
    // (28) fall through to source-over.
    if (mode >= 0 && mode <= 12)
        return static_cast<unsigned>(mode);
    if (mode >= 14 && mode <= 24)
        return static_cast<unsigned>(mode - 1);
    return agg::comp_op_src_over;
}

} // namespace

// The members form chains of references: formats look at the buffer, bases at the formats, solid
// renderers at the bases, and stroke reads curve, which reads path. Members are initialised in the
// order the class declares them, so a member must stay declared after the one it refers to.
RenderContext::RenderContext()
    : plainFormat(buffer), compositingFormat(buffer, agg::comp_op_src_over), premultipliedFormat(buffer),
      premultipliedCompositingFormat(buffer, agg::comp_op_src_over), plainBase(plainFormat),
      compositingBase(compositingFormat), premultipliedBase(premultipliedFormat),
      premultipliedCompositingBase(premultipliedCompositingFormat), subPixelFormat(buffer),
      subPixelBase(subPixelFormat), plainSolid(plainBase), compositingSolid(compositingBase),
      subPixelSolid(subPixelBase), curve(path), stroke(curve), fontCache(engine)
{
    stroke.width(lineWidthValue);
    stroke.line_cap(agg::round_cap);
    stroke.line_join(agg::round_join);
}

RenderContext::~RenderContext() = default;

bool RenderContext::Usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kFarOff;
}

void RenderContext::attach(uint8_t* pixels, uint32_t width, uint32_t height, int32_t stride)
{
    // Records the arguments as given, even with null pixels; whether anything can be drawn is
    // decided from the buffer's size instead.
    attached = AttachedBuffer{pixels, width, height, stride};
    // No pixels, no rows: drawing draws nothing.
    if (pixels == nullptr)
        buffer.attach(nullptr, 0, 0, 0);
    else
        buffer.attach(pixels, width, height, stride);
    // Must follow the buffer's attachment, since each renderer base takes its new clip box from
    // the size the buffer has now.
    resetClipping();
    setLineWidth(1.0);
    setLineColor(Rgba(0, 0, 0, 255));
    setFillColor(Rgba(255, 255, 255, 255));
    setTextAlignment(kAlignLeft, kAlignTop);
    // Needed besides resetClipping, which leaves the rasterizer's own clip box alone. The far
    // edges lie one past the last column and row; the renderer bases cut them back to the buffer.
    clipBox(0.0, 0.0, buffer.width(), buffer.height());
    stroke.line_cap(agg::round_cap);
    stroke.line_join(agg::round_join);
    engine.setFlipY(true);
    setBlendMode(kBlendAlpha);
}

void RenderContext::resetClipping()
{
    plainBase.reset_clipping(true);
    compositingBase.reset_clipping(true);
    premultipliedBase.reset_clipping(true);
    premultipliedCompositingBase.reset_clipping(true);
    subPixelBase.reset_clipping(true);
}

bool RenderContext::hasPixels() const
{
    // False before the first attach and after one with null pixels, as both leave a buffer of size
    // zero.
    return buffer.width() > 0 && buffer.height() > 0;
}

void RenderContext::clipBox(double x1, double y1, double x2, double y2)
{
    // Tested before anything changes, so a rejected box leaves the previous clip in force
    // everywhere. A NaN would also pass through std::clamp unchanged and make the cast to int
    // undefined.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const int left = ClipEdge(x1);
    const int top = ClipEdge(y1);
    const int right = ClipEdge(x2);
    const int bottom = ClipEdge(y2);
    plainBase.clip_box(left, top, right, bottom);
    compositingBase.clip_box(left, top, right, bottom);
    premultipliedBase.clip_box(left, top, right, bottom);
    premultipliedCompositingBase.clip_box(left, top, right, bottom);
    // The same pixels in thirds: sub-pixel text stops at the first third of the last column.
    subPixelBase.clip_box(left * 3, top, right * 3, bottom);
    // Shapes are cut one pixel further on, so that the last column and row the renderer bases keep
    // are covered: a box from 10 to 20 fills 11 pixels each way.
    rasterizer.clip_box(std::clamp(x1, -kFarOff, kFarOff), std::clamp(y1, -kFarOff, kFarOff),
                        std::clamp(x2 + 1.0, -kFarOff, kFarOff), std::clamp(y2 + 1.0, -kFarOff, kFarOff));
}

void RenderContext::line(double x1, double y1, double x2, double y2)
{
    if (!hasPixels() || !Usable(x1) || !Usable(y1) || !Usable(x2) || !Usable(y2))
        return;
    path.remove_all();
    path.move_to(x1, y1);
    path.line_to(x2, y2);
    // The rasterizer accumulates outlines; without the reset, the previous shape would be drawn
    // again with this one.
    rasterizer.reset();
    renderStroke();
}

void RenderContext::rectangle(double x1, double y1, double x2, double y2)
{
    if (!hasPixels() || !Usable(x1) || !Usable(y1) || !Usable(x2) || !Usable(y2))
        return;
    path.remove_all();
    path.move_to(x1, y1);
    path.line_to(x2, y1);
    path.line_to(x2, y2);
    path.line_to(x1, y2);
    path.close_polygon();
    fillAndStroke();
}

void RenderContext::ellipse(double cx, double cy, double rx, double ry)
{
    if (!hasPixels() || !Usable(cx) || !Usable(cy) || !Usable(rx) || !Usable(ry))
        return;
    path.remove_all();
    agg::bezier_arc outline(cx, cy, rx, ry, 0.0, 2.0 * agg::pi);
    path.concat_path(outline);
    // Closing the outline makes the stroke join where it meets itself instead of ending in two
    // caps.
    path.close_polygon();
    fillAndStroke();
}

void RenderContext::arc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    // The angles need only be finite: the kFarOff limit is about pixels.
    if (!hasPixels() || !Usable(cx) || !Usable(cy) || !Usable(rx) || !Usable(ry) || !std::isfinite(start) ||
        !std::isfinite(sweep))
        return;
    path.remove_all();
    agg::bezier_arc outline(cx, cy, rx, ry, start, sweep);
    path.concat_path(outline);
    // The path is left open, so the stroke ends in caps, while the rasterizer closes the outline
    // itself when filling, which gives the chord.
    fillAndStroke();
}

bool RenderContext::pathThrough(const double* xy, int count, int least)
{
    if (!hasPixels() || xy == nullptr || count < least)
        return false;
    // Every coordinate is checked before the path is emptied, so one bad point rejects the whole
    // shape. Three points are read as xy[0] to xy[5]. Callers pass a least of 1 or more, which
    // guarantees the first pair exists.
    for (int i = 0; i < count * 2; ++i)
    {
        if (!Usable(xy[i]))
            return false;
    }
    path.remove_all();
    path.move_to(xy[0], xy[1]);
    for (int i = 1; i < count; ++i)
        path.line_to(xy[2 * i], xy[2 * i + 1]);
    return true;
}

void RenderContext::polygon(const double* xy, int count)
{
    if (!pathThrough(xy, count, 1))
        return;
    path.close_polygon();
    fillAndStroke();
}

void RenderContext::polyline(const double* xy, int count)
{
    if (!pathThrough(xy, count, 2))
        return;
    rasterizer.reset();
    renderStroke();
}

void RenderContext::clear(const Rgba& color)
{
    // Every row of the buffer whichever way its stride runs; the renderer base would clip.
    const agg::int8u pixel[4] = {color.b, color.g, color.r, color.a};
    for (unsigned y = 0; y < buffer.height(); ++y)
    {
        agg::int8u* row = buffer.row_ptr(static_cast<int>(y));
        for (unsigned x = 0; x < buffer.width(); ++x)
            std::memcpy(row + 4 * x, pixel, 4);
    }
}

void RenderContext::fillAndStroke()
{
    // The fill goes first so that the inner half of the outline lies over it. The second reset
    // drops the filled outline, which would otherwise be painted again in the line colour.
    rasterizer.reset();
    renderFill();
    rasterizer.reset();
    renderStroke();
}

void RenderContext::renderFill()
{
    if (fill.a == 0)
        return;
    // Read through curve, not path, because ellipses, arcs and glyph outlines hold Bezier control
    // points that have to be flattened into line segments first.
    rasterizer.add_path(curve);
    renderScanlines(rasterizer, scanline, fill, fillGradientKind == kLinear);
}

void RenderContext::renderStroke()
{
    // Written as a negated comparison so that a NaN width is refused too.
    if (lineRgba.a == 0 || !(lineWidthValue > 0.0) || !Usable(lineWidthValue))
        return;
    rasterizer.add_path(stroke);
    renderScanlines(rasterizer, scanline, lineRgba, false);
}

template <class Source, class Scanline>
void RenderContext::renderScanlines(Source& source, Scanline& lines, const Rgba& color, bool gradient)
{
    if (gradient)
    {
        typedef agg::span_interpolator_linear<> Interpolator;
        typedef agg::span_gradient<Rgba, Interpolator, agg::gradient_x, agg::pod_auto_array<Rgba, 256>>
            Gradient;
        // The matrix takes a pixel back into gradient space, where x is the distance from the
        // start point; that distance picks the table entry. With a length of 100, a pixel 25 along
        // gets entry 25 * 256 / 100 = 64. The color argument plays no part here.
        Interpolator interpolator(fillGradientMatrix);
        agg::gradient_x direction;
        Gradient generator(interpolator, direction, fillGradient, fillGradientD1, fillGradientD2);
        if (blend == kBlendAlpha)
            agg::render_scanlines_aa(source, lines, plainBase, spans, generator);
        else
            agg::render_scanlines_aa(source, lines, compositingBase, spans, generator);
        return;
    }
    // Every mode but kBlendAlpha goes through the compositing format, whose operation setBlendMode
    // has already set.
    if (blend == kBlendAlpha)
    {
        plainSolid.color(color);
        agg::render_scanlines(source, lines, plainSolid);
    }
    else
    {
        compositingSolid.color(color);
        agg::render_scanlines(source, lines, compositingSolid);
    }
}

// Grey glyphs are drawn the way shapes are (render_context_text.cpp).
template void RenderContext::renderScanlines(FreeTypeGlyphEngine::gray8_adaptor_type&,
                                             FreeTypeGlyphEngine::gray8_adaptor_type::embedded_scanline&,
                                             const Rgba&, bool);

void RenderContext::setFillColor(const Rgba& color)
{
    fill = color;
    // Without this, shapes would keep using the gradient table, as renderFill looks at the kind
    // and not at the colour.
    fillGradientKind = kSolid;
}

void RenderContext::setLineColor(const Rgba& color)
{
    lineRgba = color;
}

void RenderContext::noFill()
{
    // Alpha 0 is what renderFill tests. The former colour is overwritten, so callers wanting it
    // back must read fillColor first.
    setFillColor(Rgba(0, 0, 0, 0));
}

void RenderContext::noLine()
{
    setLineColor(Rgba(0, 0, 0, 0));
}

void RenderContext::setLineWidth(double width)
{
    // The width is kept twice: this copy decides whether a stroke is drawn at all, the converter's
    // shapes the outline. Both must change together.
    lineWidthValue = width;
    stroke.width(width);
}

void RenderContext::setBlendMode(int mode)
{
    // Stored unmapped, so blendMode returns the number given, even one that is drawn source-over.
    blend = mode;
    compositingFormat.comp_op(CompositingOperation(mode));
    premultipliedCompositingFormat.comp_op(CompositingOperation(mode));
}

void RenderContext::blendImage(const Image& image, int sx1, int sy1, int sx2, int sy2, double dx, double dy,
                               int alpha)
{
    if (!hasPixels() || !Usable(dx) || !Usable(dy))
        return;
    // AGG's blend takes the source rectangle's far edges one past; kept within the picture, that
    // cannot overflow.
    sx2 = std::min(sx2, static_cast<int>(image.width()) - 1);
    sy2 = std::min(sy2, static_cast<int>(image.height()) - 1);
    // Also ends the call for an empty picture, whose far edges have just become -1.
    if (sx1 > sx2 || sy1 > sy2)
        return;
    // AGG wants the shift from source to destination, not the destination itself: with sx1 = 10
    // and dx = 100.7 it is 90, which puts column 10 at 100. The 64-bit subtraction cannot overflow
    // whatever sx1 is, and the range test makes the later casts to int exact.
    const int64_t offsetX = static_cast<int64_t>(std::trunc(dx)) - sx1;
    const int64_t offsetY = static_cast<int64_t>(std::trunc(dy)) - sy1;
    if (std::llabs(offsetX) > INT32_MAX / 2 || std::llabs(offsetY) > INT32_MAX / 2)
        return;
    // Copies the view of the picture, not its pixels.
    Image source(image);
    const PremultipliedBgraPixelFormat picture(source);
    const agg::rect_i area(sx1, sy1, sx2, sy2);
    const agg::cover_type cover = static_cast<agg::cover_type>(std::clamp(alpha, 0, 255));
    if (blend == kBlendAlpha)
        premultipliedBase.blend_from(picture, &area, static_cast<int>(offsetX), static_cast<int>(offsetY),
                                     cover);
    else
        premultipliedCompositingBase.blend_from(picture, &area, static_cast<int>(offsetX),
                                                static_cast<int>(offsetY), cover);
}

void RenderContext::blendImage(const Image& image, double dx, double dy, int alpha)
{
    blendImage(image, 0, 0, static_cast<int>(image.width()) - 1, static_cast<int>(image.height()) - 1, dx, dy,
               alpha);
}

void RenderContext::fillLinearGradient(double x1, double y1, double x2, double y2, const Rgba& c1,
                                       const Rgba& c2)
{
    if (!Usable(x1) || !Usable(y1) || !Usable(x2) || !Usable(y2))
    {
        // Shapes drawn after a refused gradient stay unfilled rather than taking on the previous
        // fill.
        noFill();
        return;
    }
    // Entry 0 is c1 and 255 is c2; 1 to 254 go from c1 towards c2 in AGG's 8-bit steps, with
    // arithmetic shifts (floor) for falling channels.
    fillGradient[0] = c1;
    for (int i = 1; i < 255; ++i)
    {
        // For a channel going from 0 to 255, entry 1 has k = 0 and still equals c1, entry 128 has
        // k = 128 and gives 127, and entry 254 has k = 255 and gives 254. The steps stop short of
        // c2, so the last entry is set outright.
        const double t = (i - 1) / 254.0;
        const int k = static_cast<int>(t * 256 + 0.5);
        auto step = [k](int from, int to)
        { return static_cast<agg::int8u>(from + (((to - from) * k) >> 8)); };
        fillGradient[i] = Rgba(step(c1.r, c2.r), step(c1.g, c2.g), step(c1.b, c2.b), step(c1.a, c2.a));
    }
    fillGradient[255] = c2;
    // Built as gradient space to surface, then inverted. Rotation must precede translation, or the
    // start point would swing round the origin. From (10, 10) to (10, 110), pixel (10, 60) maps
    // back to x = 50, halfway to fillGradientD2 = 100.
    fillGradientMatrix.reset();
    fillGradientMatrix *= agg::trans_affine_rotation(std::atan2(y2 - y1, x2 - x1));
    fillGradientMatrix *= agg::trans_affine_translation(x1, y1);
    fillGradientMatrix.invert();
    fillGradientD1 = 0.0;
    fillGradientD2 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    fillGradientKind = kLinear;
    // Only the fill's alpha is looked at once a gradient is set: opaque, so the fill is drawn.
    fill = Rgba(0, 0, 0, 255);
}

} // namespace Tessim
