#pragma once
// The render context's 32-bit pixel formats (memory order blue, green, red, alpha) as AGG
// pixel-format classes, so AGG's renderer base, scanline renderers and image blending drive them.
// The blending arithmetic is ours: the installed AGG blends with rounding, while the editor's
// pictures and controls are drawn with the truncating 8-bit forms below, byte for byte.
//
// Threads: a pixel format is used by the thread that draws with it, the GUI thread.

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_pixfmt_base.h"
#include "agg_rendering_buffer.h"

#include <cstdint>

namespace Tessim
{

// Non-premultiplied colours (shapes, gradients, grey text). With coverage c and colour alpha a the
// weight is w = ((c + 1) * a) >> 8; above 254 the pixel becomes the colour, opaque; otherwise
// each channel moves by ((colour - pixel) * w + (pixel << 8)) >> 8 and the alpha becomes
// w - ((alpha * w + 255) >> 8) + alpha. A colour of alpha 0 draws nothing.
struct PlainBgraBlender
{
    static void blend(uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned a, unsigned cover)
    {
        if (a == 0)
            return;
        const int w = static_cast<int>(((cover + 1) * a) >> 8);
        if (w > 254)
        {
            p[agg::order_bgra::R] = static_cast<uint8_t>(r);
            p[agg::order_bgra::G] = static_cast<uint8_t>(g);
            p[agg::order_bgra::B] = static_cast<uint8_t>(b);
            p[agg::order_bgra::A] = 255;
            return;
        }
        p[agg::order_bgra::R] = Channel(p[agg::order_bgra::R], r, w);
        p[agg::order_bgra::G] = Channel(p[agg::order_bgra::G], g, w);
        p[agg::order_bgra::B] = Channel(p[agg::order_bgra::B], b, w);
        const int alpha = p[agg::order_bgra::A];
        p[agg::order_bgra::A] = static_cast<uint8_t>(w - ((alpha * w + 255) >> 8) + alpha);
    }

private:
    static uint8_t Channel(int pixel, unsigned colour, int w)
    {
        return static_cast<uint8_t>(((static_cast<int>(colour) - pixel) * w + (pixel << 8)) >> 8);
    }
};

// Premultiplied source pixels s of alpha sa (pictures) at a global alpha g. At g = 255: sa = 0
// leaves the pixel d, sa = 255 copies s, opaque, otherwise each channel becomes
// (d * (255 - sa) >> 8) + s. Below 255 the weight is g + 1: k = 255 - ((g + 1) * sa >> 8) and each
// channel becomes (d * k + (g + 1) * s) >> 8 (k = 0 copies s, opaque). The alpha becomes
// 255 - ((255 - da) * k >> 8), k being 255 - sa at full global alpha. Channels of a source that
// is not properly premultiplied stop at 255.
struct PremultipliedBgraBlender
{
    static void blend(uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned sa, unsigned cover)
    {
        if (sa == 0)
            return;
        const unsigned k = cover == 255 ? 255 - sa : 255 - (((cover + 1) * sa) >> 8);
        if (k == 0)
        {
            p[agg::order_bgra::R] = static_cast<uint8_t>(r);
            p[agg::order_bgra::G] = static_cast<uint8_t>(g);
            p[agg::order_bgra::B] = static_cast<uint8_t>(b);
            p[agg::order_bgra::A] = 255;
            return;
        }
        if (cover == 255)
        {
            p[agg::order_bgra::R] = Saturate(((p[agg::order_bgra::R] * k) >> 8) + r);
            p[agg::order_bgra::G] = Saturate(((p[agg::order_bgra::G] * k) >> 8) + g);
            p[agg::order_bgra::B] = Saturate(((p[agg::order_bgra::B] * k) >> 8) + b);
        }
        else
        {
            const unsigned weight = cover + 1;
            p[agg::order_bgra::R] = Saturate((p[agg::order_bgra::R] * k + weight * r) >> 8);
            p[agg::order_bgra::G] = Saturate((p[agg::order_bgra::G] * k + weight * g) >> 8);
            p[agg::order_bgra::B] = Saturate((p[agg::order_bgra::B] * k + weight * b) >> 8);
        }
        p[agg::order_bgra::A] = static_cast<uint8_t>(255 - (((255 - p[agg::order_bgra::A]) * k) >> 8));
    }

private:
    static uint8_t Saturate(unsigned v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }
};

// A 32-bit BGRA buffer blended by Blender: the parts of AGG's pixel-format interface that the
// renderer base, the solid and span scanline renderers and image blending use.
template <class Blender> class BgraPixelFormat
{
public:
    typedef agg::pixfmt_rgba_tag pixfmt_category;
    typedef agg::rendering_buffer rbuf_type;
    typedef rbuf_type::row_data row_data;
    typedef agg::rgba8 color_type;
    typedef agg::order_bgra order_type;
    typedef color_type::value_type value_type;
    typedef color_type::calc_type calc_type;
    enum
    {
        num_components = 4,
        pix_step = 4,
        pix_width = 4
    };

    struct pixel_type
    {
        uint8_t c[4];

        color_type get() const
        {
            return color_type(c[order_type::R], c[order_type::G], c[order_type::B], c[order_type::A]);
        }
        pixel_type* advance(int n) { return this + n; }
        const pixel_type* advance(int n) const { return this + n; }
    };

    explicit BgraPixelFormat(rbuf_type& buffer) : buffer(&buffer) {}

    unsigned width() const { return buffer->width(); }
    unsigned height() const { return buffer->height(); }
    int stride() const { return buffer->stride(); }
    agg::int8u* row_ptr(int y) { return buffer->row_ptr(y); }
    const agg::int8u* row_ptr(int y) const { return buffer->row_ptr(y); }
    row_data row(int y) const { return buffer->row(y); }
    agg::int8u* pix_ptr(int x, int y) { return buffer->row_ptr(y) + x * pix_width; }
    const agg::int8u* pix_ptr(int x, int y) const { return buffer->row_ptr(y) + x * pix_width; }
    pixel_type* pix_value_ptr(int x, int y, unsigned) { return reinterpret_cast<pixel_type*>(pix_ptr(x, y)); }
    const pixel_type* pix_value_ptr(int x, int y) const
    {
        return reinterpret_cast<const pixel_type*>(pix_ptr(x, y));
    }

    void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover)
    {
        agg::int8u* p = pix_ptr(x, y);
        for (; len > 0; --len, p += pix_width)
            Blender::blend(p, c.r, c.g, c.b, c.a, cover);
    }

    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers)
    {
        agg::int8u* p = pix_ptr(x, y);
        for (; len > 0; --len, p += pix_width)
            Blender::blend(p, c.r, c.g, c.b, c.a, *covers++);
    }

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const agg::int8u* covers,
                           agg::int8u cover)
    {
        agg::int8u* p = pix_ptr(x, y);
        for (; len > 0; --len, p += pix_width, ++colors)
            Blender::blend(p, colors->r, colors->g, colors->b, colors->a,
                           covers != nullptr ? *covers++ : cover);
    }

    // Blends len pixels of another BGRA surface, at a global alpha of cover.
    template <class Source>
    void blend_from(const Source& from, int xdst, int ydst, int xsrc, int ysrc, unsigned len,
                    agg::int8u cover)
    {
        const typename Source::pixel_type* source = from.pix_value_ptr(xsrc, ysrc);
        if (source == nullptr)
            return;
        agg::int8u* p = pix_ptr(xdst, ydst);
        for (; len > 0; --len, p += pix_width, ++source)
        {
            const color_type s = source->get();
            Blender::blend(p, s.r, s.g, s.b, s.a, cover);
        }
    }

private:
    rbuf_type* buffer;
};

typedef BgraPixelFormat<PlainBgraBlender> PlainBgraPixelFormat;
typedef BgraPixelFormat<PremultipliedBgraBlender> PremultipliedBgraPixelFormat;

} // namespace Tessim
