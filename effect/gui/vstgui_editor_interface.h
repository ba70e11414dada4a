#pragma once
// What the frame and its controls ask of the editor that made them: idle work while the mouse
// is tracked, the knob mode, and the begin and end of an edit gesture. The base does nothing and
// answers knob mode 0.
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
    virtual ~VSTGUIEditorInterface() = default;

    // The live frame, null while the editor is closed.
    CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace Tessim
