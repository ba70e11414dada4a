#pragma once
// The top band of the editor for one sound part: its two oscillators and its amplitude
// envelope. CPartAOscView shows part A, transparent over the part A artwork of the editor's
// background; CPartBOscView shows part B over its own opaque picture. Both lie at the same place
// and the editor attaches the one of the part chosen. Each builds its controls once, keeps them
// in the members below for the editor's updates, and leaves every control's reports to the
// editor's listener.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens, held by
// it (attached or put aside) and released when it closes; the controls belong to the view.

#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CGuiKnob;
class CNoteButton;
class CSwitchButton;
class CVSlider;

// The controls of either part's panel; each points to a child the view owns.
struct OscPartControls
{
    CGuiKnob* knobVolume1 = nullptr;
    CGuiKnob* knobPhase1 = nullptr;
    CGuiKnob* knobDetune1 = nullptr;
    CGuiKnob* knobStereo1 = nullptr;
    CGuiKnob* knobPan1 = nullptr;
    CSwitchButton* switchInvert1 = nullptr;
    CSwitchButton* switchRetrig1 = nullptr;
    CGuiKnob* knobFine1 = nullptr;
    CGuiKnob* knobNote1 = nullptr;
    CGuiKnob* knobOctave1 = nullptr;
    CGuiKnob* knobWave1 = nullptr;
    CGuiKnob* knobVoices1 = nullptr;
    CVSlider* sliderAttack = nullptr;
    CVSlider* sliderDecay = nullptr;
    CVSlider* sliderSustain = nullptr;
    CVSlider* sliderRelease = nullptr;
    CGuiKnob* knobVolume2 = nullptr;
    CGuiKnob* knobPhase2 = nullptr;
    CGuiKnob* knobDetune2 = nullptr;
    CGuiKnob* knobStereo2 = nullptr;
    CGuiKnob* knobPan2 = nullptr;
    CSwitchButton* switchInvert2 = nullptr;
    CSwitchButton* switchRetrig2 = nullptr;
    CGuiKnob* knobFine2 = nullptr;
    CGuiKnob* knobNote2 = nullptr;
    CGuiKnob* knobOctave2 = nullptr;
    CGuiKnob* knobWave2 = nullptr;
    CGuiKnob* knobVoices2 = nullptr;
    CNoteButton* buttonCopyOsc1 = nullptr;
    CNoteButton* buttonCopyOsc2 = nullptr;
    CNoteButton* buttonCopyEnv = nullptr;
    CNoteButton* buttonPasteOsc1 = nullptr;
    CNoteButton* buttonPasteOsc2 = nullptr;
    CNoteButton* buttonPasteEnv = nullptr;
};

class CPartAOscView : public CPanelView, public OscPartControls
{
public:
    CPartAOscView(const CRect& rect, CFrame* frame, CControlListener* listener);
};

class CPartBOscView : public CPanelView, public OscPartControls
{
public:
    CPartBOscView(const CRect& rect, CFrame* frame, CControlListener* listener);
};

} // namespace VSTGUI
