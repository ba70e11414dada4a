#pragma once
// The arpeggiator's page of the central display: its mode and velocity menus, time, gate, octave
// and wrap, and a grid of sixteen steps shown eight at a time. The two halves of the grid are two
// CFXStepView panels at one place; setStepPage attaches one and puts the other aside, and the
// page switch above the grid shows which half is attached. The copy and paste buttons beside it
// act on that half (the editor reads the switch).
//
// Ownership: the page holds one reference of its own to each grid, from its construction to its
// destruction, and the container one more to the grid it shows; so either grid goes exactly once,
// whether it was shown, put aside or never shown.
//
// Threads: the host's GUI thread (the editor brings the plug-in's step page here in its idle).
// Lifetime: built with the central display, which owns the page.

#include "synth/editor/panel_builder.h"
#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CGuiKnob;
class CNoteButton;
class COptionMenuFix;
class CSwitchButton;

// The menus of the effect pages: the kit's smaller font in the display's ink over a lighter
// shadow, centred, with no picture behind them; the opened list marks the current entry.
inline constexpr TextLook kEffectMenuLook = []
{
    TextLook look;
    look.font = KitFont::kSmaller;
    look.fontColor = MakeCColor(70, 75, 130);
    look.shadowColor = MakeCColor(150, 170, 170);
    look.align = kCenterText;
    look.style = kShadowText | kCheckStyle;
    look.transparent = true;
    return look;
}();

// Eight steps of the arpeggiator, column i for the step holdTagBase + i: its hold switch, its
// transpose (double click: 0) and its velocity (double click: 100 of 127).
class CFXStepView : public CPanelView
{
public:
    static constexpr int32_t kSteps = 8;

    CFXStepView(const CRect& rect, CFrame* frame, CControlListener* listener, int32_t holdTagBase,
                int32_t transposeTagBase, int32_t velocityTagBase);

    CSwitchButton* switchHold[kSteps] = {};
    CGuiKnob* knobTranspose[kSteps] = {};
    CGuiKnob* knobVelocity[kSteps] = {};
};

class CFXArpView : public CPanelView
{
public:
    CFXArpView(const CRect& rect, CFrame* frame, CControlListener* listener);
    ~CFXArpView() override;

    // Shows steps 1 to 8 below 0.5, else 9 to 16, and sets the page switch to the half shown
    // (without telling the editor: the value came from the plug-in). The other grid keeps its
    // controls and their values.
    void setStepPage(float value);

    CGuiKnob* knobTime = nullptr;
    CGuiKnob* knobGate = nullptr;
    COptionMenuFix* menuMode = nullptr;
    COptionMenuFix* menuVelocity = nullptr;
    CGuiKnob* knobOctave = nullptr;
    CGuiKnob* knobWrap = nullptr;
    CSwitchButton* switchPage = nullptr;
    // Steps 1 to 8 and 9 to 16; at most one attached.
    CFXStepView* stepView1 = nullptr;
    CFXStepView* stepView2 = nullptr;
    CNoteButton* buttonCopy = nullptr;
    CNoteButton* buttonPaste = nullptr;
    // 0 none yet, 1 steps 1 to 8, 2 steps 9 to 16.
    int32_t shownPage = 0;
};

} // namespace VSTGUI
