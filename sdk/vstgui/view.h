#pragma once
// CView: the root of everything on the screen. A view has a rectangle in its parent's
// coordinates, an optional background bitmap, a dirty flag, a transparency flag and a
// mouse-enabled flag; it draws itself, takes the mouse and keys, and answers messages.
//
// Drawing is lazy: a view marks itself dirty (or its frame damaged) and the frame draws what
// changed at its next idle; redraw() draws it, and whatever lies below it, at once.
//
// Ownership: reference counted; a container owns its children (see view_container.h). A view
// knows its parent and frame only while it is attached.
//
// Threads: the host's GUI thread only; no view is touched from another thread.

#include "sdk/vst2/vst2_interface.h"
#include "sdk/vstgui/geometry.h"
#include "sdk/vstgui/kit_constants.h"
#include "sdk/vstgui/reference_counter.h"

namespace VSTGUI
{

class CBitmap;
class CDrawContext;
class CFrame;
class VSTGUIEditorInterface;

class CView : public CReferenceCounter
{
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Draws the background bitmap into the rectangle; the view is then clean.
    virtual void draw(CDrawContext* context);
    // Draws the part of the view that lies in updateRect (in the parent's coordinates); the
    // context's clip is set to it already. A plain view draws itself whole.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // where lies in the parent's coordinates. A view answers kMouseEventHandled to take the
    // moves and the release that follow.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, float distance, const CButtonState& buttons);
    // 1 when the key was used, -1 when not.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual CMessageResult notify(CView* sender, const char* message);

    virtual void setDirty(bool state = true) { dirty_ = state; }
    virtual bool isDirty() const { return dirty_; }
    // The frame draws the view at its next idle.
    virtual void invalid();
    // The frame draws the view now (and everything waiting to be drawn) and shows it.
    void redraw();

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect);
    virtual void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    bool getMouseEnabled() const { return mouseEnabled_; }
    virtual void setTransparency(bool transparent) { transparent_ = transparent; }
    bool getTransparency() const { return transparent_; }
    // Takes a reference to the bitmap (null for none) and marks the view dirty.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background_; }

    // A container tells its child when it enters and leaves it.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return parentView_ != nullptr; }
    CView* getParentView() const { return parentView_; }
    CFrame* getFrame() const { return frame_; }
    VSTGUIEditorInterface* getEditor() const;

    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // True for "CView" and the names of the classes the view derives.
    virtual bool isTypeOf(const char* type) const;
    virtual bool isContainer() const { return false; }

    // A rectangle or point in the parent's coordinates, in the frame's.
    CRect& localToFrame(CRect& rect) const;
    CPoint& localToFrame(CPoint& point) const;

protected:
    // The frame a view is built for, before it is attached (containers built with a frame).
    void setFrame(CFrame* frame) { frame_ = frame; }

    CRect size;

private:
    CView* parentView_ = nullptr;
    CFrame* frame_ = nullptr;
    CBitmap* background_ = nullptr;
    bool dirty_ = true; // nothing drawn yet
    bool mouseEnabled_ = true;
    bool transparent_ = false;
};

} // namespace VSTGUI
