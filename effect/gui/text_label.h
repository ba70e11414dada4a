#pragma once
// A display of a fixed text that it owns.
//
// Threads: GUI thread only.

#include "effect/gui/param_display.h"

namespace Tessim
{

class CTextLabel : public CParamDisplay
{
public:
    // Holds the empty text.
    CTextLabel(const CRect& size, int32_t style = 0);
    CTextLabel(const CTextLabel& other);
    ~CTextLabel() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // A copy of the text (null holds none); dirty unless it equals the text held.
    virtual void setText(const char* text);
    // The text held; null when there is none.
    virtual const char* getText() const { return text; }
    // Frees the text and holds none.
    void freeText();

protected:
    char* text = nullptr;
};

} // namespace Tessim
