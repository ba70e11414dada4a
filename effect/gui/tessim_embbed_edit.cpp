/*
 * Limits a text edit to painting its open field and guards the way it takes the focus.
 */
#include "effect/gui/tessim_embbed_edit.h"

#include "effect/gui/frame.h"

#include <cstring>
#include <new>

namespace Tessim
{

Tessim_EmbbedEdit::Tessim_EmbbedEdit(const CRect& size) : CTextEdit(size) {}

void Tessim_EmbbedEdit::draw(CDrawContext* context)
{
    if (context != nullptr && isOpen())
        drawField(context);
    // Cleared even when the field is closed, since there is then nothing to paint.
    setDirty(false);
}

void Tessim_EmbbedEdit::takeFocus()
{
    // A repeated call must not reach beginEdit again, or one edit would be begun twice.
    if (frame != nullptr && frame->getFocusView() == this)
        return;
    beginEdit();
    CTextEdit::takeFocus();
}

bool Tessim_EmbbedEdit::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_EmbbedEdit") == 0)
        return true;
    return CTextEdit::isTypeOf(className);
}

CView* Tessim_EmbbedEdit::newCopy() const
{
    return new (std::nothrow) Tessim_EmbbedEdit(*this);
}

const char* Tessim_EmbbedEdit::getClassName() const
{
    return "Tessim_EmbbedEdit";
}

} // namespace Tessim
