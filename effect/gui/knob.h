#pragma once
// A rotary control: a background picture with a handle (a picture, or a two-colour line from the
// centre) at the angle of its value. The value follows the mouse around the centre, or, in the
// host's linear knob mode (or with Alt held in the circular one), moves with the distance dragged
// up and right; wheel and arrow keys step it.
//
// Angles are radians in single precision: the value's range spans rangeAngle from startAngle
// (5π/4, the lower left, over −3π/2: clockwise to the lower right). Across the gap at the bottom
// a circular drag gives the end it came from, never a jump to the other one.
//
// Threads: GUI thread only. The handle picture is remembered while it is set.

#include "effect/gui/color.h"
#include "effect/gui/control.h"
#include "effect/gui/point.h"

#include <cstdint>

namespace Tessim
{

class CBitmap;

class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
          const CPoint& offset = CPoint());
    // The settings, the handle picture (remembered once more) and the press state; the points
    // cleared.
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    // The two-axis entry stays in view; it reaches this one.
    using CControl::onWheel;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    // Left and down step by −1, up and right by +1 wheel increment (a tenth with Shift); 1 when
    // taken, −1 for any other key.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    virtual void setStartAngle(float angle);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float angle);
    virtual float getRangeAngle() const { return rangeAngle; }
    // The handle's point for the value, relative to the knob's top-left corner (a value that is
    // no number is drawn as 0).
    virtual void valueToPoint(CPoint& point) const;
    // The value at a point relative to the top-left corner; in the gap below the range, the
    // nearer end.
    virtual float valueFromPoint(CPoint& point) const;
    virtual int32_t getInsetValue() const { return inset; }
    virtual void setInsetValue(int32_t value) { inset = value; }
    virtual CColor getColorShadowHandle() const { return colorShadowHandle; }
    virtual void setColorShadowHandle(CColor color);
    virtual CColor getColorHandle() const { return colorHandle; }
    virtual void setColorHandle(CColor color);
    virtual CBitmap* getHandleBitmap() const { return handleBitmap; }
    // Forgets the old picture; a new one is remembered and moves the handle in by half its width.
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    virtual float getZoomFactor() const { return zoomFactor; }
    virtual void drawHandle(CDrawContext* context);

protected:
    // Sets up a drag from where: the start and entry values, the range and whether it moves
    // linearly (the host's knob mode, swapped by Alt).
    void startDrag(const CPoint& where, int32_t buttons);
    // One step of the drag to where, taken only while the left button is held and the pointer
    // has moved; false when not taken.
    bool dragTo(const CPoint& where, int32_t buttons);
    void recompute();
    // One step of the wheel increment up (+1) or down (−1), a tenth of it with fine.
    void stepValue(float direction, bool fine);
    // −1 for the left and down arrows, +1 for up and right, 0 for any other key.
    static float ArrowDirection(const VstKeyCode& keyCode);

    CPoint offset;
    CColor colorHandle = ColorWhite;
    CColor colorShadowHandle = ColorGrey;
    CBitmap* handleBitmap = nullptr;
    int32_t inset = 3;
    float startAngle = 0.0f;
    float rangeAngle = 0.0f;
    float halfAngle = 0.0f;
    float aCoef = 0.0f;
    float bCoef = 0.0f;
    float radius = 0.0f;
    float zoomFactor = 1.5f;
    CPoint firstPoint;
    CPoint lastPoint;
    float startValue = 0.0f;
    float entryValue = 0.0f;
    float range = 0.0f;
    float coef = 0.0f;
    int32_t oldButtons = 0;
    bool linearMode = false;
};

} // namespace Tessim
