/*
 * Draws a knob from a strip of frames, fading between neighbouring frames, and edits a parameter
 * by drag, wheel and arrow keys. value is the position aimed at and drawnValue the one on screen:
 * draw() lets the second glide to the first, while edits by hand set both at once. renderFrames()
 * blends into a private pixel buffer, which draw() then copies to the context. Each way of editing
 * wraps its change in beginEdit() and endEdit(), then publishes the text for the value display.
 * Two parameters can be followed, and the second one only causes a redraw.
 */
#include "effect/gui/tessim_anim_knob.h"

#include "effect/dsp/numeric_helpers.h"
#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/value_text.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/curve_functions.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/vertical_drag.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// Each draw covers 40% of what is left: from 0 towards 1 the knob shows 0.4, 0.64, 0.784. Below a
// distance of 0.001 it jumps to the target, here at the fifteenth draw.
constexpr float kGlideShare = 0.4f;
constexpr float kGlideArrived = 0.001f;
constexpr int kActiveAlpha = 255;
constexpr int kInactiveAlpha = 60;

// 0 … 1, with anything that is no number at 0.
float ClampPosition(float v)
{
    return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
}

// Keeps drawnValue a finite number; a NaN there would never leave the glide again.
float Finite(double v)
{
    const float f = static_cast<float>(v);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

void Tessim_AnimKnobInfo::construct()
{
    object = new (std::nothrow) Tessim_AnimKnob(*this);
}

// The detent sits at the default value. The parameter's current position is taken over at once, so
// the knob does not wait for a change to show it.
Tessim_AnimKnob::Tessim_AnimKnob(const Tessim_AnimKnobInfo& record)
    : CAnimKnob(record.size, nullptr, record.tag, record.frameCount, record.heightOfOneImage, record.bitmap,
                record.offset),
      detentCentre(record.defaultValue), detentWidth(record.detentWidth), centreDetent(record.centreDetent),
      hitRadius(static_cast<int32_t>(record.hitRadius)), roundHitArea(record.roundHitArea),
      returnToDefault(record.returnToDefault), knobValueDisplay(record.knobValueDisplay),
      secondParameter(record.secondParameter), renderContext(new RenderContext), stepped(record.stepped),
      stepCount(record.stepCount)
{
    // Without a radius the circle spans the knob's width: a knob 40 wide gets 20.
    if (hitRadius == 0)
        hitRadius = static_cast<int32_t>((record.size.right - record.size.left) * 0.5);
    setZoomFactor(record.zoomFactor);
    setKnobSize(record.size);
    if (record.parameter != nullptr)
    {
        setTag(record.parameter->id);
        value = DrawingPosition(record.parameter);
        setDirty(true);
        setParameter(record.parameter);
        setDefaultValue(record.defaultValue);
    }
    // Attached only when no other role follows the same parameter yet, so that one change is not
    // delivered twice.
    if (!followsOtherwise(secondParameter))
        Tovrik::ParameterChangeListener::attach(this, secondParameter);
    setActiveParameter(record.activeParameter);
}

// The copy gets its own render context and, through setKnobSize(), its own pixel buffer, as the
// original frees its buffer when it goes.
Tessim_AnimKnob::Tessim_AnimKnob(const Tessim_AnimKnob& other)
    : CAnimKnob(other), detentCentre(other.detentCentre), detentWidth(other.detentWidth),
      centreDetent(other.centreDetent), dragRange(other.dragRange), hitRadius(other.hitRadius),
      roundHitArea(other.roundHitArea), returnToDefault(other.returnToDefault), dragging(other.dragging),
      overlayBitmap(other.overlayBitmap), knobValueDisplay(other.knobValueDisplay),
      secondParameter(other.secondParameter), renderContext(new RenderContext), drawnValue(other.drawnValue),
      stepped(other.stepped), stepCount(other.stepCount)
{
    // The parameter is known but not listened to, as for every copied control.
    parameter = other.parameter;
    std::memcpy(valueText, other.valueText, sizeof valueText);
    if (overlayBitmap != nullptr)
        overlayBitmap->remember();
    setKnobSize(size);
}

Tessim_AnimKnob::~Tessim_AnimKnob()
{
    // The display may outlive the knob: it must not keep pointing into the knob's text.
    if (knobValueDisplay != nullptr && knobValueDisplay->userData == valueText)
    {
        knobValueDisplay->userData = nullptr;
        knobValueDisplay->textSize = 0;
    }
    if (overlayBitmap != nullptr)
        overlayBitmap->forget();
    // Called here because the base destructor can no longer reach this class's override.
    Tessim_AnimKnob::leaveParameters();
}

void Tessim_AnimKnob::leaveParameters()
{
    // A detach takes every entry of the knob: only when no other role still follows it.
    if (secondParameter != nullptr && !followsOtherwise(secondParameter))
        Tovrik::ParameterChangeListener::detach(this, secondParameter);
    secondParameter = nullptr;
    CAnimKnob::leaveParameters();
}

// True when the parameter already reaches the knob in another role: as its value, its visibility
// or its active state.
bool Tessim_AnimKnob::followsOtherwise(const Tovrik::CParameter* p) const
{
    return p == parameter || p == visibilityParameter || p == activeParameter;
}

void Tessim_AnimKnob::refreshFromParameters()
{
    CAnimKnob::refreshFromParameters();
    if (secondParameter != nullptr && !followsOtherwise(secondParameter))
        parameterChanged(secondParameter);
}

// Replaces the pixel buffer to fit the rectangle: 40 by 40 needs 6400 bytes with rows of 160. The
// sizes are taken without sign, so a flipped rectangle works too.
void Tessim_AnimKnob::setKnobSize(const CRect& rect)
{
    size = rect;
    setDirty(true);
    uint32_t w = static_cast<uint32_t>(std::fabs(rect.getWidth()));
    uint32_t h = static_cast<uint32_t>(std::fabs(rect.getHeight()));
    // Zero-filled, so that a knob without picture blends nothing visible.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(w) * h * 4]());
    // Without memory the image becomes empty instead of describing pixels that do not exist.
    if (buffer == nullptr)
        w = h = 0;
    // This frees the old buffer, so both views of it must be attached anew: renderContext writes
    // the pixels and image reads them.
    pixels = std::move(buffer);
    image.attach(pixels.get(), w, h, static_cast<int>(w * 4));
    setDirty(true);
    renderContext->attach(pixels.get(), w, h, static_cast<int32_t>(w * 4));
}

// Null is ignored, so an overlay can be replaced but not taken away. The new bitmap is remembered
// before the old one is let go, so passing the current one again does not destroy it.
void Tessim_AnimKnob::setOverlayBitmap(CBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    bitmap->remember();
    if (overlayBitmap != nullptr)
        overlayBitmap->forget();
    overlayBitmap = bitmap;
}

void Tessim_AnimKnob::setStepped(bool on)
{
    stepped = on;
    setDirty(true);
}

// Sets the target only: drawnValue stays behind, and the following draws glide towards it.
void Tessim_AnimKnob::setValue(float newValue)
{
    value = newValue;
    setDirty(true);
}

bool Tessim_AnimKnob::isDirty() const
{
    return dirty;
}

void Tessim_AnimKnob::invalid()
{
    invalidRect(size);
}

void Tessim_AnimKnob::setVisible(bool newVisible)
{
    // The glide is skipped, so a knob that appears shows its value at once.
    drawnValue = Finite(value);
    CAnimKnob::setVisible(newVisible);
}

void Tessim_AnimKnob::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr)
        return;
    if (changed == parameter)
    {
        float v;
        // A stepped parameter counts whole steps from its minimum: with 5 steps, 3 above the
        // minimum gives 3 / 4 = 0.75.
        if (isStepped())
            v = ClampPosition(std::floor(changed->value - changed->min + 0.5f) /
                              static_cast<float>(stepCount - 1));
        else
            v = DrawingPosition(changed);
        setValue(v);
    }
    // The second parameter brings no value to the knob; its change only marks it for redrawing.
    if (changed != secondParameter)
        CAnimKnob::parameterChanged(changed);
    setDirty(true);
}

// The rectangle is tested first, then the circle if there is one. With radius 20 a point 12 across
// and 16 down is just inside (144 + 256 = 400), a corner at 20 and 20 is outside (800).
bool Tessim_AnimKnob::hitTest(const CPoint& where, const int32_t& buttons)
{
    if (!CAnimKnob::hitTest(where, buttons))
        return false;
    if (!roundHitArea)
        return true;
    // The centre is cut to whole pixels.
    const double cx = static_cast<int32_t>(size.left + size.getWidth() / 2.0);
    const double cy = static_cast<int32_t>(size.top + size.getHeight() / 2.0);
    const double dx = where.x - cx;
    const double dy = where.y - cy;
    return dx * dx + dy * dy <= static_cast<double>(hitRadius) * hitRadius;
}

void Tessim_AnimKnob::beginEdit()
{
    // The editing flag gives one begin for each end, however often either is called.
    if (editing || frame == nullptr || parameter == nullptr)
        return;
    editing = true;
    frame->beginEdit(parameter->id);
}

void Tessim_AnimKnob::endEdit()
{
    if (!editing)
        return;
    editing = false;
    if (frame != nullptr && parameter != nullptr)
        frame->endEdit(parameter->id);
}

void Tessim_AnimKnob::publishValueText()
{
    if (knobValueDisplay == nullptr || parameter == nullptr)
        return;
    // The display gets a pointer to the knob's own buffer, not a copy, which is why the destructor
    // has to take it back.
    Tovrik::ValueToText(parameter, valueText, sizeof valueText, false, true, true);
    // The size first: whoever writes the display's text bounds it by the buffer it leads to.
    knobValueDisplay->textSize = sizeof valueText;
    knobValueDisplay->userData = valueText;
    Tovrik::ParameterBroadcastChange(knobValueDisplay, nullptr);
}

int32_t Tessim_AnimKnob::onMouseDown(CPoint& where, const int32_t& buttons)
{
    dragging = true;
    beginEdit();

    // An exact comparison: a further modifier held down makes this an ordinary press.
    if (buttons == (MouseLeft | ModifierControl) || buttons == MouseMiddle)
    {
        value = getDefaultValue();
        dragging = false;
        if (parameter != nullptr)
        {
            const float v = DrawingPosition(parameter, parameter->defaultValue);
            // The parameter's default replaces the control's own, and drawnValue follows at once,
            // so a reset does not glide.
            value = v;
            drawnValue = v;
            Tovrik::SkewMap(parameter, v, this);
        }
        endEdit();
        publishValueText();
        setDirty(true);
        // The reset is the whole gesture: no moves, and no release to end it a second time.
        return MouseEventHandledNoFurtherEvents;
    }

    firstPoint = where;
    lastPoint = CPoint(-1.0, -1.0);
    startValue = getOldValue();
    range = baseRange();
    linearMode = false;
    // The zone of the detent is one value wide: the entry point is moved back out by its width.
    entryValue = centreDetent ? DetentEntry(static_cast<float>(value), detentCentre, detentWidth)
                              : static_cast<float>(value);
    // Value per pixel: a span of 1 over a range of 200 pixels gives 0.005. A fine drag stretches
    // the range by zoomFactor and so slows the knob.
    coef = (getMax() - getMin()) / range;
    oldButtons = buttons;
    if ((buttons & (MouseLeft | MouseRight)) != 0)
    {
        if (FineDrag(buttons))
            range *= zoomFactor;
        lastPoint = where;
        linearMode = true;
        coef = (getMax() - getMin()) / range;
    }
    // For a left or right press lastPoint already equals where, so this call changes no value: it
    // publishes the text if the point is on the knob, and its result is the answer to the press.
    return onMouseMoved(where, buttons);
}

int32_t Tessim_AnimKnob::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    // Hovering, and a drag that has not moved, only show the value. The same point must not count
    // as a move, or the press itself could shift the value.
    if ((buttons & (MouseLeft | MouseRight)) == 0 || !dragging || !(where != lastPoint))
    {
        if (!hitTest(where, -1))
            return MouseEventNotHandled;
        publishValueText();
        return MouseEventHandled;
    }

    lastPoint = where;
    // Upwards is positive. The value is worked out from the press point each time, not from the
    // last move, so rounding does not add up: pressed at y = 100 with entry value 0.3, at 0.005
    // per pixel, y = 60 gives 0.5.
    const float diff = static_cast<float>(firstPoint.y - where.y);
    if (buttons != oldButtons)
    {
        // Rebased, so that the value goes on from where it is at the new speed.
        RescaleDrag(buttons, baseRange(), zoomFactor, getMax() - getMin(), diff, range, coef, entryValue);
        oldButtons = buttons;
    }
    const float v = coef * diff + entryValue;
    // The entry point was moved out by the detent's width at the press, and ThroughDetent() is
    // applied here to the raw drag value, so entryValue stays on the raw scale.
    value = ClampPosition(centreDetent ? ThroughDetent(v, detentCentre, detentWidth) : v);
    bounceValue();

    if (static_cast<float>(value) != getOldValue())
    {
        if (!isStepped())
        {
            // While dragging the picture sits under the hand, without the glide.
            drawnValue = static_cast<float>(value);
            if (parameter != nullptr)
                Tovrik::SkewMap(parameter, static_cast<float>(value), this);
        }
        else
        {
            const float steps = static_cast<float>(stepCount - 1);
            // Rounds to the nearest step: with 5 steps 0.6 becomes 2.4, then step 2, shown at 0.5
            // and sent as the minimum plus 2. Small moves are not lost, since the next move starts
            // again from the unrounded entry value.
            const float k = std::floor(steps * static_cast<float>(value) + 0.5f);
            value = k / steps;
            drawnValue = k / steps;
            if (parameter != nullptr)
                Tovrik::SetValue(parameter, parameter->min + k, this);
        }
    }
    publishValueText();
    setDirty(true);
    doIdleStuff();
    return MouseEventHandled;
}

int32_t Tessim_AnimKnob::onMouseUp(CPoint&, const int32_t&)
{
    // Sent before endEdit(), so the spring back belongs to the same gesture. drawnValue is not
    // set, so the knob can glide home.
    if (returnToDefault && parameter != nullptr)
        Tovrik::SetValue(parameter, Tovrik::ClampToRange(parameter, parameter->defaultValue), nullptr);
    endEdit();
    dragging = false;
    return MouseEventHandled;
}

// One complete gesture for the wheel and the arrow keys. If getWheelInc() is 0.1, a step moves the
// position by 0.1, or by 0.01 when fine.
void Tessim_AnimKnob::step(float steps, bool fine)
{
    float increment = steps * getWheelInc();
    if (fine)
        increment *= 0.1f;
    value = static_cast<float>(value) + increment;
    bounceValue();
    drawnValue = static_cast<float>(value);
    beginEdit();
    if (parameter != nullptr)
        Tovrik::SkewMap(parameter, static_cast<float>(value), this);
    endEdit();
    publishValueText();
    setDirty(true);
}

bool Tessim_AnimKnob::onWheel(const CPoint& where, const float& distance, const int32_t& buttons)
{
    // An inactive knob can still be seen but does not turn; false leaves the wheel to others.
    if (!getMouseEnabled() || !hitTest(where, buttons) || !isActive())
        return false;
    step(distance, (buttons & ModifierShift) != 0);
    return true;
}

int32_t Tessim_AnimKnob::onKeyDown(VstKeyCode& keyCode)
{
    const float direction = ArrowDirection(keyCode);
    // Other keys are answered with -1, not handled, so they can go on to someone else.
    if (direction == 0.0f)
        return -1;
    step(direction, (keyCode.modifier & MODIFIER_SHIFT) != 0);
    return 1;
}

// Shows a position between two frames as a mix of both. With 64 frames drawnValue 0.5 is position
// 31.5, so frames 31 and 32 each get an alpha of 127.
void Tessim_AnimKnob::renderFrames()
{
    const int32_t frames = subPixmaps;
    const double h = heightOfOneImage;
    float position = 0.0f;
    // A strip with fewer than two frames, or without a frame height, stays at frame 0.
    if (frames >= 2 && h > 0.0)
        position = static_cast<float>(frames - 1) * ClampPosition(drawnValue);
    const int32_t k = static_cast<int32_t>(DSP::FastFloorF(position));
    const float f = (position - static_cast<float>(k)) * 255.0f;

    if (background == nullptr)
        return;
    // The frames are blended onto the buffer, so the last picture has to go first or it would show
    // through.
    renderContext->clear(RenderContext::Rgba(0, 0, 0, 0));
    const RenderContext::Image& strip = background->getRows();
    const int width = static_cast<int>(std::fabs(size.getWidth()));
    const double height = std::fabs(size.getHeight());
    auto blendFrame = [&](int32_t index, int alpha)
    {
        const double top = index * h;
        renderContext->blendImage(strip, 0, static_cast<int>(top), width,
                                  static_cast<int>(top + height - 0.5), 0.0, 0.0, alpha);
    };
    renderContext->setBlendMode(RenderContext::kBlendAlpha);
    blendFrame(k, static_cast<int>(255.0f - f));
    // At the far end k is the last frame and f is 0, so nothing past the strip is read.
    if (k + 1 < frames && f != 0.0f)
    {
        // Adding keeps the sum of the two weights near 255; ordinary blending would leave the mix
        // too transparent.
        renderContext->setBlendMode(RenderContext::kBlendPlus);
        blendFrame(k + 1, static_cast<int>(f));
    }
}

void Tessim_AnimKnob::draw(CDrawContext* context)
{
    if (isDirty())
    {
        // The glide advances once per dirty draw, so its pace follows the redraws, not the clock.
        const float target = Finite(value);
        const float d = target - drawnValue;
        if (std::fabs(d) > kGlideArrived)
        {
            // The tiny addend keeps the last steps of the glide out of denormal numbers.
            drawnValue += d * kGlideShare + 1e-19f;
            // Still under way: staying dirty asks for the next draw, and only the arrival below
            // clears the flag.
            setDirty(true);
        }
        else
        {
            drawnValue = target;
            setDirty(false);
        }
        renderFrames();
        valueToPoint(lastDrawnPoint);
    }
    // Checked after the rendering, so the glide moves on even without a context. A clean knob
    // skips the rendering and reuses its finished image.
    if (context == nullptr || context->getRenderContext() == nullptr)
        return;
    const CPoint& offset = context->getOffset();
    // The same pixels serve both states: an inactive knob is laid down at 60 of 255, a little
    // under a quarter.
    context->getRenderContext()->blendImage(image, offset.x + size.left, offset.y + size.top,
                                            isActive() ? kActiveAlpha : kInactiveAlpha);
}

bool Tessim_AnimKnob::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_AnimKnob") == 0)
        return true;
    return CAnimKnob::isTypeOf(className);
}

CView* Tessim_AnimKnob::newCopy() const
{
    return new Tessim_AnimKnob(*this);
}

const char* Tessim_AnimKnob::getClassName() const
{
    return "Tessim_AnimKnob";
}

} // namespace Tessim
