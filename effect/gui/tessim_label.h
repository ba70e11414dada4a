#pragma once
// A label showing a framework parameter's name (its short label) in its own font, size, colour
// and alignment, without background. It neither follows the parameter's changes nor hides with
// a visibility parameter; without parameter it draws nothing.
//
// Threads: GUI thread only. The parameter is not owned and outlives the label.

#include "effect/gui/construction_records.h"
#include "effect/gui/text_label.h"

namespace Tessim
{

class Tessim_Label : public CTextLabel
{
public:
    explicit Tessim_Label(const CTextLabelInfo& record);
    // A label without parameter in white.
    Tessim_Label(const CRect& size, int32_t style);
    // Everything, the parameter included, but not listening to it.
    Tessim_Label(const Tessim_Label& other);
    ~Tessim_Label() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    CTextLabelInfo record;
    CColor labelFontColor = ColorWhite;
    CFontDesc* labelFont = nullptr;
    int32_t labelFontSize = 0;
    int32_t labelStyle = 0;
    int32_t labelAlign = 1;
};

} // namespace Tessim
