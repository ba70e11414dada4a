#include "sdk/vstgui/draw_context.h"

#include "sdk/vstgui/text_renderer.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <algorithm>

namespace VSTGUI
{

struct CDrawContext::Renderer
{
    Renderer(uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
        : buffer(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride), format(buffer),
          base(format)
    {
    }

    agg::rendering_buffer buffer;
    agg::pixfmt_bgra32_pre format;
    agg::renderer_base<agg::pixfmt_bgra32_pre> base;
    detail::TextLayout layout;
};

namespace
{

agg::rgba8 Premultiplied(const CColor& color)
{
    agg::rgba8 c(color.red, color.green, color.blue, color.alpha);
    c.premultiply();
    return c;
}

} // namespace

CDrawContext::CDrawContext(uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      renderer_(new Renderer(pixels, width_, height_, stride))
{
    resetClipRect();
}

CDrawContext::~CDrawContext() = default;

void CDrawContext::resetClipRect()
{
    clip_ = CRect(0, 0, width_, height_);
    renderer_->base.reset_clipping(true);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    clip_ = toDevice(clip);
    clip_.bound(CRect(0, 0, width_, height_));
    if (clip_.isEmpty())
        renderer_->base.clip_box(1, 1, 0, 0); // nothing inside
    else
        renderer_->base.clip_box(clip_.left, clip_.top, clip_.right - 1, clip_.bottom - 1);
}

CRect CDrawContext::getClipRect() const
{
    CRect clip = clip_;
    return clip.offset(-offset_.x, -offset_.y);
}

void CDrawContext::setFont(const CFontRef font, int32_t size, int32_t face)
{
    if (font != nullptr)
    {
        fontSize_ = font->getSize();
        fontFace_ = font->getStyle();
    }
    if (size > 0)
        fontSize_ = size;
    if (face >= 0)
        fontFace_ = face;
}

void CDrawContext::fillRect(const CRect& rect)
{
    const CRect r = toDevice(rect);
    if (r.isEmpty() || fillColor_.alpha == 0)
        return;
    renderer_->base.blend_bar(r.left, r.top, r.right - 1, r.bottom - 1, Premultiplied(fillColor_),
                              agg::cover_full);
}

void CDrawContext::drawRect(const CRect& rect)
{
    const CRect r = toDevice(rect);
    if (r.isEmpty() || frameColor_.alpha == 0)
        return;
    const agg::rgba8 c = Premultiplied(frameColor_);
    auto& base = renderer_->base;
    base.blend_hline(r.left, r.top, r.right - 1, c, agg::cover_full);
    if (r.bottom - 1 > r.top)
        base.blend_hline(r.left, r.bottom - 1, r.right - 1, c, agg::cover_full);
    if (r.bottom - 2 > r.top)
    {
        base.blend_vline(r.left, r.top + 1, r.bottom - 2, c, agg::cover_full);
        if (r.right - 1 > r.left)
            base.blend_vline(r.right - 1, r.top + 1, r.bottom - 2, c, agg::cover_full);
    }
}

void CDrawContext::lineTo(const CPoint& point)
{
    const CPoint from = pen_;
    pen_ = point;
    if (frameColor_.alpha == 0 || lineWidth_ <= 0)
        return;
    // Through the pixels' centres, so a one-pixel line along a row covers that row.
    agg::path_storage path;
    path.move_to(from.x + offset_.x + 0.5, from.y + offset_.y + 0.5);
    path.line_to(point.x + offset_.x + 0.5, point.y + offset_.y + 0.5);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(lineWidth_);
    stroke.line_cap(agg::round_cap);
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    rasterizer.add_path(stroke);
    agg::render_scanlines_aa_solid(rasterizer, scanline, renderer_->base, Premultiplied(frameColor_));
}

int32_t CDrawContext::getStringWidth(const char* utf8)
{
    detail::TextLayout& layout = renderer_->layout;
    if (!detail::LayOutText(utf8, fontSize_, (fontFace_ & kBoldFace) != 0, layout))
        return 0;
    return layout.width;
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, bool opaque, CHoriTxtAlign align)
{
    if (opaque)
        fillRect(rect);
    detail::TextLayout& layout = renderer_->layout;
    if (utf8 == nullptr || !detail::LayOutText(utf8, fontSize_, (fontFace_ & kBoldFace) != 0, layout))
        return;
    const CRect r = toDevice(rect);
    int32_t x = r.left;
    if (align == kCenterText)
        x += (r.getWidth() - layout.width) / 2;
    else if (align == kRightText)
        x += r.getWidth() - layout.width;
    const int32_t baseline = r.top + (r.getHeight() + layout.ascent - layout.descent + 1) / 2;

    // Cut to the rectangle as well as to the clip.
    CRect cut = r;
    cut.bound(clip_);
    if (cut.isEmpty())
        return;
    auto& base = renderer_->base;
    const agg::rect_i saved = base.clip_box();
    base.clip_box(cut.left, cut.top, cut.right - 1, cut.bottom - 1);
    const agg::rgba8 color = Premultiplied(fontColor_);
    for (const detail::PlacedGlyph& placed : layout.glyphs)
    {
        const detail::Glyph& g = *placed.glyph;
        const int32_t left = x + placed.x + g.left;
        const int32_t top = baseline - g.top;
        for (int32_t row = 0; row < g.rows; ++row)
            base.blend_solid_hspan(left, top + row, g.width, color,
                                   g.coverage.data() +
                                       static_cast<size_t>(row) * static_cast<size_t>(g.width));
    }
    base.clip_box(saved.x1, saved.y1, saved.x2, saved.y2);
}

void CDrawContext::drawPixels(const uint8_t* pixels, int32_t width, int32_t height, const CRect& rect,
                              const CPoint& offset)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const CRect r = toDevice(rect);
    // The part of the picture that lands in rect.
    const int32_t sourceLeft = std::max(offset.x, 0);
    const int32_t sourceTop = std::max(offset.y, 0);
    const int32_t columns = std::min(r.getWidth() - (sourceLeft - offset.x), width - sourceLeft);
    const int32_t rows = std::min(r.getHeight() - (sourceTop - offset.y), height - sourceTop);
    if (columns <= 0 || rows <= 0)
        return;
    // Read only: AGG's source formats take a writable buffer.
    agg::rendering_buffer source(const_cast<uint8_t*>(pixels), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), width * 4);
    agg::pixfmt_bgra32_pre sourceFormat(source);
    agg::rect_i part(sourceLeft, sourceTop, sourceLeft + columns - 1, sourceTop + rows - 1);
    // Source pixel (x, y) lands at (x + dx, y + dy).
    renderer_->base.blend_from(sourceFormat, &part, r.left - offset.x, r.top - offset.y);
}

} // namespace VSTGUI
