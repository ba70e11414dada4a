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
class CLabel;

// A container built as every panel is: at rect, transparent, no background of its own.
class CPanelView : public CViewContainer
{
public:
    CPanelView(const CRect& rect, CFrame* frame, CControlListener* listener);

protected:
    CControlListener* listener;
};

// The bar across the top: part select, polyphony, learn and the voice counts.
class CTopBarView : public CPanelView
{
public:
    using CPanelView::CPanelView;

    // The voice counts' labels; null until the bar carries its controls.
    CLabel* activeVoicesLabel = nullptr;
    CLabel* maxVoicesLabel = nullptr;
};

// The voice counts in the top bar: "%3d  /" with the active count and "%3d" with the maximum,
// each label changed (and drawn again) only when its text differs.
void VoiceCountDisplay(CTopBarView* topBar, int32_t activeVoices, int32_t maxVoices);

class CModView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

} // namespace VSTGUI
