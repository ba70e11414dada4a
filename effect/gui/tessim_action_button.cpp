/*
 * Draws a two-frame button and keeps it in step with a parameter in both directions. A press taken
 * by onMouseDown() opens a gesture and publishes the new state; the release closes the gesture,
 * after publishing 0 in push mode. Changes of the parameter come back through parameterChanged(),
 * which sets the pressed state that draw() shows or fades towards. pressTaken links a release to
 * its press.
 */
#include "effect/gui/tessim_action_button.h"

#include "effect/framework/parameter.h"
#include "effect/gui/animation_clock.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/frame.h"

#include "os/clock.h"

#include <cstring>
#include <new>

namespace Tessim
{

// On failed allocation object is null.
void Tessim_ActionButton::CInfo::construct()
{
    object = new (std::nothrow) Tessim_ActionButton(*this);
}

Tessim_ActionButton::Tessim_ActionButton(const CInfo& record)
    : CControl(record.size, nullptr, 0), mode(record.mode), bitmap(record.bitmap),
      frameHeight(record.frameHeight), lastTick(os::TickCount()), fade(record.fade)
{
    // Without a bitmap the button still takes presses, in a square of 12 by 12; with one, the
    // rectangle is exactly one frame.
    buttonRect = CRect(size.left, size.top, size.left + 12, size.top + 12);
    if (bitmap != nullptr)
    {
        bitmap->remember();
        if (frameHeight == 0)
            frameHeight = static_cast<int32_t>(bitmap->getHeight() * 0.5);
        buttonRect.right = buttonRect.left + bitmap->getWidth();
        buttonRect.bottom = buttonRect.top + frameHeight;
    }
    parameter = record.parameter;
    Tovrik::ParameterChangeListener::attach(this, parameter);
}

// The copy takes its own reference to the bitmap, which its destructor gives up.
Tessim_ActionButton::Tessim_ActionButton(const Tessim_ActionButton& other)
    : CControl(other), buttonRect(other.buttonRect), pressed(other.pressed), mode(other.mode),
      bitmap(other.bitmap), frameHeight(other.frameHeight), fadeLevel(other.fadeLevel),
      lastTick(other.lastTick), fade(other.fade)
{
    if (bitmap != nullptr)
        bitmap->remember();
    parameter = other.parameter;
}

Tessim_ActionButton::~Tessim_ActionButton()
{
    if (bitmap != nullptr)
        bitmap->forget();
}

void Tessim_ActionButton::draw(CDrawContext* context)
{
    if (bitmap == nullptr)
        return;
    if (!fade)
    {
        bitmap->draw(context, buttonRect, CPoint(0, pressed ? frameHeight : 0));
        return;
    }
    const uint32_t now = AnimationTicks(context);
    // Two units per millisecond: 16 ms between draws move the level by 32, and a full fade takes
    // about 128 ms. The unsigned difference stays right when the tick count wraps.
    const float step = static_cast<float>(now - lastTick) * (1.0f / 60.0f) * 120.0f;
    lastTick = now;
    fadeLevel += pressed ? step : -step;
    fadeLevel = fadeLevel > 255.0f ? 255.0f : (fadeLevel >= 0.0f ? fadeLevel : 0.0f);
    // The off frame is drawn in full first, and the on frame is laid over it with the fade level
    // as alpha.
    bitmap->draw(context, buttonRect, CPoint(0, 0));
    if (fadeLevel > 0.0f)
        bitmap->drawAlpha(context, buttonRect, CPoint(0, frameHeight),
                          static_cast<int32_t>(fadeLevel) & 0xFF);
}

int32_t Tessim_ActionButton::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if (!buttonRect.pointInside(where) || (buttons & MouseLeft) == 0)
        return MouseEventHandled;
    pressTaken = true;
    // The gesture opens before the value changes, so the change falls inside it.
    beginEdit();
    if (mode == PushButton)
        pressed = true;
    else if (mode == Toggle)
        pressed = !pressed;
    publish(pressed);
    invalid();
    return MouseEventHandled;
}

// The position is not looked at: a release outside the button ends the press as well. A toggle
// keeps its state here, and only the gesture ends.
int32_t Tessim_ActionButton::onMouseUp(CPoint&, const int32_t&)
{
    if (!pressTaken)
        return MouseEventHandled;
    pressTaken = false;
    if (mode == PushButton)
    {
        pressed = false;
        publish(false);
    }
    endEdit();
    return MouseEventHandled;
}

int32_t Tessim_ActionButton::onMouseMoved(CPoint&, const int32_t&)
{
    return MouseEventHandled;
}

void Tessim_ActionButton::publish(bool on)
{
    if (parameter != nullptr)
        Tovrik::SetValue(parameter, on ? 1.0f : 0.0f, nullptr);
}

void Tessim_ActionButton::beginEdit()
{
    gesture.begin(frame, parameter);
}

void Tessim_ActionButton::endEdit()
{
    gesture.end(frame);
}

bool Tessim_ActionButton::removed(CView* parent)
{
    // A release that arrives later then finds no press to finish. The gesture has to end before
    // the base call, while the button still has its frame.
    pressTaken = false;
    if (isAttached())
        endEdit();
    return CControl::removed(parent);
}

void Tessim_ActionButton::parameterChanged(Tovrik::CParameter* changed)
{
    // Other parameters the base control may follow are left to it.
    if (changed == nullptr || changed != parameter)
    {
        CControl::parameterChanged(changed);
        return;
    }
    // The state follows the parameter without publishing, so a change does not echo back.
    pressed = changed->value >= 0.5f;
    setDirty(true);
}

bool Tessim_ActionButton::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_ActionButton") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* Tessim_ActionButton::newCopy() const
{
    return new (std::nothrow) Tessim_ActionButton(*this);
}

const char* Tessim_ActionButton::getClassName() const
{
    return "Tessim_ActionButton";
}

} // namespace Tessim
