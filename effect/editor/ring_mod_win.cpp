#include "effect/editor/ring_mod_win.h"

#include "effect/gui/curve_functions.h"

#include <cstring>
#include <new>

namespace Tessim
{

void CRingModWin::CInfo::construct()
{
    object = new (std::nothrow) CRingModWin(*this);
}

CRingModWin::CRingModWin(const CInfo& info) : Tessim_AttachedWindow(info), record(info)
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
        slotDials[slot] = addDialRow(dial, parameter, info.frame);
        if (slot == 1)
            dial.size.offset(0.0, 5.0);
    }

    // The followed frequency reads as the frequency parameter does. The maximum goes first, so
    // that a minimum above the framework's default maximum is not lost to the limiting.
    if (const Tovrik::CParameter* frequency = parameters[kFrequencySlot])
    {
        linkedFrequency.shortLabel = frequency->shortLabel;
        linkedFrequency.longName = frequency->longName;
        linkedFrequency.displayType = frequency->displayType;
        Tovrik::SetMax(&linkedFrequency, frequency->max);
        Tovrik::SetMin(&linkedFrequency, frequency->min);
        linkedFrequency.skew = frequency->skew;
    }
}

CRingModWin::~CRingModWin()
{
    // The frequency dial may follow the window's own parameter: it goes before the parameter.
    releaseDials();
    leaveParameters();
}

Tessim_MiniDial* CRingModWin::getSlotDial(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? slotDials[slot] : nullptr;
}

CRect CRingModWin::lockRect() const
{
    const CRect& panel = getOpenRect();
    return CRect(panel.left + 30.0, panel.top + 3.0, panel.left + 40.0, panel.top + 15.0);
}

void CRingModWin::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed != nullptr && changed == parameters[kLinkSlot])
    {
        linked = changed->value >= 0.5f;
        if (Tessim_MiniDial* frequencyDial = slotDials[kFrequencySlot])
            frequencyDial->setSecondaryParameter(linked ? &linkedFrequency : parameters[kFrequencySlot]);
        return;
    }
    Tessim_AttachedWindow::parameterChanged(changed);
}

void CRingModWin::setLinkedFrequency(float hz)
{
    if (!linked)
        return;
    linkedFrequency.value = Tovrik::ClampToRange(&linkedFrequency, hz);
    Tovrik::ParameterBroadcastChange(&linkedFrequency, nullptr);
}

void CRingModWin::drawContents(CDrawContext* context)
{
    drawDials(context);
    if (linked)
        DrawLockIcon(context, lockRect());
}

CView* CRingModWin::newCopy() const
{
    auto* copy = new (std::nothrow) CRingModWin(record);
    if (copy != nullptr)
        copy->copyStateFrom(*this);
    return copy;
}

bool CRingModWin::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CRingModWin") == 0)
        return true;
    return Tessim_AttachedWindow::isTypeOf(className);
}

const char* CRingModWin::getClassName() const
{
    return "CRingModWin";
}

} // namespace Tessim
