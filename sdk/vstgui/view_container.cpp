/*
 * Keeps an ordered list of child views and passes drawing, mouse and attachment on to them,
 * shifting coordinates by its own corner on the way. Drawing runs through the list forwards and
 * the search under the mouse backwards, so what is drawn last is asked first. A child that handles
 * a press is remembered and gets the moves and the release until the gesture ends. Handlers may
 * remove views while they run, so the code clears the remembered view before a release and holds a
 * reference during moves and releases.
 */
#include "sdk/vstgui/view_container.h"

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/draw_context.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background) : CView(size)
{
    // Set before any child is added, so children can take the frame from here even while the
    // container has no parent.
    setFrame(frame);
    if (background != nullptr)
        setBackground(background);
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    // On false, for a null view or one already in the list, the caller keeps its reference.
    if (view == nullptr || isChild(view))
        return false;
    children_.push_back(view);
    // Attached first, since invalid does nothing for a view without a parent.
    view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    if (!isChild(view))
        return false;
    if (view == mouseDownView_)
    {
        releaseMouseDownView();
        // The release may have removed it already.
        if (!isChild(view))
            return true;
    }
    // Must come before removed, which clears the parent that invalid needs to find the damaged
    // area.
    view->invalid();
    // Searched for only now, because the release above may have changed the list.
    children_.erase(std::find(children_.begin(), children_.end(), view));
    view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    if (mouseDownView_ != nullptr)
        releaseMouseDownView();
    while (!children_.empty())
    {
        // Each child leaves the list before it is told, and the end is read afresh on each turn,
        // so the loop holds no iterator that a handler could make invalid.
        CView* view = children_.back();
        children_.pop_back();
        view->removed(this);
        if (withForget)
            view->forget();
    }
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

CView* CViewContainer::getView(int32_t index) const
{
    return index >= 0 && index < getNbViews() ? children_[static_cast<size_t>(index)] : nullptr;
}

void CViewContainer::drawBackground(CDrawContext* context)
{
    if (getBackground() != nullptr)
        getBackground()->draw(context, size);
    else if (!getTransparency())
    {
        context->setFillColor(backgroundColor_);
        context->fillRect(size);
    }
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const CPoint savedOffset = context->getOffset();
    const CRect savedClip = context->getClipRect();
    CRect clip = updateRect;
    // What may be painted is the overlap of the requested area, the container and the clip already
    // in force.
    clip.bound(size);
    clip.bound(savedClip);
    context->setClipRect(clip);
    drawBackground(context);

    // The children's coordinates start at the container's corner.
    context->setOffset(CPoint(savedOffset.x + size.left, savedOffset.y + size.top));
    // The same clip in the children's coordinates: with the container at (10, 20), a clip starting
    // at (30, 50) starts at (20, 30) here.
    CRect local = clip;
    local.offset(-size.left, -size.top);
    for (CView* child : children_)
    {
        CRect childClip = child->getViewSize();
        childClip.bound(local);
        // A child outside the clip is not drawn, so its dirty flag stays as it was.
        if (childClip.isEmpty())
            continue;
        context->setClipRect(childClip);
        child->drawRect(context, childClip);
    }
    context->setOffset(savedOffset);
    context->setClipRect(savedClip);
    setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size.left, -size.top);
    // The front-most first: the last child added lies on top.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->getViewSize().isInside(local))
            continue;
        // A fresh copy for each child, because a handler gets the point by reference and may
        // change it for the next one.
        CPoint at = local;
        const CMouseEventResult result = child->onMouseDown(at, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // The child may have gone from the list while it handled the press.
        if (result == kMouseEventHandled && isChild(child))
        {
            // Only a handled press captures the mouse; other answers that are not refusals end the
            // search without a capture.
            mouseDownView_ = child;
            lastMousePoint_ = local;
            lastMouseButtons_ = buttons;
        }
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (mouseDownView_ == nullptr)
        return kMouseEventNotHandled;
    CView* view = mouseDownView_;
    // Cleared before the call: if the handler removes the view, removeView finds no gesture to end
    // and sends no second release.
    mouseDownView_ = nullptr;
    CPoint local = where;
    local.offset(-size.left, -size.top);
    view->remember(); // the release may remove it
    const CMouseEventResult result = view->onMouseUp(local, buttons);
    view->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Moves go to the capturing child alone, even outside its rectangle; without a capture nobody
    // gets them.
    if (mouseDownView_ == nullptr)
        return kMouseEventNotHandled;
    CPoint local = where;
    local.offset(-size.left, -size.top);
    // Stored before the handler can alter the point, for a release that releaseMouseDownView may
    // have to make up.
    lastMousePoint_ = local;
    lastMouseButtons_ = buttons;
    CView* view = mouseDownView_;
    view->remember();
    const CMouseEventResult result = view->onMouseMoved(local, buttons);
    view->forget();
    return result;
}

void CViewContainer::releaseMouseDownView()
{
    // Must not be null here; the callers in this class check it first.
    CView* view = mouseDownView_;
    mouseDownView_ = nullptr;
    CPoint at = lastMousePoint_;
    view->remember();
    view->onMouseUp(at, lastMouseButtons_);
    view->forget();
}

bool CViewContainer::onWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size.left, -size.top);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    {
        CView* child = *it;
        // The wheel ignores the capture: a child that answers false lets the one below it try.
        if (child->getMouseEnabled() && child->getViewSize().isInside(local) &&
            child->onWheel(local, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    // The container's own link comes first, because each child asks it for the frame.
    CView::attached(parent);
    for (CView* child : children_)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    // Done while parents and frame are still in place, so the handler can use them. The children
    // then stay in the list, and attached links them again.
    if (mouseDownView_ != nullptr)
        releaseMouseDownView();
    for (CView* child : children_)
        child->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CViewContainer") == 0) || CView::isTypeOf(type);
}

} // namespace VSTGUI
