#pragma once
// CModView: the modulation panel: the two modulation envelopes, the two LFOs, and eight
// modulation slots (each envelope and LFO with two destinations, and four free slots with a
// source of their own and two destinations each), every slot with its amount knob. The
// destination and source lists are option menus whose entry numbers the editor converts to and
// from the parameters' values.
//
// The artwork has places for a decay and a sustain slider of envelope 2 and a gain knob of
// LFO 2 ("ModEnv 2 Decay", "ModEnv 2 Sustain", "LFO 2 Gain"); they stay empty, so the panel
// edits those parameters nowhere and the host alone sets them.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens; the
// controls belong to the view.

#include "synth/editor/panel_views.h"

#include <cstdint>

namespace VSTGUI
{

class CGuiKnob;
class CNoteButton;
class COptionMenuFix;
class CSwitchButton;
class CVSlider;

class CModView : public CPanelView
{
public:
    // The slots in the order of their amount and destination parameters: envelope 1, envelope
    // 2, LFO 1, LFO 2, then the free slots 1A, 1B, 2A, 2B; two destinations each.
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kFreeSlots = 4;
    // Entries of the destination list shown in one column of its opened list.
    static constexpr int32_t kDestinationsPerColumn = 14;

    CModView(const CRect& rect, CFrame* frame, CControlListener* listener);

    // Each points to a child the view owns.
    CVSlider* sliderEnv1Attack = nullptr;
    CVSlider* sliderEnv1Decay = nullptr;
    CVSlider* sliderEnv1Sustain = nullptr;
    CVSlider* sliderEnv1Release = nullptr;
    CVSlider* sliderEnv2Attack = nullptr;
    CVSlider* sliderEnv2Release = nullptr;
    CNoteButton* buttonCopyEnv1 = nullptr;
    CNoteButton* buttonCopyEnv2 = nullptr;
    CNoteButton* buttonPasteEnv1 = nullptr;
    CNoteButton* buttonPasteEnv2 = nullptr;
    // Slot s's amount knobs and destination menus at 2 s and 2 s + 1.
    CGuiKnob* knobAmount[2 * kSlots] = {};
    COptionMenuFix* menuDestination[2 * kSlots] = {};
    // The free slots' sources: 1A, 1B, 2A, 2B.
    COptionMenuFix* menuSource[kFreeSlots] = {};
    CSwitchButton* switchLfo1Free = nullptr;
    CSwitchButton* switchLfo2Free = nullptr;
    CGuiKnob* knobLfo1Rate = nullptr;
    CGuiKnob* knobLfo1Gain = nullptr;
    CGuiKnob* knobLfo1Offset = nullptr;
    CGuiKnob* knobLfo2Rate = nullptr;
    CGuiKnob* knobLfo2Offset = nullptr;
    CGuiKnob* knobLfo1Wave = nullptr;
    CGuiKnob* knobLfo2Wave = nullptr;
};

} // namespace VSTGUI
