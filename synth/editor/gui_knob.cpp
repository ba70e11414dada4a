/*
 * Turns mouse drags into values and values into one picture of a vertical strip. A press fixes the
 * drag mode and the starting values, then runs the move code once itself. A move that is taken
 * computes the value, tells the listener when it has changed and asks for a redraw when the
 * picture has; the release closes the edit. Drawing, the dirty test and stepping share
 * pictureIndex, so they agree on the picture a value belongs to.
 */
#include "synth/editor/gui_knob.h"

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/gui_editor.h"
#include "synth/editor/control_gestures.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

namespace
{

constexpr float kFineFactor = 4.0f;

int32_t KnobMode(const CView& view)
{
    const VSTGUIEditorInterface* editor = view.getEditor();
    return editor != nullptr ? editor->getKnobMode() : AEffGUIEditor::knobMode;
}

} // namespace

// Only whole pictures count: a strip 650 high and a knob 40 high give 16. Without a background or
// a height there are 0 pictures, and draw paints nothing.
CGuiKnob::CGuiKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                   const CPoint& offset)
    : CAnimKnob(size, listener, tag, background, offset),
      frames(static_cast<int16_t>(
          background != nullptr && size.getHeight() > 0 ? background->getHeight() / size.getHeight() : 0)),
      frameHeight(size.getHeight())
{
    setZoomFactor(kFineFactor);
}

int32_t CGuiKnob::pictureIndex(float value) const
{
    if (frames <= 1)
        return 0;
    const float range = getMax() - getMin();
    float share = range > 0.0f ? (value - getMin()) / range : 0.0f;
    if (inverted)
        share = 1.0f - share;
    if (!(share > 0.0f)) // negative, or not a number
        return 0;
    // With 64 pictures over 0 to 1, the value 0.5 gives 32; the maximum gives 64, one past the
    // end, and is held to 63.
    const float scaled = static_cast<float>(frames) * share;
    return scaled >= static_cast<float>(frames) ? frames - 1 : static_cast<int32_t>(scaled);
}

float CGuiKnob::stepValue(int32_t step) const
{
    // A knob of one picture (or none) has one step, its minimum.
    if (frames <= 1)
        return getMin();
    // Dividing by one less than the picture count lets the last step reach the maximum. Step 32 of
    // 64 pictures is 32/63, about 0.508, which pictureIndex maps back to 32.
    return getMin() + (getMax() - getMin()) * static_cast<float>(step) / static_cast<float>(frames - 1);
}

void CGuiKnob::draw(CDrawContext* context)
{
    drawOffset = CPoint(offset.x, offset.y + pictureIndex(getValue()) * frameHeight);
    if (getBackground() != nullptr && frames > 0)
        getBackground()->draw(context, size, drawOffset);
    setDirty(false);
}

bool CGuiKnob::isDirty() const
{
    // Compares pictures, not values: with 64 pictures over 0 to 1, going from 0.50 to 0.51 stays
    // on picture 32 and needs no redraw.
    return CView::isDirty() || pictureIndex(getValue()) != pictureIndex(drawnValue());
}

void CGuiKnob::setDragRange(float pixels)
{
    dragRange = pixels;
    dragCoefficient = dragRange > 0.0f ? (getMax() - getMin()) / dragRange : 0.0f;
}

CMouseEventResult CGuiKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons == (kControl | kLButton))
    {
        beginEdit();
        SetDefaultAndEndEdit(*this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginEdit();
    if ((buttons & kDoubleClick) && dblClickDefault && !defaultByDoubleClick)
    {
        // The next double click in a row drags instead.
        defaultByDoubleClick = true;
        SetDefaultAndEndEdit(*this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    defaultByDoubleClick = false;

    pressPoint = where;
    // Without this, a press on the spot where the previous drag ended would be dropped as a repeat
    // by the move code called below.
    hasLastPoint = false;
    startValueLinear = getValue();
    lastButtons = buttons;
    const bool linearMode = KnobMode(*this) == kLinearMode;
    // Alt swaps whichever mode is set, so in a circular mode it gives a linear drag.
    linearDrag = linearMode != ((buttons & kAlt) != 0);
    setDragRange(linearDrag && (buttons & kShift) ? dragPixels * kFineFactor : dragPixels);
    if (!linearDrag)
        startValueCircular = valueFromPoint(where);

    lastStep = -1;
    lastMoveTime = 0;
    valueChanged();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CGuiKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (!MoveIsDue(*this, lastMoveTime))
        return kMouseEventHandled;
    if (hasLastPoint && where == lastPoint)
        return kMouseEventHandled;
    lastPoint = where;
    hasLastPoint = true;

    if (linearDrag)
    {
        const float delta = static_cast<float>((where.x - pressPoint.x) + (pressPoint.y - where.y));
        if (buttons != lastButtons)
        {
            // Shift changed mid-drag: the new speed continues from where the value stands.
            const float before = dragCoefficient;
            setDragRange((buttons & kShift) ? dragPixels * kFineFactor : dragPixels);
            // Example for a range of 1 and 42 pixels of travel: at 1/210 per pixel the drag has
            // added 0.2, at 1/840 it would add 0.05, so the start rises by 0.15 and the value
            // stays put.
            startValueLinear += (before - dragCoefficient) * delta;
            lastButtons = buttons;
        }
        setValue(startValueLinear + delta * dragCoefficient);
        bounceValue();
    }
    else
    {
        const float value = valueFromPoint(where);
        // A jump of more than half the range means the pointer crossed the gap: from 0.9 to 0.1 on
        // a 0 to 1 scale gives the maximum. The reference stays at 0.9, so the knob holds there
        // until the pointer comes back to 0.4 or more.
        const float half = (getMax() - getMin()) / 2.0f;
        // No wrap-around across the end of the scale.
        if (value < startValueCircular - half)
            setValue(getMax());
        else if (value > startValueCircular + half)
            setValue(getMin());
        else
        {
            setValue(value);
            startValueCircular = value;
        }
    }

    if (stepped == 1)
    {
        const int32_t step = pictureIndex(getValue());
        if (step != lastStep)
        {
            lastStep = step;
            setValue(stepValue(step));
            valueChanged();
        }
    }
    else if (getValue() != drawnValue())
        valueChanged();

    const int32_t picture = pictureIndex(getValue());
    if (picture != lastFrame)
    {
        lastFrame = picture;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CGuiKnob::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (returnToDefault)
    {
        // The default is set and reported before endEdit, so that it still belongs to the gesture.
        setValue(getDefaultValue());
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

bool CGuiKnob::isTypeOf(const char* type) const
{
    if (type == nullptr)
        return false;
    for (const char* name : {"CGuiKnob", "CKnob", "CControl", "CView"})
        if (std::strcmp(type, name) == 0)
            return true;
    return false;
}

CGuiKnob* CGuiKnob::newCopy() const
{
    auto* copy = new CGuiKnob(size, getListener(), getTag(), getBackground(), offset);
    copy->setValue(getValue());
    copy->setMin(getMin());
    copy->setMax(getMax());
    copy->setDefaultValue(getDefaultValue());
    copy->setTransparency(getTransparency());
    copy->setMouseEnabled(getMouseEnabled());
    copy->dblClickDefault = dblClickDefault;
    copy->returnToDefault = returnToDefault;
    copy->dragPixels = dragPixels;
    copy->stepped = stepped;
    copy->inverted = inverted;
    return copy;
}

} // namespace VSTGUI
