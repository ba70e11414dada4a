#pragma once
// Told about the edits of controls: a changed value, the begin and end of a gesture, and clicks
// made with a modifier held, which containers offer to the listener before the control itself.
//
// Threads: GUI thread only.

#include <cstdint>

namespace Tessim
{

class CControl;

class CControlListener
{
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // Non-zero when the listener took the click: the control then gets no press.
    virtual int32_t controlModifierClicked(CControl* /*control*/, int32_t /*buttons*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};

} // namespace Tessim
