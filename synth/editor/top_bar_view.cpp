/*
 * Lays out the top bar from one table of rows and refreshes its two voice counts. The constructor
 * passes the table to a PanelBuilder, which fills the view's member pointers; VoiceCountDisplay()
 * later writes through two of those pointers, so it has text to change only once the bar has been
 * built.
 */
#include "synth/editor/top_bar_view.h"

#include "synth/editor/label.h"
#include "synth/editor/panel_builder.h"

#include <cstdio>

namespace VSTGUI
{

namespace
{

// The voice counts: the kit's 11-pixel font in bold, black, right-aligned.
constexpr TextLook kCountLook = []
{
    TextLook look;
    look.font = KitFont::kSmall;
    look.face = kBoldFace;
    look.fontColor = kBlackCColor;
    look.align = kRightText;
    look.transparent = true;
    return look;
}();

// One step per picture over the knob's usual travel.
constexpr ControlSettings kStepped = settings::Selector(210.0f);

} // namespace

CTopBarView::CTopBarView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    PanelBuilder build(*this, listener);
    // Each row binds its slot to the member itself, not to a copy, so building a row assigns that
    // member. The four rows with picture 10007 share one bitmap.
    const ControlRow rows[] = {
        // member, rectangle, picture, tag, settings
        {knobPolyphony, CRect(97, 4, 131, 26), 10011, 139, kStepped},         // Polyphony
        {switchPart, CRect(369, 4, 478, 27), 10012, 241, kToggle},            // yPart Select
        {switchSolo, CRect(527, 2, 557, 28), 10007, 147, kToggle},            // Solo
        {switchSync, CRect(613, 2, 643, 28), 10007, 148, kToggle},            // Sync
        {switchLearn, CRect(730, 2, 760, 28), 10007, 1000, kToggle},          // MIDI learn
        {buttonLearnReset, CRect(792, 2, 822, 28), 10007, 1008, kPushButton}, // learn reset
        {activeVoicesLabel, CRect(213, 8, 244, 22), 0, 0, Text(kCountLook, "0  /")},
        {maxVoicesLabel, CRect(244, 8, 267, 22), 0, 0, Text(kCountLook, "0")},
    };
    build.add(rows);
}

void VoiceCountDisplay(CTopBarView* topBar, int32_t activeVoices, int32_t maxVoices)
{
    // Callers may pass null when there is no bar; the counts are then dropped.
    if (topBar == nullptr)
        return;
    // Large enough for any count: the longest int takes 11 characters, plus three for the suffix
    // and the terminator.
    char text[32];
    if (topBar->activeVoicesLabel != nullptr)
    {
        // Padding to three places keeps the text the same length up to 999: 5 gives two spaces,
        // the 5, two spaces and the slash.
        std::snprintf(text, sizeof text, "%3d  /", static_cast<int>(activeVoices));
        topBar->activeVoicesLabel->setText(text);
    }
    if (topBar->maxVoicesLabel != nullptr)
    {
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(maxVoices));
        topBar->maxVoicesLabel->setText(text);
    }
}

} // namespace VSTGUI
