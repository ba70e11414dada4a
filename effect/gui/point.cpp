#include "effect/gui/point.h"

namespace Tessim
{

void ZeroPoint(CPoint& point)
{
    point.x = 0.0;
    point.y = 0.0;
}

} // namespace Tessim
