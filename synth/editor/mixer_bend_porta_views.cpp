/*
 * Lays out three panels from tables: each constructor lists its controls as rows of member,
 * rectangle, picture, tag and settings, and a PanelBuilder turns the rows into controls. The work
 * is done once, at construction; moving a control or tying it to another parameter means changing
 * its row.
 */
#include "synth/editor/mixer_bend_porta_views.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// Picture numbers. The slider's is also that of the envelope sliders, at the same 26 by 79 pixels.
constexpr int32_t kMeter = 10022;
constexpr int32_t kSliderHandle = 10004;
constexpr int32_t kWheel = 10049;
constexpr int32_t kLeftMeterTag = 1001;
constexpr int32_t kRightMeterTag = 1002;

} // namespace

using namespace settings;

CMixerView::CMixerView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {meterLeft, CRect(149, 21, 179, 134), kMeter, kLeftMeterTag, kPlain},
        {meterRight, CRect(188, 21, 218, 134), kMeter, kRightMeterTag, kDisplay},
        {sliderMixA, CRect(25, 43, 51, 122), kSliderHandle, 69, kEnvelopeSlider},         // Mix A
        {sliderMixB, CRect(53, 43, 79, 122), kSliderHandle, 70, kEnvelopeSlider},         // Mix B
        {sliderMainVolume, CRect(109, 43, 135, 122), kSliderHandle, 68, kEnvelopeSlider}, // Main Volume
    };
    PanelBuilder(*this, listener).add(rows);
}

CPitchBendView::CPitchBendView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    // The pitch wheel's initial and default values must agree: it starts at 0.5, and
    // kReturnToDefault sends it back to the default, also 0.5. The modulation wheel shares its
    // picture and size (29 by 75) but has neither setting.
    const ControlRow rows[] = {
        // 24 ranges over the whole 210 pixels.
        {knobBendRange, CRect(1, 41, 35, 63), 10048, 138, Selector(210.0f)}, // PitchBend Range
        {knobPitchBend, CRect(42, 5, 71, 80), kWheel, 137,
         DefaultValue(0.5f) + InitialValue(0.5f) + kReturnToDefault}, // PitchBend
        {knobModWheel, CRect(71, 5, 100, 80), kWheel, 79, kPlain},    // ModWheel
    };
    PanelBuilder(*this, listener).add(rows);
}

CPortaView::CPortaView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    const ControlRow rows[] = {
        {knobTime, CRect(10, 37, 41, 68), 10009, 141, kPlain},    // Porta Time
        {switchLegato, CRect(45, 0, 75, 26), 10007, 80, kToggle}, // Mono Legato
        {switchMode, CRect(50, 37, 74, 69), 10013, 140, kToggle}, // Porta Mode
    };
    PanelBuilder(*this, listener).add(rows);
}

} // namespace VSTGUI
