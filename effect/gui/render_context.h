#pragma once
// The anti-aliased 2D renderer behind the draw context: attached to a block of 32-bit pixels
// (memory order blue, green, red, alpha; a negative stride makes row 0 the last row in memory, the
// top of a bottom-up picture), it draws shapes, strokes, a linear gradient, premultiplied
// pictures, blurs and text into it with AGG, clipped to its clip box.
//
// Coordinates are surface pixels, x to the right and y downwards: nothing in the editor moves
// the renderer's world transform, so world and screen units are the same. A 1-pixel line on an
// integer coordinate covers two half pixels; callers that want crisp lines pass pixel centres.
// A non-finite coordinate, size or angle draws nothing (AGG would round it to an undefined
// value), nor does one beyond kFarOff, nor drawing before attach.
//
// Threads and lifetime: GUI thread only. The render context does not own the pixels it is
// attached to; they must outlive the attachment. Font data given to SetRenderFont must stay alive
// while the glyph engine has that face open (faces are kept until the render context goes).

#include "effect/gui/bgra_pixel_format.h"
#include "effect/gui/free_type_glyph_engine.h"
#include "effect/gui/sub_pixel_pixel_format.h"

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_conv_curve.h"
#include "agg_conv_stroke.h"
#include "agg_font_cache_manager.h"
#include "agg_path_storage.h"
#include "agg_pixfmt_rgba.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_rasterizer_sl_clip.h"
#include "agg_renderer_base.h"
#include "agg_renderer_scanline.h"
#include "agg_rendering_buffer.h"
#include "agg_scanline_u.h"
#include "agg_span_allocator.h"
#include "agg_trans_affine.h"

#include <cstdint>

namespace Tessim
{

class RenderContext
{
public:
    // Colours are given and kept as red, green, blue, alpha.
    typedef agg::rgba8 Rgba;
    // A picture to blend: a rendering buffer over 32-bit BGRA pixels premultiplied by alpha.
    typedef agg::rendering_buffer Image;

    // Plain alpha blending; any other blend mode is one of AGG's compositing operations, numbered
    // clear 0, src 1, dst 2, src-over 3, ... plus 12, minus 13, ... invert-rgb 27.
    static constexpr int kBlendAlpha = 28;
    static constexpr int kBlendPlus = 12;

    // Text alignment: x 0 left, 1 right, 2 centre; y 0 baseline, 1 top, 2 middle of the capitals.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCenter = 2;
    static constexpr int kAlignBaseline = 0;
    static constexpr int kAlignTop = 1;
    static constexpr int kAlignMiddle = 2;

    // Coordinates and sizes beyond this many pixels are no surface's, and AGG's fixed point would
    // overflow on them: like non-finite ones, they draw nothing.
    static constexpr double kFarOff = 1.0e6;

    // The pixels as attach was given them; bitmaps build their own view of the same pixels from it.
    struct AttachedBuffer
    {
        uint8_t* pixels;
        uint32_t width;
        uint32_t height;
        int32_t stride;
    };

    RenderContext();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Attaches the pixels and resets the drawing state: whole-buffer clip, line width 1, black
    // line and white fill without gradient, round caps and joins, text aligned left and top,
    // glyphs flipped to y downwards, plain alpha blending.
    void attach(uint8_t* pixels, uint32_t width, uint32_t height, int32_t stride);
    const AttachedBuffer& attachedBuffer() const { return attached; }

    // Pixels are kept from (trunc(x1), trunc(y1)) to (trunc(x2), trunc(y2)), both corners
    // included, within the buffer; shapes are cut at the exact edges x1, y1 and one pixel beyond
    // x2, y2. A box with a non-finite edge is ignored.
    void clipBox(double x1, double y1, double x2, double y2);

    // A stroke with the line colour and width, never filled.
    void line(double x1, double y1, double x2, double y2);
    // Shapes are filled with the fill colour or gradient when the fill is visible, then outlined
    // with the line colour when it is visible and the line width is positive.
    void rectangle(double x1, double y1, double x2, double y2);
    void ellipse(double cx, double cy, double rx, double ry);
    // An open arc from start over sweep (radians); its fill fills the chord.
    void arc(double cx, double cy, double rx, double ry, double start, double sweep);
    // count points as x, y pairs, closed.
    void polygon(const double* xy, int count);
    // An open path through count points (x, y pairs), stroked with the line colour and width,
    // never filled or closed.
    void polyline(const double* xy, int count);
    // Overwrites every attached pixel with the colour: no blending, no clip.
    void clear(const Rgba& color);

    // Each switches its gradient off; noFill and noLine make the colour invisible.
    void setFillColor(const Rgba& color);
    void setLineColor(const Rgba& color);
    void noFill();
    void noLine();
    const Rgba& fillColor() const { return fill; }
    const Rgba& lineColor() const { return lineRgba; }
    void setLineWidth(double width);
    double lineWidth() const { return lineWidthValue; }
    // Applies to shapes, text and pictures.
    void setBlendMode(int mode);
    int blendMode() const { return blend; }

    // Blends the picture's rectangle (sx1, sy1)-(sx2, sy2), corners included, with its top-left
    // at (trunc(dx), trunc(dy)), at a global alpha of 0 to 255.
    void blendImage(const Image& image, int sx1, int sy1, int sx2, int sy2, double dx, double dy, int alpha);
    void blendImage(const Image& image, double dx, double dy, int alpha);
    // Blurs the pixels (x1, y1)-(x2, y2), corners included, in place with AGG's stack blur of
    // radius round(rx) across and round(ry) down (0 to 254; 0 leaves that direction).
    void blur(int x1, int y1, int x2, int y2, double rx, double ry);
    // The fill becomes a gradient from c1 at (x1, y1) to c2 at (x2, y2), constant beyond.
    void fillLinearGradient(double x1, double y1, double x2, double y2, const Rgba& c1, const Rgba& c2);

    // Text. The font is selected with its name, file bytes, glyph rendering mode (0 mono, 1 grey,
    // 2 sub-pixel, 3 outline), height in pixels and angle (radians, outlines only). Texts are
    // UTF-8 (a byte that is no UTF-8 stands for its Latin-1 character); characters without a glyph
    // are skipped. Text takes the fill colour (outline text is also stroked).
    void SetRenderFont(const char* name, const uint8_t* data, uint32_t dataSize, int mode, double height,
                       double angle);
    double textWidth(const char* text);
    void text(double x, double y, const char* text);
    void setTextAlignment(int alignX, int alignY);
    int textAlignmentX() const { return textAlignX; }
    int textAlignmentY() const { return textAlignY; }
    // Hinting for the next font selection: 1 FreeType's hinter, 2 the automatic hinter, else none.
    void setTextHints(int hints) { textHints = hints; }
    int getTextHints() const { return textHints; }
    void setTextAngle(double angle) { textAngle = angle; }
    double getTextAngle() const { return textAngle; }
    double fontHeight() const { return fontHeightValue; }
    double fontAscent() const;
    double fontDescent() const;
    FreeTypeGlyphEngine& fontEngine() { return engine; }

private:
    typedef agg::pixfmt_custom_blend_rgba<agg::comp_op_adaptor_rgba<agg::rgba8, agg::order_bgra>,
                                          agg::rendering_buffer>
        CompositingFormat;
    typedef agg::pixfmt_custom_blend_rgba<agg::comp_op_adaptor_rgba_pre<agg::rgba8, agg::order_bgra>,
                                          agg::rendering_buffer>
        PremultipliedCompositingFormat;
    typedef agg::renderer_base<PlainBgraPixelFormat> PlainBase;
    typedef agg::renderer_base<CompositingFormat> CompositingBase;
    typedef agg::renderer_base<PremultipliedBgraPixelFormat> PremultipliedBase;
    typedef agg::renderer_base<PremultipliedCompositingFormat> PremultipliedCompositingBase;
    typedef agg::renderer_base<SubPixelBgraPixelFormat> SubPixelBase;
    typedef agg::conv_curve<agg::path_storage> Curve;
    // Clipping in doubles before AGG converts to its fixed point keeps far-off coordinates exact.
    typedef agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> Rasterizer;
    typedef agg::font_cache_manager<FreeTypeGlyphEngine> FontCache;

    enum GradientKind
    {
        kSolid = 0,
        kLinear = 1
    };

    // The path through count points (at least least of them, every coordinate usable); false,
    // with the path untouched, when there is nothing to draw.
    bool pathThrough(const double* xy, int count, int least);
    void fillAndStroke();
    void renderFill();
    void renderStroke();
    template <class Source, class Scanline>
    void renderScanlines(Source& source, Scanline& lines, const Rgba& color, bool gradient);
    void resetClipping();
    bool hasPixels() const;
    static bool Usable(double v);
    bool textDrawable() const;
    const agg::glyph_cache* glyphOf(uint32_t codePoint);

    agg::rendering_buffer buffer;
    PlainBgraPixelFormat plainFormat;
    CompositingFormat compositingFormat;
    PremultipliedBgraPixelFormat premultipliedFormat;
    PremultipliedCompositingFormat premultipliedCompositingFormat;
    PlainBase plainBase;
    CompositingBase compositingBase;
    PremultipliedBase premultipliedBase;
    PremultipliedCompositingBase premultipliedCompositingBase;
    SubPixelBgraPixelFormat subPixelFormat;
    SubPixelBase subPixelBase;
    agg::renderer_scanline_aa_solid<PlainBase> plainSolid;
    agg::renderer_scanline_aa_solid<CompositingBase> compositingSolid;
    agg::renderer_scanline_aa_solid<SubPixelBase> subPixelSolid;
    agg::span_allocator<Rgba> spans;

    int blend = kBlendAlpha;
    agg::scanline_u8 scanline;
    Rasterizer rasterizer;

    Rgba fill{255, 255, 255, 255};
    Rgba lineRgba{0, 0, 0, 255};
    agg::pod_auto_array<Rgba, 256> fillGradient;
    int fillGradientKind = kSolid;
    agg::trans_affine fillGradientMatrix;
    double fillGradientD1 = 0.0;
    double fillGradientD2 = 100.0;

    double textAngle = 0.0;
    int textAlignX = kAlignLeft;
    int textAlignY = kAlignTop;
    int textHints = 2;
    double fontHeightValue = 0.0;
    int glyphMode = 2;

    double lineWidthValue = 1.0;
    agg::path_storage path;
    Curve curve;
    agg::conv_stroke<Curve> stroke;

    FreeTypeGlyphEngine engine;
    FontCache fontCache;

    AttachedBuffer attached{nullptr, 0, 0, 0};
};

} // namespace Tessim
