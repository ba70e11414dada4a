#pragma once
// COptionMenuFix: the kit's option menu, drawn again at once when a choice changed its value
// (not at the next idle), so the chosen entry shows while the listener's work runs.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/option_menu.h"

namespace VSTGUI
{

class COptionMenuFix : public COptionMenu
{
public:
    using COptionMenu::COptionMenu;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    void choiceTaken(bool changed) override;
};

} // namespace VSTGUI
