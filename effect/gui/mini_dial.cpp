/*
 * Shows one parameter as a name, an indicator and a value text, and turns vertical drags into
 * changes of it. onMouseDown() opens an edit gesture on the frame and notes where the drag starts;
 * onMouseMoved() works out each value from the whole distance since then, not from the last step;
 * onMouseUp() closes the gesture. A reset or a toggle click is complete within onMouseDown().
 * beginEdit() and endEdit() are paired through gestureOpen, so a gesture is neither opened nor
 * closed twice.
 */
#include "effect/gui/mini_dial.h"

#include "effect/gui/curve_functions.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/vertical_drag.h"

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// The value text's buffer.
constexpr size_t kValueTextSize = 100;

bool Same(const CPoint& a, const CPoint& b)
{
    return !(a != b);
}

} // namespace

void Tessim_MiniDial::CInfo::construct()
{
    // A failed allocation leaves object null instead of throwing.
    object = new (std::nothrow) Tessim_MiniDial(*this);
}

Tessim_MiniDial::Tessim_MiniDial(const CInfo& record)
    : CControl(record.size, nullptr, 0), displayFlags(record.displayFlags), fontSize(record.fontSize),
      indicatorPosition(record.indicatorPosition), indicatorRect(record.indicatorRect),
      centreDetent(record.centreDetent), detentCentre(record.detentCentre), detentWidth(record.detentWidth),
      stepped(record.stepped), stepCount(record.stepCount)
{
    // The record gives the rectangle relative to the control; it is moved to the control's place
    // once, here. The copy constructor takes over the moved one and must not shift it again.
    indicatorRect.offset(size.left + indicatorPosition.x, size.top + indicatorPosition.y);
    valueDisplay = record.valueDisplay;
    // The dial parameter is the control's own: its value text is the one published.
    setParameter(record.dialParameter);
}

Tessim_MiniDial::Tessim_MiniDial(const Tessim_MiniDial& other)
    : CControl(other), displayFlags(other.displayFlags), fontSize(other.fontSize),
      indicatorPosition(other.indicatorPosition), indicatorRect(other.indicatorRect),
      textColor(other.textColor), firstPoint(other.firstPoint), lastPoint(other.lastPoint),
      startValue(other.startValue), dragRange(other.dragRange), range(other.range),
      centreDetent(other.centreDetent), detentCentre(other.detentCentre), detentWidth(other.detentWidth),
      entryValue(other.entryValue), coef(other.coef), oldButtons(other.oldButtons),
      zoomFactor(other.zoomFactor), stepped(other.stepped), stepCount(other.stepCount)
{
    valueDisplay = other.valueDisplay;
    setParameter(other.parameter);
}

Tessim_MiniDial::~Tessim_MiniDial() = default;

void Tessim_MiniDial::setSecondaryParameter(Tovrik::CParameter* newParameter)
{
    // There is only one parameter: the new one replaces the one the dial draws and edits.
    setParameter(newParameter);
}

void Tessim_MiniDial::setStepped(bool on)
{
    stepped = on;
    setDirty(true);
}

void Tessim_MiniDial::parameterChanged(Tovrik::CParameter* changed)
{
    CControl::parameterChanged(changed);
    if (changed != nullptr && changed == parameter)
        setDirty(true);
}

bool Tessim_MiniDial::isDirty() const
{
    // Asks CView directly and so passes over CControl's answer.
    return CView::isDirty();
}

void Tessim_MiniDial::beginEdit()
{
    if (gestureOpen || frame == nullptr || parameter == nullptr)
        return;
    gestureOpen = true;
    // The id is kept so that endEdit() closes the gesture for the same parameter, even if another
    // has been set meanwhile.
    gestureId = parameter->id;
    frame->beginEdit(gestureId);
}

void Tessim_MiniDial::endEdit()
{
    if (!gestureOpen)
        return;
    // Cleared before the frame is called, so that an endEdit() from inside that call does nothing.
    gestureOpen = false;
    if (frame != nullptr)
        frame->endEdit(gestureId);
}

bool Tessim_MiniDial::removed(CView* parent)
{
    // An open gesture is closed before the base class takes the control out of its parent, as no
    // release may follow.
    if (isAttached())
        endEdit();
    dragging = false;
    return CControl::removed(parent);
}

void Tessim_MiniDial::draw(CDrawContext* context)
{
    setDirty(false);
    if (parameter == nullptr || context == nullptr)
        return;
    // A size given to setFont is written into the font: the shared start-up font gets its own
    // size back afterwards, so its other users do not draw at the dial's.
    CFontDesc& font = StartupFont4();
    const double sharedSize = font.getSize();
    context->setFont(&font, static_cast<int>(fontSize));
    context->setFontColor(textColor);
    // Name and value are both drawn over the whole control; only their alignment flags keep them
    // apart.
    if ((displayFlags & ShowName) != 0)
        context->drawString(parameter->shortLabel, size, true,
                            (displayFlags & NameLeft) != 0 ? TextAlignLeft : TextAlignRight);
    DrawParameterIndicator(parameter, context, indicatorRect);
    if ((displayFlags & ShowValue) != 0)
    {
        char text[kValueTextSize];
        Tovrik::ValueToText(parameter, text, sizeof(text), true, (displayFlags & ValueUnit) != 0, true);
        context->setFontColor(textColor);
        context->drawString(text, size, true,
                            (displayFlags & ValueLeft) != 0 ? TextAlignLeft : TextAlignRight);
    }
    font.setSize(sharedSize);
}

int32_t Tessim_MiniDial::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if (parameter == nullptr)
        return MouseEventNotHandled;
    dragging = true;
    beginEdit();

    // An exact match: a further button or modifier makes it an ordinary press.
    if (buttons == (MouseLeft | ModifierControl) || buttons == MouseMiddle)
    {
        dragging = false;
        value = DrawingPosition(parameter, parameter->defaultValue);
        Tovrik::SkewMap(parameter, static_cast<float>(value), this);
        endEdit();
        updateValueDisplay();
        setDirty(true);
        // The reset is the whole gesture: no moves, and no release to end it a second time.
        return MouseEventHandledNoFurtherEvents;
    }

    if ((buttons & MouseLeft) != 0 && parameter->displayType == 8)
    {
        // Toggles around the middle: 0.3 becomes 1, while 0.5 and above become 0, each then held
        // to the parameter's range.
        parameter->value = Tovrik::ClampToRange(parameter, parameter->value < 0.5f ? 1.0f : 0.0f);
        Tovrik::ParameterBroadcastChange(parameter, nullptr);
        endEdit();
        dragging = false;
        return MouseEventHandledNoFurtherEvents;
    }

    firstPoint = where;
    lastPoint = CPoint(-1.0, -1.0);
    startValue = oldValue;
    range = dragRange;
    value = DrawingPosition(parameter);
    // With a detent the drag runs along a path that ThroughDetent() turns into values, so its
    // start has to be converted as well.
    entryValue = centreDetent ? DetentEntry(static_cast<float>(value), detentCentre, detentWidth)
                              : static_cast<float>(value);
    // Value per pixel: for 0 to 1 over a range of 200 it is 0.005, so 40 pixels up add 0.2. A fine
    // drag with a zoom factor of 10 stretches the range to 2000, and the same way adds 0.02.
    coef = (vmax - vmin) / range;
    oldButtons = buttons;
    if ((buttons & (MouseLeft | MouseRight)) != 0)
    {
        if (FineDrag(buttons))
            range = zoomFactor * dragRange;
        // Equal to where, so onMouseMoved() below sees no movement and the press alone leaves the
        // value as it is.
        lastPoint = where;
        coef = (vmax - vmin) / range;
    }
    return onMouseMoved(where, buttons);
}

int32_t Tessim_MiniDial::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if ((buttons & (MouseLeft | MouseRight)) == 0 || !dragging || Same(where, lastPoint))
    {
        if (!hitTest(where, -1))
            return MouseEventNotHandled;
        updateValueDisplay();
        return MouseEventHandled;
    }
    lastPoint = where;
    // y grows downwards, so a drag upwards gives a positive difference.
    const float diff = static_cast<float>(firstPoint.y - where.y);
    if (buttons != oldButtons)
    {
        // A button or modifier changed during the drag. Range, coefficient and entry value are
        // worked out anew together; a new coefficient alone would apply to the whole distance so
        // far and make the value jump.
        RescaleDrag(buttons, dragRange, zoomFactor, vmax - vmin, diff, range, coef, entryValue);
        oldButtons = buttons;
    }
    const float v = coef * diff + entryValue;
    value = centreDetent ? ThroughDetent(v, detentCentre, detentWidth) : v;
    bounceValue();
    if (static_cast<float>(value) != oldValue && parameter != nullptr)
    {
        if (!steps())
        {
            Tovrik::SkewMap(parameter, static_cast<float>(value), this);
        }
        else
        {
            // Rounds to the nearest step: with 4 steps, 0.6 gives floor(2.9) / 4 = 0.5 and 0.65
            // gives floor(3.1) / 4 = 0.75. entryValue is not rounded, so slow movement still adds
            // up to the next step.
            value = std::floor(stepCount * static_cast<float>(value) + 0.5f) / stepCount;
            Tovrik::SkewMap(parameter, static_cast<float>(value), nullptr);
        }
    }
    updateValueDisplay();
    setDirty(true);
    doIdleStuff();
    return MouseEventHandled;
}

int32_t Tessim_MiniDial::onMouseUp(CPoint&, const int32_t&)
{
    // The position is not used; the value stays as the last move left it.
    endEdit();
    dragging = false;
    return MouseEventHandled;
}

bool Tessim_MiniDial::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_MiniDial") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* Tessim_MiniDial::newCopy() const
{
    // Null when there is no memory for the copy.
    return new (std::nothrow) Tessim_MiniDial(*this);
}

const char* Tessim_MiniDial::getClassName() const
{
    return "Tessim_MiniDial";
}

} // namespace Tessim
