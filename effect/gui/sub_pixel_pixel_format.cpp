/*
 * Blends solid-colour glyph spans into a BGRA buffer one colour channel at a time, with both span
 * methods going through BlendSubPixel().
 */
#include "effect/gui/sub_pixel_pixel_format.h"

namespace Tessim
{

namespace
{

// x must not be negative. For x = 7 the pixel is 2 and the third is 1, so green at byte 9 changes.
void BlendSubPixel(agg::int8u* row, int x, const agg::rgba8& c, unsigned cover)
{
    const int third = x % 3;
    // Red sits in byte 2 of a BGRA pixel, green in 1, blue in 0.
    agg::int8u* byte = row + (x / 3) * 4 + (2 - third);
    const int component = third == 0 ? c.r : third == 1 ? c.g : c.b;
    // The weight tops out at 255, so full cover takes a byte from 100 towards 200 only to 199.
    const int w = static_cast<int>(((cover + 1) * c.a) >> 8);
    *byte = static_cast<agg::int8u>((*byte * 256 + (component - *byte) * w) >> 8);
}

} // namespace

void SubPixelBgraPixelFormat::blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover)
{
    if (c.a == 0)
        return;
    agg::int8u* row = buffer->row_ptr(y);
    for (unsigned i = 0; i < len; ++i)
        BlendSubPixel(row, x + static_cast<int>(i), c, cover);
}

void SubPixelBgraPixelFormat::blend_solid_hspan(int x, int y, unsigned len, const color_type& c,
                                                const agg::int8u* covers)
{
    if (c.a == 0)
        return;
    agg::int8u* row = buffer->row_ptr(y);
    for (unsigned i = 0; i < len; ++i)
        BlendSubPixel(row, x + static_cast<int>(i), c, covers[i]);
}

} // namespace Tessim
