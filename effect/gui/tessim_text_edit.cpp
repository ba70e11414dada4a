/*
 * A text edit with two faces: closed, it draws its parameter's value as a parameter display does;
 * open, it draws the editable field. Parameter changes rewrite the text, a double click opens the
 * field, and textConfirmed tests the typed text before handing it to the parameter. Text
 * parameters bypass the value conversion and are read straight from their user data.
 */
#include "effect/gui/tessim_text_edit.h"

#include "effect/framework/parameter.h"
#include "effect/framework/value_text.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/tessim_param_display.h"

#include <cstring>
#include <new>

namespace Tessim
{

void Tessim_TextEdit::CInfo::construct()
{
    object = new (std::nothrow) Tessim_TextEdit(*this);
}

Tessim_TextEdit::Tessim_TextEdit(const CInfo& info)
    : CTextEdit(info.size), record(info), decimals(info.displayFlag3)
{
    setTransparency(info.transparent);
    // Set before TakeTextRecord, which follows the parameter at once and so fills the text:
    // refreshText cuts to this length.
    setMaxLength(info.maxLength);
    if (info.parameter != nullptr)
        tag = info.parameter->id;
    TakeTextRecord(*this, info);
    setFontColor(info.fontColor);
    setEditFontSize(info.editFontSize);
}

Tessim_TextEdit::Tessim_TextEdit(const Tessim_TextEdit& other)
    : CTextEdit(other), record(other.record), decimals(other.decimals)
{
    parameter = other.parameter;
}

void Tessim_TextEdit::refreshText()
{
    if (parameter == nullptr || parameter->displayType != kTextParameterType)
        return;
    const char* own = static_cast<const char*>(parameter->userData);
    const char* source = own != nullptr ? own : "";
    // The terminator goes at text[length], so maxLength has to stay below the size of text.
    const size_t length = FittingLength(source, static_cast<size_t>(maxLength));
    std::memcpy(text, source, length);
    text[length] = '\0';
}

void Tessim_TextEdit::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr || changed != parameter)
    {
        CTextEdit::parameterChanged(changed);
        return;
    }
    if (changed->displayType == kTextParameterType)
        refreshText();
    else
    {
        // On two lines the unit is drawn below the value, so displayFlag2 overrides displayFlag1
        // and keeps it out of the text.
        Tovrik::ValueToText(changed, text, sizeof(text), true,
                            record.displayFlag2 ? false : record.displayFlag1, decimals);
        // The value text is cut to whole characters like every text of the edit.
        text[FittingLength(text, kTextSize - 1)] = '\0';
    }
    setDirty(true);
}

int32_t Tessim_TextEdit::onMouseDown(CPoint&, const int32_t& buttons)
{
    // Both bits must be set: a single left click, or a double click with another button, is not
    // handled.
    const int32_t opening = MouseLeft | MouseDoubleClick;
    if ((buttons & opening) != opening || (frame != nullptr && frame->getFocusView() == this))
        return MouseEventNotHandled;
    refreshText();
    beginEdit();
    takeFocus();
    return MouseEventHandledNoFurtherEvents;
}

void Tessim_TextEdit::takeFocus()
{
    // Reading the parameter's text again while the field is open would overwrite what has been
    // typed.
    if (isOpen())
        return;
    refreshText();
    CTextEdit::takeFocus();
}

void Tessim_TextEdit::textConfirmed()
{
    if (parameter == nullptr)
        return;
    // A text that holds no value would set the parameter to 0: it stays, and so does its text.
    float ignored = 0.0f;
    if (parameter->displayType != kTextParameterType && !Tovrik::ParseValueText(parameter, text, &ignored))
    {
        // Treated like a change of the parameter: the text is rebuilt from the unchanged value and
        // replaces the rejected one.
        parameterChanged(parameter);
        return;
    }
    Tovrik::TextToValue(parameter, text);
}

void Tessim_TextEdit::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    if (isOpen())
    {
        drawField(context);
        setDirty(false);
        return;
    }
    DrawParameterDisplay(context, size, record, record.font, record.fontSize, record.fontColor, backColor,
                         horiAlign, text, parameter);
}

bool Tessim_TextEdit::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_TextEdit") == 0)
        return true;
    return CTextEdit::isTypeOf(className);
}

CView* Tessim_TextEdit::newCopy() const
{
    return new (std::nothrow) Tessim_TextEdit(*this);
}

const char* Tessim_TextEdit::getClassName() const
{
    return "Tessim_TextEdit";
}

} // namespace Tessim
