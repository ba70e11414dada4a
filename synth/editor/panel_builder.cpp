/*
 * Turns table rows into VSTGUI controls and hands each one to its owner. For a row, add() fetches
 * the shared picture, works out the rectangle, has make() construct and configure the control,
 * attaches it to the view if wanted, and last stores the pointer in the row's member. The kind in
 * the row's slot drives the choice of class, the frame count and the pointer cast, so a new
 * control class has to be handled in each of these places. Between construction and hand-over, a
 * small guard holds the control's reference.
 */
#include "synth/editor/panel_builder.h"

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/font.h"
#include "sdk/vstgui/text_edit.h"
#include "sdk/vstgui/view_container.h"
#include "synth/editor/buttons.h"
#include "synth/editor/gui_knob.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/v_slider.h"
#include "synth/resources/synth_picture_table.h"

namespace VSTGUI
{

namespace
{

CFontRef FontOf(KitFont font)
{
    switch (font)
    {
    // kNormal shares the default, so a value outside the enum still yields a usable font.
    case KitFont::kSmall:
        return kNormalFontSmall;
    case KitFont::kSmaller:
        return kNormalFontSmaller;
    case KitFont::kNormal:
    default:
        return kNormalFont;
    }
}

void ApplyLook(CParamDisplay& display, const TextLook& look)
{
    display.setFont(FontOf(look.font));
    display.setTxtFace(look.face);
    display.setFontColor(look.fontColor);
    display.setShadowColor(look.shadowColor);
    display.setFrameColor(look.frameColor);
    display.setHoriAlign(look.align);
    display.setStyle(look.style);
    display.setTransparency(look.transparent);
}

// Tells the filmstrip classes, whose size follows the picture, from those that keep the row's
// rectangle. FramesOf() and RectFor() both ask here, so the frame count and the size rule stay in
// step.
bool Sized(const ControlSlot::Class kind)
{
    switch (kind)
    {
    case ControlSlot::kGuiKnob:
    case ControlSlot::kSwitchButton:
    case ControlSlot::kNoteButton:
    case ControlSlot::kTabBarButton:
    case ControlSlot::kOnOffButton:
        return true;
    default:
        return false;
    }
}

// Releases a control that is not yet kept by anybody when building it fails half-way.
class Unfinished
{
public:
    explicit Unfinished(CControl* control) : control_(control) {}
    ~Unfinished()
    {
        if (control_ != nullptr)
            control_->forget();
    }
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;
    CControl* done()
    {
        // Clearing the pointer first makes the destructor do nothing; the caller now holds the
        // reference.
        CControl* control = control_;
        control_ = nullptr;
        return control;
    }

private:
    CControl* control_;
};

} // namespace

void ControlSlot::keep(CControl* control) const
{
    // An Unkept slot has no member to write to.
    if (member_ == nullptr)
        return;
    // member_ has lost its type, so class_ must name exactly the pointer type whose address the
    // constructor took. Neither cast is checked at run time; make() has to build the class that
    // the slot's kind names.
    switch (class_)
    {
    case kGuiKnob:
        *static_cast<CGuiKnob**>(member_) = static_cast<CGuiKnob*>(control);
        break;
    case kVSlider:
        *static_cast<CVSlider**>(member_) = static_cast<CVSlider*>(control);
        break;
    case kSwitchButton:
        *static_cast<CSwitchButton**>(member_) = static_cast<CSwitchButton*>(control);
        break;
    case kNoteButton:
        *static_cast<CNoteButton**>(member_) = static_cast<CNoteButton*>(control);
        break;
    case kTabBarButton:
        *static_cast<CTabBarButton**>(member_) = static_cast<CTabBarButton*>(control);
        break;
    case kOnOffButton:
        *static_cast<COnOffButton**>(member_) = static_cast<COnOffButton*>(control);
        break;
    case kOptionMenu:
        *static_cast<COptionMenuFix**>(member_) = static_cast<COptionMenuFix*>(control);
        break;
    case kLabel:
        *static_cast<CLabel**>(member_) = static_cast<CLabel*>(control);
        break;
    case kTextEdit:
        *static_cast<CTextEdit**>(member_) = static_cast<CTextEdit*>(control);
        break;
    }
}

PanelBuilder::PanelBuilder(CViewContainer& view, CControlListener* listener)
    : view_(view), listener_(listener)
{
}

PanelBuilder::~PanelBuilder()
{
    // The list holds one reference per picture, the one from its creation.
    for (CBitmap* picture : pictures_)
        picture->forget();
}

void PanelBuilder::background(int32_t id, bool transparent)
{
    auto* picture = new CBitmap(id);
    view_.setBackground(picture);
    // The view holds its own reference to the background by now, so the one from new is given up.
    picture->forget();
    view_.setTransparency(transparent);
}

CBitmap* PanelBuilder::picture(int32_t id)
{
    for (CBitmap* picture : pictures_)
        if (picture->getResourceId() == id)
            return picture;
    // Room is made before the bitmap exists: if push_back had to grow the list and threw, the new
    // bitmap would have no owner.
    pictures_.reserve(pictures_.size() + 1);
    pictures_.push_back(new CBitmap(id));
    return pictures_.back();
}

int32_t PanelBuilder::FramesOf(ControlSlot::Class kind, int32_t picture)
{
    if (kind == ControlSlot::kGuiKnob)
    {
        for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
            if (spec.id == picture)
                return spec.frames;
        // A knob picture that the table does not list counts as one frame, so the knob gets the
        // picture's full height.
        return 1;
    }
    return Sized(kind) ? 2 : 1;
}

CRect PanelBuilder::RectFor(const ControlRow& row, const CBitmap* picture)
{
    if (!Sized(row.member.kind()) || picture == nullptr || !picture->isLoaded())
        return row.rect;
    // Only one frame shows at a time: a picture 34 wide and 220 high with 10 frames gives a
    // control of 34 by 22 at the row's left and top.
    const CCoord height = picture->getHeight() / FramesOf(row.member.kind(), row.picture);
    return CRect(row.rect.left, row.rect.top, row.rect.left + picture->getWidth(), row.rect.top + height);
}

CControl* PanelBuilder::add(const ControlRow& row)
{
    // Picture 0 means none and never reaches the cache.
    CBitmap* shared = row.picture != 0 ? picture(row.picture) : nullptr;
    CControl* built = make(row, RectFor(row, shared), shared);
    if (row.settings.attached)
    {
        // If addView throws, the guard releases the control; once it returns, the reference
        // belongs to the view and must not be dropped here.
        Unfinished attaching(built);
        view_.addView(built);
        attaching.done();
    }
    // Stored only after attaching, so a failed addView leaves the member untouched instead of
    // pointing at a released control.
    row.member.keep(built);
    return built;
}

CControl* PanelBuilder::make(const ControlRow& row, const CRect& rect, CBitmap* picture)
{
    const ControlSettings& s = row.settings;
    CControl* control = nullptr;
    switch (row.member.kind())
    {
    case ControlSlot::kGuiKnob:
    {
        auto* knob = new CGuiKnob(rect, listener_, row.tag, picture);
        knob->dblClickDefault = s.dblClickDefault;
        knob->returnToDefault = s.returnToDefault;
        if (s.dragPixels != ControlSettings::kKeep)
            knob->dragPixels = s.dragPixels;
        knob->stepped = s.stepped;
        control = knob;
        break;
    }
    case ControlSlot::kVSlider:
    {
        // The handle's range is given in the same coordinates as the rectangle: a slider with its
        // top at 100 travels from 100 to 158, whatever the row's bottom edge says.
        auto* slider = new CVSlider(rect, listener_, row.tag, rect.top, rect.top + kSliderTravel, picture,
                                    nullptr, CPoint(0, 0), kVertical | kBottom);
        slider->setTransparency(true);
        slider->setFreeClick(false);
        control = slider;
        break;
    }
    case ControlSlot::kSwitchButton:
    {
        auto* button = new CSwitchButton(rect, listener_, row.tag, picture);
        button->splitMode = s.splitMode;
        control = button;
        break;
    }
    case ControlSlot::kNoteButton:
    {
        auto* button = new CNoteButton(rect, listener_, row.tag, picture);
        button->fixedVelocity = s.fixedVelocity;
        control = button;
        break;
    }
    case ControlSlot::kTabBarButton:
        control = new CTabBarButton(rect, listener_, row.tag, picture);
        break;
    case ControlSlot::kOnOffButton:
        control = new COnOffButton(rect, listener_, row.tag, picture);
        break;
    case ControlSlot::kOptionMenu:
        // The style is a constructor argument as well as part of the look; without a look it is 0.
        control =
            new COptionMenuFix(rect, listener_, row.tag, picture, s.look != nullptr ? s.look->style : 0);
        break;
    case ControlSlot::kLabel:
        // A label takes neither listener nor tag, so the row's tag has no effect here.
        control = new CLabel(rect, s.text);
        break;
    case ControlSlot::kTextEdit:
        control =
            new CTextEdit(rect, listener_, row.tag, s.text, picture, s.look != nullptr ? s.look->style : 0);
        break;
    }
    // From here on an exception in the settings below releases the control.
    Unfinished unfinished(control);
    // A look on a control that is not a CParamDisplay is skipped silently.
    if (s.look != nullptr)
        if (auto* display = dynamic_cast<CParamDisplay*>(control))
            ApplyLook(*display, *s.look);
    // Entries go in before the value is set, because a menu's value is an entry number.
    if (auto* menu = dynamic_cast<COptionMenuFix*>(control))
    {
        if (s.itemsPerColumn != 0)
            menu->setNbItemsPerColumn(s.itemsPerColumn);
        for (int32_t i = 0; i < s.entryCount; ++i)
            menu->addEntry(s.entries[i]);
    }
    // kKeep is copied and never computed, so the exact float comparison is reliable; it also means
    // a row cannot ask for -1 itself.
    if (s.defaultValue != ControlSettings::kKeep)
        control->setDefaultValue(s.defaultValue);
    if (s.value != ControlSettings::kKeep)
        control->setValue(s.value);
    control->setMouseEnabled(s.mouseEnabled);
    return unfinished.done();
}

} // namespace VSTGUI
