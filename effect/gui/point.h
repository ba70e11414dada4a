#pragma once
// The position type of the GUI library: two double coordinates in pixels, x to the right and y
// downwards.

namespace Tessim
{

struct CPoint
{
    CPoint() = default;
    CPoint(double x, double y) : x(x), y(y) {}

    CPoint& offset(double dx, double dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& by) { return offset(by.x, by.y); }
    // Exact comparison: a point moved by any amount is another point.
    bool operator!=(const CPoint& other) const { return x != other.x || y != other.y; }

    double x = 0.0;
    double y = 0.0;
};

// Both coordinates to 0; the drawing code runs it for each element of a new array of points.
void ZeroPoint(CPoint& point);

} // namespace Tessim
