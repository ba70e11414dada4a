#pragma once
// CParamDisplay: a control that shows a text in its rectangle: its font and face, font,
// background, frame and shadow colours, its alignment and style (kShadowText draws the text over
// a shadow one pixel right and down, kNoTextStyle draws none). A transparent display draws
// neither background nor frame, so the picture below shows around its text. By itself it shows
// its value with two decimals; the text controls show their own texts through drawText.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/color.h"
#include "sdk/vstgui/control.h"
#include "sdk/vstgui/font.h"

#include <cstdint>

namespace VSTGUI
{

class CParamDisplay : public CControl
{
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    ~CParamDisplay() override;

    // Takes a reference to the font.
    void setFont(CFontRef font);
    CFontRef getFont() const { return font_; }
    void setTxtFace(int32_t face) { txtFace_ = face; }
    int32_t getTxtFace() const { return txtFace_; }
    void setFontColor(const CColor& color) { fontColor_ = color; }
    const CColor& getFontColor() const { return fontColor_; }
    void setBackColor(const CColor& color) { backColor_ = color; }
    const CColor& getBackColor() const { return backColor_; }
    void setFrameColor(const CColor& color) { frameColor_ = color; }
    const CColor& getFrameColor() const { return frameColor_; }
    void setShadowColor(const CColor& color) { shadowColor_ = color; }
    const CColor& getShadowColor() const { return shadowColor_; }
    void setHoriAlign(CHoriTxtAlign align) { horiAlign_ = align; }
    CHoriTxtAlign getHoriAlign() const { return horiAlign_; }
    void setStyle(int32_t style) { style_ = style; }
    int32_t getStyle() const { return style_; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* type) const override;

protected:
    // Draws the background and frame (unless transparent), the background bitmap, then text.
    void drawText(CDrawContext* context, const char* text);

private:
    CFontRef font_;
    int32_t txtFace_ = kNormalFace;
    CColor fontColor_ = kWhiteCColor;
    CColor backColor_ = kBlackCColor;
    CColor frameColor_ = kBlackCColor;
    CColor shadowColor_ = kBlackCColor;
    CHoriTxtAlign horiAlign_ = kCenterText;
    int32_t style_;
};

} // namespace VSTGUI
