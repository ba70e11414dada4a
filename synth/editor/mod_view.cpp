/*
 * Builds the modulation panel in one pass: the constructor describes the controls in a table of
 * rows and hands it to a PanelBuilder, which creates them for the listener. The constants above it
 * hold what many rows share: the menus' look, the two entry lists and the sizes of knobs and
 * menus. A control's tag ties it to its parameter or command, and its index in the member arrays
 * ties it to its slot, so the two must be changed together.
 */
#include "synth/editor/mod_view.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// The menus' texts: the kit's 11-pixel font in bold, black on the artwork, left-aligned.
constexpr TextLook kMenuLook = []
{
    // The lambda is called on the spot, so the look can be filled field by field and still be a
    // compile-time constant; fields not set here keep TextLook's defaults.
    TextLook look;
    look.font = KitFont::kSmall;
    look.face = kBoldFace;
    look.fontColor = kBlackCColor;
    look.frameColor = kWhiteCColor;
    look.align = kLeftText;
    look.transparent = true;
    return look;
}();

// Entry k is destination number k of the modulation matrix, counted past the headings, which
// the menu greys and never reports.
constexpr const char* kDestinations[] = {
    "- ",
    "-G- Oscillators -",
    "Volume A",
    "Volume B",
    "Volume AB",
    "Pitch A",
    "Pitch B",
    "Pitch AB",
    "Phase A",
    "Phase B",
    "Phase AB",
    "Pan A",
    "Pan B",
    "Pan AB",
    "-G- Filters -",
    "Cutoff A",
    "Cutoff B",
    "Cutoff AB",
    "Reso A",
    "Reso B",
    "Reso AB",
    "-G- Misc -",
    "Phaser Freq",
    "Mix A",
    "Mix B",
    "Mix AB",
    "LFO1 Rate",
    "LFO1 Gain",
    "LFO2 Rate",
    "LFO2 Gain",
    "Dist Amount",
};
// There are no headings here, so an entry's number is its index: 0 for "- ", 1 for Velocity, 8 for
// LFO 1. Inserting an entry renumbers those after it, and with them what a source parameter's
// value selects.
constexpr const char* kSources[] = {
    "- ",        "Velocity",  "ModWheel", "KeyTrack", "Amp Env A",  "Amp Env B",
    "Mod Env 1", "Mod Env 2", "LFO 1",    "LFO 2",    "Aftertouch", "Step Velocity",
};

using namespace settings;
// The 31 rows, headings included, fall into columns of 14, 14 and 3. The first ends with Pan AB,
// so the Filters heading opens the second; adding or removing a row before it breaks that
// alignment.
constexpr ControlSettings kDestinationList =
    Text(kMenuLook) + Entries(kDestinations) + ItemsPerColumn(CModView::kDestinationsPerColumn);
constexpr ControlSettings kSourceList = Text(kMenuLook) + Entries(kSources);

constexpr CCoord kAmountSize = 18;
constexpr CCoord kLfoKnobSize = 31;
constexpr CCoord kMenuWidth = 80;
constexpr CCoord kMenuHeight = 14;

// Takes the top left corner, as the artwork is measured: Square(18, 105, 18) spans 18 to 36 across
// and 105 to 123 down.
constexpr CRect Square(CCoord x, CCoord y, CCoord size)
{
    return CRect(x, y, x + size, y + size);
}
// All menus share one size: Menu(46, 106) spans 46 to 126 across and 106 to 120 down.
constexpr CRect Menu(CCoord x, CCoord y)
{
    return CRect(x, y, x + kMenuWidth, y + kMenuHeight);
}

} // namespace

CModView::CModView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    PanelBuilder build(*this, listener);
    // Short names for the member arrays, not copies: amount[9] is knobAmount[9] itself. The
    // pointers carry no array length, so the indices in the rows must stay within 0 to 15.
    CGuiKnob** amount = knobAmount;
    COptionMenuFix** dest = menuDestination;
    // Tags do not follow the screen or the array evenly. Envelope 1 has sustain at 74 and release
    // at 73, so its last two sliders run against the tag order. Destination i has tag 225 + i, but
    // amounts run on only from 197 to 206: each free slot takes three tags, two amounts and then
    // its source. For free slot f these are 205 + 3f, 206 + 3f and 207 + 3f; slot 2A (f = 2) has
    // amounts 211 and 212 at indices 12 and 13, and source 213.
    const ControlRow rows[] = {
        // member, rectangle, picture, tag, settings
        {sliderEnv1Attack, CRect(24, 30, 50, 109), 10004, 71, kEnvelopeSlider},    // ModEnv 1 Attack
        {sliderEnv1Decay, CRect(50, 30, 76, 109), 10004, 72, kEnvelopeSlider},     // ModEnv 1 Decay
        {sliderEnv1Sustain, CRect(76, 30, 102, 109), 10004, 74, kEnvelopeSlider},  // ModEnv 1 Sustain
        {sliderEnv1Release, CRect(102, 30, 128, 109), 10004, 73, kEnvelopeSlider}, // ModEnv 1 Release
        {sliderEnv2Attack, CRect(168, 30, 194, 109), 10004, 75, kEnvelopeSlider},  // ModEnv 2 Attack
        {sliderEnv2Release, CRect(246, 30, 272, 109), 10004, 77, kEnvelopeSlider}, // ModEnv 2 Release
        {buttonCopyEnv1, CRect(110, 4, 121, 14), 10058, 1025, kPushButton},
        {buttonCopyEnv2, CRect(251, 4, 262, 14), 10058, 1026, kPushButton},
        {buttonPasteEnv1, CRect(122, 4, 133, 14), 10059, 1029, kPushButton},
        {buttonPasteEnv2, CRect(263, 4, 274, 14), 10059, 1030, kPushButton},
        // The amounts, two per slot; the free slots' in the order 1A, 2A, 1B, 2B.
        {amount[0], Square(18, 105, kAmountSize), 10002, 197, kCentreDefault},
        {amount[1], Square(18, 130, kAmountSize), 10002, 198, kCentreDefault},
        {amount[2], Square(159, 105, kAmountSize), 10002, 199, kCentreDefault},
        {amount[3], Square(159, 130, kAmountSize), 10002, 200, kCentreDefault},
        {amount[4], Square(300, 105, kAmountSize), 10002, 201, kCentreDefault},
        {amount[5], Square(300, 130, kAmountSize), 10002, 202, kCentreDefault},
        {amount[6], Square(441, 105, kAmountSize), 10002, 203, kCentreDefault},
        {amount[7], Square(441, 130, kAmountSize), 10002, 204, kCentreDefault},
        {amount[8], Square(581, 38, kAmountSize), 10002, 205, kCentreDefault},
        {amount[9], Square(581, 63, kAmountSize), 10002, 206, kCentreDefault},
        {amount[12], Square(723, 38, kAmountSize), 10002, 211, kCentreDefault},
        {amount[13], Square(723, 63, kAmountSize), 10002, 212, kCentreDefault},
        {amount[10], Square(581, 105, kAmountSize), 10002, 208, kCentreDefault},
        {amount[11], Square(581, 130, kAmountSize), 10002, 209, kCentreDefault},
        {amount[14], Square(723, 105, kAmountSize), 10002, 214, kCentreDefault},
        {amount[15], Square(723, 130, kAmountSize), 10002, 215, kCentreDefault},
        // The destinations, two per slot.
        {dest[0], Menu(46, 106), 0, 225, kDestinationList},
        {dest[1], Menu(46, 131), 0, 226, kDestinationList},
        {dest[2], Menu(187, 106), 0, 227, kDestinationList},
        {dest[3], Menu(187, 131), 0, 228, kDestinationList},
        {dest[4], Menu(328, 106), 0, 229, kDestinationList},
        {dest[5], Menu(328, 131), 0, 230, kDestinationList},
        {dest[6], Menu(469, 106), 0, 231, kDestinationList},
        {dest[7], Menu(469, 131), 0, 232, kDestinationList},
        {dest[8], Menu(610, 39), 0, 233, kDestinationList},
        {dest[9], Menu(610, 64), 0, 234, kDestinationList},
        {dest[10], Menu(610, 106), 0, 235, kDestinationList},
        {dest[11], Menu(610, 131), 0, 236, kDestinationList},
        {dest[12], Menu(752, 39), 0, 237, kDestinationList},
        {dest[13], Menu(752, 64), 0, 238, kDestinationList},
        {dest[14], Menu(752, 106), 0, 239, kDestinationList},
        {dest[15], Menu(752, 131), 0, 240, kDestinationList},
        {menuSource[0], Menu(617, 19), 0, 207, kSourceList},                        // xModMisc1A Source
        {menuSource[1], Menu(617, 86), 0, 210, kSourceList},                        // xModMisc1B Source
        {menuSource[2], Menu(759, 19), 0, 213, kSourceList},                        // xModMisc2A Source
        {menuSource[3], Menu(759, 86), 0, 216, kSourceList},                        // xModMisc2B Source
        {switchLfo1Free, CRect(389, 15, 419, 41), 10007, 58, kToggle},              // LFO 1 Free
        {switchLfo2Free, CRect(529, 15, 559, 41), 10007, 63, kToggle},              // LFO 2 Free
        {knobLfo1Rate, Square(294, 51, kLfoKnobSize), 10009, 61, kPlain},           // LFO 1 Rate
        {knobLfo1Gain, Square(338, 51, kLfoKnobSize), 10009, 59, kPlain},           // LFO 1 Gain
        {knobLfo1Offset, Square(382, 51, kLfoKnobSize), 10009, 60, kCentreDefault}, // LFO 1 Offset
        {knobLfo2Rate, Square(437, 51, kLfoKnobSize), 10009, 66, kPlain},           // LFO 2 Rate
        {knobLfo2Offset, Square(525, 51, kLfoKnobSize), 10009, 65, kCentreDefault}, // LFO 2 Offset
        {knobLfo1Wave, CRect(318, 19, 355, 39), 10047, 62, kSelector},              // LFO 1 Wave
        {knobLfo2Wave, CRect(459, 19, 496, 39), 10047, 67, kSelector},              // LFO 2 Wave
    };
    // Until this call the members are still the null pointers the header gives them. The table is
    // local to the constructor and gone when it returns.
    build.add(rows);
}

} // namespace VSTGUI
