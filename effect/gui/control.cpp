#include "effect/gui/control.h"

#include <cstring>

namespace Tessim
{

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    setBackground(background);
    setDirty(true);
}

bool CControl::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CControl") == 0)
        return true;
    return CView::isTypeOf(className);
}

} // namespace Tessim
