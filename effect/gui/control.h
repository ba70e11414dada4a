#pragma once
// The base of every control of the editor: a view with a tag and a listener that is told about
// its edits and offered the clicks made with a modifier held.
//
// Threads: GUI thread only. The listener is not owned and outlives the control.

#include "effect/gui/control_listener.h"
#include "effect/gui/view.h"

#include <cstdint>

namespace Tessim
{

class CControl : public CView
{
public:
    // The background, when given, is remembered; a control starts dirty.
    CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr);

    bool isTypeOf(const char* className) const override;

    virtual void setTag(int32_t newTag) { tag = newTag; }
    virtual int32_t getTag() const { return tag; }
    virtual CControlListener* getListener() const { return listener; }
    virtual void setListener(CControlListener* newListener) { listener = newListener; }

protected:
    CControlListener* listener;
    int32_t tag;
};

} // namespace Tessim
