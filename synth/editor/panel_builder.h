#pragma once
// The one way every panel view of the editor builds its controls: a table of rows, each naming
// the view's member that keeps the control (its class says what is built), the rectangle, the
// picture, the tag and the settings, built and attached in table order.
//
// - A control drawn from a filmstrip (knob, switch and button classes) takes its size from its
//   picture: the picture's width, and its height divided by its number of frames (a knob's
//   frames as the picture table gives them, 2 for the buttons). The row's right and bottom edges
//   are the layout as written; they stand only when the picture cannot be loaded, so that the
//   control keeps its place and draws nothing.
// - Sliders, menus, labels and text edits have the row's rectangle. Every slider of the editor
//   is the same: its picture is the handle, which travels 58 pixels down from the slider's top,
//   the minimum at the bottom, transparent, moved only by dragging the handle.
// - Each picture is loaded once per view, when its first control is built, and shared by the
//   view's controls (each takes its own reference); the builder drops the view's reference when
//   it goes, after the last control.
// - Nothing sets a control's value unless its row says so: every control starts at 0 and the
//   editor shows the parameters when its window opens.
//
// A row's control reports to the builder's listener (labels report to nobody). If memory runs
// out, the exception leaves the builder; the view being built is destroyed by the unwinding and
// releases the controls attached so far.
//
// Threads: the host's GUI thread, while a view is built.

#include "sdk/vstgui/color.h"
#include "sdk/vstgui/geometry.h"
#include "sdk/vstgui/kit_constants.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CControl;
class CControlListener;
class CGuiKnob;
class CLabel;
class CNoteButton;
class COnOffButton;
class COptionMenuFix;
class CSwitchButton;
class CTabBarButton;
class CTextEdit;
class CViewContainer;
class CVSlider;

// The kit's three fonts, by their sizes.
enum class KitFont : int32_t
{
    kNormal,  // 12 pixels
    kSmall,   // 11 pixels
    kSmaller, // 10 pixels
};

// How a text control (label, menu, text edit) draws its text.
struct TextLook
{
    KitFont font = KitFont::kNormal;
    int32_t face = kNormalFace;
    CColor fontColor = kWhiteCColor;
    CColor shadowColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign align = kCenterText;
    int32_t style = 0;
    bool transparent = true;
};

// A row's settings; a setting not named keeps the control's construction default.
struct ControlSettings
{
    static constexpr float kKeep = -1.0f;

    float defaultValue = kKeep;
    bool dblClickDefault = false;
    bool returnToDefault = false;
    float dragPixels = kKeep;
    int32_t stepped = 0;
    // False: the control only shows its value.
    bool mouseEnabled = true;
    // The value it starts at; 0 unless named.
    float value = kKeep;
    int32_t splitMode = 0;
    bool fixedVelocity = false;
    const TextLook* look = nullptr;
    const char* text = nullptr;
    const char* const* entries = nullptr;
    int32_t entryCount = 0;
    int32_t itemsPerColumn = 0;
    // False: built and kept by the member only; the view releases it.
    bool attached = true;
};

// Both rows' settings; where both name one, the right-hand one's.
constexpr ControlSettings operator+(ControlSettings a, const ControlSettings& b)
{
    if (b.defaultValue != ControlSettings::kKeep)
        a.defaultValue = b.defaultValue;
    a.dblClickDefault = a.dblClickDefault || b.dblClickDefault;
    a.returnToDefault = a.returnToDefault || b.returnToDefault;
    if (b.dragPixels != ControlSettings::kKeep)
        a.dragPixels = b.dragPixels;
    if (b.stepped != 0)
        a.stepped = b.stepped;
    a.mouseEnabled = a.mouseEnabled && b.mouseEnabled;
    if (b.value != ControlSettings::kKeep)
        a.value = b.value;
    if (b.splitMode != 0)
        a.splitMode = b.splitMode;
    a.fixedVelocity = a.fixedVelocity || b.fixedVelocity;
    if (b.look != nullptr)
        a.look = b.look;
    if (b.text != nullptr)
        a.text = b.text;
    if (b.entries != nullptr)
    {
        a.entries = b.entries;
        a.entryCount = b.entryCount;
    }
    if (b.itemsPerColumn != 0)
        a.itemsPerColumn = b.itemsPerColumn;
    a.attached = a.attached && b.attached;
    return a;
}

// The words of the layout tables.
namespace settings
{
// "–": the construction defaults.
constexpr ControlSettings kPlain{};
// A switch whose click flips it between 0 and 1.
constexpr ControlSettings kToggle{};
// A switch set by the half clicked: left of its centre 0, at or right of it 1.
constexpr ControlSettings kSplit = []
{
    ControlSettings s;
    s.splitMode = 1;
    return s;
}();
// A default value, and a double click that sets it.
constexpr ControlSettings DoubleClickDefault(float value)
{
    ControlSettings s;
    s.defaultValue = value;
    s.dblClickDefault = true;
    return s;
}
// "centre default".
constexpr ControlSettings kCentreDefault = DoubleClickDefault(0.5f);
// A knob that snaps to one step per picture over pixels of mouse travel.
constexpr ControlSettings Selector(float pixels)
{
    ControlSettings s;
    s.dragPixels = pixels;
    s.stepped = 1;
    return s;
}
// "selector".
constexpr ControlSettings kSelector = Selector(120.0f);
// A knob that only shows the picture for its value.
constexpr ControlSettings kDisplay = []
{
    ControlSettings s;
    s.mouseEnabled = false;
    return s;
}();
// A button that sends 1.0 while pressed and 0.0 at the release.
constexpr ControlSettings kPushButton = []
{
    ControlSettings s;
    s.fixedVelocity = true;
    return s;
}();
// Every slider of the editor is built alike.
constexpr ControlSettings kEnvelopeSlider{};
// Built, not attached.
constexpr ControlSettings kNotAttached = []
{
    ControlSettings s;
    s.attached = false;
    return s;
}();
constexpr ControlSettings DefaultValue(float value)
{
    ControlSettings s;
    s.defaultValue = value;
    return s;
}
constexpr ControlSettings InitialValue(float value)
{
    ControlSettings s;
    s.value = value;
    return s;
}
constexpr ControlSettings kReturnToDefault = []
{
    ControlSettings s;
    s.returnToDefault = true;
    return s;
}();
constexpr ControlSettings Text(const TextLook& look, const char* text = nullptr)
{
    ControlSettings s;
    s.look = &look;
    s.text = text;
    return s;
}
// A menu's entries, appended in order.
template <size_t N> constexpr ControlSettings Entries(const char* const (&entries)[N])
{
    ControlSettings s;
    s.entries = entries;
    s.entryCount = static_cast<int32_t>(N);
    return s;
}
constexpr ControlSettings ItemsPerColumn(int32_t count)
{
    ControlSettings s;
    s.itemsPerColumn = count;
    return s;
}
} // namespace settings

// The view's member that keeps a row's control; its class is the class the row builds.
class ControlSlot
{
public:
    enum Class : int32_t
    {
        kGuiKnob,
        kVSlider,
        kSwitchButton,
        kNoteButton,
        kTabBarButton,
        kOnOffButton,
        kOptionMenu,
        kLabel,
        kTextEdit,
    };

    ControlSlot(CGuiKnob*& member) : class_(kGuiKnob), member_(&member) {}
    ControlSlot(CVSlider*& member) : class_(kVSlider), member_(&member) {}
    ControlSlot(CSwitchButton*& member) : class_(kSwitchButton), member_(&member) {}
    ControlSlot(CNoteButton*& member) : class_(kNoteButton), member_(&member) {}
    ControlSlot(CTabBarButton*& member) : class_(kTabBarButton), member_(&member) {}
    ControlSlot(COnOffButton*& member) : class_(kOnOffButton), member_(&member) {}
    ControlSlot(COptionMenuFix*& member) : class_(kOptionMenu), member_(&member) {}
    ControlSlot(CLabel*& member) : class_(kLabel), member_(&member) {}
    ControlSlot(CTextEdit*& member) : class_(kTextEdit), member_(&member) {}
    // A control no member keeps (attached, so the view owns it).
    static ControlSlot Unkept(Class kind) { return ControlSlot(kind, nullptr); }

    Class kind() const { return class_; }
    // Keeps control (of this slot's class) in the member.
    void keep(CControl* control) const;

private:
    ControlSlot(Class kind, void* member) : class_(kind), member_(member) {}

    Class class_;
    void* member_;
};

struct ControlRow
{
    ControlSlot member;
    // Left, top, right, bottom in the view, as the layout gives them.
    CRect rect;
    // The filmstrip, the slider's handle or a menu's or edit's background; 0 for none.
    int32_t picture;
    int32_t tag;
    ControlSettings settings;
};

class PanelBuilder
{
public:
    static constexpr CCoord kSliderTravel = 58;

    PanelBuilder(CViewContainer& view, CControlListener* listener);
    // The view's references to its pictures go; each control keeps its own.
    ~PanelBuilder();
    PanelBuilder(const PanelBuilder&) = delete;
    PanelBuilder& operator=(const PanelBuilder&) = delete;

    // The view's own picture behind its controls, drawn opaque unless transparent.
    void background(int32_t picture, bool transparent);

    // Builds the rows' controls in order.
    template <size_t N> void add(const ControlRow (&rows)[N])
    {
        for (const ControlRow& row : rows)
            add(row);
    }
    CControl* add(const ControlRow& row);

    // The view's picture id, loaded at its first use.
    CBitmap* picture(int32_t id);

    // Frames of a filmstrip for a control of the slot's class: 2 for the buttons, the picture
    // table's count for knobs, 1 for every other picture.
    static int32_t FramesOf(ControlSlot::Class kind, int32_t picture);
    // The rectangle a row's control gets with its picture (null or empty: the row's rectangle).
    static CRect RectFor(const ControlRow& row, const CBitmap* picture);

private:
    CControl* make(const ControlRow& row, const CRect& rect, CBitmap* picture);

    CViewContainer& view_;
    CControlListener* listener_;
    std::vector<CBitmap*> pictures_;
};

} // namespace VSTGUI
