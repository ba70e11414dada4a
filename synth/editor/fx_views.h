#pragma once
// The pages of the central display: the arpeggiator with its two step grids, the seven effect
// pages and the about page, each a panel at the place the central display gives it.
//
// Threads: the host's GUI thread. Lifetime: built with the central display, which owns them.

#include "synth/editor/about_view.h"
#include "synth/editor/fx_arp_view.h"
#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CGuiKnob;
class COptionMenuFix;
class CSwitchButton;

// The seven effect pages: each on its own picture (labels and scales), every knob the effect
// knob, the controls kept below for the editor. The effects' on/off switches are the central
// display's.

class CFXDistView : public CPanelView
{
public:
    CFXDistView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobAmount = nullptr;
    CGuiKnob* knobDryWet = nullptr;
    COptionMenuFix* menuType = nullptr;
};

class CFXPhaserView : public CPanelView
{
public:
    CFXPhaserView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobCenterFreq = nullptr;
    CGuiKnob* knobDryWet = nullptr;
    CGuiKnob* knobFeedback = nullptr;
    CGuiKnob* knobLfoGain = nullptr;
    CGuiKnob* knobLfoRate = nullptr;
    // The only knob of these pages that a double click sets (to the middle).
    CGuiKnob* knobLrOffset = nullptr;
    CGuiKnob* knobSpread = nullptr;
    CGuiKnob* knobWidth = nullptr;
};

class CFXChorusView : public CPanelView
{
public:
    CFXChorusView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobDelay = nullptr;
    CGuiKnob* knobRate = nullptr;
    CGuiKnob* knobFeedback = nullptr;
    CGuiKnob* knobDepth = nullptr;
    CGuiKnob* knobDryWet = nullptr;
    CGuiKnob* knobWidth = nullptr;
    CSwitchButton* switchMode = nullptr;
};

class CFXEQView : public CPanelView
{
public:
    CFXEQView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobBass = nullptr;
    CGuiKnob* knobBassFreq = nullptr;
    CGuiKnob* knobTreble = nullptr;
    CGuiKnob* knobTrebleFreq = nullptr;
    CSwitchButton* switchMode = nullptr;
};

class CFXDelayView : public CPanelView
{
public:
    CFXDelayView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobTimeLeft = nullptr;
    CGuiKnob* knobTimeRight = nullptr;
    CGuiKnob* knobLowCut = nullptr;
    CGuiKnob* knobHighCut = nullptr;
    CGuiKnob* knobFeedback = nullptr;
    CGuiKnob* knobSmear = nullptr;
    CGuiKnob* knobDryWet = nullptr;
    CGuiKnob* knobWidth = nullptr;
    CGuiKnob* knobSpread = nullptr;
    CSwitchButton* switchPingPong = nullptr;
};

class CFXReverbView : public CPanelView
{
public:
    CFXReverbView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobPredelay = nullptr;
    CGuiKnob* knobDamp = nullptr;
    CGuiKnob* knobSize = nullptr;
    CGuiKnob* knobWidth = nullptr;
    CGuiKnob* knobDryWet = nullptr;
};

class CFXCompView : public CPanelView
{
public:
    CFXCompView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobRatio = nullptr;
    CGuiKnob* knobThreshold = nullptr;
    CGuiKnob* knobAttack = nullptr;
    CGuiKnob* knobRelease = nullptr;
};

} // namespace VSTGUI
