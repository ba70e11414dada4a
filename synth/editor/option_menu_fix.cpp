/*
 * Reports a handled press as complete, so no move or release events follow, and redraws only when
 * a choice changed the value.
 */
#include "synth/editor/option_menu_fix.h"

namespace VSTGUI
{

CMouseEventResult COptionMenuFix::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (COptionMenu::onMouseDown(where, buttons) == kMouseEventNotHandled)
        return kMouseEventNotHandled;
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenuFix::choiceTaken(bool changed)
{
    if (changed)
        redraw();
}

} // namespace VSTGUI
