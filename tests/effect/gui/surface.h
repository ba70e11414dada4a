#pragma once
// A block of BGRA pixels with a render context attached, for the tests that draw into memory.

#include "effect/gui/font_desc.h"
#include "effect/gui/render_context.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace guitest
{

// One pixel as it lies in memory.
struct Bgra
{
    uint8_t b, g, r, a;

    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
    bool operator!=(const Bgra& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Bgra& p)
{
    return out << "(r " << int(p.r) << ", g " << int(p.g) << ", b " << int(p.b) << ", a " << int(p.a) << ")";
}

// The pixels that differ from the untouched colour and their bounding box.
struct Changes
{
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Over a picture of width × height whose pixel at (x, y), y downwards, at(x, y) answers.
template <class PixelAt> Changes FindChanges(int width, int height, PixelAt at, Bgra untouched)
{
    Changes c;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (at(x, y) == untouched)
                continue;
            ++c.count;
            c.left = x < c.left ? x : c.left;
            c.top = y < c.top ? y : c.top;
            c.right = x > c.right ? x : c.right;
            c.bottom = y > c.bottom ? y : c.bottom;
        }
    }
    return c;
}

// Rows top to bottom in memory unless made with a negative stride (row 0 last in memory).
struct Surface
{
    Surface(int width, int height, Bgra fill, bool bottomUp = false)
        : width(width), height(height), bottomUp(bottomUp), pixels(static_cast<size_t>(width * height), fill)
    {
        context.attach(reinterpret_cast<uint8_t*>(pixels.data()), width, height,
                       bottomUp ? -width * 4 : width * 4);
    }

    // The pixel at (x, y) of the picture, y downwards.
    Bgra& at(int x, int y)
    {
        return pixels[static_cast<size_t>((bottomUp ? height - 1 - y : y) * width + x)];
    }

    typedef guitest::Changes Changes;
    Changes changedFrom(Bgra untouched)
    {
        return FindChanges(
            width, height, [this](int x, int y) { return at(x, y); }, untouched);
    }

    int width;
    int height;
    bool bottomUp;
    std::vector<Bgra> pixels;
    Tessim::RenderContext context;
};

// The pixel at (x, y), y downwards, of whatever a render context is attached to, read through
// the stride it was given (so the top row of a bottom-up buffer is row 0).
inline Bgra PixelAt(const Tessim::RenderContext& context, int x, int y)
{
    const Tessim::RenderContext::AttachedBuffer& b = context.attachedBuffer();
    agg::rendering_buffer rows(b.pixels, b.width, b.height, b.stride);
    const uint8_t* p = rows.row_ptr(y) + 4 * x;
    return Bgra{p[0], p[1], p[2], p[3]};
}

inline Changes ChangedFrom(const Tessim::RenderContext& context, Bgra untouched)
{
    const Tessim::RenderContext::AttachedBuffer& b = context.attachedBuffer();
    return FindChanges(
        static_cast<int>(b.width), static_cast<int>(b.height),
        [&context](int x, int y) { return PixelAt(context, x, y); }, untouched);
}

// Selects the font in the render context as the draw context does: its name and own bytes.
inline void SelectFont(Tessim::RenderContext& context, const Tessim::CFontDesc& font, int mode, double height)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    font.getFontData(data, size);
    context.SetRenderFont(font.getName(), data, size, mode, height, 0.0);
}

constexpr Bgra kWhite{255, 255, 255, 255};
constexpr Bgra kBlack{0, 0, 0, 255};

} // namespace guitest
