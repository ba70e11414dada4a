#include "synth/editor/osc_part_views.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// What tells the two parts' panels apart.
struct OscPart
{
    // Part B's panel covers part A's artwork with a picture of its own; 0 for none.
    int32_t background;
    // Added to every oscillator parameter of part A (81 to 104).
    int32_t oscillatorOffset;
    // Attack, decay, sustain, release: the parameter table lists release before sustain.
    int32_t envelope[4];
    // Copy oscillator 1, copy envelope, copy oscillator 2, then the pastes in the same order.
    int32_t commands[6];
};

constexpr OscPart kPartA{0, 0, {0, 1, 3, 2}, {1015, 1023, 1016, 1019, 1027, 1020}};
constexpr OscPart kPartB{10019, 24, {4, 5, 7, 6}, {1017, 1024, 1018, 1021, 1028, 1022}};

void BuildOscPart(CPanelView& view, OscPartControls& c, CControlListener* listener, const OscPart& part)
{
    using namespace settings;
    PanelBuilder build(view, listener);
    if (part.background != 0)
        build.background(part.background, false);
    const int32_t o = part.oscillatorOffset;
    const int32_t* env = part.envelope;
    const int32_t* cmd = part.commands;
    const ControlRow rows[] = {
        // member, rectangle, picture, tag (part A's parameter), settings
        {c.switchInvert1, CRect(85, 74, 115, 100), 10007, o + 83, kToggle},                  // Osc A1 Invert
        {c.switchRetrig1, CRect(302, 74, 332, 100), 10007, o + 88, kToggle},                 // Osc A1 Retrig
        {c.switchInvert2, CRect(591, 74, 621, 100), 10007, o + 95, kToggle},                 // Osc A2 Invert
        {c.switchRetrig2, CRect(808, 74, 838, 100), 10007, o + 100, kToggle},                // Osc A2 Retrig
        {c.knobVolume1, CRect(103, 27, 134, 58), 10009, o + 91, kPlain},                     // Osc A1 Volume
        {c.knobPhase1, CRect(148, 27, 179, 58), 10009, o + 87, kCentreDefault},              // Osc A1 Phase
        {c.knobDetune1, CRect(193, 27, 224, 58), 10009, o + 81, kPlain},                     // Osc A1 Detune
        {c.knobStereo1, CRect(238, 27, 269, 58), 10009, o + 89, kCentreDefault},             // Osc A1 Stereo
        {c.knobPan1, CRect(283, 27, 314, 58), 10009, o + 86, kCentreDefault},                // Osc A1 Pan
        {c.knobVolume2, CRect(609, 27, 640, 58), 10009, o + 103, kPlain},                    // Osc A2 Volume
        {c.knobPhase2, CRect(654, 27, 685, 58), 10009, o + 99, kCentreDefault},              // Osc A2 Phase
        {c.knobDetune2, CRect(699, 27, 730, 58), 10009, o + 93, kPlain},                     // Osc A2 Detune
        {c.knobStereo2, CRect(744, 27, 775, 58), 10009, o + 101, kCentreDefault},            // Osc A2 Stereo
        {c.knobPan2, CRect(789, 27, 820, 58), 10009, o + 98, kCentreDefault},                // Osc A2 Pan
        {c.knobFine1, CRect(37, 75, 55, 93), 10002, o + 82, kCentreDefault},                 // Osc A1 Fine
        {c.knobFine2, CRect(543, 75, 561, 93), 10002, o + 94, kCentreDefault},               // Osc A2 Fine
        {c.knobNote1, CRect(48, 45, 82, 67), 10005, o + 84, kCentreDefault + kSelector},     // Osc A1 Note
        {c.knobNote2, CRect(554, 45, 588, 67), 10005, o + 96, kCentreDefault + kSelector},   // Osc A2 Note
        {c.knobOctave1, CRect(48, 26, 82, 48), 10006, o + 85, kCentreDefault + kSelector},   // Osc A1 Octave
        {c.knobOctave2, CRect(554, 26, 588, 48), 10006, o + 97, kCentreDefault + kSelector}, // Osc A2 Octave
        {c.knobWave1, CRect(147, 78, 184, 98), 10008, o + 92, kSelector},                    // Osc A1 Wave
        {c.knobWave2, CRect(653, 78, 690, 98), 10008, o + 104, kSelector},                   // Osc A2 Wave
        {c.knobVoices1, CRect(225, 76, 259, 98), 10010, o + 90, kSelector},                  // Osc A1 Voices
        {c.knobVoices2, CRect(731, 76, 765, 98), 10010, o + 102, kSelector},                 // Osc A2 Voices
        {c.sliderAttack, CRect(373, 29, 399, 108), 10004, env[0], kEnvelopeSlider},  // AmpEnv A Attack
        {c.sliderDecay, CRect(399, 29, 425, 108), 10004, env[1], kEnvelopeSlider},   // AmpEnv A Decay
        {c.sliderSustain, CRect(425, 29, 451, 108), 10004, env[2], kEnvelopeSlider}, // AmpEnv A Sustain
        {c.sliderRelease, CRect(451, 29, 477, 108), 10004, env[3], kEnvelopeSlider}, // AmpEnv A Release
        {c.buttonCopyOsc1, CRect(308, 4, 319, 14), 10058, cmd[0], kPushButton},
        {c.buttonCopyEnv, CRect(469, 4, 480, 14), 10058, cmd[1], kPushButton},
        {c.buttonCopyOsc2, CRect(817, 4, 828, 14), 10058, cmd[2], kPushButton},
        {c.buttonPasteOsc1, CRect(320, 4, 331, 14), 10059, cmd[3], kPushButton},
        {c.buttonPasteEnv, CRect(481, 4, 492, 14), 10059, cmd[4], kPushButton},
        {c.buttonPasteOsc2, CRect(829, 4, 840, 14), 10059, cmd[5], kPushButton},
    };
    build.add(rows);
}

} // namespace

CPartAOscView::CPartAOscView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    BuildOscPart(*this, *this, listener, kPartA);
}

CPartBOscView::CPartBOscView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    BuildOscPart(*this, *this, listener, kPartB);
}

} // namespace VSTGUI
