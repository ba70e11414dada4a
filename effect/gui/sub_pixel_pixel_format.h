#pragma once
// The pixel format of sub-pixel text: a BGRA buffer addressed by thirds of a pixel, so glyph
// coverage at three samples a pixel lands on the colour channel under it. Sub-pixel x covers
// pixel x / 3; its left third drives red, the middle third green, the right third blue (memory
// bytes 2, 1 and 0), each with the matching component of the colour. With coverage c and colour
// alpha a the weight is w = ((c + 1) * a) >> 8 and the byte becomes
// (byte * 256 + (component - byte) * w) >> 8. The alpha byte is never touched, and a colour of
// alpha 0 draws nothing. The addressable range is 0 .. 3 * width - 3.
//
// Threads: GUI thread only.

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_rendering_buffer.h"

#include <cstdint>

namespace Tessim
{

class SubPixelBgraPixelFormat
{
public:
    typedef agg::rendering_buffer rbuf_type;
    typedef rbuf_type::row_data row_data;
    typedef agg::rgba8 color_type;

    explicit SubPixelBgraPixelFormat(rbuf_type& buffer) : buffer(&buffer) {}

    unsigned width() const { return buffer->width() > 0 ? buffer->width() * 3 - 2 : 0; }
    unsigned height() const { return buffer->height(); }

    void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover);
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers);

private:
    rbuf_type* buffer;
};

} // namespace Tessim
