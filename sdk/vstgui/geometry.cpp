/*
 * Intersects and joins rectangles in place, returning the changed one so that calls can be
 * chained.
 */
#include "sdk/vstgui/geometry.h"

#include <algorithm>

namespace VSTGUI
{

CRect& CRect::bound(const CRect& other)
{
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    // Spans 0..10 and 20..30 give left 20 and right 10; right is raised to 20, so the width is 0,
    // not -10.
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& other)
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return *this = other;
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
}

} // namespace VSTGUI
