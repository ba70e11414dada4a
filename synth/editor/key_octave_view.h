#pragma once
// CKeyOctaveView: one octave of the on-screen keyboard, twelve note buttons (the white keys
// first, the black keys on top of them), each with the semitone as its tag. The editor lights a
// key for a note held anywhere by setting its value.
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

    // Indexed by semitone; owned by the view.
    CNoteButton* keys[kKeys];
    CGuiEditor* editor;
    // Set by the editor after construction: the view shows notes 12 * octave to 12 * octave + 11.
    int32_t octave = 0;
};

} // namespace VSTGUI
