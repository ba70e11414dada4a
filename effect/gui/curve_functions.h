#pragma once
// The editor's shared animation steps and value drawings: how far an animation moves for the
// time since its last frame, how rectangles and colours approach their targets, where a
// parameter's value lies on its dial, and the indicators and lock sign drawn from it.
//
// A parameter's drawing position is its value mapped back through its skew to 0 … 1, the
// inverse of Tovrik::SkewMap. A value that is not finite, or a parameter whose range is empty,
// has position 0: nothing undefined reaches a coordinate.
//
// None of these keeps state between calls; the drawings change the draw context's state as
// each says. Threads: GUI thread only.

#include "effect/gui/color.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>

namespace Tovrik
{
struct CParameter;
}

namespace Tessim
{

class CDrawContext;

// The position 0 … 1 the parameter's value (or the given plain value) is drawn at.
float DrawingPosition(const Tovrik::CParameter* parameter);
float DrawingPosition(const Tovrik::CParameter* parameter, float plainValue);

// One 120th per millisecond since last, limited to 0 … 1; a last tick ahead of now (the signed
// difference below 0) gives 0. last becomes now. Without now, the monotonic clock's tick.
float AnimationStep(uint32_t& last);
float AnimationStep(uint32_t& last, uint32_t now);
// The milliseconds since last divided by 60, not limited; last becomes now.
float ElapsedTicks60(uint32_t& last);
float ElapsedTicks60(uint32_t& last, uint32_t now);

// Moves each edge the step's share of its way to the target; an edge less than about 0.71 pixel
// away lands on it.
void ApproachRect(CRect& current, const CRect& target, float step);
// Each channel the step's share (limited to 0 … 1, truncated) of the way from from to to.
void ApproachColor(CColor& result, const CColor& from, const CColor& to, float step);

// The point at t across from start to end, at the skewed height SkewCurve(t, skew).
void SkewedCurvePoint(CPoint& result, const CPoint& start, const CPoint& end, double skew, double t);
// The tip of a dial pointer for the parameter's position: 0 at the lower left, 1 at the lower
// right, turning clockwise over 270°. The rectangle is taken as a square of its width.
CPoint& DialPointForValue(CPoint& result, const Tovrik::CParameter* parameter, const CRect& rect);

// A padlock in the tint: a filled body in the lower half, an arch over the whole height. Leaves
// the line width at 1.5.
void DrawLockIcon(CDrawContext* context, const CRect& rect);
// A switch (display type 8) as a box filled while it is on; any other parameter as a thin circle
// with a thick pointer to its position. Nothing without parameter.
void DrawParameterIndicator(const Tovrik::CParameter* parameter, CDrawContext* context, const CRect& rect);
// An arc around the rectangle, bright while the position is at least 0.5. Nothing without
// parameter; leaves the pen at the centre.
void DrawValueArc(const Tovrik::CParameter* parameter, CDrawContext* context, const CRect& rect);
// The skew curve from start to end as a polyline of one point per pixel across; nothing when
// they are less than one pixel apart across.
void DrawSkewedCurve(CDrawContext* context, const CPoint& start, const CPoint& end, float skew);

} // namespace Tessim
