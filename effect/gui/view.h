#pragma once
// The base of everything that occupies a rectangle of the editor: controls, view containers and
// the frame. A view knows its rectangle in its parent's coordinates, the part of it the mouse
// reaches, its parent and frame, a few state flags, an optional background picture and a list of
// attributes (bytes under a numeric id). The base draws its background and ignores all input.
//
// Ownership: a view starts with one reference, its creator's. A container that takes it holds
// one more through its child node; the background picture is remembered while it is set. The
// parent and the frame are not owned.
//
// Redraw: a view marks itself dirty and is drawn at the next paint, or asks for its rectangle
// to be painted at once (invalid, invalidRect), which climbs the parent chain to the frame. A
// detached or invisible view invalidates nothing.
//
// Threads: GUI thread only.

#include "effect/gui/base_object.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include "sdk/vst2/vst2_interface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessim
{

class CBitmap;
class CDrawContext;
class CFrame;
class VSTGUIEditorInterface;
// What a drag carries; no view here accepts drops, so the type stays opaque.
class CDragContainer;

// Messages between views are these constant texts, compared by address. View containers (and so
// the frame) answer 1 to this one, every other view 0.
extern const char kMsgCheckIfViewContainer[];
// A text field that closed tells its parent and then each ancestor, until one answers 1.
extern const char kMsgLooseFocus[];

class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    // Copies the rectangles, the mouse, transparency and focus settings, the background (shared)
    // and the attributes; the copy is detached, clean, visible and active.
    CView(const CView& other);
    CView& operator=(const CView&) = delete;
    ~CView() override;

    int32_t notify(CBaseObject* sender, const char* message) override;

    // The background into the view's size, then clean.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // Overlap with touching edges counting.
    virtual bool checkUpdate(const CRect& rect) const;
    virtual bool isDirty() const;
    virtual void setDirty(bool dirty = true);
    virtual void invalidRect(const CRect& rect);
    // Clean, then its whole size invalidated.
    virtual void invalid();
    // Dirty only when the value changes.
    virtual void setVisible(bool visible);
    // Dirty whether the value changes or not.
    virtual void setActive(bool active);

    // Mouse handlers get the position in the parent's coordinates (those of the view's size).
    virtual int32_t onMouseDown(CPoint& where, const int32_t& buttons);
    virtual int32_t onMouseUp(CPoint& where, const int32_t& buttons);
    virtual int32_t onMouseMoved(CPoint& where, const int32_t& buttons);
    virtual int32_t onMouseEntered(CPoint& where, const int32_t& buttons);
    virtual int32_t onMouseExited(CPoint& where, const int32_t& buttons);
    // Inside the mouseable area, every edge included.
    virtual bool hitTest(const CPoint& where, const int32_t& buttons = -1);
    // A horizontal distance (axis 0) reaches the one-axis handler negated.
    virtual bool onWheel(const CPoint& where, const int32_t& axis, const float& distance,
                         const int32_t& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons);
    virtual void setMouseEnabled(bool enabled);
    virtual bool getMouseEnabled() const;
    virtual void setMouseableArea(const CRect& rect);
    virtual CRect& getMouseableArea();
    virtual CRect& getMouseableArea(CRect& rect) const;

    virtual bool onDrop(CDragContainer* drag, const CPoint& where);
    virtual void onDragEnter(CDragContainer* drag, const CPoint& where);
    virtual void onDragLeave(CDragContainer* drag, const CPoint& where);
    virtual void onDragMove(CDragContainer* drag, const CPoint& where);

    // -1 when the key is not taken.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    // The mouseable area stays as it was.
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    virtual const CRect& getViewSize() const;
    virtual CRect& getViewSize(CRect& rect) const;
    // The part of the view its parents leave visible, in its parent's coordinates; empty for a
    // view in neither container nor frame.
    virtual CRect& getVisibleSize(CRect& rect) const;
    // Called on every editor idle pass and after the frame is resized; containers pass it on.
    virtual void update();
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;
    virtual void looseFocus();
    virtual void takeFocus();
    virtual bool wantsFocus() const;
    virtual void setWantsFocus(bool wants);

    // Remembers the new picture and forgets the old one; either may be null.
    virtual void setBackground(CBitmap* background);
    virtual CBitmap* getBackground() const;
    virtual void setTransparency(bool transparent);
    virtual bool getTransparency() const;

    // False when the view was not attached, respectively already was.
    virtual bool removed(CView* parent);
    virtual bool attached(CView* parent);
    virtual VSTGUIEditorInterface* getEditor() const;

    // The class's own name is accepted, then those of its bases.
    virtual bool isTypeOf(const char* className) const;
    virtual CView* newCopy() const;
    virtual const char* getClassName() const;

    // The older mouse entry, used when onMouseDown is not implemented; buttons -1 means "ask
    // the context".
    virtual void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1);
    // The pointer in this view's parent's coordinates.
    virtual void getMouseLocation(CDrawContext* context, CPoint& point);
    virtual void setParentView(CView* parent);
    virtual void setFrame(CFrame* frame);
    // Adds the view's top-left corner in frame coordinates to point.
    virtual void getFrameTopLeftPos(CPoint& point) const;

    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return frame; }
    bool isVisible() const { return visible; }
    bool isActive() const { return active; }
    bool isAttached() const { return attachedFlag; }

    // An existing id keeps its buffer when it is large enough (its stored size is not reduced)
    // and gets a new one of size bytes when it is not; a new id is appended. Sizes below 1 copy
    // nothing. False for data missing where bytes are to be copied, or without memory.
    bool setAttribute(uint32_t id, int32_t size, const void* data);
    bool getAttributeSize(uint32_t id, int32_t& size) const;
    // False for an unknown id or a stored size above bufferSize.
    bool getAttribute(uint32_t id, int32_t bufferSize, void* buffer, int32_t& size) const;

protected:
    // The parent when it is a view container (which the frame is too).
    bool parentIsContainer() const;
    // Hands a rectangle (in the parent's coordinates) to the parent, or without one to the frame.
    void invalidateInParent(const CRect& rect);

    CRect size;
    CRect mouseableArea;
    CFrame* frame = nullptr;
    CView* parentView = nullptr;
    bool dirty = false;
    bool mouseEnabled = true;
    bool transparency = false;
    bool wantsFocusFlag = false;
    bool attachedFlag = false;
    bool visible = true;
    bool active = true;
    CBitmap* background = nullptr;

private:
    struct Attribute
    {
        uint32_t id;
        int32_t size;
        std::unique_ptr<uint8_t[]> data;
    };
    Attribute* findAttribute(uint32_t id);
    const Attribute* findAttribute(uint32_t id) const;

    std::vector<Attribute> attributes;
};

} // namespace Tessim
