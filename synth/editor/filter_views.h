#pragma once
// The filter panels. CPartAFiltView and CPartBFiltView show the filter of one sound part each;
// they lie at the same place and the editor attaches the one of the part chosen (part A
// transparent over the artwork of the editor's background, part B over its own opaque picture).
// CFiltCtlView, the filter control panel below them, is always shown. Each builds its controls
// once, keeps them in the members below for the editor's updates and leaves every control's
// reports to the editor's listener.
//
// The filter input has two controls with one tag: the small selector the user turns and the
// routing picture beside it, which only shows the same value and ignores the mouse.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens, held by
// it (attached or put aside) and released when it closes; the controls belong to the view.

#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CGuiKnob;
class CNoteButton;
class CSwitchButton;

// The controls of either part's filter panel; each points to a child the view owns.
struct FiltPartControls
{
    CGuiKnob* knobCutoff = nullptr;
    CGuiKnob* knobReso = nullptr;
    CGuiKnob* knobDrive = nullptr;
    CGuiKnob* knobInput = nullptr;
    CGuiKnob* knobType = nullptr;
    CSwitchButton* switchSlope = nullptr;
    CGuiKnob* knobInputDisplay = nullptr;
    CNoteButton* buttonCopy = nullptr;
    CNoteButton* buttonPaste = nullptr;
};

class CPartAFiltView : public CPanelView, public FiltPartControls
{
public:
    CPartAFiltView(const CRect& rect, CFrame* frame, CControlListener* listener);
};

class CPartBFiltView : public CPanelView, public FiltPartControls
{
public:
    CPartBFiltView(const CRect& rect, CFrame* frame, CControlListener* listener);
};

class CFiltCtlView : public CPanelView
{
public:
    CFiltCtlView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobCutoff = nullptr;
    CGuiKnob* knobReso = nullptr;
    CGuiKnob* knobKeyTrack = nullptr;
    CSwitchButton* switchWarmDrive = nullptr;
};

} // namespace VSTGUI
