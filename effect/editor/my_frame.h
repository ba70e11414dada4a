#pragma once
// The top frame of the effect's editor: a CFrame that clears the editor's readout text whenever
// the mouse moves over a part of the window no control handles. The readout then points at one
// empty text of the library's, so that further moves over the background see it cleared already
// and broadcast nothing.
//
// Threads and lifetime: GUI thread only, as every frame. The readout parameter belongs to the
// editor, which outlives its frames; the empty text lives as long as the library.

#include "effect/gui/frame.h"

namespace Tovrik
{
struct CParameter;
}

class CMyFrame : public Tessim::CFrame
{
public:
    // In the host's window parentWindow, as the editor opens.
    CMyFrame(const Tessim::CRect& size, void* parentWindow, Tessim::VSTGUIEditorInterface* editor);
    // Over a window the caller keeps (tests), or none.
    CMyFrame(const Tessim::CRect& size, Tessim::VSTGUIEditorInterface* editor,
             Tessim::PlatformWindow* window);
    ~CMyFrame() override;

    int32_t onMouseMoved(Tessim::CPoint& where, const int32_t& buttons) override;
    // Each event also counts as input that may change what the window shows.
    int32_t onMouseDown(Tessim::CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(Tessim::CPoint& where, const int32_t& buttons) override;
    bool onWheel(const Tessim::CPoint& where, const int32_t& axis, const float& distance,
                 const int32_t& buttons) override;
    bool onWheel(const Tessim::CPoint& where, const float& distance, const int32_t& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    // Whether any input arrived since the last call.
    bool takeInput()
    {
        const bool seen = inputSeen;
        inputSeen = false;
        return seen;
    }

    void setReadoutParameter(Tovrik::CParameter* parameter) { readout = parameter; }
    Tovrik::CParameter* getReadoutParameter() const { return readout; }
    // The text the readout shows while nothing is hovered.
    static const char* IdleText();

private:
    Tovrik::CParameter* readout = nullptr;
    bool inputSeen = false;
};
