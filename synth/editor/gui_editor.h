#pragma once
// CGuiEditor: the synthesizer's editor. Created once by the plug-in object's constructor, it
// attaches itself as the object's SDK editor, which tells the host that the plug-in has one.
// Its window is not built yet: opening is refused, so the open flag stays 0 and the editor
// shows nothing and takes no notification.
//
// Threads: the host's user-interface thread. Lifetime: the SDK base deletes the editor with
// the plug-in object.

#include "sdk/vst2/aeff_editor.h"
#include "synth/plugin/editor_services.h"

#include <cstdint>

class CGuiEditor : public AEffEditor, public OSVEL::CEditorServices
{
public:
    explicit CGuiEditor(AudioEffect* effect);
    ~CGuiEditor() override;

    // The factory the library's entry hands to the plug-in object.
    static AEffEditor* Create(OSVEL::CVSTEffect& effect);

    bool open(void* parentWindow) override;
    void close() override;

    bool IsOpen() const override { return openFlag != 0; }
    void setParameter(VstInt32 index, float value) override;
    void NotifyEditor(int32_t code, const void* first, const void* second) override;

    // 1 while the window is open.
    uint8_t openFlag = 0;
};
