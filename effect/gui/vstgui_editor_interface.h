#pragma once
// What the frame and its controls ask of the editor that made them: idle work while the mouse
// is tracked, the knob mode, the begin and end of an edit gesture, and a host window that fits a
// resized frame. The base does nothing, answers knob mode 0 and asks the host for nothing.
//
// Threads: GUI thread only.

#include <cstdint>

namespace Tessim
{

class CFrame;

class VSTGUIEditorInterface
{
public:
    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const { return 0; }
    virtual void beginEdit(int32_t /*tag*/) {}
    virtual void endEdit(int32_t /*tag*/) {}
    // The frame has resized its window to width x height: the editor asks the host to size its
    // own window around it (VST 2.4's size-window request, VST 3's resizeView). True when the
    // host agreed.
    virtual bool sizeWindow(int32_t /*width*/, int32_t /*height*/) { return false; }
    virtual ~VSTGUIEditorInterface() = default;

    // The live frame, null while the editor is closed.
    CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace Tessim
