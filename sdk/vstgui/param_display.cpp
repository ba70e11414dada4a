#include "sdk/vstgui/param_display.h"

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/draw_context.h"

#include <cstdio>
#include <cstring>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), font_(kNormalFontSmall), style_(style)
{
    font_->remember();
}

CParamDisplay::~CParamDisplay()
{
    font_->forget();
}

void CParamDisplay::setFont(CFontRef font)
{
    if (font == nullptr)
        return;
    font->remember();
    font_->forget();
    font_ = font;
    setDirty();
}

void CParamDisplay::draw(CDrawContext* context)
{
    char text[32];
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(getValue()));
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text)
{
    if (!getTransparency())
    {
        context->setFillColor(backColor_);
        context->fillRect(size);
        context->setFrameColor(frameColor_);
        context->drawRect(size);
    }
    if (getBackground() != nullptr)
        getBackground()->draw(context, size);
    if ((style_ & kNoTextStyle) != 0 || text == nullptr || *text == 0)
        return;
    context->setFont(font_, 0, txtFace_);
    if (style_ & kShadowText)
    {
        CRect shadow = size;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor_);
        context->drawString(text, shadow, false, horiAlign_);
    }
    context->setFontColor(fontColor_);
    context->drawString(text, size, false, horiAlign_);
}

bool CParamDisplay::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CParamDisplay") == 0) || CControl::isTypeOf(type);
}

} // namespace VSTGUI
