#pragma once
// The editor's panel views, as containers at the places the editor gives them: transparent
// (the frame's background picture shows their artwork) unless a panel has a picture of its own.
// Their controls are added to them as the panels are completed; the ones here hold what the
// editor reaches in them already.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens and gone
// when it closes.

#include "sdk/vstgui/view_container.h"

namespace VSTGUI
{

class CControlListener;

// A container built as every panel is: at rect, transparent, no background of its own.
class CPanelView : public CViewContainer
{
public:
    CPanelView(const CRect& rect, CFrame* frame, CControlListener* listener);

protected:
    CControlListener* listener;
};

} // namespace VSTGUI
