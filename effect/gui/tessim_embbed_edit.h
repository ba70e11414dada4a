#pragma once
// A text edit that draws nothing of its own: only its field, while it is open. Its owner opens
// it with takeFocus; it makes no host gesture (it has no parameter of its own) and ends nothing
// it did not begin.
//
// Threads: GUI thread only.

#include "effect/gui/text_edit.h"

namespace Tessim
{

class Tessim_EmbbedEdit : public CTextEdit
{
public:
    explicit Tessim_EmbbedEdit(const CRect& size);

    void draw(CDrawContext* context) override;
    // Nothing while the edit is the frame's focus view; otherwise it takes the focus and opens.
    void takeFocus() override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
};

} // namespace Tessim
