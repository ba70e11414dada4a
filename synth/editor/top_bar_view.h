#pragma once
// CTopBarView: the bar across the top of the editor, with the performance controls (polyphony,
// part select, solo, sync), the MIDI learn switch and its reset, and the voice display: how many
// oscillator voices sound out of how many may.
//
// Threads: the host's GUI thread, VoiceCountDisplay too. The counts come from the engine on the
// audio thread, which never calls the editor: it stores them as relaxed atomics (the plug-in's
// values 12 and 13, or notification 2 recorded in the editor's inbox), and the editor's idle
// reads them and calls VoiceCountDisplay. So a label's text is only ever written by the thread
// that draws it. Lifetime: built by the editor when its window opens; the controls belong to it.

#include "synth/editor/panel_views.h"

#include <cstdint>

namespace VSTGUI
{

class CGuiKnob;
class CLabel;
class CNoteButton;
class CSwitchButton;

class CTopBarView : public CPanelView
{
public:
    CTopBarView(const CRect& rect, CFrame* frame, CControlListener* listener);

    // Each points to a child the view owns.
    CGuiKnob* knobPolyphony = nullptr;
    CSwitchButton* switchPart = nullptr;
    CSwitchButton* switchSolo = nullptr;
    CSwitchButton* switchSync = nullptr;
    CSwitchButton* switchLearn = nullptr;
    CNoteButton* buttonLearnReset = nullptr;
    CLabel* activeVoicesLabel = nullptr;
    CLabel* maxVoicesLabel = nullptr;
};

// The voice counts: "%3d  /" with the active count and "%3d" with the maximum, each label
// changed (and drawn again) only when its text differs. GUI thread.
void VoiceCountDisplay(CTopBarView* topBar, int32_t activeVoices, int32_t maxVoices);

} // namespace VSTGUI
