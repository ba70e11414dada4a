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

    const CRect& panel = getOpenRect();
    Tessim_MiniDial::CInfo dial;
    dial.size = CRect(0.0, 0.0, 105.0, 12.0).offset(panel.left + 5.0, panel.top + 4.0);
    dial.indicatorPosition = CPoint(45.0, 0.0);
    dial.stepped = false;
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        Tovrik::CParameter* parameter = info.parameters[slot];
        if (parameter == nullptr)
            continue;
        parameters[slot] = parameter;
        listenTo(parameter);
        // The link amount runs from -1 to +1.
        dial.centreDetent = slot == kSlotCount - 1;
        slotDials[slot] = addDialRow(dial, parameter, info.frame);
        if (slot == 1)
            dial.size.offset(0.0, 5.0);
    }
}

Tessim_MiniDial* CDistWindow::getSlotDial(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? slotDials[slot] : nullptr;
}

CRect CDistWindow::lockRect() const
{
    const CRect& panel = getOpenRect();
    return CRect(panel.left + 30.0, panel.top + 36.0, panel.left + 40.0, panel.top + 48.0);
}

void CDistWindow::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed != nullptr && changed == parameters[kLinkSlot])
    {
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
    auto* copy = new (std::nothrow) CDistWindow(record);
    if (copy != nullptr)
        copy->copyStateFrom(*this);
    return copy;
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
