/*
 * Turns a mouse press into the index of one button, stores it as the control's value and writes it
 * to the parameter; draw later picks the image from the value alone. Changes from the parameter's
 * side come in through parameterChanged and meet the press path in setValue, which marks the bar
 * dirty and asks for the repaint. The fade state is shared between onMouseDown, which starts a
 * fade, and draw, which moves it on by the ticks since the draw before.
 */
#include "effect/gui/tessim_button_bar.h"

#include "effect/dsp/numeric_helpers.h"
#include "effect/framework/parameter.h"
#include "effect/gui/animation_clock.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

void Tessim_ButtonBar::CInfo::construct()
{
    object = new (std::nothrow) Tessim_ButtonBar(*this);
}

Tessim_ButtonBar::Tessim_ButtonBar(const CInfo& record)
    : CControl(record.size, nullptr, 0, record.bitmap), buttonCount(record.stepCount),
      frameHeight(static_cast<int32_t>(record.heightOfOneImage)), fade(record.fade)
{
    setValueDisplay(record.valueDisplay);
    // parameterChanged compares with this member, so it is set before the listener is attached.
    parameter = record.parameter;
    Tovrik::ParameterChangeListener::attach(this, parameter);
}

Tessim_ButtonBar::Tessim_ButtonBar(const Tessim_ButtonBar& other)
    : CControl(other), buttonCount(other.buttonCount), frameHeight(other.frameHeight),
      selected(other.selected), fade(other.fade), lastTick(other.lastTick),
      previousValue(other.previousValue), fadeLevel(other.fadeLevel)
{
    parameter = other.parameter;
}

void Tessim_ButtonBar::setValue(float v)
{
    value = v;
    setDirty(true);
    invalid();
}

void Tessim_ButtonBar::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr || changed != parameter)
    {
        CControl::parameterChanged(changed);
        return;
    }
    setValue(Tovrik::PlainToNormalized(changed));
}

int32_t Tessim_ButtonBar::onMouseDown(CPoint& where, const int32_t&)
{
    // The old value has to be saved before setValue overwrites it, as draw fades out from its
    // image.
    previousValue = static_cast<float>(value);
    fadeLevel = 0.0f;
    const CRect& area = getMouseableArea();
    // Whole pixels per button: an area 103 wide with 4 buttons gives 25, so x = 60 from the left
    // falls in button 2 (2.4), and x = 101 gives 4, which the check below turns into 0. A width of
    // 0 skips the division.
    const int32_t width = buttonCount > 0 ? static_cast<int32_t>(area.getWidth() / buttonCount) : 0;
    int32_t index = 0;
    if (width > 0)
    {
        const float position = static_cast<float>(static_cast<int32_t>(where.x - area.left)) / width;
        index = static_cast<int32_t>(DSP::FastFloorF(position));
    }
    // A press beyond the last button (or before the first) takes the first.
    if (index >= buttonCount || index < 0)
        index = 0;
    selected = index;
    setValue(buttonCount > 0 ? static_cast<float>(index) / buttonCount : 0.0f);
    if (parameter != nullptr)
        Tovrik::SetValue(parameter, static_cast<float>(index) + 0.1f, this);
    // draw clears the flag, so it is set again in case the repaint asked for by setValue has
    // already run.
    setDirty(true);
    return MouseEventHandled;
}

int32_t Tessim_ButtonBar::frameOf(float v) const
{
    const CBitmap* strip = getBackground();
    const int32_t images =
        strip != nullptr && frameHeight > 0 ? static_cast<int32_t>(strip->getHeight()) / frameHeight : 0;
    // With 4 buttons, button 3 has the value 0.75 and gives 3.75, so image 3. The negated test
    // below also sends NaN to image 0.
    const float frame = (buttonCount + 1) * v;
    // A parameter at its maximum gives n + 1, past a strip of n or n + 1 images: the last one.
    if (!(frame >= 1.0f))
        return 0;
    return frame >= images ? (images > 0 ? images - 1 : 0) : static_cast<int32_t>(frame);
}

void Tessim_ButtonBar::draw(CDrawContext* context)
{
    CBitmap* strip = getBackground();
    if (strip != nullptr)
    {
        const CRect drawn(size.left, size.top, size.right, size.top + frameHeight);
        const float current = static_cast<float>(value);
        if (!fade)
            strip->draw(context, drawn, CPoint(0, frameOf(current) * frameHeight));
        else
        {
            const uint32_t now = AnimationTicks(context);
            // 60 ticks add 100 units, so a whole fade from 0 to 255 takes 153 ticks.
            if (fadeLevel < 255.0f)
                fadeLevel += static_cast<float>(now - lastTick) * (1.0f / 60.0f) * 100.0f;
            if (fadeLevel > 255.0f)
                fadeLevel = 255.0f;
            lastTick = now;
            const int32_t mode = context->getDrawMode();
            // The two alphas add up to about 255, so the sum of the images keeps an even level;
            // the context's own mode is put back afterwards.
            context->setDrawMode(DrawModeAdd);
            strip->drawAlpha(context, drawn, CPoint(0, frameOf(previousValue) * frameHeight),
                             static_cast<int32_t>(255.0f - fadeLevel));
            if (fadeLevel != 0.0f)
                strip->drawAlpha(context, drawn, CPoint(0, frameOf(current) * frameHeight),
                                 static_cast<int32_t>(fadeLevel));
            context->setDrawMode(mode);
        }
    }
    setDirty(false);
}

bool Tessim_ButtonBar::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_ButtonBar") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* Tessim_ButtonBar::newCopy() const
{
    return new (std::nothrow) Tessim_ButtonBar(*this);
}

const char* Tessim_ButtonBar::getClassName() const
{
    return "Tessim_ButtonBar";
}

} // namespace Tessim
