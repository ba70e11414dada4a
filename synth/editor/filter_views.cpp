#include "synth/editor/filter_views.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// What tells the two parts' filter panels apart.
struct FiltPart
{
    // Part B's panel covers part A's artwork with a picture of its own; 0 for none.
    int32_t background;
    // Cutoff, drive, input, reso, type, slope: the parameter table's order.
    int32_t cutoff, drive, input, reso, type, slope;
    int32_t inputChoicePicture;
    int32_t routingPicture;
    int32_t copy, paste;
};

constexpr FiltPart kPartA{0, 42, 43, 44, 45, 46, 47, 10015, 10016, 1011, 1013};
constexpr FiltPart kPartB{10020, 48, 49, 50, 51, 52, 53, 10017, 10018, 1012, 1014};

// The input and type selectors step through their pictures over this much mouse travel.
constexpr float kSelectorPixels = 70.0f;

void BuildFiltPart(CPanelView& view, FiltPartControls& c, CControlListener* listener, const FiltPart& part)
{
    using namespace settings;
    PanelBuilder build(view, listener);
    if (part.background != 0)
        build.background(part.background, false);
    const ControlRow rows[] = {
        // member, rectangle, picture, tag (part A's parameter), settings
        {c.switchSlope, CRect(183, 49, 207, 81), 10013, part.slope, kToggle},                   // dB
        {c.knobCutoff, CRect(17, 69, 48, 100), 10009, part.cutoff, kPlain},                     // Cutoff
        {c.knobReso, CRect(71, 69, 102, 100), 10009, part.reso, kPlain},                        // Reso
        {c.knobDrive, CRect(133, 69, 164, 100), 10009, part.drive, kPlain},                     // Drive
        {c.knobInputDisplay, CRect(14, 16, 72, 46), part.routingPicture, part.input, kDisplay}, // Input
        {c.knobInput, CRect(74, 38, 108, 60), part.inputChoicePicture, part.input,              // Input
         Selector(kSelectorPixels)},
        {c.knobType, CRect(129, 38, 166, 58), 10014, part.type, Selector(kSelectorPixels)}, // Type
        {c.buttonCopy, CRect(185, 4, 196, 14), 10058, part.copy, kPushButton},
        {c.buttonPaste, CRect(197, 4, 208, 14), 10059, part.paste, kPushButton},
    };
    build.add(rows);
}

} // namespace

CPartAFiltView::CPartAFiltView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    BuildFiltPart(*this, *this, listener, kPartA);
}

CPartBFiltView::CPartBFiltView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    BuildFiltPart(*this, *this, listener, kPartB);
}

CFiltCtlView::CFiltCtlView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    PanelBuilder build(*this, listener);
    const ControlRow rows[] = {
        {switchWarmDrive, CRect(172, 15, 202, 41), 10007, 57, kToggle}, // FilterCtl WarmDrive
        {knobKeyTrack, CRect(152, 43, 183, 74), 10009, 55, kPlain},     // FilterCtl KeyTrk
        {knobCutoff, CRect(20, 31, 61, 72), 10021, 54, kPlain},         // FilterCtl Cutoff
        {knobReso, CRect(79, 31, 120, 72), 10021, 56, kPlain},          // FilterCtl Reso
    };
    build.add(rows);
}

} // namespace VSTGUI
