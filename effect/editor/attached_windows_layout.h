#pragma once
// The editor's five attached windows and their close button where the layout puts them, each
// made from its record through the editor's construct-and-add into the frame being built, on
// the effect's parameters and the editor's page selectors: on the left the envelope (page 1),
// the ring modulator and the distortion (both page 2, so that they may be open together), on the
// right the LFO (page 1) and the limiter (page 2). A parameter the effect does not have leaves
// its slot empty. The editor's idle pass then feeds the envelope, limiter and ring-modulator
// windows (setAttachedWindows), until its close lets them go.
//
// Threads: the GUI thread, while the editor builds its views.

#include <cstdint>

class CBruskoEditor;

namespace Tessim
{
class CDistWindow;
class CEnvelopeWindow;
class CLFOWindow;
class CLimiterWindow;
class CRingModWin;
class CXButton;
} // namespace Tessim

struct BruskoAttachedWindows
{
    Tessim::CEnvelopeWindow* envelope = nullptr;
    Tessim::CLFOWindow* lfo = nullptr;
    Tessim::CRingModWin* ringMod = nullptr;
    Tessim::CDistWindow* dist = nullptr;
    Tessim::CLimiterWindow* limiter = nullptr;
    Tessim::CXButton* closeButton = nullptr;
};

// Null entries for what could not be made; nothing without a frame being built.
BruskoAttachedWindows AddAttachedWindows(CBruskoEditor& editor);
