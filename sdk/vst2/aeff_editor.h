#pragma once
// The editor side of the VST 2.4 layer: the object the host reaches through the editor
// opcodes of the dispatcher (get the size, open on a parent window, idle, keys, close).
//
// Threads: every call comes on the host's user-interface thread.
// Lifetime: the plug-in object holds the pointer (AudioEffect::setEditor); whoever created
// the editor decides who deletes it (the AudioEffect base deletes the editor it still holds
// when it is destroyed).

#include "sdk/vst2/vst2_interface.h"

class AudioEffect;

class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect), systemWindow(nullptr) {}
    virtual ~AEffEditor() {}

    virtual AudioEffect* getEffect() { return effect; }
    // Stores a pointer to the editor's own rectangle; the record stays owned by the editor.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    // parentWindow: the host's window (on Linux an X11 Window id cast to a pointer).
    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& keyCode)
    {
        (void)keyCode;
        return false;
    }
    virtual bool onKeyUp(VstKeyCode& keyCode)
    {
        (void)keyCode;
        return false;
    }
    virtual bool onWheel(float distance)
    {
        (void)distance;
        return false;
    }
    virtual bool setKnobMode(VstInt32 mode)
    {
        (void)mode;
        return false;
    }

    // The link back to the plug-in, for editors created before their plug-in object.
    void setEffect(AudioEffect* e) { effect = e; }
    void* getSystemWindow() const { return systemWindow; }

protected:
    AudioEffect* effect;
    void* systemWindow;
};
