/*
 * Shows a parameter's value as text, on one line or with the unit on a second line below.
 * parameterChanged turns the value into text and stores it in the display's buffer; draw paints
 * that buffer through DrawParameterDisplay and does not format the value again. TakeTextRecord and
 * DrawParameterDisplay are free functions that work on what they are passed and keep no state of
 * their own.
 */
#include "effect/gui/tessim_param_display.h"

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/value_text.h"
#include "effect/gui/draw_context.h"
#include "os/bounded_copy.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

constexpr int32_t kTextParameterType = 11;
// Units are short: "ms", "dB", a parameter's own few letters.
constexpr size_t kUnitTextSize = 16;

} // namespace

void TakeTextRecord(CParamDisplay& display, const CTextLabelInfo& record)
{
    // The pointer is stored before attaching because parameterChanged tells the display's own
    // parameter from others by comparing with it.
    if (record.parameter != nullptr)
    {
        display.parameter = record.parameter;
        Tovrik::ParameterChangeListener::attach(&display, record.parameter);
    }
    if (!record.mouseInput)
    {
        display.setMouseableArea(CRect(0, 0, 0, 0));
        display.setMouseEnabled(false);
    }
    display.setFont(record.font);
    display.setHoriAlign(record.textAlign);
    display.setBackColor(record.backColor);
    display.setVisibilityParameter(record.visibilityParameter);
}

CView* MakeParamDisplay(const CTextLabelInfo& record)
{
    return new (std::nothrow) Tessim_ParamDisplay(record);
}

Tessim_ParamDisplay::Tessim_ParamDisplay(const CTextLabelInfo& info)
    : CParamDisplay(info.size, info.style), record(info), displayFont(info.font),
      displayFontColor(info.fontColor), fontSize(info.fontSize), decimals(info.displayFlag3)
{
    setTransparency(info.transparent);
    TakeTextRecord(*this, info);
}

Tessim_ParamDisplay::Tessim_ParamDisplay(const CRect& size, int32_t style) : CParamDisplay(size, style)
{
    // draw uses displayFont, not the inherited font, so it starts out as the same one.
    displayFont = font;
}

Tessim_ParamDisplay::Tessim_ParamDisplay(const Tessim_ParamDisplay& other)
    : CParamDisplay(other), record(other.record), textPointer(other.textPointer),
      displayFont(other.displayFont), displayFontColor(other.displayFontColor), fontSize(other.fontSize),
      decimals(other.decimals)
{
    parameter = other.parameter;
    // This constructor does not attach the copy to the parameter, so the text shown has to come
    // along with it.
    std::memcpy(text, other.text, sizeof text);
}

Tessim_ParamDisplay::~Tessim_ParamDisplay() = default;

void Tessim_ParamDisplay::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr)
        return;
    // Notifications for other parameters, such as the visibility parameter, are left to the base
    // class.
    if (changed != parameter)
    {
        CParamDisplay::parameterChanged(changed);
        return;
    }
    // For this type userData is read as a C string, so a parameter of this type must not keep
    // anything else there. The characters are copied, so painting does not depend on the string
    // later.
    if (changed->displayType == kTextParameterType)
    {
        textPointer = static_cast<const char*>(changed->userData);
        os::CopyBounded(text, sizeof text, textPointer);
    }
    else
    {
        textPointer = nullptr;
        // With two lines displayFlag1 is overridden with false; DrawParameterDisplay then writes
        // the unit on the lower line itself.
        const bool twoLines = record.displayFlag2;
        Tovrik::ValueToText(changed, text, sizeof text, true, twoLines ? false : record.displayFlag1,
                            decimals);
    }
    setDirty(true);
}

void DrawParameterDisplay(CDrawContext* context, const CRect& size, const CTextLabelInfo& record,
                          CFontDesc* font, int32_t fontSize, const CColor& fontColor, const CColor& backColor,
                          int32_t align, const char* text, const Tovrik::CParameter* parameter)
{
    if (!record.transparent)
    {
        // Edges move to half pixels: a left edge of 10.3 becomes 10.5, and one of 10.9 does too.
        const CRect snapped(std::floor(size.left) + 0.5, std::floor(size.top) + 0.5,
                            std::floor(size.right) + 0.5, std::floor(size.bottom) + 0.5);
        context->setFillColor(backColor);
        context->drawRect(snapped, DrawStyleFilled);
    }
    context->setFont(font, fontSize);
    context->setFontColor(fontColor);
    if (record.displayFlag2)
    {
        // Half the font size, rounded down: 15 gives 7, so the value goes up by 7 and the unit
        // down by 7, 14 apart. Both rectangles are copies, so size stays as it was.
        const int32_t d = record.fontSize / 2;
        CRect upper = size;
        upper.offset(0.0, -d);
        context->drawString(text, upper, true, align);
        char unit[kUnitTextSize] = "";
        Tovrik::GetUnitText(parameter, unit, sizeof unit);
        CRect lower = size;
        lower.offset(0.0, d);
        context->drawString(unit, lower, true, align);
        return;
    }
    context->drawString(text, size, true, align);
}

void Tessim_ParamDisplay::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    DrawParameterDisplay(context, size, record, displayFont, fontSize, displayFontColor, backColor, horiAlign,
                         text, parameter);
}

bool Tessim_ParamDisplay::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_ParamDisplay") == 0)
        return true;
    return CParamDisplay::isTypeOf(className);
}

CView* Tessim_ParamDisplay::newCopy() const
{
    return new Tessim_ParamDisplay(*this);
}

const char* Tessim_ParamDisplay::getClassName() const
{
    return "Tessim_ParamDisplay";
}

} // namespace Tessim
