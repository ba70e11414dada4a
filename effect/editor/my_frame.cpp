/*
 * Input events set one flag before CFrame handles them, and takeInput hands that flag out and
 * resets it. Mouse moves do a second job: once the base has had the event and left it unanswered,
 * the readout parameter is pointed at the shared one-byte buffer and the change is broadcast. The
 * address of that buffer doubles as the mark that the readout is already idle.
 */
#include "effect/editor/my_frame.h"

#include "effect/framework/parameter.h"
#include "effect/gui/mouse_events.h"

namespace
{

// Writable, one byte: whoever writes the readout's text bounds it by its size, so a writer finding
// the readout idle can only write the terminator again.
char g_idleText[1] = {'\0'};

} // namespace

CMyFrame::CMyFrame(const Tessim::CRect& size, void* parentWindow, Tessim::VSTGUIEditorInterface* editor)
    : CFrame(size, parentWindow, editor)
{
}

CMyFrame::CMyFrame(const Tessim::CRect& size, Tessim::VSTGUIEditorInterface* editor,
                   Tessim::PlatformWindow* window)
    : CFrame(size, editor, window)
{
}

CMyFrame::~CMyFrame() = default;

const char* CMyFrame::IdleText()
{
    return g_idleText;
}

int32_t CMyFrame::onMouseDown(Tessim::CPoint& where, const int32_t& buttons)
{
    inputSeen = true;
    return CFrame::onMouseDown(where, buttons);
}

int32_t CMyFrame::onMouseUp(Tessim::CPoint& where, const int32_t& buttons)
{
    inputSeen = true;
    return CFrame::onMouseUp(where, buttons);
}

bool CMyFrame::onWheel(const Tessim::CPoint& where, const int32_t& axis, const float& distance,
                       const int32_t& buttons)
{
    inputSeen = true;
    return CFrame::onWheel(where, axis, distance, buttons);
}

bool CMyFrame::onWheel(const Tessim::CPoint& where, const float& distance, const int32_t& buttons)
{
    inputSeen = true;
    return CFrame::onWheel(where, distance, buttons);
}

int32_t CMyFrame::onKeyDown(VstKeyCode& keyCode)
{
    inputSeen = true;
    return CFrame::onKeyDown(keyCode);
}

int32_t CMyFrame::onKeyUp(VstKeyCode& keyCode)
{
    inputSeen = true;
    return CFrame::onKeyUp(keyCode);
}

int32_t CMyFrame::onMouseMoved(Tessim::CPoint& where, const int32_t& buttons)
{
    inputSeen = true;
    const int32_t answer = CFrame::onMouseMoved(where, buttons);
    const bool unhandled =
        answer == Tessim::MouseEventNotImplemented || answer == Tessim::MouseEventNotHandled;
    // The test compares addresses, not text: a readout whose own buffer holds an empty string is
    // still switched over once, and the next unhandled move then finds g_idleText and stays quiet.
    if (readout != nullptr && unhandled && readout->userData != g_idleText)
    {
        // Size and pointer both change before the broadcast, so a listener reading the parameter
        // finds the size of 1 that belongs to the new buffer.
        readout->textSize = sizeof g_idleText;
        readout->userData = g_idleText;
        Tovrik::ParameterBroadcastChange(readout, nullptr);
    }
    return answer;
}
