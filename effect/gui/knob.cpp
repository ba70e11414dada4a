/*
 * Turns a value into a handle position on an arc, and pointer, wheel and arrow-key input back into
 * a value. recompute derives a linear map between angle and value; valueToPoint inverts it for
 * drawing and valueFromPoint applies it for circular drags. The mouse event handlers and the
 * blocking loop in mouse share startDrag and dragTo, so startDrag has to run first to set up the
 * drag state. Gestures begun here report value changes to the listener between beginEdit and
 * endEdit.
 */
#include "effect/gui/knob.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"

#include <cmath>
#include <cstring>

namespace Tessim
{

namespace
{

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.14159265f;
// The plain drag's pixels for the whole range, before any zoom.
constexpr float kKnobDragRange = 200.0f;
// The host's knob modes (VST 2.4 effSetEditKnobMode): 2 is linear.
constexpr int32_t kLinearKnobMode = 2;

bool SamePoint(const CPoint& a, const CPoint& b)
{
    return !(a != b);
}

} // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{
    radius = static_cast<float>((size.right - size.left) * 0.5);
    // Angles run counter-clockwise from three o'clock, so the scale starts at the lower left and
    // the negative range sweeps 270 degrees clockwise to the lower right.
    setStartAngle(5.0f * kPi / 4.0f);
    setRangeAngle(-3.0f * kPi / 2.0f);
    setWantsFocus(true);
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), offset(other.offset), colorHandle(other.colorHandle),
      colorShadowHandle(other.colorShadowHandle), handleBitmap(other.handleBitmap), inset(other.inset),
      startAngle(other.startAngle), rangeAngle(other.rangeAngle), halfAngle(other.halfAngle),
      aCoef(other.aCoef), bCoef(other.bCoef), radius(other.radius), zoomFactor(other.zoomFactor),
      startValue(other.startValue), entryValue(other.entryValue), range(other.range), coef(other.coef),
      oldButtons(other.oldButtons), linearMode(other.linearMode)
{
    // The copy shares the bitmap, so it takes its own reference to match the forget in the
    // destructor.
    if (handleBitmap != nullptr)
        handleBitmap->remember();
}

CKnob::~CKnob()
{
    if (handleBitmap != nullptr)
        handleBitmap->forget();
}

// Fits value = aCoef * angle + bCoef to the current limits and angles. Limits 0 and 1 with the
// constructor's angles give about -0.212 and 0.833. halfAngle is half the gap between the arc's
// ends, here 45 degrees. rangeAngle is a divisor and must not be zero.
void CKnob::recompute()
{
    aCoef = (getMax() - getMin()) / rangeAngle;
    bCoef = getMin() - aCoef * startAngle;
    halfAngle = (kTwoPi - std::fabs(rangeAngle)) * 0.5f;
    setDirty(true);
}

void CKnob::setStartAngle(float angle)
{
    startAngle = angle;
    recompute();
}

void CKnob::setRangeAngle(float angle)
{
    rangeAngle = angle;
    recompute();
}

void CKnob::setColorShadowHandle(CColor color)
{
    colorShadowHandle = color;
    setDirty(true);
}

void CKnob::setColorHandle(CColor color)
{
    colorHandle = color;
    setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    if (handleBitmap != nullptr)
        handleBitmap->forget();
    handleBitmap = bitmap;
    if (handleBitmap != nullptr)
    {
        handleBitmap->remember();
        // Keeps the handle's centre half its width plus about two pixels inside the radius: a
        // width of 10 gives 7.
        inset = static_cast<int32_t>(handleBitmap->getWidth() * 0.5 + 2.5);
    }
}

// The point is relative to the control's top left corner; the sine is subtracted because y grows
// downwards. With limits 0 and 1, the constructor's angles, radius 20 and inset 3, value 0.5 lies
// at 90 degrees and gives (20.5, 3.5).
void CKnob::valueToPoint(CPoint& point) const
{
    const float v = static_cast<float>(value);
    // A NaN or infinite value is drawn as 0, which keeps the coordinates finite.
    const float alpha = ((std::isfinite(v) ? v : 0.0f) - bCoef) / aCoef;
    const float reach = radius - static_cast<float>(inset);
    point.x = radius + std::cos(alpha) * reach + 0.5f;
    point.y = radius - std::sin(alpha) * reach + 0.5f;
}

// Takes a point relative to the control. Only its direction from the centre counts, not its
// distance; a direction in the gap snaps to the nearer end.
float CKnob::valueFromPoint(CPoint& point) const
{
    float alpha = std::atan2(radius - static_cast<float>(point.y), static_cast<float>(point.x) - radius);
    if (alpha < 0.0f)
        alpha += kTwoPi;
    float alpha2 = alpha - startAngle;
    auto wrapped = [](float a) { return a < 0.0f ? a + kTwoPi : (a > kTwoPi ? a - kTwoPi : a); };
    if (rangeAngle < 0.0f)
    {
        // Measures from the maximum's end of the arc. With the constructor's angles the top of the
        // knob, 90 degrees, becomes 135, half of the 270 degree sweep, and so the middle value.
        alpha2 -= rangeAngle;
        const float alpha3 = wrapped(alpha2);
        // For a 270 degree sweep the gap is split at 315. The farther half must be tested first,
        // because the second test would match it too.
        if (alpha3 > halfAngle - rangeAngle)
            return getMax();
        if (alpha3 > -rangeAngle)
            return getMin();
        // alpha2 can still be a whole turn off: a pointer at 342 degrees gives 387 here and must
        // become 27 before the map is applied.
        if (alpha2 > halfAngle - rangeAngle)
            alpha2 -= kTwoPi;
        else if (alpha2 < -halfAngle)
            alpha2 += kTwoPi;
        return aCoef * alpha2 + getMax();
    }
    // With a positive range the angle is measured from the minimum's end, so the halves of the gap
    // swap their limits.
    const float alpha3 = wrapped(alpha2);
    if (alpha3 > halfAngle + rangeAngle)
        return getMin();
    if (alpha3 > rangeAngle)
        return getMax();
    if (alpha2 > halfAngle + rangeAngle)
        alpha2 -= kTwoPi;
    else if (alpha2 < -halfAngle)
        alpha2 += kTwoPi;
    return aCoef * alpha2 + getMin();
}

void CKnob::draw(CDrawContext* context)
{
    if (background != nullptr)
    {
        if (transparency)
            background->drawTransparent(context, size, offset);
        else
            background->draw(context, size, offset);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint where;
    valueToPoint(where);
    if (handleBitmap != nullptr)
    {
        const double w = handleBitmap->getWidth();
        const double h = handleBitmap->getHeight();
        const double left = size.left + where.x - w / 2.0;
        const double top = size.top + where.y - h / 2.0;
        handleBitmap->drawTransparent(context, CRect(left, top, left + w, top + h));
        return;
    }
    CPoint origin(size.getWidth() / 2.0, size.getHeight() / 2.0);
    where.offset(size.left - 1.0, size.top);
    origin.offset(size.left - 1.0, size.top);
    // The shadow goes first; the shift by (1, -1) then lays the handle line over it, up and to the
    // right.
    context->setFrameColor(colorShadowHandle);
    context->moveTo(where);
    context->lineTo(origin);
    where.offset(1.0, -1.0);
    origin.offset(1.0, -1.0);
    context->setFrameColor(colorHandle);
    context->moveTo(where);
    context->lineTo(origin);
}

void CKnob::startDrag(const CPoint& where, int32_t buttons)
{
    firstPoint = where;
    // A placeholder, so that a circular drag's first dragTo is not dismissed as a repeated point.
    lastPoint = CPoint(-1.0, -1.0);
    startValue = getOldValue();
    entryValue = static_cast<float>(value);
    range = kKnobDragRange;
    linearMode = false;
    coef = (getMax() - getMin()) / range;
    oldButtons = buttons;

    // Without a frame there is no host to ask: the default, circular mode.
    const int32_t mode = frame != nullptr ? frame->getKnobMode() : 0;
    const bool alt = (buttons & ModifierAlt) != 0;
    // Alt swaps the mode for this drag: circular when the host asks for linear, linear otherwise.
    const bool linear = mode == kLinearKnobMode ? !alt : alt;
    if (linear && (buttons & MouseLeft) != 0)
    {
        if ((buttons & ModifierShift) != 0)
            range *= zoomFactor;
        // The press point counts as handled, so a linear drag changes nothing until the pointer
        // moves.
        lastPoint = where;
        linearMode = true;
        coef = (getMax() - getMin()) / range;
    }
    else
    {
        CPoint local(where.x - size.left, where.y - size.top);
        // dragTo's jump test compares against the pressed angle's value, not the value before the
        // press.
        startValue = valueFromPoint(local);
    }
}

bool CKnob::dragTo(const CPoint& where, int32_t buttons)
{
    if ((buttons & MouseLeft) == 0 || SamePoint(where, lastPoint))
        return false;
    lastPoint = where;
    if (linearMode)
    {
        const float diff = static_cast<float>((firstPoint.y - where.y) + (where.x - firstPoint.x));
        if (buttons != oldButtons)
        {
            range = kKnobDragRange;
            if ((buttons & ModifierShift) != 0)
                range *= zoomFactor;
            const float coef2 = (getMax() - getMin()) / range;
            // Rebases the drag so that the value does not jump when shift changes. With limits 0
            // and 1, a zoom of 10 and 50 pixels travelled, coef falls from 0.005 to 0.0005 and
            // entryValue gains 0.225; the remaining 50 * 0.0005 restores the same 0.25.
            entryValue += diff * (coef - coef2);
            coef = coef2;
            oldButtons = buttons;
        }
        value = entryValue + diff * coef;
        bounceValue();
    }
    else
    {
        CPoint local(where.x - size.left, where.y - size.top);
        value = valueFromPoint(local);
        // startValue is the last accepted value and is left alone on a jump. With limits 0 and 1,
        // going from 0.95 to 0.05 gives 1, and that holds while the pointer reads below 0.45.
        const float middle = (getMax() - getMin()) * 0.5f;
        const float v = static_cast<float>(value);
        // A jump of more than half the range is the handle crossing the gap: it stays at the end.
        if (startValue - v > middle)
            value = getMax();
        else if (v - startValue > middle)
            value = getMin();
        else
            startValue = v;
    }
    return true;
}

int32_t CKnob::onMouseDown(CPoint& where, const int32_t& buttons)
{
    // The reset is a whole gesture of its own (its begin and end), so it comes before the drag's.
    if (checkDefaultValue(buttons))
        return MouseEventHandledNoFurtherEvents;
    beginEdit();
    startDrag(where, buttons);
    // Treats the press as a first move, so a circular drag takes the pointer's value straight
    // away.
    return onMouseMoved(where, buttons);
}

int32_t CKnob::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (dragTo(where, buttons))
    {
        if (static_cast<float>(value) != getOldValue() && listener != nullptr)
            listener->valueChanged(this);
        if (isDirty())
            invalid();
    }
    return MouseEventHandled;
}

int32_t CKnob::onMouseUp(CPoint&, const int32_t&)
{
    endEdit();
    return MouseEventHandled;
}

void CKnob::stepValue(float direction, bool fine)
{
    float step = direction * getWheelInc();
    if (fine)
        step *= 0.1f;
    value = static_cast<float>(value) + step;
    bounceValue();
    // Without a listener the value still changes, but no edit is opened.
    if (isDirty() && listener != nullptr)
    {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
}

bool CKnob::onWheel(const CPoint&, const float& distance, const int32_t& buttons)
{
    if (!getMouseEnabled())
        return false;
    stepValue(distance, (buttons & ModifierShift) != 0);
    invalid();
    return true;
}

float CKnob::ArrowDirection(const VstKeyCode& keyCode)
{
    switch (keyCode.virt)
    {
    case VKEY_LEFT:
    case VKEY_DOWN:
        return -1.0f;
    case VKEY_UP:
    case VKEY_RIGHT:
        return 1.0f;
    default:
        return 0.0f;
    }
}

int32_t CKnob::onKeyDown(VstKeyCode& keyCode)
{
    const float direction = ArrowDirection(keyCode);
    // Keys other than the arrows return -1 and leave the value alone.
    if (direction == 0.0f)
        return -1;
    stepValue(direction, (keyCode.modifier & MODIFIER_SHIFT) != 0);
    return 1;
}

void CKnob::mouse(CDrawContext* context, CPoint& where, int32_t buttons)
{
    if (!getMouseEnabled() || context == nullptr)
        return;
    if (buttons == -1)
        buttons = context->getMouseButtons();
    if ((buttons & MouseLeft) == 0)
        return;
    if (listener != nullptr && (buttons & kModifierClickBits) != 0 &&
        listener->controlModifierClicked(this, buttons) != 0)
        return;
    if (checkDefaultValue(buttons))
        return;
    startDrag(where, buttons);
    beginEdit();
    // Ends when the context sees the left button up; a context without window sees it at once.
    do
    {
        // Read afresh on each pass, so a modifier pressed during the drag reaches dragTo. On
        // release dragTo returns false and the last value stands.
        buttons = context->getMouseButtons();
        if (dragTo(where, buttons) && isDirty() && listener != nullptr)
            listener->valueChanged(this);
        getMouseLocation(context, where);
        doIdleStuff();
    } while ((buttons & MouseLeft) != 0);
    endEdit();
}

// Falls back to the base class, so a knob also answers to the names CControl accepts.
bool CKnob::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CKnob") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* CKnob::newCopy() const
{
    return new CKnob(*this);
}

const char* CKnob::getClassName() const
{
    return "CKnob";
}

} // namespace Tessim
