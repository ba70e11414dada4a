#pragma once
// The editor of the adapters' test products: a small CTessimorEditor on a grey frame with one
// switch, made from a construction record and bound to a parameter of the product. A left click
// on the switch, or the Return key once it has the focus, flips its parameter in one gesture
// (begin, value, end: the host sees them); the
// switch shows green while its parameter is on and red while it is off, so a test reads the
// parameter, the idle pass and the paint from the window's pixels. Each idle call lets the frame
// do its idle work and, when the product gives one, counts up a parameter. Given a row for it,
// the editor also shows one of the effect's small dials on that parameter, beside the switch.
//
// Threads: the host's GUI thread, as every editor; the parameters may change on any thread.

#include "effect/gui/bitmap.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/tessim_anim_knob.h"
#include "effect/gui/tessimor_editor.h"

#include "effect/framework/parameter.h"
#include "effect/framework/tovrik_os.h"

#include <cstdint>

namespace fixtureeditor
{

constexpr Tessim::CColor kBackground(128, 128, 128, 255);
constexpr Tessim::CColor kOn(0, 255, 0, 255);
constexpr Tessim::CColor kOff(255, 0, 0, 255);
// Where the switch sits in the editor.
constexpr int32_t kSwitchLeft = 40;
constexpr int32_t kSwitchTop = 30;
constexpr int32_t kSwitchSize = 60;
// Where the dial sits: the effect's small dial strip, 128 frames of 54 pixels.
constexpr int32_t kDialLeft = 160;
constexpr int32_t kDialTop = 30;
constexpr int32_t kDialSize = 54;

class Switch : public Tessim::CControl
{
public:
    Switch(const Tessim::CRect& size, int32_t tag) : CControl(size, nullptr, tag) {}
    Switch(const Switch& other) : CControl(other) {}

    void draw(Tessim::CDrawContext* context) override
    {
        context->setFillColor(getValue() >= 0.5f ? kOn : kOff);
        context->drawRect(size, Tessim::DrawStyleFilled);
        setDirty(false);
    }
    CView* newCopy() const override { return new Switch(*this); }

    int32_t onMouseDown(Tessim::CPoint&, const int32_t& buttons) override
    {
        if ((buttons & Tessim::MouseLeft) == 0)
            return Tessim::MouseEventNotHandled;
        flip();
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseUp(Tessim::CPoint&, const int32_t&) override { return Tessim::MouseEventHandled; }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        if (key.virt != VKEY_RETURN)
            return -1;
        flip();
        return 1;
    }

protected:
    void flip()
    {
        beginEdit();
        setValue(getValue() >= 0.5f ? 0.0f : 1.0f);
        // The control's own change: it is not called back.
        if (parameter != nullptr)
            Tovrik::SkewMap(parameter, getValue(), this);
        endEdit();
        setDirty(true);
    }

    void parameterChanged(Tovrik::CParameter* changed) override
    {
        if (changed != nullptr && changed == parameter)
        {
            setValue(Tovrik::PlainToNormalized(changed));
            setDirty(true);
        }
        CControl::parameterChanged(changed);
    }
};

// The switch's record: its own construct makes it.
struct SwitchRecord : Tessim::Tessim_ObjectConstructorInfoBase
{
    void construct() override
    {
        auto* made = new Switch(size, tag);
        made->setParameter(parameter);
        made->setVisibilityParameter(visibilityParameter);
        object = made;
    }
};

class FixtureEditor : public Tessim::CTessimorEditor
{
public:
    // switchRow: the row of the switch's parameter in the product's full list (its tag); idles:
    // a parameter that counts the idle calls, or null; dialRow: the row of the dial's parameter,
    // or -1 for no dial.
    FixtureEditor(Tovrik::TovrikOS* product, int16_t width, int16_t height, int32_t switchRow,
                  Tovrik::CParameter* idles = nullptr, int32_t dialRow = -1)
        : CTessimorEditor(product), switchRow(switchRow), idles(idles), dialRow(dialRow)
    {
        setEditorSize(width, height);
    }

    void buildViews() override
    {
        if (newFrame == nullptr)
            return;
        newFrame->setBackgroundColor(kBackground);
        SwitchRecord record;
        record.size =
            Tessim::CRect(kSwitchLeft, kSwitchTop, kSwitchLeft + kSwitchSize, kSwitchTop + kSwitchSize);
        record.tag = switchRow;
        record.parameter = pluginObject != nullptr ? pluginObject->getParameter(switchRow) : nullptr;
        constructAndAdd(&record);
        switchControl = static_cast<Switch*>(record.object);
        if (dialRow >= 0 && pluginObject != nullptr)
            addDial(pluginObject->getParameter(dialRow));
    }

    void idle() override
    {
        if (frame == nullptr)
            return;
        frame->idle();
        if (idles != nullptr)
            Tovrik::SetValue(idles, idles->value + 1.0f, nullptr);
    }

    void close() override
    {
        switchControl = nullptr;
        CTessimorEditor::close();
    }

    Switch* getSwitch() const { return switchControl; }

private:
    void addDial(Tovrik::CParameter* parameter)
    {
        auto* strip = new Tessim::CBitmap(Tessim::CResourceId("dial54px_small.png"));
        Tessim::Tessim_AnimKnobInfo record;
        record.size = Tessim::CRect(kDialLeft, kDialTop, kDialLeft + kDialSize, kDialTop + kDialSize);
        record.frameCount = 128;
        record.heightOfOneImage = kDialSize;
        record.bitmap = strip;
        record.parameter = parameter;
        record.roundHitArea = true;
        constructAndAdd(&record);
        // The dial remembers its strip.
        strip->forget();
    }

    int32_t switchRow;
    Tovrik::CParameter* idles;
    int32_t dialRow;
    Switch* switchControl = nullptr;
};

} // namespace fixtureeditor
