/*
 * Turns a drag into value changes relative to an anchor rather than to the pointer's absolute
 * place. A press fixes the grip and opens the edit, moves scale the travel since the anchor, and
 * the release closes the edit. The anchor is taken on the first move that gets through and again
 * when the buttons change, so neither a press nor a change of speed makes the handle jump.
 */
#include "synth/editor/v_slider.h"

#include "synth/editor/control_gestures.h"

#include <cmath>

namespace VSTGUI
{

namespace
{

constexpr float kSpeed = 1.0f / 3.0f;
constexpr float kFineSpeed = 1.0f / 12.0f;

} // namespace

float CVSlider::travelShare(const CPoint& where) const
{
    // A handle with no room to travel would divide by zero below.
    if (rangeHandle <= 0)
        return 0.0f;
    const float p = static_cast<float>(where.y - grabOffset - (size.top + offsetHandle.y)) /
                    static_cast<float>(rangeHandle);
    // With the minimum at the bottom the share is flipped, because y grows downwards: a quarter of
    // the way down gives 0.75.
    return (style & kBottom) ? 1.0f - p : p;
}

CMouseEventResult CVSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    const CRect handle = handleRect(getValue());
    if (getFreeClick())
        grabOffset = heightOfSlider / 2 - 1;
    else
    {
        // The track itself does not move the handle.
        if (!handle.isInside(where))
            return kMouseEventNotHandled;
        grabOffset = where.y - handle.top;
    }
    // A new gesture must not reuse the previous one's anchor.
    startTaken = false;
    lastReported = -1.0f;
    lastMoveTime = 0;
    lastButtons = buttons;
    beginEdit();
    if (buttons == (kControl | kLButton))
    {
        // This already closes the edit, so the return value asks for no release event; onMouseUp
        // would end the edit a second time.
        SetDefaultAndEndEdit(*this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // No anchor is taken here; startTaken is still false, so the first move sets it.
    if (buttons & kShift)
        return kMouseEventHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (!MoveIsDue(*this, lastMoveTime))
        return kMouseEventHandled;

    const float range = getMax() - getMin();
    const float p = travelShare(where);
    if (!startTaken || buttons != lastButtons)
    {
        // Shift changed: the new speed continues from where the handle stands.
        startPosition = p;
        startValue = range > 0.0f ? (getValue() - getMin()) / range : 0.0f;
        startTaken = true;
        lastButtons = buttons;
    }
    const float speed = (buttons & kShift) ? kFineSpeed : kSpeed;
    // With a range of 0 to 1 and a start of 0.5, a travel of 0.3 gives 0.6, or 0.525 with Shift.
    // bounceValue then clamps what ran past an end.
    setValue(getMin() + (startValue + (p - startPosition) * speed) * range);
    bounceValue();
    if (getValue() != lastReported)
    {
        lastReported = getValue();
        valueChanged();
        // Redraws only when the handle reaches another whole pixel: with 100 pixels of travel,
        // 0.251 and 0.258 both give step 25. The listener has still been told of both.
        const auto step = static_cast<int32_t>(static_cast<float>(rangeHandle) * getValue());
        if (step != lastHandleStep)
        {
            lastHandleStep = step;
            invalid();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CVSlider::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
