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

    Tessim_MiniDial::CInfo dial = columnRecord(105.0, 5.0, 4.0, 45.0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        if (addSlotDial(slot, dial, info.parameters[slot], info.frame, true) != nullptr && slot == 1)
            dial.size.offset(0.0, 5.0);
    }

    // The followed frequency reads as the frequency parameter does. The maximum goes first, so
    // that a minimum above the framework's default maximum is not lost to the limiting.
    if (const Tovrik::CParameter* frequency = slotParameter(kFrequencySlot))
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

CRect CRingModWin::lockRect() const
{
    const CRect& panel = getOpenRect();
    return CRect(panel.left + 30.0, panel.top + 3.0, panel.left + 40.0, panel.top + 15.0);
}

void CRingModWin::parameterChanged(Tovrik::CParameter* changed)
{
    if (isSlot(changed, kLinkSlot))
    {
        linked = changed->value >= 0.5f;
        if (Tessim_MiniDial* frequencyDial = getSlotDial(kFrequencySlot))
            frequencyDial->setSecondaryParameter(linked ? &linkedFrequency : slotParameter(kFrequencySlot));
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
    return CopyWindow(*this, record);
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
