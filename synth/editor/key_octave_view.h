#pragma once
// CKeyOctaveView: one octave of the on-screen keyboard, twelve note buttons (the white keys
// first, the black keys on top of them), each with the semitone as its tag. A press plays the
// key's note through the plug-in's queue for the editor's MIDI (a single-producer ring the audio
// thread drains), its release ends it. The editor lights a key for a note held anywhere by
// setting its value, which sends nothing.
//
// A window closed while a key is held gets no release from the mouse: the editor's close calls
// releaseKeys first, so that no note the keyboard started is left sounding, and the kit's own
// release of the held key while it takes the view down finds nothing more to send. When the
// plug-in object goes with the window open, the editor detaches the views instead (editor null):
// nothing may reach the plug-in then.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens.

#include "sdk/vstgui/control.h"
#include "sdk/vstgui/view_container.h"

#include <cstdint>

namespace VSTGUI
{

class CGuiEditor;
class CNoteButton;

class CKeyOctaveView : public CViewContainer, public CControlListener
{
public:
    static constexpr int32_t kKeys = 12;

    CKeyOctaveView(const CRect& rect, CFrame* frame, CGuiEditor* editor);

    // A key of the view changed: it plays or ends its note.
    void valueChanged(CControl* key) override;
    // Ends every note the view started and has not ended yet, and lets go of the keys.
    void releaseKeys();

    // Indexed by semitone; owned by the view.
    CNoteButton* keys[kKeys];
    CGuiEditor* editor;
    // Set by the editor after construction: the view shows notes 12 * octave to 12 * octave + 11.
    int32_t octave = 0;

private:
    void sendNote(int32_t semitone, float value);

    // Keys whose note-on went out without a note-off since.
    bool sounding_[kKeys] = {};
};

} // namespace VSTGUI
