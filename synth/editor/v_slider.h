#pragma once
// CVSlider: the editor's vertical slider, dragged by its handle at a third of the mouse's speed
// (a twelfth with Shift). A press beside the handle does nothing unless the slider takes free
// clicks; Control + click sets the default. Moves are taken at most every 10 ms of the frame's
// clock; each press that begins an edit ends it exactly once.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/slider.h"

#include <cstdint>

namespace VSTGUI
{

class CVSlider : public CSlider
{
public:
    using CSlider::CSlider;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

private:
    // The press's place on the travel, 0 at the minimum's end and 1 at the maximum's.
    float travelShare(const CPoint& where) const;

    CCoord grabOffset = 0;
    uint32_t lastMoveTime = 0;
    float startValue = 0.0f;
    float startPosition = 0.0f;
    bool startTaken = false;
    CButtonState lastButtons = 0;
    float lastReported = -1.0f;
    int32_t lastHandleStep = -1;
};

} // namespace VSTGUI
