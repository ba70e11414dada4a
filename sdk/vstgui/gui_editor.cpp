/*
 * Ties the host's editor calls to a frame that may be absent: keys and idle calls check for it
 * first. Idle is guarded against re-entry, while gestures go straight to the plug-in object. The
 * knob mode is one value for all editors.
 */
#include "sdk/vstgui/gui_editor.h"

#include "os/clock.h"
#include "os/x11/pump.h"
#include "sdk/vst2/audio_effect_x.h"
#include "sdk/vstgui/frame.h"

namespace VSTGUI
{

int32_t AEffGUIEditor::knobMode = kCircularMode;

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect), lastTicks(os::TickCount()) {}

AEffGUIEditor::~AEffGUIEditor()
{
    delete frame;
    frame = nullptr;
}

bool AEffGUIEditor::getRect(ERect** out)
{
    if (out == nullptr)
        return false;
    *out = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return true;
}

void AEffGUIEditor::close()
{
    // Cleared after the delete, so closing again, or destroying a closed editor, deletes only
    // null.
    delete frame;
    frame = nullptr;
    systemWindow = nullptr;
}

void AEffGUIEditor::idle()
{
    // Pumping can run handlers that call idle again; the nested call returns at once.
    if (inIdleStuff)
        return;
    inIdleStuff = true;
    doIdleStuff();
    inIdleStuff = false;
}

void AEffGUIEditor::doIdleStuff()
{
    lastTicks = os::TickCount();
    // Events come first, so what they change is drawn in the same idle.
    os::x11::Pump();
    if (frame != nullptr)
        frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode)
{
    // Only an answer of 1 counts as used; the frame's -1 becomes false.
    return frame != nullptr && frame->onKeyDown(keyCode) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode)
{
    return frame != nullptr && frame->onKeyUp(keyCode) == 1;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode)
{
    knobMode = mode;
    return true;
}

void AEffGUIEditor::setParameter(VstInt32 /*index*/, float /*value*/) {}

void AEffGUIEditor::beginEdit(VstInt32 index)
{
    if (effect != nullptr)
        static_cast<AudioEffectX*>(effect)->beginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index)
{
    if (effect != nullptr)
        static_cast<AudioEffectX*>(effect)->endEdit(index);
}

} // namespace VSTGUI
