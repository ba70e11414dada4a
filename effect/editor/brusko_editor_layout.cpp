// The editor's window content: every control in its place, bound to its parameter.

#include "effect/editor/attached_windows_layout.h"
#include "effect/editor/brusko_editor.h"
#include "effect/editor/preset_browser.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/multi_display.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/tessim_action_button.h"
#include "effect/gui/tessim_anim_knob.h"
#include "effect/gui/tessim_radio_group.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/product/brusko.h"

#include <algorithm>
#include <utility>

namespace
{

using Tessim::CColor;
using Tessim::CRect;

const CColor kValueColor(250, 200, 60, 225);

// A rectangle of a picture's width and height (or half its height: two frames stacked) at x, y.
CRect PictureRect(double x, double y, const Tessim::CBitmap* bitmap, bool halfHeight)
{
    // A picture that could not be had gives an empty rectangle at x, y, so a control sized from it
    // takes no room but the layout goes on.
    if (bitmap == nullptr)
        return CRect(x, y, x, y);
    const double w = bitmap->getWidth();
    const double h = halfHeight ? bitmap->getHeight() / 2 : bitmap->getHeight();
    // Normalised before it is moved: a negative size swaps the edges.
    return CRect(std::min(0.0, w) + x, std::min(0.0, h) + y, std::max(0.0, w) + x, std::max(0.0, h) + y);
}

} // namespace

// Runs at every open, so the controls and their bindings are made anew each time. Only the preset
// folder step is remembered across opens: it is tried again at each one until InitPresetFolder
// reports success.
void CBruskoEditor::buildViews()
{
    // The buffer belongs to the editor and outlives the window, so text left from the last session
    // would still be there at a reopen.
    readoutText[0] = '\0';
    readout.textSize = sizeof readoutText;
    readout.userData = readoutText;
    setFrameBackground(GetSharedBitmap("Background.png"));
    // The folder is made and listed when a user first opens the window, not whenever a host
    // makes an instance.
    if (!presetFolderFound)
        presetFolderFound = presetInterface.InitPresetFolder();
    addControls();
}

// The kind picks a row of kDisplayAt unchecked, so it must be 0, 1 or 2. Knob and display are
// bound to the same parameter, which is null when the product or the index is missing.
void CBruskoEditor::addKnobWithDisplay(double x, double y, int32_t index, bool centreDetent, int32_t kind)
{
    Tovrik::CParameter* parameter = product_ != nullptr ? product_->getParameter(index) : nullptr;
    Tessim::CBitmap* dial = GetSharedBitmap(kind == 2 ? "dial54px_small.png" : "dial87px.png");
    // The width serves as both sides of the knob and as the height of one image, so the dial's
    // frames must be square. Without the picture it is 0: the knob is empty, while its value
    // display still gets its full size.
    const double w = dial != nullptr ? dial->getWidth() : 0.0;

    Tessim::Tessim_AnimKnobInfo knob;
    knob.size = CRect(x, y, x + w, y + w);
    knob.bitmap = dial;
    knob.frameCount = 128;
    knob.heightOfOneImage = w;
    knob.parameter = parameter;
    knob.centreDetent = centreDetent;
    knob.roundHitArea = true;
    knob.hitRadius = static_cast<float>(w / 2);
    knob.stepped = false;
    knob.stepCount = 10;
    constructAndAdd(&knob);

    // Offsets of the display from the knob's corner, by kind. The large knob at 123, 336 (kind 1)
    // has its display at 142, 317 to 192, 335, just above it; the small one at 140, 354 (kind 2)
    // has its own at 142, 374, so the two values line up at the left.
    static const double kDisplayAt[3][2] = {{19, 38}, {19, -19}, {2, 20}};
    Tessim::Tessim_TextEdit::CInfo display;
    const double left = x + kDisplayAt[kind][0];
    const double top = y + kDisplayAt[kind][1];
    display.size = CRect(left, top, left + 50, top + 18);
    display.parameter = parameter;
    display.fontColor = kValueColor;
    display.fontSize = 10;
    display.font = &Tessim::StartupFont4();
    display.editFontSize = 11;
    display.displayFlag2 = kind != 1;
    display.mouseInput = kind != 1;
    if (kind == 2)
        display.displayFlag3 = false;
    constructAndAdd(&display);
}

void CBruskoEditor::addControls()
{
    struct Knob
    {
        double x, y;
        int32_t index;
        int32_t kind;
        bool centreDetent;
    };
    // The small resonance knobs sit inside the large width knobs, 17 and 18 pixels in.
    static const Knob kKnobs[] = {
        {15, 221, 0, 0, true},   {15, 336, 1, 0, false},  {123, 336, 3, 1, false}, {140, 354, 2, 2, false},
        {318, 336, 7, 1, false}, {335, 354, 6, 2, false}, {426, 336, 5, 0, false}, {426, 221, 9, 0, true},
    };
    // The table names each large knob before the small one inside it, so the small one is added
    // later.
    for (const Knob& knob : kKnobs)
        addKnobWithDisplay(knob.x, knob.y, knob.index, knob.centreDetent, knob.kind);

    auto parameterAt = [this](int32_t index)
    { return product_ != nullptr ? product_->getParameter(index) : nullptr; };

    // The slope selectors of both filters: four LEDs one above the other.
    Tessim::Tessim_RadioGroupControlInfo slopes;
    slopes.onBitmap = GetSharedBitmap("ledOn.png");
    slopes.offBitmap = GetSharedBitmap("ledOff.png");
    slopes.entryCount = 4;
    slopes.layout = 1;
    slopes.horizontalStep = 30;
    slopes.verticalStep = 15;
    // One record makes both groups. Offset 0 with parameter 4 spans 149 to 179 across; offset 195
    // with parameter 8 spans 344 to 374.
    for (const auto& [offset, index] : {std::pair<double, int32_t>{0, 4}, std::pair<double, int32_t>{195, 8}})
    {
        slopes.size = CRect(149 + offset, 233, 179 + offset, 309);
        slopes.parameter = parameterAt(index);
        // After the first pass this still points to the first group's view; it is cleared so that
        // the second group starts from an empty record.
        slopes.object = nullptr;
        constructAndAdd(&slopes);
    }

    Tessim::CMultiDisplay::CInfo display;
    display.size = CRect(19, 53, 515, 209);
    // The position here is the display's own slot and the value is the product's index: slot 1
    // takes parameter 5. The order must match the slots, and a missing entry would silently become
    // index 0.
    static const int32_t kDisplayParameters[Tessim::CMultiDisplay::kParameterCount] = {
        1, 5, 4, 8, 2, 6, 3, 7, 11, 14, 17, 23, 24};
    for (int32_t i = 0; i < Tessim::CMultiDisplay::kParameterCount; ++i)
        display.parameters[i] = parameterAt(kDisplayParameters[i]);
    constructAndAdd(&display);
    // constructAndAdd leaves the new view in the record's object. Handing it over also makes the
    // editor's own sink the target of the idle drain.
    setMultiDisplay(static_cast<Tessim::CMultiDisplay*>(display.object));
    // The five attached windows and their close button, which the feed then reaches.
    AddAttachedWindows(*this);

    // The filters' link (which takes its clicks in a wider area) and the filter mode.
    struct Button
    {
        double x, y;
        const char* picture;
        int32_t index;
        bool fade;
    };
    for (const Button& button :
         {Button{224, 300, "linkBtn.png", 10, true}, Button{262, 370, "HorizontalDip.png", 11, false}})
    {
        Tessim::Tessim_ActionButton::CInfo record;
        record.bitmap = GetSharedBitmap(button.picture);
        // The picture holds two frames, one above the other, so the button is half as high as its
        // bitmap.
        record.size = PictureRect(button.x, button.y, record.bitmap, true);
        record.parameter = parameterAt(button.index);
        record.mode = 1;
        record.fade = button.fade;
        constructAndAdd(&record);
        // Only the link button, parameter 10, gets its own mouse area, 66 by 28 pixels; the other
        // keeps the default.
        if (record.object != nullptr && button.index == 10)
            record.object->setMouseableArea(CRect(233, 316, 299, 344));
    }

    Tessim::Tessim_TextEdit::CInfo name;
    name.type = Tessim::kRecordConstructs;
    name.size = CRect(47, 11, 201, 33);
    name.parameter = product_ != nullptr ? product_->getPresetNameProperty() : nullptr;
    name.fontColor = kValueColor;
    name.font = &Tessim::StartupFont2();
    name.fontSize = 14;
    name.editFontSize = 14;
    name.mouseInput = true;
    name.maxLength = 30;
    constructAndAdd(&name);
    // Kept before the bar is made, since the bar's record takes this pointer as well as the same
    // name parameter.
    presetNameEdit = static_cast<Tessim::Tessim_TextEdit*>(name.object);

    CPresetBrowser::CInfo bar;
    // Starts at the same corner as the name field and reaches 40 pixels further right, from 201 to
    // 241.
    bar.size = CRect(47, 11, 241, 33);
    bar.product = product_;
    bar.presetInterface = &presetInterface;
    bar.nameParameter = name.parameter;
    bar.leftArrow = GetSharedBitmap("ArrowLeftBig.png");
    bar.rightArrow = GetSharedBitmap("ArrowRightBig.png");
    bar.downArrow = GetSharedBitmap("ArrowDownBig.png");
    bar.arrowOffset = Tessim::CPoint(156, 4);
    bar.nameEdit = presetNameEdit;
    constructAndAdd(&bar);
    presetBrowser = static_cast<CPresetBrowser*>(bar.object);
}

// Only drops the pointers and deletes nothing. The editor's close calls it before the base closes
// the frame, so the getters never hand out a view that has gone.
void CBruskoEditor::forgetViews()
{
    presetBrowser = nullptr;
    presetNameEdit = nullptr;
}
