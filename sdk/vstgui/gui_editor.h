#pragma once
// The editor bases of the kit. VSTGUIEditorInterface is what controls reach of their editor
// (the knob mode, the begin and end of a gesture); AEffGUIEditor is the VST 2.4 editor the host
// drives (size, open, idle, keys, close) with a frame while it is open.
//
// The idle of the host (effEditIdle) is the editor's only clock: it pumps the X11 window layer,
// whose events reach the frame, and then lets the frame draw what changed. Nothing of the kit
// runs on a thread of its own.
//
// Threads: the host's GUI thread. Lifetime: the plug-in object deletes its editor; the editor
// owns its frame from open to close.

#include "sdk/vst2/aeff_editor.h"
#include "sdk/vstgui/kit_constants.h"

#include <cstdint>

class AudioEffect;

namespace VSTGUI
{

class CFrame;

class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;

    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const = 0;
    // A control's gesture on parameter index starts and ends.
    virtual void beginEdit(VstInt32 index) = 0;
    virtual void endEdit(VstInt32 index) = 0;

    CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface
{
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    // Stores the host's window; a derived editor builds its frame in it.
    bool open(void* parentWindow) override;
    // Destroys the frame.
    void close() override;
    // Unless an idle runs already: pumps the window layer, then the frame draws what changed.
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool setKnobMode(VstInt32 mode) override;

    // The value of parameter index changed; a derived editor shows it.
    virtual void setParameter(VstInt32 index, float value);

    void doIdleStuff() override;
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(VstInt32 index) override;
    void endEdit(VstInt32 index) override;

    // The knob mode every editor of the kit shares.
    static int32_t knobMode;

protected:
    ERect rect{};
    bool inIdleStuff = false;
    uint32_t lastTicks = 0;
};

} // namespace VSTGUI
