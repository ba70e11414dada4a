#include "tools/picture_generator/canvas.h"

// AGG's rasterizer reads a vertex's coordinates only for commands that set them, which GCC cannot
// see through once it inlines the vertex sources.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <agg_basics.h>
#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_rounded_rect.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>

namespace pictures
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

using PixelFormat = agg::pixfmt_rgba32_pre;
using Renderer = agg::renderer_base<PixelFormat>;

agg::rgba8 Premultiplied(Color c)
{
    agg::rgba8 p(c.r, c.g, c.b, c.a);
    p.premultiply();
    return p;
}

int Channel(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// Fills a shape with a paint evaluated at each pixel's centre.
class PaintSpans
{
public:
    explicit PaintSpans(const Paint& paint) : paint_(paint) {}
    void prepare() {}
    void generate(agg::rgba8* span, int x, int y, unsigned length)
    {
        for (unsigned i = 0; i < length; ++i)
            span[i] = Premultiplied(paint_(x + i + 0.5, y + 0.5));
    }

private:
    const Paint& paint_;
};

class Surface
{
public:
    Surface(std::vector<uint8_t>& pixels, int width, int height)
        : buffer_(pixels.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), width * 4),
          format_(buffer_), renderer_(format_)
    {
    }

    Renderer& renderer() { return renderer_; }

    template <class Shape> void Fill(Shape& shape, Color c)
    {
        agg::rasterizer_scanline_aa<> rasterizer;
        agg::scanline_u8 scanline;
        rasterizer.add_path(shape);
        agg::render_scanlines_aa_solid(rasterizer, scanline, renderer_, Premultiplied(c));
    }

    template <class Shape> void Fill(Shape& shape, const Paint& paint)
    {
        agg::rasterizer_scanline_aa<> rasterizer;
        agg::scanline_u8 scanline;
        agg::span_allocator<agg::rgba8> allocator;
        PaintSpans spans(paint);
        rasterizer.add_path(shape);
        agg::render_scanlines_aa(rasterizer, scanline, renderer_, allocator, spans);
    }

private:
    agg::rendering_buffer buffer_;
    PixelFormat format_;
    Renderer renderer_;
};

agg::path_storage PolygonPath(const std::vector<Point>& points, bool close)
{
    agg::path_storage path;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (i == 0)
            path.move_to(points[i].x, points[i].y);
        else
            path.line_to(points[i].x, points[i].y);
    }
    if (close && !points.empty())
        path.close_polygon();
    return path;
}

agg::rounded_rect RoundRect(const Rect& r, double radius)
{
    agg::rounded_rect shape(r.left, r.top, r.right, r.bottom, radius);
    shape.normalize_radius();
    return shape;
}

} // namespace

Color WithAlpha(Color c, int alpha)
{
    c.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return c;
}

Color Mix(Color a, Color b, double t)
{
    return Rgb(Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t),
               Channel(a.a + (b.a - a.a) * t));
}

Paint VerticalGradient(double top, Color atTop, double bottom, Color atBottom)
{
    return [=](double, double y)
    { return Mix(atTop, atBottom, std::clamp((y - top) / (bottom - top), 0.0, 1.0)); };
}

Paint RadialGradient(double cx, double cy, double radius, Color atCentre, Color atEdge)
{
    return [=](double x, double y)
    { return Mix(atCentre, atEdge, std::min(1.0, std::hypot(x - cx, y - cy) / radius)); };
}

Point OnCircle(double cx, double cy, double radius, double degrees)
{
    const double a = degrees * kPi / 180;
    return {cx + radius * std::sin(a), cy - radius * std::cos(a)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)
{
}

void Canvas::FillRect(const Rect& r, Color c)
{
    FillPolygon({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, c);
}

void Canvas::FillRect(const Rect& r, const Paint& paint)
{
    FillPolygon({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, paint);
}

void Canvas::FillRoundRect(const Rect& r, double radius, Color c)
{
    agg::rounded_rect shape = RoundRect(r, radius);
    Surface(pixels_, width_, height_).Fill(shape, c);
}

void Canvas::FillRoundRect(const Rect& r, double radius, const Paint& paint)
{
    agg::rounded_rect shape = RoundRect(r, radius);
    Surface(pixels_, width_, height_).Fill(shape, paint);
}

void Canvas::StrokeRoundRect(const Rect& r, double radius, double width, Color c)
{
    agg::rounded_rect shape = RoundRect(r, radius);
    agg::conv_stroke<agg::rounded_rect> stroke(shape);
    stroke.width(width);
    Surface(pixels_, width_, height_).Fill(stroke, c);
}

void Canvas::FillCircle(double cx, double cy, double radius, Color c)
{
    agg::ellipse shape(cx, cy, radius, radius);
    Surface(pixels_, width_, height_).Fill(shape, c);
}

void Canvas::FillCircle(double cx, double cy, double radius, const Paint& paint)
{
    agg::ellipse shape(cx, cy, radius, radius);
    Surface(pixels_, width_, height_).Fill(shape, paint);
}

void Canvas::StrokeCircle(double cx, double cy, double radius, double width, Color c)
{
    agg::ellipse shape(cx, cy, radius, radius);
    agg::conv_stroke<agg::ellipse> stroke(shape);
    stroke.width(width);
    Surface(pixels_, width_, height_).Fill(stroke, c);
}

void Canvas::FillArc(double cx, double cy, double inner, double outer, double from, double to, Color c)
{
    // About one point per degree keeps the band's edges round at every size we draw.
    const int steps = std::max(2, static_cast<int>(std::ceil(to - from)));
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(OnCircle(cx, cy, outer, from + (to - from) * i / steps));
    for (int i = steps; i >= 0; --i)
        points.push_back(OnCircle(cx, cy, inner, from + (to - from) * i / steps));
    FillPolygon(points, c);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Color c)
{
    agg::path_storage path = PolygonPath(points, true);
    Surface(pixels_, width_, height_).Fill(path, c);
}

void Canvas::FillPolygon(const std::vector<Point>& points, const Paint& paint)
{
    agg::path_storage path = PolygonPath(points, true);
    Surface(pixels_, width_, height_).Fill(path, paint);
}

void Canvas::StrokePolyline(const std::vector<Point>& points, double width, Color c, bool round)
{
    agg::path_storage path = PolygonPath(points, false);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(width);
    stroke.line_cap(round ? agg::round_cap : agg::butt_cap);
    stroke.line_join(agg::round_join);
    Surface(pixels_, width_, height_).Fill(stroke, c);
}

void Canvas::Line(double x1, double y1, double x2, double y2, double width, Color c, bool round)
{
    StrokePolyline({{x1, y1}, {x2, y2}}, width, c, round);
}

void Canvas::BlendCoverage(int x, int y, int length, const uint8_t* covers, Color c)
{
    if (length <= 0)
        return;
    Surface(pixels_, width_, height_).renderer().blend_solid_hspan(x, y, length, Premultiplied(c), covers);
}

void Canvas::Draw(const Canvas& picture, int x, int y)
{
    for (int j = 0; j < picture.height_; ++j)
    {
        const int ty = y + j;
        if (ty < 0 || ty >= height_)
            continue;
        for (int i = 0; i < picture.width_; ++i)
        {
            const int tx = x + i;
            if (tx < 0 || tx >= width_)
                continue;
            const uint8_t* s = &picture.pixels_[(static_cast<size_t>(j) * picture.width_ + i) * 4];
            uint8_t* d = &pixels_[(static_cast<size_t>(ty) * width_ + tx) * 4];
            const int keep = 255 - s[3];
            for (int k = 0; k < 4; ++k)
                d[k] = static_cast<uint8_t>(s[k] + (d[k] * keep + 127) / 255);
        }
    }
}

void Canvas::Flatten(Color c)
{
    const agg::rgba8 under = Premultiplied(WithAlpha(c, 255));
    const int channels[3] = {under.r, under.g, under.b};
    for (size_t p = 0; p < pixels_.size(); p += 4)
    {
        const int keep = 255 - pixels_[p + 3];
        for (int k = 0; k < 3; ++k)
            pixels_[p + k] = static_cast<uint8_t>(pixels_[p + k] + (channels[k] * keep + 127) / 255);
        pixels_[p + 3] = 255;
    }
}

std::vector<uint8_t> Canvas::StraightRgba() const
{
    std::vector<uint8_t> rows(pixels_.size());
    for (size_t p = 0; p < pixels_.size(); p += 4)
    {
        const int a = pixels_[p + 3];
        for (int k = 0; k < 3; ++k)
            rows[p + k] =
                a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (pixels_[p + k] * 255 + a / 2) / a));
        rows[p + 3] = static_cast<uint8_t>(a);
    }
    return rows;
}

Color Canvas::PixelPremultiplied(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Rgb(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Rgb(p[0], p[1], p[2], p[3]);
}

} // namespace pictures
