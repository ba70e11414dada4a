#include "effect/gui/multi_display_meter.h"

#include "effect/gui/color.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/rect.h"
#include "effect/gui/tint_colors.h"

#include <algorithm>
#include <cmath>

namespace Tessim
{

namespace
{

// 20 / ln 10: a natural logarithm of an amplitude times this is its level in dB.
constexpr double kDbPerNeper = 8.685889638065037;
// The top line of a meter stands for +7 dB.
constexpr double kTopDb = 7.0;
constexpr double kSpanDb = 55.0;

constexpr CColor kUnlit = TintColor60;
constexpr CColor kUnlitZeroLine = TintColor120;
constexpr CColor kLit = TintColor200;
constexpr CColor kLitOver(200, 50, 50, 200);

// A level as the drawing takes it: within what the line index can be computed from, and
// silence for a value that is no number.
double Drawable(float db)
{
    if (!(db == db))
        return MultiDisplayMeter::kInitialHold;
    return std::clamp(static_cast<double>(db), static_cast<double>(MultiDisplayMeter::kInitialHold), 1000.0);
}

double PixelCentre(double v)
{
    return std::floor(v + 0.5) + 0.5;
}

} // namespace

MultiDisplayMeter::MultiDisplayMeter(const MultiDisplayMeter& other)
{
    *this = other;
}

MultiDisplayMeter& MultiDisplayMeter::operator=(const MultiDisplayMeter& other)
{
    state = other.state.load();
    level = other.level.load();
    hold = other.hold.load();
    holdTime = other.holdTime.load();
    falling = other.falling.load();
    return *this;
}

void MultiDisplayMeter::update(float value, uint32_t now)
{
    if (!std::isfinite(value))
        value = 0.0f;
    float s = state;
    s = s + (value - s) * (value > s ? kRise : kFall) + 1e-19f;
    state = s;
    const float db = static_cast<float>(std::log(s) * kDbPerNeper);
    level = db;

    float h = hold;
    if (db >= h)
    {
        hold = db;
        holdTime = now;
        falling = false;
        return;
    }
    // Times are compared by their unsigned difference: the tick count wraps.
    if (now - holdTime.load() >= kHoldMilliseconds || falling)
    {
        if (!falling)
        {
            falling = true;
            holdTime = now;
        }
        h -= static_cast<float>(now - holdTime.load()) / 60.0f * 2.0f;
        holdTime = now;
        hold = std::max(h, kLowestHold);
    }
}

void MultiDisplayMeter::reset()
{
    state = 0.0f;
    level = kResetLevel;
}

void MultiDisplayMeter::Draw(CDrawContext* context, const CRect& rect, float levelDb, float holdDb)
{
    const int lines = static_cast<int>(rect.getHeight() / 2.0);
    if (context == nullptr || lines < 1)
        return;
    const double k = kSpanDb / lines;
    const auto index = [lines, k](double db)
    { return static_cast<int>(std::trunc(lines - (kTopDb - db) * k)); };
    const int zeroLine = index(0.0);
    const int levelLine = index(Drawable(levelDb));
    const int holdLine = index(Drawable(holdDb));
    const bool over = levelLine > zeroLine || holdLine > zeroLine;

    const double left = PixelCentre(rect.left);
    const double right = PixelCentre(rect.right);
    double y = PixelCentre(rect.top);
    context->setLineWidth(0.75);
    for (int i = lines - 1; i >= 0; --i, y += 2.0)
    {
        const bool lit = !(i > levelLine && i != holdLine);
        if (!lit)
            context->setFrameColor(i == zeroLine ? kUnlitZeroLine : kUnlit);
        else
            context->setFrameColor(over && i > zeroLine ? kLitOver : kLit);
        context->moveTo(CPoint(left, y));
        context->lineTo(CPoint(right, y));
    }
}

} // namespace Tessim
