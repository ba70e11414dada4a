/*
 * Turns pairs of linear levels into two bars with peak marks, each revealed from a bitmap. A
 * parameter change is unpacked into left and right and passed to setLevel, which converts them to
 * the scale and moves the stored levels and peaks; draw only paints that state. The fall therefore
 * advances with calls of setLevel and not with redraws, while the peak hold is measured in clock
 * time.
 */
#include "effect/gui/tessim_vu_bitmap.h"

#include "effect/dsp/numeric_helpers.h"
#include "effect/framework/parameter.h"
#include "effect/gui/animation_clock.h"
#include "effect/gui/bitmap.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// The bitmap's own rectangle from (0, 0), edges ordered.
CRect BitmapRect(const CBitmap* bitmap)
{
    return bitmap != nullptr ? CRect(CPoint(0, 0), CPoint(bitmap->getWidth(), bitmap->getHeight())) : CRect();
}

// A linear level on the meter's scale, 0 for anything without a finite dB value.
float ScaleOf(float level)
{
    // An amplitude of 1 lands on 90, 0.1 on 70, and about 2 reaches the ceiling of 96. Zero gives
    // minus infinity and a negative level NaN, both caught by the finite test.
    const float x = 20.0f * std::log10(level) + 90.0f;
    if (!std::isfinite(x) || x < 0.0f)
        return 0.0f;
    return x > Tessim_VUBitmap::VuFullScale ? Tessim_VUBitmap::VuFullScale : x;
}

// Steps a displayed level towards a new value: up at once, down by step at a time.
void Follow(float& level, float x, float step)
{
    // The fall is not stopped at x: from 50.5 towards 50 the level goes to 49.5, and the next call
    // lifts it to 50.
    if (level < x)
        level = x;
    else if (level > x)
        level = level - step > 0.0f ? level - step : 0.0f;
}

// A peak that the value has not reached falls once it has held; otherwise it rises to the value.
void FollowPeak(float& peak, uint32_t& holdTime, float x, float step, uint32_t now)
{
    // A value equal to the peak takes the other branch and restarts the hold, so the hold counts
    // from the last time the peak was reached. The starting peak of -999 makes the first value set
    // both peak and time.
    if (x < peak)
    {
        if (now - holdTime > Tessim_VUBitmap::kPeakHoldMs)
            peak -= step * 0.8f;
    }
    else
    {
        peak = x;
        holdTime = now;
    }
}

// The share of the height a point of the scale fills: its share squared, nothing below the floor.
double FilledShare(float scale)
{
    // Written as a negated comparison so that NaN is turned away along with zero and the negative
    // starting peak.
    if (!(scale > 0.0f))
        return 0.0;
    const float share = scale / Tessim_VUBitmap::VuFullScale;
    // Half the scale, 48, fills a quarter of the height.
    const float f = share * share;
    return std::fpclassify(f) == FP_NORMAL ? f : 0.0;
}

} // namespace

void Tessim_VUBitmap::CInfo::construct()
{
    object = new (std::nothrow) Tessim_VUBitmap(*this);
}

Tessim_VUBitmap::Tessim_VUBitmap(const CInfo& record)
    : CControl(record.size, nullptr, 0), leftBitmap(record.leftBitmap),
      leftBitmapRect(BitmapRect(leftBitmap)), rightBitmap(record.rightBitmap),
      rightBitmapRect(BitmapRect(rightBitmap)), rightOffset(record.rightOffset)
{
    if (leftBitmap != nullptr)
        leftBitmap->remember();
    if (rightBitmap != nullptr)
        rightBitmap->remember();
    setMouseEnabled(false);
    setMouseableArea(CRect());
    // Must be in place before listening starts, because parameterChanged compares each change with
    // it.
    parameter = record.parameter;
    Tovrik::ParameterChangeListener::attach(this, parameter);
}

Tessim_VUBitmap::Tessim_VUBitmap(const Tessim_VUBitmap& other)
    : CControl(other), leftBitmap(other.leftBitmap), leftBitmapRect(other.leftBitmapRect),
      rightBitmap(other.rightBitmap), rightBitmapRect(other.rightBitmapRect), rightOffset(other.rightOffset),
      leftLevel(other.leftLevel), rightLevel(other.rightLevel), leftPeak(other.leftPeak),
      rightPeak(other.rightPeak), leftHoldTime(other.leftHoldTime), rightHoldTime(other.rightHoldTime)
{
    if (leftBitmap != nullptr)
        leftBitmap->remember();
    if (rightBitmap != nullptr)
        rightBitmap->remember();
    parameter = other.parameter;
}

Tessim_VUBitmap::~Tessim_VUBitmap()
{
    if (leftBitmap != nullptr)
        leftBitmap->forget();
    if (rightBitmap != nullptr)
        rightBitmap->forget();
}

// Does not mark the meter dirty; parameterChanged does that after the call.
void Tessim_VUBitmap::setLevel(float left, float right)
{
    const float step = 1.0f;
    const uint32_t now = AnimationTicks(*this);
    const float x = ScaleOf(left);
    Follow(leftLevel, x, step);
    // The left peak follows the falling left level, the right one the new right value.
    FollowPeak(leftPeak, leftHoldTime, leftLevel, step, now);
    const float y = ScaleOf(right);
    FollowPeak(rightPeak, rightHoldTime, y, step, now);
    Follow(rightLevel, y, step);
}

void Tessim_VUBitmap::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr || changed != parameter)
    {
        CControl::parameterChanged(changed);
        return;
    }
    // The plain value is unpacked, not the normalized one: 500.25 would mean right 0.5 and left
    // 250. The left level has to stay below 1000, or it would carry into the right one's integer
    // part.
    const float v = changed->value;
    const float i = DSP::FastFloorF(v);
    setLevel((v - i) * 1000.0f, i * 0.001f);
    setDirty(true);
}

void Tessim_VUBitmap::drawSide(CDrawContext* context, CBitmap* bitmap, double left, float level, float peak)
{
    if (bitmap == nullptr)
        return;
    const double h = size.getHeight();
    // With a height of 100 and a level of 48, 25 rows are filled and y0 is 75. The same offset
    // goes into the target and the bitmap, so the picture stays in place and only more or less of
    // it is uncovered.
    const int32_t y0 = static_cast<int32_t>(h - static_cast<int32_t>(h * FilledShare(level)));
    bitmap->drawTransparent(context, CRect(CPoint(left, size.top + y0), CPoint(size.right, size.bottom)),
                            CPoint(0, y0));
    // The peak mark is a strip of the same bitmap, 4 high, at about half opacity.
    const int32_t y1 = static_cast<int32_t>(h - static_cast<int32_t>(h * FilledShare(peak)));
    bitmap->drawAlpha(context, CRect(CPoint(left, size.top + y1), CPoint(size.right, size.top + y1 + 4)),
                      CPoint(0, y1), 128);
}

void Tessim_VUBitmap::draw(CDrawContext* context)
{
    // Both sides run to the right edge of the size, so the right one is drawn second and lies on
    // top where they overlap.
    drawSide(context, leftBitmap, size.left, leftLevel, leftPeak);
    drawSide(context, rightBitmap, size.left + rightOffset.x, rightLevel, rightPeak);
    setDirty(false);
}

bool Tessim_VUBitmap::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_VUBitmap") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* Tessim_VUBitmap::newCopy() const
{
    // Null when there is no memory for the copy.
    return new (std::nothrow) Tessim_VUBitmap(*this);
}

const char* Tessim_VUBitmap::getClassName() const
{
    return "Tessim_VUBitmap";
}

} // namespace Tessim
