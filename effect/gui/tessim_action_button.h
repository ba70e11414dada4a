#pragma once
// A bitmap button bound to a framework parameter, as a push button (on while held) or a toggle
// (each press inside it flips it). The bitmap holds two frames, off above on; the on frame may
// fade in and out, 2 units of alpha per millisecond between draws.
//
// The parameter follows the button (1 or 0, within its range) and the button its parameter (on
// from 0.5). A gesture goes to the frame with the parameter's identifier: it begins with a press
// the button takes (left button, inside its rectangle) and ends with that press's release, one
// end for each begin; a press it does not take changes nothing, its release neither.
//
// Threads: GUI thread only; parameter changes from other threads arrive through the control's
// hand-over. Lifetime: the bitmap is remembered while the button lives; the parameter is not
// owned and outlives it.

#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/parameter_gesture.h"

#include <cstdint>

namespace Tessim
{

class CBitmap;

class Tessim_ActionButton : public CControl
{
public:
    enum Mode : int32_t
    {
        PushButton = 0,
        Toggle = 1,
    };

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        void construct() override;

        int32_t mode = Toggle;
        CBitmap* bitmap = nullptr;
        bool fade = true;
        // The height of one frame; 0 for half the bitmap's height.
        int32_t frameHeight = 0;
        int32_t reserved = 0;
    };

    explicit Tessim_ActionButton(const CInfo& record);
    // The same settings, state and parameter; the copy does not listen to the parameter.
    Tessim_ActionButton(const Tessim_ActionButton& other);
    ~Tessim_ActionButton() override;

    void draw(CDrawContext* context) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    // Taken, so hovering publishes no value text.
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // With the parameter's identifier; the control listener is not told.
    void beginEdit() override;
    void endEdit() override;
    // A gesture under way ends before the button leaves the tree.
    bool removed(CView* parent) override;

    bool isPressed() const { return pressed; }
    float getFadeLevel() const { return fadeLevel; }
    const CRect& getButtonRect() const { return buttonRect; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    // The parameter to 1 or 0, broadcast to everyone.
    void publish(bool on);

    CRect buttonRect;
    bool pressed = false;
    int32_t mode;
    CBitmap* bitmap;
    int32_t frameHeight;
    float fadeLevel = 0.0f;
    uint32_t lastTick;
    bool fade;
    // The press was taken: its release does the button's work.
    bool pressTaken = false;
    ParameterGesture gesture;
};

} // namespace Tessim
