/*
 * Turns elapsed milliseconds into animation steps, moves rectangles and colours by such a step,
 * and draws parameter values as dials, boxes, arcs and curves. Parameters are reduced to a
 * position by DrawingPosition first, so the rules for null, empty ranges and skew live in one
 * place. Time enters through a tick stamp the caller owns and the step functions overwrite, so
 * animations that run side by side need separate stamps. Calls made straight on the render context
 * need the draw context's offset added by hand, while moveTo, lineTo and drawLines add it
 * themselves.
 */
#include "effect/gui/curve_functions.h"

#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/tint_colors.h"
#include "os/clock.h"

#include <cmath>
#include <vector>

namespace Tessim
{

namespace
{

constexpr float kPi = 3.14159265358979f;

RenderContext::Rgba ToRgba(const CColor& c)
{
    return RenderContext::Rgba(c.red, c.green, c.blue, c.alpha);
}

} // namespace

float DrawingPosition(const Tovrik::CParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return 0.0f;
    // A range of -12 to 12 and a plain value of 6 give t = 18 / 24 = 0.75. Nothing is clamped: a
    // value outside the range gives a t outside 0 … 1.
    const float t = (plainValue - parameter->min) / (parameter->max - parameter->min);
    const float position = Tovrik::SkewCurve(-parameter->skew, t);
    return std::isfinite(position) ? position : 0.0f;
}

float DrawingPosition(const Tovrik::CParameter* parameter)
{
    // The null test must come before the call, because parameter->value is read to form its
    // argument.
    return parameter != nullptr ? DrawingPosition(parameter, parameter->value) : 0.0f;
}

float AnimationStep(uint32_t& last)
{
    return AnimationStep(last, os::TickCount());
}

float AnimationStep(uint32_t& last, uint32_t now)
{
    // Signed, so a last tick taken after now (another clock's, or set ahead) stands still.
    const int32_t elapsed = static_cast<int32_t>(now - last);
    // last moves on even when the step is cut to 1, so time beyond the limit is dropped and not
    // carried into the next frame.
    last = now;
    // 30 ms give 0.25, and 120 ms or more give 1.
    const float step = static_cast<float>(elapsed) * 0.008333334f;
    return step < 0.0f ? 0.0f : (step > 1.0f ? 1.0f : step);
}

float ElapsedTicks60(uint32_t& last)
{
    return ElapsedTicks60(last, os::TickCount());
}

float ElapsedTicks60(uint32_t& last, uint32_t now)
{
    // Unsigned, so a clock that wraps between calls still gives the right distance: from
    // 4294967290 to 10 is 16. Unlike in AnimationStep, last must not be later than now, or the
    // difference becomes huge.
    const uint32_t elapsed = now - last;
    last = now;
    return static_cast<float>(elapsed) * 0.016666668f;
}

void ApproachRect(CRect& current, const CRect& target, float step)
{
    auto approach = [step](double& edge, double goal)
    {
        // With a step of 0.25 an edge at 10 heading for 20 goes to 12.5, then 14.375. Taking only
        // a share of what remains would slow down without arriving, hence the final jump to the
        // goal.
        const double d = goal - edge;
        if (d * d > 0.5)
            edge += step * d;
        else
            edge = goal;
    };
    approach(current.left, target.left);
    approach(current.right, target.right);
    approach(current.top, target.top);
    approach(current.bottom, target.bottom);
}

void ApproachColor(CColor& result, const CColor& from, const CColor& to, float step)
{
    const float s = step < 0.0f ? 0.0f : (step > 1.0f ? 1.0f : step);
    auto channel = [s](uint8_t a, uint8_t b)
    {
        // Taken as int because it may be negative: from 200 to 100 at 0.25 gives 175. The fraction
        // is dropped towards zero, so from 10 to 13 at 0.25 the channel stays at 10.
        const int difference = static_cast<int>(b) - static_cast<int>(a);
        return static_cast<uint8_t>(a + static_cast<int>(static_cast<float>(difference) * s));
    };
    // The new colour is complete before it is assigned, so result may be the same object as from
    // or to.
    result = CColor(channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue),
                    channel(from.alpha, to.alpha));
}

void SkewedCurvePoint(CPoint& result, const CPoint& start, const CPoint& end, double skew, double t)
{
    const float x = static_cast<float>(t);
    const float k = Tovrik::SkewCurve(static_cast<float>(skew), x);
    const float dx = static_cast<float>(end.x - start.x);
    const float dy = static_cast<float>(end.y - start.y);
    result.x = static_cast<float>(start.x) + dx * x;
    result.y = static_cast<float>(start.y) + dy * k;
}

CPoint& DialPointForValue(CPoint& result, const Tovrik::CParameter* parameter, const CRect& rect)
{
    const float r = static_cast<float>((rect.right - rect.left) * 0.5);
    // Position 0 gives 3.927 rad (225°), 0.5 gives 1.571 (straight up) and 1 gives -0.785 (-45°).
    const float angle = (DrawingPosition(parameter) - 0.8333333f) * -4.712389f;
    // y grows downwards, so the sine is subtracted below. For a rectangle at 0, 0 with width 20
    // and position 0.5, r is 10 and the tip lies at 10.5, 0.5.
    result.x = rect.left + std::cos(angle) * r + r + 0.5;
    result.y = rect.top + r - std::sin(angle) * r + 0.5;
    return result;
}

void DrawLockIcon(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr || context->getRenderContext() == nullptr)
        return;
    RenderContext& render = *context->getRenderContext();
    const CPoint& offset = context->getOffset();
    context->setFrameColor(TintColor120);
    context->setFillColor(TintColor120);

    const float halfHeight = static_cast<float>((rect.bottom - rect.top) * 0.5);
    CRect body(rect.left, rect.top + halfHeight, rect.right, rect.bottom);
    body.snapToPixelCenters();
    render.setFillColor(ToRgba(context->getFillColor()));
    render.setLineColor(ToRgba(context->getFrameColor()));
    render.rectangle(body.left + offset.x, body.top + offset.y, body.right + offset.x,
                     body.bottom + offset.y);

    // The body's outline was drawn with the width the context came with; 1.5 applies from the arch
    // on.
    context->setLineWidth(1.5);

    CRect shackle(rect.left + 1.0, rect.top, rect.right - 1.0, rect.bottom);
    shackle.snapToPixelCenters();
    const CPoint centre = shackle.getCenter();
    render.noFill();
    render.setLineColor(ToRgba(context->getFrameColor()));
    // The ellipse spans the whole rectangle, so its centre lies about where the body begins and
    // the half turn drawn here stands on the body.
    render.arc(centre.x + offset.x, centre.y + offset.y, shackle.getWidth() * 0.5, shackle.getHeight() * 0.5,
               kPi, kPi);
}

void DrawParameterIndicator(const Tovrik::CParameter* parameter, CDrawContext* context, const CRect& rect)
{
    if (parameter == nullptr || context == nullptr || context->getRenderContext() == nullptr)
        return;
    RenderContext& render = *context->getRenderContext();
    const CPoint& offset = context->getOffset();
    context->setFontColor(TintColor200);
    context->setFrameColor(TintColor200);

    if (parameter->displayType == 8)
    {
        // The switch turns at the middle of the drawing position, after the skew is undone, which
        // need not be the middle of the plain range.
        const bool on = DrawingPosition(parameter) >= 0.5f;
        context->setFillColor(context->getFrameColor());
        if (on)
        {
            const CRect inner(rect.left + 1.0, rect.top + 1.0, rect.right - 1.0, rect.bottom - 1.0);
            render.noLine();
            render.setFillColor(ToRgba(context->getFillColor()));
            render.rectangle(inner.left + offset.x, inner.top + offset.y, inner.right + offset.x,
                             inner.bottom + offset.y);
        }
        // This branch returns with the line width at 1.0; only the dial below puts the old width
        // back.
        context->setLineWidth(1.0);
        render.noFill();
        render.setLineColor(ToRgba(context->getFrameColor()));
        render.rectangle(rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                         rect.bottom + offset.y);
        return;
    }

    const double lineWidth = context->getLineWidth();
    const CPoint centre = rect.getCenter();
    context->setLineWidth(0.8);
    render.noFill();
    render.setLineColor(ToRgba(context->getFrameColor()));
    render.ellipse(centre.x + offset.x, centre.y + offset.y, rect.getWidth() * 0.5, rect.getHeight() * 0.5);
    context->setLineWidth(2.5);
    CPoint tip;
    DialPointForValue(tip, parameter, rect);
    // centre and tip are passed without the offset, because moveTo and lineTo add it; adding it
    // here too would shift the pointer off its circle.
    context->moveTo(centre);
    context->lineTo(tip);
    context->setLineWidth(lineWidth);
}

void DrawValueArc(const Tovrik::CParameter* parameter, CDrawContext* context, const CRect& rect)
{
    if (parameter == nullptr || context == nullptr || context->getRenderContext() == nullptr)
        return;
    RenderContext& render = *context->getRenderContext();
    const CPoint& offset = context->getOffset();
    const bool on = DrawingPosition(parameter) >= 0.5f;
    context->setFrameColor(TintColor60);
    context->setFontColor(TintColor120);
    // Any mode other than DrawModeAdd blends normally, so 3 draws as DrawModeCopy does, but
    // getDrawMode reports 3 afterwards.
    context->setDrawMode(3);
    if (on)
    {
        context->setFrameColor(TintColor200);
        context->setFontColor(TintColor200);
    }
    context->setLineWidth(2.0);
    const CRect inner(rect.left + 1.0, rect.top + 1.0, rect.right - 1.0, rect.bottom - 1.0);
    const CPoint centre = inner.getCenter();
    render.noFill();
    render.setLineColor(ToRgba(context->getFrameColor()));
    render.arc(centre.x + offset.x, centre.y + offset.y, inner.getWidth() * 0.5, inner.getHeight() * 0.5,
               5.0f * kPi / 3.0f, 4.0f * kPi / 3.0f);
    context->moveTo(centre);
    context->lineTo(centre);
}

void DrawSkewedCurve(CDrawContext* context, const CPoint& start, const CPoint& end, float skew)
{
    if (context == nullptr)
        return;
    const double across = end.x - start.x;
    // Beyond the renderer's reach nothing would be drawn; the bound also keeps the point array
    // (and a non-finite width) out of reach.
    if (!(across >= 1.0 && across < RenderContext::kFarOff))
        return;
    // A width of 100.7 gives n = 100 and 101 points about 1.007 apart. The check above keeps n at
    // 1 or more, so the division by n below has no zero case.
    const int n = static_cast<int>(across);
    std::vector<CPoint> points(static_cast<size_t>(n) + 1);
    const float sx = static_cast<float>(start.x);
    const float sy = static_cast<float>(start.y);
    const float dx = static_cast<float>(across);
    const float dy = static_cast<float>(end.y - start.y);
    for (int i = 0; i <= n; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        points[static_cast<size_t>(i)] = CPoint(sx + dx * t, sy + dy * Tovrik::SkewCurve(skew, t));
    }
    // The points carry no offset, since drawLines adds it. It also returns early without a render
    // context, which is why that is not tested here.
    context->drawLines(points.data(), n + 1);
}

} // namespace Tessim
