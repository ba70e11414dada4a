#pragma once
// CGuiKnob: the editor's filmstrip knob. It shows one picture per equal share of its range, is
// dragged linearly (right and up increase; dragPixels of travel for the whole range, four times
// as many with Shift, which may be pressed or released mid-drag without a jump), or around its
// centre with Alt; it can snap to one step per picture, set its default with Control + click or
// (dblClickDefault) a double click, and spring back to the default on release
// (returnToDefault). Moves are taken at most every 10 ms of the frame's clock, and the knob
// redraws only when the picture it shows changes.
//
// Every press that begins an edit ends it exactly once: at the release, or at once when the press
// sets the default.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/knob.h"

#include <cstdint>

namespace VSTGUI
{

class CGuiKnob : public CAnimKnob
{
public:
    CGuiKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             const CPoint& offset = CPoint());

    // The picture for value: each of the n pictures covers an equal share of the range, the
    // last one also the maximum; below the range (or without a share) picture 0.
    int32_t pictureIndex(float value) const;
    int32_t getFrames() const { return frames; }

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* type) const override;
    CGuiKnob* newCopy() const;

    bool dblClickDefault = false;
    bool returnToDefault = false;
    float dragPixels = 210.0f;
    int32_t stepped = 0;

private:
    // The value of step i of a stepped knob.
    float stepValue(int32_t step) const;
    void setDragRange(float pixels);

    int16_t frames;
    int32_t frameHeight;
    bool inverted = false;
    CPoint drawOffset;
    int32_t lastStep = -1;
    uint32_t lastMoveTime = 0;
    CPoint pressPoint;
    CPoint lastPoint;
    bool hasLastPoint = false;
    float startValueCircular = 0.0f;
    float startValueLinear = 0.0f;
    float dragRange = 210.0f;
    float dragCoefficient = 0.0f;
    CButtonState lastButtons = 0;
    bool linearDrag = true;
    int32_t lastFrame = -1;
    bool defaultByDoubleClick = false;
};

} // namespace VSTGUI
