#pragma once
// Three small panels that stay on the editor's frame: the mixer (the parts' levels, the main
// volume and the two output meters), the wheels (pitch-bend range, pitch-bend and modulation)
// and the portamento (time, mode and the mono legato switch). Each builds its controls once and
// keeps them below for the editor's updates.
//
// The meters carry the tags 1001 and 1002, which name no parameter: the editor sets them from
// the output levels the plug-in keeps, at its idle. The left one keeps the mouse (a drag moves
// its lamps until the next level, and the editor does nothing with its tag); the right one
// ignores it.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens and gone
// when it closes; the controls belong to the panels.

#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CGuiKnob;
class CSwitchButton;
class CVSlider;

class CMixerView : public CPanelView
{
public:
    CMixerView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CVSlider* sliderMixA = nullptr;
    CVSlider* sliderMixB = nullptr;
    CVSlider* sliderMainVolume = nullptr;
    CGuiKnob* meterLeft = nullptr;
    CGuiKnob* meterRight = nullptr;
};

class CPitchBendView : public CPanelView
{
public:
    CPitchBendView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobBendRange = nullptr;
    // Rests in the middle from the start and springs back there when released.
    CGuiKnob* knobPitchBend = nullptr;
    CGuiKnob* knobModWheel = nullptr;
};

class CPortaView : public CPanelView
{
public:
    CPortaView(const CRect& rect, CFrame* frame, CControlListener* listener);

    CGuiKnob* knobTime = nullptr;
    CSwitchButton* switchMode = nullptr;
    CSwitchButton* switchLegato = nullptr;
};

} // namespace VSTGUI
