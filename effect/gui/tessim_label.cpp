/*
 * Paints the short label of a parameter as static text. The constructor copies font, size, colour
 * and alignment out of the record, and draw hands them to the context each time before it reads
 * the name straight from the parameter, so a changed name shows at the next redraw.
 */
#include "effect/gui/tessim_label.h"

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/gui/draw_context.h"

#include <cstring>
#include <new>

namespace Tessim
{

CView* MakeLabel(const CTextLabelInfo& record)
{
    return new (std::nothrow) Tessim_Label(record);
}

Tessim_Label::Tessim_Label(const CTextLabelInfo& info)
    : CTextLabel(info.size, info.style), labelFontColor(info.fontColor), labelFont(info.font),
      labelFontSize(info.fontSize), labelStyle(info.style), labelAlign(info.textAlign)
{
    setTransparency(info.transparent);
    setFont(info.font);
    if (info.parameter != nullptr)
    {
        parameter = info.parameter;
        Tovrik::ParameterChangeListener::attach(this, parameter);
        setText(parameter->shortLabel);
    }
    if (!info.mouseInput)
        setMouseEnabled(false);
}

Tessim_Label::Tessim_Label(const CRect& size, int32_t style) : CTextLabel(size, style), labelStyle(style) {}

Tessim_Label::Tessim_Label(const Tessim_Label& other)
    : CTextLabel(other), record(other.record), labelFontColor(other.labelFontColor),
      labelFont(other.labelFont), labelFontSize(other.labelFontSize), labelStyle(other.labelStyle),
      labelAlign(other.labelAlign)
{
    // Only the pointer is taken over, which is all that draw needs to find the name.
    parameter = other.parameter;
}

Tessim_Label::~Tessim_Label() = default;

// Notifications end here and do not reach the base class, so a value change neither replaces the
// text nor marks the label dirty.
void Tessim_Label::parameterChanged(Tovrik::CParameter*) {}

void Tessim_Label::draw(CDrawContext* context)
{
    if (context != nullptr)
    {
        context->setFontColor(labelFontColor);
        context->setFont(labelFont, labelFontSize);
        if (parameter != nullptr)
            context->drawString(parameter->shortLabel, size, true, labelAlign);
    }
    // Cleared without a context or a parameter too.
    setDirty(false);
}

bool Tessim_Label::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_Label") == 0)
        return true;
    return CTextLabel::isTypeOf(className);
}

CView* Tessim_Label::newCopy() const
{
    return new Tessim_Label(*this);
}

const char* Tessim_Label::getClassName() const
{
    return "Tessim_Label";
}

} // namespace Tessim
