#pragma once
// What the plug-in object uses of an editor of its own, and how it gets one. The plug-in
// never includes an editor's class: the library's entry hands in the factory that builds the
// real editor, so the plug-in runs headless in tests (with a recording stand-in).
//
// Threads: every call comes on the editor's (the host's user-interface) thread, from the
// plug-in's ApplyEditorUpdates at the editor's idle; never from the audio thread.
// Lifetime: an editor lives as long as its plug-in object (the SDK base deletes it with it).

#include "sdk/vst2/vst2_interface.h"

#include <cstdint>

class AEffEditor;

namespace OSVEL
{

class CVSTEffect;

class CEditorServices
{
public:
    // The open flag: displays and notifications go only to an editor whose window is open.
    virtual bool IsOpen() const = 0;
    // Shows the normalised value of parameter index (0 .. 242) on the editor's controls.
    virtual void setParameter(VstInt32 index, float value) = 0;
    // The editor's notification entry: first and second point to values it reads; codes 1 to 14.
    // What the plug-in passes: 2 the voice counts (int32 identifiers 12 and 13); 3 and 4 the
    // output levels (int32 identifiers 15, 16); 5 a key (int32 note, uint8 pressed); 6 select
    // and 8 refill the list and select (int32 program); 7 rename (int32 program, its name);
    // 9 a message (the text); 10 the MIDI-learn switch (float identifier 17); 11 the MIDI-learn
    // reset (nothing); 12 and 13 the values of identifiers 14 and 18 (int32).
    virtual void NotifyEditor(int32_t code, const void* first, const void* second) = 0;

protected:
    ~CEditorServices() = default;
};

// Creates the editor of a plug-in object; the editor attaches itself as the object's SDK
// editor. Returns it (null when there is none).
using EditorFactory = AEffEditor* (*)(CVSTEffect& effect);

} // namespace OSVEL
