#pragma once
// A control that shows a text in its font and colours over a filled background (or its
// background picture), with an optional plain frame or 3D border and a shadow. By default the
// text is its own value with two decimals; a converter may write another. Option menus and text
// edits draw through it.
//
// Threads: GUI thread only. The font is remembered while it is set.

#include "effect/gui/color.h"
#include "effect/gui/control.h"

#include <cstdint>

namespace Tessim
{

class CFontDesc;

// Style bits.
enum CParamDisplayStyle : int32_t
{
    // The text a second time, first, one pixel right and down in the shadow colour.
    ShadowTextStyle = 0x4,
    // Back colour on the left and top edges, frame colour on the right and bottom.
    InsetFrameStyle = 0x80,
    // Frame colour on the left and top, back colour on the right and bottom.
    OutsetFrameStyle = 0x100,
    NoTextStyle = 0x800,
    // Nothing at all; the display also starts clean.
    NoDrawStyle = 0x1000,
    // No plain frame around the filled background.
    NoFrameStyle = 0x4000,
};

// Converters write the text for a value into a buffer of 256 bytes.
using CParamDisplayConvert = void (*)(float value, char* text);
using CParamDisplayConvertWithData = void (*)(float value, char* text, void* userData);
using CParamDisplayConvertHook = void (*)();

class CParamDisplay : public CControl
{
public:
    static constexpr int kTextSize = 256;

    CParamDisplay(const CRect& size, int32_t style = 0);
    // Everything but the control's parameters; the font is remembered once more.
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    // The value's text (from the converter with data, else the plain one, else "%2.2f" in the
    // "C" locale).
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // Dirty every time, even for the same font.
    virtual void setFont(CFontDesc* font);
    // The colour setters dirty the display only when the colour changes.
    virtual void setFontColor(CColor color);
    virtual void setBackColor(CColor color);
    virtual void setFrameColor(CColor color);
    virtual void setShadowColor(CColor color);
    virtual void setTextOption(bool option) { textOption = option; }
    virtual void setHoriAlign(int32_t align);
    virtual void setStringConvertWithData(CParamDisplayConvertWithData convert, void* data);
    virtual void setStringConvert(CParamDisplayConvert convert) { stringConvert = convert; }
    // Kept and copied for whoever sets it; nothing here calls it.
    virtual void setConvertHook(CParamDisplayConvertHook hook) { convertHook = hook; }
    virtual void setStyle(int32_t newStyle);
    virtual void setTextMode(int32_t mode);
    virtual void setTextTransparency(bool transparent) { textTransparency = transparent; }

    int32_t getHoriAlign() const { return horiAlign; }
    int32_t getStyle() const { return style; }
    CFontDesc* getFont() const { return font; }
    CColor getFontColor() const { return fontColor; }
    CColor getBackColor() const { return backColor; }
    CColor getFrameColor() const { return frameColor; }
    CColor getShadowColor() const { return shadowColor; }
    int32_t getTextMode() const { return textMode; }
    bool getTextOption() const { return textOption; }
    bool getTextTransparency() const { return textTransparency; }

    // The background (the replacement picture, the view's picture, or the back colour unless
    // transparent, with its frame), the 3D border and the text, clipped to the display; then
    // clean. Nothing at all with NoDrawStyle.
    void drawText(CDrawContext* context, const char* text, CBitmap* replacementBackground = nullptr);

protected:
    // Stores a colour, dirtying the display when it differs from the stored one.
    void changeColor(CColor& stored, const CColor& color);

    CParamDisplayConvert stringConvert = nullptr;
    CParamDisplayConvertWithData stringConvertWithData = nullptr;
    CParamDisplayConvertHook convertHook = nullptr;
    void* userData = nullptr;
    int32_t horiAlign = 1;
    int32_t style = 0;
    CFontDesc* font = nullptr;
    int32_t textMode = 0;
    CColor fontColor = ColorWhite;
    CColor backColor = ColorBlack;
    CColor frameColor = ColorBlack;
    CColor shadowColor = ColorRed;
    bool textTransparency = true;
    bool textOption = true;
};

} // namespace Tessim
