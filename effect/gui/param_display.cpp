#include "effect/gui/param_display.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/font_desc.h"
#include "effect/gui/startup_fonts.h"
#include "os/locale_text.h"

#include <algorithm>
#include <cstring>

namespace Tessim
{

namespace
{

bool SameColor(const CColor& a, const CColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

constexpr int32_t kAnyFrameStyle = InsetFrameStyle | OutsetFrameStyle | NoFrameStyle;
constexpr int32_t kBorderStyle = InsetFrameStyle | OutsetFrameStyle;

} // namespace

CParamDisplay::CParamDisplay(const CRect& size, int32_t style)
    : CControl(size, nullptr, 0), style(style), font(&StartupFont4())
{
    font->remember();
    if ((style & NoDrawStyle) != 0)
        setDirty(false);
}

CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other), stringConvert(other.stringConvert), stringConvertWithData(other.stringConvertWithData),
      convertHook(other.convertHook), userData(other.userData), horiAlign(other.horiAlign),
      style(other.style), font(other.font), textMode(other.textMode), fontColor(other.fontColor),
      backColor(other.backColor), frameColor(other.frameColor), shadowColor(other.shadowColor),
      textTransparency(other.textTransparency), textOption(other.textOption)
{
    if (font != nullptr)
        font->remember();
}

CParamDisplay::~CParamDisplay()
{
    if (font != nullptr)
        font->forget();
}

void CParamDisplay::setFont(CFontDesc* newFont)
{
    setDirty(true);
    // Remembered first, so that setting the font held already cannot let it go.
    if (newFont != nullptr)
        newFont->remember();
    if (font != nullptr)
        font->forget();
    font = newFont;
}

void CParamDisplay::changeColor(CColor& stored, const CColor& color)
{
    if (!SameColor(color, stored))
        setDirty(true);
    stored = color;
}

void CParamDisplay::setFontColor(CColor color)
{
    changeColor(fontColor, color);
}

void CParamDisplay::setBackColor(CColor color)
{
    changeColor(backColor, color);
}

void CParamDisplay::setFrameColor(CColor color)
{
    changeColor(frameColor, color);
}

void CParamDisplay::setShadowColor(CColor color)
{
    changeColor(shadowColor, color);
}

void CParamDisplay::setHoriAlign(int32_t align)
{
    if (align != horiAlign)
        setDirty(true);
    horiAlign = align;
}

void CParamDisplay::setStringConvertWithData(CParamDisplayConvertWithData convert, void* data)
{
    stringConvertWithData = convert;
    userData = data;
}

void CParamDisplay::setStyle(int32_t newStyle)
{
    if (newStyle != style)
        setDirty(true);
    style = newStyle;
}

void CParamDisplay::setTextMode(int32_t mode)
{
    if (mode != textMode)
        setDirty(true);
    textMode = mode;
}

void CParamDisplay::draw(CDrawContext* context)
{
    char text[kTextSize] = "";
    const float v = static_cast<float>(value);
    if (stringConvertWithData != nullptr)
        stringConvertWithData(v, text, userData);
    else if (stringConvert != nullptr)
        stringConvert(v, text);
    else
        os::FormatText(text, sizeof text, "%2.2f", value);
    drawText(context, text, nullptr);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* replacementBackground)
{
    setDirty(false);
    if ((style & NoDrawStyle) != 0 || context == nullptr)
        return;

    CBitmap* picture = replacementBackground != nullptr ? replacementBackground : background;
    if (picture != nullptr)
    {
        if (transparency)
            picture->drawTransparent(context, size, backOffset);
        else
            picture->draw(context, size, backOffset);
    }
    else if (!transparency)
    {
        context->setFillColor(backColor);
        context->drawRect(size, DrawStyleFilled);
        if ((style & kAnyFrameStyle) == 0)
        {
            context->setLineWidth(1.0);
            context->setFrameColor(frameColor);
            context->drawRect(size, DrawStyleStroked);
        }
    }

    if ((style & kBorderStyle) != 0)
    {
        CRect r = size;
        r.right -= 1.0;
        r.top += 1.0;
        const bool inset = (style & InsetFrameStyle) != 0;
        context->setLineWidth(1.0);
        context->setFrameColor(inset ? backColor : frameColor);
        context->moveTo(CPoint(r.left, r.bottom));
        context->lineTo(CPoint(r.left, r.top));
        context->lineTo(CPoint(r.right, r.top));
        context->setFrameColor(inset ? frameColor : backColor);
        context->moveTo(CPoint(r.right, r.top));
        context->lineTo(CPoint(r.right, r.bottom));
        context->lineTo(CPoint(r.left, r.bottom));
    }

    if ((style & NoTextStyle) != 0 || text == nullptr || text[0] == '\0')
        return;
    CRect saved;
    context->getClipRect(saved);
    CRect clip(std::max(size.left, saved.left), std::max(size.top, saved.top),
               std::min(size.right, saved.right), std::min(size.bottom, saved.bottom));
    if (clip.right < clip.left)
        clip.right = clip.left;
    if (clip.bottom < clip.top)
        clip.bottom = clip.top;
    context->setClipRect(clip);
    context->setFont(font, 0);
    if ((style & ShadowTextStyle) != 0)
    {
        CRect shadow = size;
        shadow.offset(1.0, 1.0);
        context->setFontColor(shadowColor);
        context->drawString(text, shadow, true, horiAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, true, horiAlign);
    context->setClipRect(saved);
}

bool CParamDisplay::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CParamDisplay") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* CParamDisplay::newCopy() const
{
    return new CParamDisplay(*this);
}

const char* CParamDisplay::getClassName() const
{
    return "CParamDisplay";
}

} // namespace Tessim
