#include "synth/editor/fx_views.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// Every knob of these pages is the 41 x 41 effect knob.
constexpr int32_t kKnob = 10040;
constexpr int32_t kCheckBox = 10031;
constexpr int32_t kPoleSwitch = 10073;

const char* const kDistortionTypes[] = {"OverDrive", "FoldBack", "Clip", "Decimate", "BitCrush"};

// A page over its own picture, transparent where the picture is, with its rows' controls.
template <size_t N>
void BuildPage(CPanelView& page, CControlListener* listener, int32_t picture, const ControlRow (&rows)[N])
{
    PanelBuilder build(page, listener);
    build.background(picture, true);
    build.add(rows);
}

} // namespace

using namespace settings;

CFXDistView::CFXDistView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobAmount, CRect(21, 34, 62, 75), kKnob, 35, kPlain},  // Distort Amount
        {knobDryWet, CRect(89, 34, 130, 75), kKnob, 36, kPlain}, // Distort DryWet
        {menuType, CRect(37, 2, 117, 16), 0, 37,
         Text(kEffectMenuLook) + Entries(kDistortionTypes)}, // Distort Type
    };
    BuildPage(*this, listener, 10033, rows);
}

CFXPhaserView::CFXPhaserView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobCenterFreq, CRect(10, 8, 51, 49), kKnob, 129, kPlain},         // Phaser CenterFreq
        {knobSpread, CRect(67, 8, 108, 49), kKnob, 135, kPlain},            // Phaser Spread
        {knobLrOffset, CRect(124, 8, 165, 49), kKnob, 134, kCentreDefault}, // Phaser LR-Offset
        {knobWidth, CRect(181, 8, 222, 49), kKnob, 136, kPlain},            // Phaser Width
        {knobLfoRate, CRect(10, 67, 51, 108), kKnob, 133, kPlain},          // Phaser LFO Rate
        {knobLfoGain, CRect(67, 67, 108, 108), kKnob, 132, kPlain},         // Phaser LFO Gain
        {knobFeedback, CRect(124, 67, 165, 108), kKnob, 131, kPlain},       // Phaser Feedback
        {knobDryWet, CRect(181, 67, 222, 108), kKnob, 130, kPlain},         // Phaser Dry/Wet
    };
    BuildPage(*this, listener, 10034, rows);
}

CFXChorusView::CFXChorusView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobDelay, CRect(0, 6, 41, 47), kKnob, 14, kPlain},           // Chorus Delay
        {knobRate, CRect(57, 6, 98, 47), kKnob, 19, kPlain},           // Chorus Rate
        {knobDepth, CRect(114, 6, 155, 47), kKnob, 15, kPlain},        // Chorus Depth
        {knobFeedback, CRect(0, 65, 41, 106), kKnob, 17, kPlain},      // Chorus Feedback
        {knobWidth, CRect(87, 65, 128, 106), kKnob, 20, kPlain},       // Chorus Width
        {knobDryWet, CRect(171, 65, 212, 106), kKnob, 16, kPlain},     // Chorus Dry/Wet
        {switchMode, CRect(185, 13, 203, 31), kCheckBox, 18, kToggle}, // Chorus Mode
    };
    BuildPage(*this, listener, 10035, rows);
}

CFXEQView::CFXEQView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobBass, CRect(2, 38, 43, 79), kKnob, 38, kPlain},            // EQ Bass
        {knobBassFreq, CRect(59, 38, 100, 79), kKnob, 39, kPlain},      // EQ Bass Freq
        {knobTreble, CRect(116, 38, 157, 79), kKnob, 40, kPlain},       // EQ Treble
        {knobTrebleFreq, CRect(173, 38, 214, 79), kKnob, 41, kPlain},   // EQ Treble Freq
        {switchMode, CRect(70, 5, 154, 26), kPoleSwitch, 242, kToggle}, // zEQ Mode
    };
    BuildPage(*this, listener, 10036, rows);
}

CFXDelayView::CFXDelayView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobTimeLeft, CRect(0, 6, 41, 47), kKnob, 32, kPlain},            // Delay Time Left
        {knobTimeRight, CRect(48, 6, 89, 47), kKnob, 33, kPlain},          // Delay Time Right
        {knobLowCut, CRect(96, 6, 137, 47), kKnob, 28, kPlain},            // Delay LowCut
        {knobHighCut, CRect(144, 6, 185, 47), kKnob, 27, kPlain},          // Delay HighCut
        {knobSmear, CRect(0, 65, 41, 106), kKnob, 30, kPlain},             // Delay Smear
        {knobSpread, CRect(48, 65, 89, 106), kKnob, 31, kPlain},           // Delay Spread
        {knobFeedback, CRect(96, 65, 137, 106), kKnob, 26, kPlain},        // Delay Feedback
        {knobWidth, CRect(144, 65, 185, 106), kKnob, 34, kPlain},          // Delay Width
        {knobDryWet, CRect(192, 65, 233, 106), kKnob, 25, kPlain},         // Delay Dry/Wet
        {switchPingPong, CRect(206, 17, 224, 35), kCheckBox, 29, kToggle}, // Delay PingPong
    };
    BuildPage(*this, listener, 10037, rows);
}

CFXReverbView::CFXReverbView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobPredelay, CRect(37, 7, 78, 48), kKnob, 144, kPlain},   // Reverb Predelay
        {knobDamp, CRect(108, 7, 149, 48), kKnob, 142, kPlain},     // Reverb Damp
        {knobSize, CRect(3, 64, 44, 105), kKnob, 145, kPlain},      // Reverb Size
        {knobWidth, CRect(73, 64, 114, 105), kKnob, 146, kPlain},   // Reverb Width
        {knobDryWet, CRect(145, 64, 186, 105), kKnob, 143, kPlain}, // Reverb Dry/Wet
    };
    BuildPage(*this, listener, 10038, rows);
}

CFXCompView::CFXCompView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobRatio, CRect(1, 8, 42, 49), kKnob, 22, kPlain},      // Comp Ratio
        {knobThreshold, CRect(58, 8, 99, 49), kKnob, 24, kPlain}, // Comp Threshold
        {knobAttack, CRect(115, 8, 156, 49), kKnob, 21, kPlain},  // Comp Attack
        {knobRelease, CRect(172, 8, 213, 49), kKnob, 23, kPlain}, // Comp Release
    };
    BuildPage(*this, listener, 10039, rows);
}

} // namespace VSTGUI
