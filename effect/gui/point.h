#pragma once
// The position type of the GUI library's drawing code: two double coordinates in pixels, x to
// the right and y downwards.

namespace Tessim
{

struct CPoint
{
    double x;
    double y;
};

// Both coordinates to 0; the drawing code runs it for each element of a new array of points.
void ZeroPoint(CPoint& point);

} // namespace Tessim
