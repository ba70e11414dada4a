#pragma once
// The small parameter control of the attached effect windows: a strip that shows a parameter's
// name and value text with a small indicator, and changes the parameter by vertical dragging
// (200 pixels for the whole range, ten times finer with Shift or the right button), optionally
// sticking to a centre detent or moving in whole steps. A click toggles an on/off parameter
// (display type 8); Ctrl+click or a middle click sets the default. It edits its parameter
// directly (no control listener), reads it afresh for drawing and at every press, and publishes
// the value text through its value display while hovered and dragged.
//
// Gestures go to the frame under the parameter's identifier (the one the gesture began with),
// one end for each begin: a reset and a switch click are whole gestures and want no release,
// and a dial leaving the tree mid-gesture ends it there.
//
// Threads: GUI thread only; changes broadcast from another thread reach it through the
// control's pending flag (control.h). The parameter is not owned and outlives the dial.

#include "effect/gui/color.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"

#include <cstdint>

namespace Tessim
{

class Tessim_MiniDial : public CControl
{
public:
    // Display flags.
    enum DisplayFlags : int32_t
    {
        ShowName = 1,
        ShowValue = 2,
        ValueLeft = 4,  // else right-aligned
        NameLeft = 16,  // else right-aligned
        ValueUnit = 64, // the value text with its unit
    };

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        // A new Tessim_MiniDial into object (null without memory).
        void construct() override;

        double fontSize = 10.0;
        // The parameter the dial edits and shows (the base record's parameter is not read).
        Tovrik::CParameter* dialParameter = nullptr;
        int32_t displayFlags = ShowName | ShowValue | 8 | NameLeft | ValueUnit;
        // Relative to indicatorPosition, which is relative to the dial.
        CRect indicatorRect = CRect(0, 0, 12, 12);
        CPoint indicatorPosition;
        bool stepped = false;
        int32_t stepCount = 5;
        bool centreDetent = false;
        float detentCentre = 0.5f;
        float detentWidth = 0.1f;
    };

    explicit Tessim_MiniDial(const CInfo& record);
    // All settings and state, following the same parameter.
    Tessim_MiniDial(const Tessim_MiniDial& other);
    ~Tessim_MiniDial() override;

    // The name, the indicator and the value text, with a dial parameter only.
    void draw(CDrawContext* context) override;
    // The dirty flag alone: what is drawn comes from the parameter.
    bool isDirty() const override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // To the frame under the dial parameter's identifier; nothing without frame or parameter.
    void beginEdit() override;
    void endEdit() override;
    // Replaces the dial parameter (left and followed as the dial's own parameter).
    void setSecondaryParameter(Tovrik::CParameter* newParameter) override;

    void setStepped(bool on);
    bool isStepped() const { return stepped; }
    // The step count and the pixels a drag takes for the whole range, both from the next press on.
    void setStepCount(int32_t count) { stepCount = count; }
    int32_t getStepCount() const { return stepCount; }
    void setDragRange(float pixels) { dragRange = pixels; }
    float getDragRange() const { return dragRange; }
    Tovrik::CParameter* getDialParameter() const { return parameter; }
    const CRect& getIndicatorRect() const { return indicatorRect; }
    bool isDragging() const { return dragging; }
    bool isGestureOpen() const { return gestureOpen; }

protected:
    // A change of the dial parameter redraws the dial.
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    // Whole steps only with at least one step.
    bool steps() const { return stepped && stepCount >= 1; }

    int32_t displayFlags;
    double fontSize;
    CPoint indicatorPosition;
    CRect indicatorRect;
    CColor textColor = ColorWhite;
    bool dragging = false;
    CPoint firstPoint;
    CPoint lastPoint;
    float startValue = 0.0f;
    float dragRange = 200.0f;
    float range = 200.0f;
    bool centreDetent;
    float detentCentre;
    float detentWidth;
    float entryValue = 0.0f;
    float coef = 0.0f;
    int32_t oldButtons = 0;
    float zoomFactor = 10.0f;
    bool stepped;
    int32_t stepCount;
    // The gesture under way and the identifier it began with.
    bool gestureOpen = false;
    int32_t gestureId = 0;
};

} // namespace Tessim
