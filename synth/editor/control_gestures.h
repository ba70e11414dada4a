#pragma once
// What the editor's dragged controls share: moves are taken at most every 10 ms of the frame's
// clock, and a click that sets the default ends the edit its press began.

#include "sdk/vstgui/control.h"

#include <cstdint>

namespace VSTGUI
{

// True, and lastMoveTime moved to now, when 10 ms have passed since lastMoveTime.
bool MoveIsDue(const CView& view, uint32_t& lastMoveTime);

// The control gets its default value, its listener hears of it when that changed the value, and
// the edit ends.
void SetDefaultAndEndEdit(CControl& control);

} // namespace VSTGUI
