/*
 * Builds a column of dials from a record of parameters and keeps one flag, taken from the link
 * parameter, that decides whether the lock sign is drawn. The handler writes the flag and
 * drawContents reads it.
 */
#include "effect/editor/dist_window.h"

#include "effect/framework/parameter.h"
#include "effect/gui/curve_functions.h"

#include <cstring>
#include <new>

namespace Tessim
{

void CDistWindow::CInfo::construct()
{
    object = new (std::nothrow) CDistWindow(*this);
}

CDistWindow::CDistWindow(const CInfo& info) : Tessim_AttachedWindow(info), record(info)
{
    setColor(CColor(50, 50, 75, 255));
    setSquareSize(10.0);

    Tessim_MiniDial::CInfo dial = columnRecord(105.0, 5.0, 4.0, 45.0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // The link amount runs from -1 to +1.
        dial.centreDetent = slot == kSlotCount - 1;
        // The record is shared by the whole loop, so the 5 pixels added after slot 1 shift every
        // later dial and leave a gap.
        if (addSlotDial(slot, dial, info.parameters[slot], info.frame, true) != nullptr && slot == 1)
            dial.size.offset(0.0, 5.0);
    }
}

CRect CDistWindow::lockRect() const
{
    const CRect& panel = getOpenRect();
    return CRect(panel.left + 30.0, panel.top + 36.0, panel.left + 40.0, panel.top + 48.0);
}

void CDistWindow::parameterChanged(Tovrik::CParameter* changed)
{
    if (isSlot(changed, kLinkSlot))
    {
        // A value of 0.5 links and 0.49 does not. The base class does not see this change.
        linked = changed->value >= 0.5f;
        return;
    }
    Tessim_AttachedWindow::parameterChanged(changed);
}

void CDistWindow::drawContents(CDrawContext* context)
{
    drawDials(context);
    if (linked)
        DrawLockIcon(context, lockRect());
}

CView* CDistWindow::newCopy() const
{
    // The copy is built from the stored record, so it follows the same parameters.
    return CopyWindow(*this, record);
}

bool CDistWindow::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CDistWindow") == 0)
        return true;
    return Tessim_AttachedWindow::isTypeOf(className);
}

const char* CDistWindow::getClassName() const
{
    return "CDistWindow";
}

} // namespace Tessim
