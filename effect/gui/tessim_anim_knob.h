#pragma once
// The editor's dial: a film-strip knob bound to a framework parameter, built from its record.
//
// It drags vertically only (dragRange pixels for the whole range, 200 when that is 0; Shift or
// the right button drag zoomFactor times finer), may stick to a centre detent, may move in whole
// steps, takes clicks only within its round hit area when it has one, and goes back to the
// parameter's default on Ctrl+click or a middle click (or on release, with returnToDefault).
// Edits set the parameter through its skew with the knob as sender, so the knob is not called
// back; the gesture's begin and end go to the frame with the parameter's identifier, which is
// also the knob's tag, one end for each begin.
//
// Drawing: the value drawn glides towards the value by 40 % of the way per redraw and crosses
// frames by blending two neighbours; the two frames are rendered into the knob's own buffer only
// while the knob is dirty, and the buffer is blended every time (alpha 255, 60 when inactive). A
// new knob glides up from 0; showing it and the wheel set the value drawn at once.
//
// Threads: GUI thread only. Parameter changes broadcast from another thread (host automation on
// the audio thread) reach the knob through the control's pending flag and are applied at the
// frame's idle; the value text is written only by the GUI thread's edits.
//
// Lifetime: the knob owns its render context and pixel buffer (a copy makes its own); the
// parameters are not owned and outlive it; the overlay picture is remembered while it is set.

#include "effect/gui/anim_knob.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/render_context.h"

#include <cstdint>
#include <memory>

namespace Tovrik
{
struct CParameter;
}

namespace Tessim
{

// The record of the editor's dials.
class Tessim_AnimKnobInfo : public CMultiBMPControlInfo
{
public:
    // A new Tessim_AnimKnob into object (null when it cannot be made).
    void construct() override;

    bool stepped = false;
    int32_t stepCount = 10;
    // A parameter the knob also listens to.
    Tovrik::CParameter* secondParameter = nullptr;
};

class Tessim_AnimKnob : public CAnimKnob
{
public:
    explicit Tessim_AnimKnob(const Tessim_AnimKnobInfo& record);
    // All settings and state, with a render context and buffer of its own; not attached to the
    // parameters.
    Tessim_AnimKnob(const Tessim_AnimKnob& other);
    ~Tessim_AnimKnob() override;

    void draw(CDrawContext* context) override;
    // The dirty flag alone: the glide keeps it set until the value drawn has arrived.
    bool isDirty() const override;
    // Asks for a redraw and leaves the dirty flag to draw, so the frame rendered next is the
    // value's and the glide goes on.
    void invalid() override;
    void setVisible(bool visible) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    // Within the mouseable area, and with a round hit area within hitRadius of the centre.
    bool hitTest(const CPoint& where, const int32_t& buttons = -1) override;
    using CAnimKnob::onWheel;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    // The arrow keys step the parameter as the wheel does.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // No range check.
    void setValue(float value) override;
    void beginEdit() override;
    void endEdit() override;

    virtual void setDetentCentre(float centre) { detentCentre = centre; }
    virtual void setDetentWidth(float width) { detentWidth = width; }
    virtual void setCentreDetent(bool on) { centreDetent = on; }
    virtual void setDragRange(float pixels) { dragRange = pixels; }
    // Remembered and kept, never drawn; the previous one is forgotten.
    virtual void setOverlayBitmap(CBitmap* bitmap);
    // The knob's rectangle and a new zero-filled buffer of its size.
    virtual void setKnobSize(const CRect& rect);
    virtual void setStepped(bool on);

    float getDrawnValue() const { return drawnValue; }
    const char* getValueText() const { return valueText; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;
    // The second parameter too.
    void refreshFromParameters() override;
    void leaveParameters() override;

private:
    // Whether the knob follows the parameter in a role of the control's (its own, visibility or
    // active parameter).
    bool followsOtherwise(const Tovrik::CParameter* p) const;
    // Stepped needs at least two steps; fewer count as continuous.
    bool isStepped() const { return stepped && stepCount >= 2; }
    // The drag's pixels for the whole range before any zoom.
    float baseRange() const { return dragRange != 0.0f ? dragRange : 200.0f; }
    // The value text of the parameter, published through the knob value display.
    void publishValueText();
    // A wheel or key step of the wheel increment (a tenth when fine), sent as a gesture.
    void step(float steps, bool fine);
    // Frames k and k + 1 for the value drawn into the buffer.
    void renderFrames();

    float detentCentre = 0.5f;
    float detentWidth = 0.05f;
    bool centreDetent = false;
    float dragRange = 400.0f;
    int32_t hitRadius = 0;
    bool roundHitArea = false;
    bool returnToDefault = false;
    bool dragging = false;
    // One end for each begin sent to the frame.
    bool editing = false;
    CBitmap* overlayBitmap = nullptr;
    // The knob's own parameter is the listener part's parameter.
    Tovrik::CParameter* knobValueDisplay = nullptr;
    Tovrik::CParameter* secondParameter = nullptr;
    char valueText[256] = {};
    std::unique_ptr<uint8_t[]> pixels;
    RenderContext::Image image;
    std::unique_ptr<RenderContext> renderContext;
    float drawnValue = 0.0f;
    bool stepped = false;
    int32_t stepCount = 10;
};

} // namespace Tessim
