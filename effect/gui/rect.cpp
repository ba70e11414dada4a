#include "effect/gui/rect.h"

#include <algorithm>
#include <cmath>

namespace Tessim
{

CRect::CRect(const CPoint& corner, const CPoint& opposite)
    : left(std::min(corner.x, opposite.x)), top(std::min(corner.y, opposite.y)),
      right(std::max(corner.x, opposite.x)), bottom(std::max(corner.y, opposite.y))
{
}

CRect& CRect::setWidth(double width)
{
    right = left + width;
    return *this;
}

CRect& CRect::setHeight(double height)
{
    bottom = top + height;
    return *this;
}

CRect& CRect::setSize(const CPoint& size)
{
    right = left + size.x;
    bottom = top + size.y;
    return *this;
}

CRect& CRect::setTopLeft(const CPoint& p)
{
    left = p.x;
    top = p.y;
    return *this;
}

CRect& CRect::setTopRight(const CPoint& p)
{
    right = p.x;
    top = p.y;
    return *this;
}

CRect& CRect::setBottomLeft(const CPoint& p)
{
    left = p.x;
    bottom = p.y;
    return *this;
}

CRect& CRect::setBottomRight(const CPoint& p)
{
    right = p.x;
    bottom = p.y;
    return *this;
}

CPoint CRect::getCenter() const
{
    return CPoint((right - left) * 0.5 + left, (bottom - top) * 0.5 + top);
}

CRect& CRect::offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

CRect& CRect::moveTo(const CPoint& p)
{
    return offset(p.x - left, p.y - top);
}

bool CRect::pointInside(const CPoint& p) const
{
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

bool CRect::isInside(const CPoint& p) const
{
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

bool CRect::rectOverlap(const CRect& other) const
{
    return !(left > other.right || other.left > right || top > other.bottom || other.top > bottom);
}

CRect& CRect::bound(const CRect& other)
{
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    if (bottom < top)
        bottom = top;
    if (right < left)
        right = left;
    return *this;
}

CRect& CRect::unite(const CRect& other)
{
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
}

CRect& CRect::snapToPixelCenters()
{
    left = std::floor(left + 0.5) + 0.5;
    top = std::floor(top + 0.5) + 0.5;
    right = std::floor(right + 0.5) + 0.5;
    bottom = std::floor(bottom + 0.5) + 0.5;
    return *this;
}

bool CRect::operator==(const CRect& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

} // namespace Tessim
