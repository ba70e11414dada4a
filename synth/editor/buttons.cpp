/*
 * Turns left presses on picture buttons into values and listener reports. The switch and the tab
 * button finish their work at the press, while the note button holds a value above 0 until its
 * release reports 0. Other mouse buttons are left unhandled, and moves change nothing.
 */
#include "synth/editor/buttons.h"

namespace VSTGUI
{

CSwitchButton::CSwitchButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                             const CPoint& offset)
    : CMovieButton(size, listener, tag, background, offset),
      centre((size.left + size.right + 1) / 2, (size.top + size.bottom + 1) / 2)
{
}

void CSwitchButton::draw(CDrawContext* context)
{
    lastDrawnValue = getValue();
    drawPicture(context, pictureFor(lastDrawnValue));
}

CMouseEventResult CSwitchButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    const float before = getValue();
    // In split mode a press on the half already chosen matches neither branch: at 1.0 a left press
    // gives 0.0, and a second one changes and reports nothing.
    if (splitMode == 0)
        setValue(before < 0.5f ? 1.0f : 0.0f);
    else if (where.x < centre.x && before >= 0.5f)
        setValue(0.0f);
    else if (where.x >= centre.x && before < 0.5f)
        setValue(1.0f);
    if (getValue() != before && getListener() != nullptr)
    {
        beginEdit();
        valueChanged();
        endEdit();
    }
    if (isDirty())
        redraw();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CSwitchButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventHandled;
}

CMouseEventResult CSwitchButton::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventHandled;
}

CMouseEventResult CTabBarButton::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // No value is set or compared here, so repeated clicks are each reported.
    if (getListener() != nullptr)
        valueChanged();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CTabBarButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventHandled;
}

CMouseEventResult CTabBarButton::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventHandled;
}

CMouseEventResult CNoteButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    float value = 1.0f;
    // A zero height would divide by 0, so 1.0 stays. With top 4 and height 10, a press at 9 gives
    // 0.5; the 0.01 floor keeps a top-edge press above 0, or its release would go unreported.
    if (!fixedVelocity && size.getHeight() > 0)
    {
        value = static_cast<float>(where.y - size.top) / static_cast<float>(size.getHeight());
        value = value < 0.01f ? 0.01f : (value > 1.0f ? 1.0f : value);
    }
    setValue(value);
    valueChanged();
    if (isDirty())
        redraw();
    return kMouseEventHandled;
}

CMouseEventResult CNoteButton::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventHandled;
}

CMouseEventResult CNoteButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // At 0 no press is held, so a second release reports nothing.
    if (getValue() > 0.0f)
    {
        setValue(0.0f);
        valueChanged();
    }
    return kMouseEventHandled;
}

} // namespace VSTGUI
