#pragma once
// A view that holds other views, back to front: it draws its background and then each child
// under a clip, routes mouse, wheel, key, focus and drag events to the child under the pointer
// (front-most first), converts coordinates between its own system and its parent's, and collects
// its dirty children for the frame's idle redraw.
//
// Coordinates: a child's size is relative to the container's top-left corner; every event and
// rectangle a container passes to a child is moved by minus that corner.
//
// Ownership: each child is held through one reference of the container. Removing a child lets
// that reference go and, with withForget, its creator's too, but only while the child still has
// one besides the container's: a creator that kept its reference after addView (the editor's
// construct-and-add convention) has it released here, and one that already forgot its own leaves
// the container as the only owner, which is released once. The mouse-down and drag-over views
// are not owned; removing such a child clears them.
//
// Threads: GUI thread only.

#include "effect/gui/color.h"
#include "effect/gui/view.h"

#include <vector>

namespace Tessim
{

class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    // Copies the view part, colour, background offset and layer flag, and a copy of every child.
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    int32_t notify(CBaseObject* sender, const char* message) override;
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Its own flag, or a dirty child that lies (partly) inside it.
    bool isDirty() const override;
    void invalidRect(const CRect& rect) override;
    // Its size invalidated; the dirty flag stays.
    void invalid() override;
    void setVisible(bool visible) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool hitTest(const CPoint& where, const int32_t& buttons = -1) override;
    // The child under the pointer (needs a frame).
    bool onWheel(const CPoint& where, const int32_t& axis, const float& distance,
                 const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    bool onDrop(CDragContainer* drag, const CPoint& where) override;
    void onDragEnter(CDragContainer* drag, const CPoint& where) override;
    void onDragLeave(CDragContainer* drag, const CPoint& where) override;
    void onDragMove(CDragContainer* drag, const CPoint& where) override;
    // The first answer other than -1, front to back.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    void update() override;
    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;
    void looseFocus() override;
    void takeFocus() override;
    bool removed(CView* parent) override;
    bool attached(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // Only the first child under the point gets it.
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

    // False for a null view or one that is attached elsewhere. Linked immediately behind before
    // (in front of the last child when before is not a child).
    virtual bool addView(CView* view, CView* before);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // In front of every other child.
    virtual bool addView(CView* view);
    // False, changing nothing, when the view is not a child.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    virtual bool isChild(CView* view) const;
    virtual int32_t getNbViews() const;
    // Counted from the back (0 the first added); null past the end.
    virtual CView* getView(int32_t index) const;
    // The front-most visible child whose mouseable area holds the point (none without frame).
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;
    virtual CViewContainer* getContainerAt(const CPoint& where, bool deep = false);
    virtual void setBackgroundColor(const CColor& color);
    virtual CColor getBackgroundColor() const;
    virtual void setBackgroundOffset(const CPoint& point);
    virtual const CPoint& getBackgroundOffset() const;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    virtual void setLayerFlag(bool layer);
    bool getLayerFlag() const { return layerFlag; }
    // Gives the focus to the next child that wants it, after oldFocus when given (back to front,
    // or front to back when reverse), searching child containers too.
    virtual bool advanceNextFocusView(CView* oldFocus, bool reverse = false);
    // The dirty children (or the whole container when it is dirty itself) are invalidated.
    virtual bool invalidateDirtyViews();
    // The part of rect (in this container's coordinates) that its parents leave visible. The
    // view's own overload, which fills in the visible part of the container itself, stays in view:
    // a const rectangle picks this one.
    using CView::getVisibleSize;
    virtual CRect getVisibleSize(const CRect& rect) const;
    virtual CView* getViewUnderMouse();
    virtual bool checkUpdateRect(CView* view, const CRect& rect);
    virtual bool hitTestSubViews(const CPoint& where, const int32_t& buttons = -1);

    CView* getMouseDownView() const { return mouseDownView; }

protected:
    // The point moved into the children's coordinates.
    CPoint toLocal(const CPoint& where) const;
    // True for a child that a mouse press or move may reach at local.
    bool reachable(CView* child, const CPoint& local, const int32_t& buttons);
    // The front-most visible child whose mouseable area holds the local point.
    CView* childAt(const CPoint& local) const;
    int32_t offerKey(VstKeyCode& keyCode, bool down);
    // Detaches the child at index and lets its references go as removeView says.
    void removeAt(size_t index, bool withForget);

    // Back to front.
    std::vector<CView*> children;
    CColor backgroundColor = ColorBlack;
    CPoint backgroundOffset;
    bool layerFlag = false;
    CView* dragOverView = nullptr;
    CView* mouseDownView = nullptr;
};

} // namespace Tessim
