/*
 * Keeps a control's value, edit gestures and parameter links in step with the frame, the listener
 * and the framework. A parameter change enters at valueChanged and goes straight to
 * parameterChanged on the GUI thread; from another thread it leaves a flag that
 * ApplyPendingParameterChanges later finds by walking the view tree. Redraw state rests on
 * comparing the value with the one last drawn. Links are made through follow and undone in
 * leaveParameters, which has to run before the control is taken apart.
 */
#include "effect/gui/control.h"

#include "effect/gui/frame.h"
#include "effect/gui/view_container.h"

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"
#include "os/x11/window_types.h"

#include <cstring>
#include <new>

namespace Tessim
{

using Tovrik::CParameter;
using Tovrik::ParameterChangeListener;

// A system time of 100 gives 250, while 500 stays 500.
int32_t CControl::DoubleClickTimeFrom(int32_t systemTime)
{
    return systemTime < kShortestDoubleClickTime ? kShortestDoubleClickTime : systemTime;
}

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag),
      doubleClickTime(DoubleClickTimeFrom(static_cast<int32_t>(os::x11::kDoubleClickMilliseconds))),
      guiThread(std::this_thread::get_id())
{
    mouseEnabled = true;
    transparency = false;
    setBackground(background);
    setDirty(true);
}

CControl::CControl(const CControl& other)
    : CView(other), ParameterChangeListener(), listener(other.listener), tag(other.tag),
      oldValue(other.oldValue), defaultValue(other.defaultValue), value(other.value), vmin(other.vmin),
      vmax(other.vmax), wheelInc(other.wheelInc), lastClickTime(other.lastClickTime),
      doubleClickTime(other.doubleClickTime), guiThread(std::this_thread::get_id())
{
}

// Also covers a control destroyed without a last forget. The call is qualified because a subclass
// part is already gone here and its override can no longer run.
CControl::~CControl()
{
    leaveValueDisplay();
    CControl::leaveParameters();
}

void CControl::forget()
{
    // The last reference: the control leaves its parameters while it is still whole, before any
    // destructor runs, so that no broadcast elsewhere can reach it as it is taken apart (a detach
    // returns once the broadcasts under way have ended).
    if (getNbReference() <= 1)
        leaveParameters();
    CView::forget();
}

void CControl::leaveParameters()
{
    ParameterChangeListener::detach(this, visibilityParameter);
    if (activeParameter != visibilityParameter)
        ParameterChangeListener::detach(this, activeParameter);
    visibilityParameter = nullptr;
    activeParameter = nullptr;
    if (parameter != nullptr)
    {
        ParameterChangeListener::detach(this, parameter);
        parameter = nullptr;
    }
}

void CControl::leaveValueDisplay()
{
    // Several controls may publish through one display, so it is cleared only while it still
    // points at this control's buffer; otherwise another control's text would vanish.
    if (valueDisplay != nullptr && valueText != nullptr && valueDisplay->userData == valueText.get())
    {
        valueDisplay->userData = nullptr;
        valueDisplay->textSize = 0;
    }
}

bool CControl::isDirty() const
{
    // Compared as floats because oldValue is one: a double 0.1 differs from its float form, so
    // without the cast a freshly drawn control would stay dirty.
    return oldValue != static_cast<float>(value) || CView::isDirty();
}

void CControl::setDirty(bool newDirty)
{
    CView::setDirty(newDirty);
    // Picks an old value that cannot equal the value: 0.5 gets -1, and -1 gets 0. A later setValue
    // could still land on that number, but the view's own flag then keeps the control dirty.
    if (newDirty)
        oldValue = static_cast<float>(value) == -1.0f ? 0.0f : -1.0f;
    else
        oldValue = static_cast<float>(value);
}

int32_t CControl::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (!hitTest(where, buttons))
        return MouseEventNotImplemented;
    updateValueDisplay();
    return MouseEventHandled;
}

bool CControl::removed(CView* parent)
{
    // Must come before the base call, since endEdit reports through the frame and needs the
    // control still attached.
    if (editing && isAttached())
        endEdit();
    return CView::removed(parent);
}

bool CControl::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CControl") == 0)
        return true;
    return CView::isTypeOf(className);
}

void CControl::doIdleStuff()
{
    if (frame != nullptr)
        frame->doIdleStuff();
}

void CControl::setValue(float newValue)
{
    value = newValue;
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

bool CControl::checkDefaultValue(int32_t buttons)
{
    // An exact match: Ctrl + left with Shift held as well does not reset.
    if (buttons != (MouseLeft | ModifierControl) && buttons != MouseMiddle)
        return false;
    beginEdit();
    value = defaultValue;
    // With 0.8 drawn and a default of 0.5 the listener is told. If the value was already 0.5 it is
    // told only when the control was still waiting for a redraw; begin and end are sent either
    // way.
    if (isDirty() && listener != nullptr)
        listener->valueChanged(this);
    endEdit();
    return true;
}

void CControl::beginEdit()
{
    if (editing)
        return;
    // Set before the calls below, so a listener or frame that calls beginEdit again from inside
    // them starts no second gesture.
    editing = true;
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    if (frame != nullptr)
    {
        frame->setFocusView(this);
        frame->beginEdit(tag);
    }
}

void CControl::endEdit()
{
    if (!editing)
        return;
    // Cleared first for the same reason. The order mirrors beginEdit, so the frame's edit lies
    // inside the listener's.
    editing = false;
    if (frame != nullptr)
        frame->endEdit(tag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

void CControl::copyBackOffset()
{
    backOffset = CPoint(size.left, size.top);
}

void CControl::setSecondaryParameter(CParameter*) {}

void CControl::updateValueDisplay()
{
    if (valueDisplay == nullptr || parameter == nullptr)
        return;
    // Made on first use and then kept, because the display holds a pointer to this buffer and not
    // a copy of the text.
    if (valueText == nullptr)
    {
        valueText.reset(new (std::nothrow) char[kValueTextSize]);
        if (valueText == nullptr)
            return;
        valueText[0] = '\0';
    }
    Tovrik::ValueToText(parameter, valueText.get(), kValueTextSize, false, true, true);
    // The size first: whoever writes the display's text bounds it by the buffer it leads to.
    valueDisplay->textSize = kValueTextSize;
    valueDisplay->userData = valueText.get();
    Tovrik::ParameterBroadcastChange(valueDisplay, nullptr);
}

void CControl::follow(CParameter*& link, CParameter* newParameter, CParameter* other)
{
    // One registration per parameter, whatever roles it has for the control: a detach takes
    // every entry of the control from the parameter's list.
    CParameter* old = link;
    // Set before any handler runs: parameterChanged recognises a parameter by comparing it with
    // the links and would ignore one not yet stored.
    link = newParameter;
    if (old != nullptr && old != newParameter && old != other && old != parameter)
        ParameterChangeListener::detach(this, old);
    if (newParameter == nullptr)
        return;
    // Already registered, so attaching again would add a second entry; the handler is called
    // directly to apply the current value to the new role. If A has both roles and visibility
    // moves to B, A stays attached for the active role.
    if (newParameter == old || newParameter == other || newParameter == parameter)
        parameterChanged(newParameter);
    else
        ParameterChangeListener::attach(this, newParameter);
}

void CControl::setVisibilityParameter(CParameter* newParameter)
{
    follow(visibilityParameter, newParameter, activeParameter);
}

void CControl::setActiveParameter(CParameter* newParameter)
{
    follow(activeParameter, newParameter, visibilityParameter);
}

void CControl::valueChanged(CParameter* changed)
{
    // The flag doesn't record which parameter changed, so the idle pass refreshes them all, once
    // however many changes came in.
    if (!onGuiThread())
    {
        // Release: the frame's idle pass that takes the flag also sees the value that set it.
        pendingChange.store(true, std::memory_order_release);
        return;
    }
    parameterChanged(changed);
}

void CControl::parameterChanged(CParameter* changed)
{
    if (changed == nullptr)
        return;
    const float v = changed->value;
    // Two separate tests, because one parameter may hold both roles; 0.5 already counts as on.
    if (changed == visibilityParameter)
        setVisible(v >= 0.5f);
    if (changed == activeParameter)
        setActive(v >= 0.5f);
}

void CControl::refreshFromParameters()
{
    if (parameter != nullptr)
        parameterChanged(parameter);
    if (visibilityParameter != nullptr && visibilityParameter != parameter)
        parameterChanged(visibilityParameter);
    // A parameter with several roles is handled once, as a single parameterChanged call serves
    // them all.
    if (activeParameter != nullptr && activeParameter != parameter && activeParameter != visibilityParameter)
        parameterChanged(activeParameter);
}

bool CControl::applyPendingChanges()
{
    // Cleared before the refresh: a change arriving meanwhile sets the flag again and is picked up
    // by the next pass, whereas clearing it afterwards would lose that change.
    if (!pendingChange.exchange(false, std::memory_order_acquire))
        return false;
    refreshFromParameters();
    return true;
}

bool CControl::isDoubleClick()
{
    if (frame == nullptr)
        return false;
    // Compared by their difference, so that a tick count past 2^31 or wrapping is no problem.
    const uint32_t now = frame->getTicks();
    // Anything below 1 means no click to pair with. With a time of 250, a last click at 4294967200
    // and now at 100 differ by 196 after wrapping, which is a double click; a difference of
    // exactly 250 starts a new pair.
    if (lastClickTime < 1 ||
        now - static_cast<uint32_t>(lastClickTime) >= static_cast<uint32_t>(doubleClickTime))
    {
        lastClickTime = now;
        return false;
    }
    lastClickTime = 0;
    return true;
}

void ApplyPendingParameterChanges(CView* root)
{
    if (root == nullptr)
        return;
    // The view itself comes before its children, and a control that is also a container gets both
    // steps.
    if (root->isTypeOf("CControl"))
        static_cast<CControl*>(root)->applyPendingChanges();
    if (!root->isTypeOf("CViewContainer"))
        return;
    auto* container = static_cast<CViewContainer*>(root);
    // By index, read again each step: a handler may add or remove views.
    for (int32_t i = 0; i < container->getNbViews(); ++i)
        ApplyPendingParameterChanges(container->getView(i));
}

} // namespace Tessim
