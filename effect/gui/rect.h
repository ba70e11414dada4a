#pragma once
// A rectangle of the GUI library, kept by its four edges in double pixels (x to the right, y
// downwards). Nothing keeps it normalised except the operations that say so; the right and
// bottom edges belong to it for isInside (views test the mouse with it) but not for pointInside.

#include "effect/gui/point.h"

namespace Tessim
{

struct CRect
{
    CRect() = default;
    CRect(double left, double top, double right, double bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    // The rectangle between two opposite corners, whichever they are.
    CRect(const CPoint& corner, const CPoint& opposite);

    double getWidth() const { return right - left; }
    double getHeight() const { return bottom - top; }
    CRect& setWidth(double width);
    CRect& setHeight(double height);
    CPoint getSize() const { return CPoint(getWidth(), getHeight()); }
    CRect& setSize(const CPoint& size);

    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getTopRight() const { return CPoint(right, top); }
    CPoint getBottomLeft() const { return CPoint(left, bottom); }
    CPoint getBottomRight() const { return CPoint(right, bottom); }
    // Each moves the two edges of its corner; the opposite edges stay.
    CRect& setTopLeft(const CPoint& p);
    CRect& setTopRight(const CPoint& p);
    CRect& setBottomLeft(const CPoint& p);
    CRect& setBottomRight(const CPoint& p);
    CPoint getCenter() const;

    CRect& offset(double dx, double dy);
    // Moves the rectangle so that its top-left corner is at p, keeping its size.
    CRect& moveTo(const CPoint& p);

    bool isEmpty() const { return left >= right || top >= bottom; }
    // The right and bottom edges excluded.
    bool pointInside(const CPoint& p) const;
    // Every edge included.
    bool isInside(const CPoint& p) const;
    // Touching edges count as overlap.
    bool rectOverlap(const CRect& other) const;
    // The intersection; with none, the rectangle collapses onto its own left or top edge.
    CRect& bound(const CRect& other);
    CRect& unite(const CRect& other);
    // Every edge to the centre of the pixel it is nearest to: floor(e + 0.5) + 0.5.
    CRect& snapToPixelCenters();

    bool operator==(const CRect& other) const;
    bool operator!=(const CRect& other) const { return !(*this == other); }

    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

} // namespace Tessim
