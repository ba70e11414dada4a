#pragma once
// A display of a framework parameter's value text, built from its record: with its unit, or,
// as two lines, the value above the centre and the unit below it. A text parameter shows its
// own text (at most 255 characters).
//
// The record's display flags: the first puts the unit after the value, the second makes the two
// lines (and leaves the unit out of the value), the third gives the value its decimals.
//
// Threads: GUI thread only. Changes broadcast from another thread reach the display through the
// control's pending flag and are applied at the frame's idle, so the text is only ever written on
// the GUI thread that draws it. The parameter is not owned and outlives the display.

#include "effect/gui/construction_records.h"
#include "effect/gui/param_display.h"

namespace Tessim
{

// What a display built from a text record takes of it: the parameter it shows (followed at once,
// which fills its text), no mouse unless the record asks for it, the font, the alignment, the
// back colour and the visibility parameter.
void TakeTextRecord(CParamDisplay& display, const CTextLabelInfo& record);

// Draws text as a display built from record does, for the text edits that show a parameter the
// same way: the back colour unless the record is transparent, then the text in font at fontSize
// (0: the font's own) and fontColor, aligned, or on two lines with the parameter's unit below.
void DrawParameterDisplay(CDrawContext* context, const CRect& size, const CTextLabelInfo& record,
                          CFontDesc* font, int32_t fontSize, const CColor& fontColor, const CColor& backColor,
                          int32_t align, const char* text, const Tovrik::CParameter* parameter);

class Tessim_ParamDisplay : public CParamDisplay
{
public:
    explicit Tessim_ParamDisplay(const CTextLabelInfo& record);
    // A display without parameter: white text at size 9.
    Tessim_ParamDisplay(const CRect& size, int32_t style);
    // Everything, the parameter included, but not listening to it.
    Tessim_ParamDisplay(const Tessim_ParamDisplay& other);
    ~Tessim_ParamDisplay() override;

    // Stays dirty: the frame's idle pass cleans it when it asks for the redraw.
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    const char* getText() const { return text; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    CTextLabelInfo record;
    // A text parameter's own text, as last read.
    const char* textPointer = nullptr;
    CFontDesc* displayFont = nullptr;
    char text[kTextSize] = {};
    CColor displayFontColor = ColorWhite;
    int32_t fontSize = 9;
    bool decimals = true;
};

} // namespace Tessim
