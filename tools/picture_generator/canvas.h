#pragma once
// A picture being drawn: straight-alpha colours in, premultiplied RGBA pixels inside, drawn with
// Anti-Grain Geometry. Coordinates are pixels as doubles, x to the right and y downwards; pixel
// (i, j) covers i..i + 1 and j..j + 1, so a one-pixel line along a pixel's centre is at i + 0.5.

#include <cstdint>
#include <functional>
#include <vector>

namespace pictures
{

struct Color
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Color Rgb(int r, int g, int b, int a = 255)
{
    return Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                 static_cast<uint8_t>(a)};
}
Color WithAlpha(Color c, int alpha);
// t = 0 gives a, t = 1 gives b (all four channels).
Color Mix(Color a, Color b, double t);

struct Point
{
    double x = 0, y = 0;
};

struct Rect
{
    double left = 0, top = 0, right = 0, bottom = 0;

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    double CentreX() const { return (left + right) / 2; }
    double CentreY() const { return (top + bottom) / 2; }
    Rect Inset(double d) const { return {left + d, top + d, right - d, bottom - d}; }
    Rect Moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// A colour for every point of a shape (gradients and the like).
using Paint = std::function<Color(double x, double y)>;
// Vertical and radial gradients, the usual paints.
Paint VerticalGradient(double top, Color atTop, double bottom, Color atBottom);
Paint RadialGradient(double cx, double cy, double radius, Color atCentre, Color atEdge);

// Knob angles are degrees clockwise from twelve o'clock. Every knob of both editors turns through
// 270 degrees, from seven to five o'clock.
Point OnCircle(double cx, double cy, double radius, double degrees);
constexpr double kKnobSweepFrom = -135;
constexpr double kKnobSweep = 270;

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void FillRect(const Rect& r, Color c);
    void FillRect(const Rect& r, const Paint& paint);
    void FillRoundRect(const Rect& r, double radius, Color c);
    void FillRoundRect(const Rect& r, double radius, const Paint& paint);
    void StrokeRoundRect(const Rect& r, double radius, double width, Color c);
    void FillCircle(double cx, double cy, double radius, Color c);
    void FillCircle(double cx, double cy, double radius, const Paint& paint);
    void StrokeCircle(double cx, double cy, double radius, double width, Color c);
    // The band between two radii from one knob angle to another (from < to).
    void FillArc(double cx, double cy, double inner, double outer, double from, double to, Color c);
    void FillPolygon(const std::vector<Point>& points, Color c);
    void FillPolygon(const std::vector<Point>& points, const Paint& paint);
    // Round-capped when round, else butt-capped; joins are round.
    void StrokePolyline(const std::vector<Point>& points, double width, Color c, bool round = true);
    void Line(double x1, double y1, double x2, double y2, double width, Color c, bool round = true);

    // Blends coverage values (0..255) of one row span in colour c: the way text is drawn.
    void BlendCoverage(int x, int y, int length, const uint8_t* covers, Color c);
    // Draws another picture over this one with its top-left corner at (x, y).
    void Draw(const Canvas& picture, int x, int y);
    // Sets the alpha of every pixel to 255 and composes the picture over colour c.
    void Flatten(Color c);

    // Straight (not premultiplied) RGBA rows, top first.
    std::vector<uint8_t> StraightRgba() const;
    // Premultiplied RGBA of one pixel; transparent black outside the picture.
    Color PixelPremultiplied(int x, int y) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

} // namespace pictures
