/*
 * Helps dragged controls without keeping state: the caller holds the last move time and begins the
 * edit that is ended here.
 */
#include "synth/editor/control_gestures.h"

#include "sdk/vstgui/frame.h"

namespace VSTGUI
{

namespace
{

constexpr uint32_t kMoveIntervalMs = 10;

} // namespace

bool MoveIsDue(const CView& view, uint32_t& lastMoveTime)
{
    const CFrame* frame = view.getFrame();
    const uint32_t now = frame != nullptr ? frame->getTicks() : 0;
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFFB to 5 is 10, so due.
    if (now - lastMoveTime < kMoveIntervalMs)
        return false;
    lastMoveTime = now;
    return true;
}

void SetDefaultAndEndEdit(CControl& control)
{
    const float before = control.getValue();
    control.setValue(control.getDefaultValue());
    if (control.getValue() != before)
        control.valueChanged();
    control.endEdit();
}

} // namespace VSTGUI
