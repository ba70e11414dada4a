#include "effect/gui/view_container.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/render_context.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tessim
{

CViewContainer::CViewContainer(const CRect& size) : CView(size)
{
    dirty = true;
}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor), backgroundOffset(other.backgroundOffset),
      layerFlag(other.layerFlag)
{
    for (CView* child : other.children)
    {
        // The copy's own reference stays with it, as a creator's would (released by removeAll).
        CView* copy = child->newCopy();
        if (copy != nullptr && !addView(copy))
            copy->forget();
    }
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

int32_t CViewContainer::notify(CBaseObject*, const char* message)
{
    return message == kMsgCheckIfViewContainer ? 1 : 0;
}

CPoint CViewContainer::toLocal(const CPoint& where) const
{
    return CPoint(where.x - size.left, where.y - size.top);
}

// Child list

bool CViewContainer::addView(CView* view)
{
    if (view == nullptr || view->isAttached())
        return false;
    view->remember();
    children.push_back(view);
    if (attachedFlag)
    {
        view->attached(this);
        view->setDirty(true);
    }
    return true;
}

bool CViewContainer::addView(CView* view, CView* before)
{
    if (view == nullptr || view->isAttached())
        return false;
    view->remember();
    const auto found = std::find(children.begin(), children.end(), before);
    if (children.empty())
        children.push_back(view);
    else if (found != children.end())
        children.insert(found, view);
    else
        children.insert(children.end() - 1, view);
    if (attachedFlag)
    {
        view->attached(this);
        view->setDirty(true);
    }
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled)
{
    if (!addView(view))
        return false;
    view->setMouseEnabled(mouseEnabled);
    view->setMouseableArea(mouseableArea);
    return true;
}

void CViewContainer::removeAt(size_t index, bool withForget)
{
    CView* view = children[index];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (dragOverView == view)
        dragOverView = nullptr;
    if (attachedFlag)
        view->removed(this);
    // The creator's reference only while there still is one besides the container's: a creator
    // that forgot its own after adding has left the container as the only owner.
    if (withForget && view->getNbReference() > 1)
        view->forget();
    view->forget();
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    const auto found = std::find(children.begin(), children.end(), view);
    if (view == nullptr || found == children.end())
        return false;
    removeAt(static_cast<size_t>(found - children.begin()), withForget);
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    while (!children.empty())
        removeAt(0, withForget);
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return view != nullptr && std::find(children.begin(), children.end(), view) != children.end();
}

int32_t CViewContainer::getNbViews() const
{
    return static_cast<int32_t>(children.size());
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

// Drawing

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    if (context == nullptr)
        return;
    const CPoint savedOrigin = context->getWindowOrigin();
    const CPoint savedOffset = context->getOffset();
    const CRect entryClip = context->getSurfaceClipRect();
    context->setWindowOrigin(CPoint(savedOrigin.x + size.left, savedOrigin.y + size.top));
    context->setOffset(CPoint(savedOffset.x + size.left, savedOffset.y + size.top));

    CRect local = updateRect;
    local.bound(size);
    local.offset(-size.left, -size.top);

    CRect clip;
    context->getClipRect(clip);
    clip.bound(local);
    context->setClipRect(clip);

    drawBackgroundRect(context, local);

    // By index, so that a child removed while the others draw is neither drawn nor skipped past
    // the end.
    for (size_t i = 0; i < children.size(); ++i)
    {
        CView* child = children[i];
        if (!checkUpdateRect(child, local))
            continue;
        CRect childClip = child->getViewSize();
        childClip.bound(clip);
        if (childClip.getWidth() > 0.0 && childClip.getHeight() > 0.0)
        {
            context->setClipRect(childClip);
            child->drawRect(context, local);
        }
    }

    if (context->getSurfaceClipRect() != entryClip)
    {
        CRect restored = entryClip;
        restored.offset(-context->getOffset().x, -context->getOffset().y);
        context->setClipRect(restored);
    }
    context->setWindowOrigin(savedOrigin);
    context->setOffset(savedOffset);
    setDirty(false);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr)
        return;
    if (background == nullptr)
    {
        RenderContext* renderContext = context->getRenderContext();
        if (transparency || renderContext == nullptr)
            return;
        context->setFillColor(backgroundColor);
        context->setFrameColor(backgroundColor);
        const CPoint& shift = context->getOffset();
        renderContext->rectangle(rect.left + shift.x, rect.top + shift.y, rect.right + shift.x,
                                 rect.bottom + shift.y);
        return;
    }
    CRect previous;
    context->getClipRect(previous);
    CRect narrowed = previous;
    narrowed.bound(rect);
    context->setClipRect(narrowed);
    const CRect whole(0.0, 0.0, background->getWidth(), background->getHeight());
    if (transparency)
        background->drawTransparent(context, whole, backgroundOffset);
    else
        background->draw(context, whole, backgroundOffset);
    context->setClipRect(previous);
}

bool CViewContainer::checkUpdateRect(CView* view, const CRect& rect)
{
    return view->checkUpdate(rect) && view->isVisible();
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty(true);
}

CColor CViewContainer::getBackgroundColor() const
{
    return backgroundColor;
}

void CViewContainer::setBackgroundOffset(const CPoint& point)
{
    backgroundOffset = point;
}

const CPoint& CViewContainer::getBackgroundOffset() const
{
    return backgroundOffset;
}

void CViewContainer::setLayerFlag(bool layer)
{
    layerFlag = layer;
}

// Dirty tracking

bool CViewContainer::isDirty() const
{
    if (dirty)
        return true;
    const CRect inside(0.0, 0.0, size.getWidth(), size.getHeight());
    for (CView* child : children)
    {
        if (!child->isDirty())
            continue;
        CRect overlap = child->getViewSize();
        overlap.bound(inside);
        if (overlap.getWidth() > 0.0 && overlap.getHeight() > 0.0)
            return true;
    }
    return false;
}

bool CViewContainer::invalidateDirtyViews()
{
    if (!visible)
        return true;
    if (dirty)
    {
        invalidateInParent(size);
        return true;
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        CView* child = children[i];
        if (!child->isDirty() || !child->isVisible())
            continue;
        if (child->isTypeOf("CViewContainer"))
            static_cast<CViewContainer*>(child)->invalidateDirtyViews();
        else
            child->invalid();
    }
    return true;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!visible)
        return;
    CRect moved = rect;
    moved.offset(size.left, size.top);
    moved.bound(size);
    if (moved.getWidth() > 0.0 && moved.getHeight() > 0.0)
        invalidateInParent(moved);
}

void CViewContainer::invalid()
{
    if (visible)
        invalidateInParent(size);
}

void CViewContainer::setVisible(bool newVisible)
{
    CView::setVisible(newVisible);
}

// Coordinates

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    point.offset(size.left, size.top);
    if (parentIsContainer())
        parentView->localToFrame(point);
    return point;
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    point.offset(-size.left, -size.top);
    if (parentIsContainer())
        parentView->frameToLocal(point);
    return point;
}

CRect CViewContainer::getVisibleSize(const CRect& rect) const
{
    CRect visibleRect = rect;
    visibleRect.offset(size.left, size.top);
    visibleRect.bound(size);
    if (static_cast<const CView*>(frame) != this)
    {
        const CRect& given = visibleRect;
        if (parentIsContainer())
            visibleRect = static_cast<const CViewContainer*>(parentView)->getVisibleSize(given);
        else if (frame != nullptr)
            visibleRect = frame->getVisibleSize(given);
    }
    visibleRect.offset(-size.left, -size.top);
    return visibleRect;
}

// Hit testing

bool CViewContainer::hitTest(const CPoint& where, const int32_t& buttons)
{
    return CView::hitTest(where, buttons);
}

CView* CViewContainer::childAt(const CPoint& local) const
{
    for (size_t i = children.size(); i-- > 0;)
    {
        CView* child = children[i];
        if (child->isVisible() && child->getMouseableArea().isInside(local))
            return child;
    }
    return nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    if (frame == nullptr || !visible)
        return nullptr;
    const CPoint local = toLocal(where);
    CView* hit = childAt(local);
    if (hit != nullptr && deep && hit->isTypeOf("CViewContainer"))
        return static_cast<CViewContainer*>(hit)->getViewAt(local, deep);
    return hit;
}

CViewContainer* CViewContainer::getContainerAt(const CPoint& where, bool deep)
{
    if (frame == nullptr)
        return nullptr;
    const CPoint local = toLocal(where);
    CView* hit = childAt(local);
    if (hit != nullptr && deep && hit->isTypeOf("CViewContainer"))
        return static_cast<CViewContainer*>(hit)->getContainerAt(local, deep);
    return this;
}

CView* CViewContainer::getViewUnderMouse()
{
    if (frame == nullptr)
        return nullptr;
    CPoint where;
    if (!frame->getCurrentMouseLocation(where))
        return nullptr;
    frameToLocal(where);
    for (size_t i = children.size(); i-- > 0;)
    {
        if (children[i]->getMouseableArea().isInside(where))
            return children[i];
    }
    return nullptr;
}

bool CViewContainer::hitTestSubViews(const CPoint& where, const int32_t& buttons)
{
    const CPoint local = toLocal(where);
    for (size_t i = children.size(); i-- > 0;)
    {
        CView* child = children[i];
        if (child->getMouseEnabled() && child->hitTest(local, buttons))
            return true;
    }
    return false;
}

// Mouse

bool CViewContainer::reachable(CView* child, const CPoint& local, const int32_t& buttons)
{
    return child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons) &&
           child->isActive();
}

int32_t CViewContainer::onMouseDown(CPoint& where, const int32_t& buttons)
{
    const CPoint local = toLocal(where);
    // Front to back by index: a handler may add or remove children, and the search goes on with
    // whatever now lies behind.
    for (size_t i = children.size(); i-- > 0;)
    {
        if (i >= children.size())
            continue;
        CView* child = children[i];
        if (!reachable(child, local, buttons))
            continue;
        if ((buttons & kModifierClickBits) != 0 && child->isTypeOf("CControl"))
        {
            CControlListener* listener = static_cast<CControl*>(child)->getListener();
            if (listener != nullptr)
            {
                const int32_t answer =
                    listener->controlModifierClicked(static_cast<CControl*>(child), buttons);
                if (answer != 0)
                    return answer;
            }
        }
        CPoint childWhere = local;
        const int32_t result = child->onMouseDown(childWhere, buttons);
        if (result == MouseEventHandled)
        {
            // Unless the handler took the child away meanwhile.
            if (isChild(child))
                mouseDownView = child;
            return MouseEventHandled;
        }
        // Dealt with and wanting no further events (a menu opened, an edit began): the views
        // behind must not get the same click.
        if (result == MouseEventHandledNoFurtherEvents)
            return MouseEventHandledNoFurtherEvents;
        if (result == MouseEventNotImplemented)
        {
            CDrawContext* context = frame != nullptr ? frame->createDrawContext() : nullptr;
            CPoint olderWhere = local;
            child->mouse(context, olderWhere, buttons);
            if (context != nullptr)
                context->forget();
        }
    }
    return MouseEventNotHandled;
}

int32_t CViewContainer::onMouseUp(CPoint& where, const int32_t& buttons)
{
    if (mouseDownView == nullptr)
        return MouseEventNotHandled;
    CView* view = mouseDownView;
    CPoint local = toLocal(where);
    view->onMouseUp(local, buttons);
    mouseDownView = nullptr;
    return MouseEventHandled;
}

int32_t CViewContainer::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    const CPoint local = toLocal(where);
    int32_t result = MouseEventNotHandled;
    if (mouseDownView != nullptr)
    {
        CPoint childWhere = local;
        result = mouseDownView->onMouseMoved(childWhere, buttons);
        if (result == MouseEventHandled)
            return MouseEventHandled;
    }
    for (size_t i = children.size(); i-- > 0;)
    {
        if (i >= children.size())
            continue;
        CView* child = children[i];
        if (!reachable(child, local, buttons))
            continue;
        CPoint childWhere = local;
        if (child->onMouseMoved(childWhere, buttons) == MouseEventHandled)
            return MouseEventHandled;
    }
    return result;
}

void CViewContainer::mouse(CDrawContext* context, CPoint& where, int32_t buttons)
{
    if (buttons == -1 && context != nullptr)
        buttons = context->getMouseButtons();
    const CPoint local = toLocal(where);
    for (size_t i = children.size(); i-- > 0;)
    {
        CView* child = children[i];
        if (child->getMouseEnabled() && child->hitTest(local, buttons))
        {
            CPoint childWhere = local;
            child->mouse(context, childWhere, buttons);
            return;
        }
    }
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const int32_t& buttons)
{
    return onWheel(where, MouseWheelAxisY, distance, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const int32_t& axis, const float& distance,
                             const int32_t& buttons)
{
    CView* child = getViewAt(where, false);
    if (child == nullptr)
        return false;
    return child->onWheel(toLocal(where), axis, distance, buttons);
}

// Keys and focus

int32_t CViewContainer::offerKey(VstKeyCode& keyCode, bool down)
{
    for (size_t i = children.size(); i-- > 0;)
    {
        if (i >= children.size())
            continue;
        const int32_t answer = down ? children[i]->onKeyDown(keyCode) : children[i]->onKeyUp(keyCode);
        if (answer != -1)
            return answer;
    }
    return -1;
}

int32_t CViewContainer::onKeyDown(VstKeyCode& keyCode)
{
    return offerKey(keyCode, true);
}

int32_t CViewContainer::onKeyUp(VstKeyCode& keyCode)
{
    return offerKey(keyCode, false);
}

void CViewContainer::looseFocus()
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->looseFocus();
}

void CViewContainer::takeFocus()
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->takeFocus();
}

void CViewContainer::update()
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->update();
}

bool CViewContainer::advanceNextFocusView(CView* oldFocus, bool reverse)
{
    const size_t count = children.size();
    // Positions in walking order: back to front, or front to back when reverse.
    auto at = [&](size_t step) { return children[reverse ? count - 1 - step : step]; };
    size_t step = 0;
    if (oldFocus != nullptr)
    {
        while (step < count && at(step) != oldFocus)
            ++step;
        if (step == count)
            return false;
        ++step;
    }
    for (; step < count && step < children.size(); ++step)
    {
        CView* child = at(step);
        if (child->wantsFocus())
        {
            if (frame == nullptr)
                return false;
            frame->setFocusView(child);
            return true;
        }
        if (child->isTypeOf("CViewContainer") &&
            static_cast<CViewContainer*>(child)->advanceNextFocusView(nullptr, reverse))
            return true;
    }
    return false;
}

// Drag and drop

void CViewContainer::onDragEnter(CDragContainer* drag, const CPoint& where)
{
    if (frame == nullptr)
        return;
    if (dragOverView != nullptr)
        dragOverView->onDragLeave(drag, toLocal(where));
    dragOverView = getViewAt(where, false);
    if (dragOverView != nullptr)
        dragOverView->onDragEnter(drag, toLocal(where));
}

void CViewContainer::onDragMove(CDragContainer* drag, const CPoint& where)
{
    if (frame == nullptr)
        return;
    CView* hit = getViewAt(where, false);
    if (hit != dragOverView)
    {
        if (dragOverView != nullptr)
            dragOverView->onDragLeave(drag, toLocal(where));
        if (hit != nullptr)
            hit->onDragEnter(drag, toLocal(where));
        dragOverView = hit;
    }
    else if (dragOverView != nullptr)
    {
        dragOverView->onDragMove(drag, toLocal(where));
    }
}

void CViewContainer::onDragLeave(CDragContainer* drag, const CPoint& where)
{
    if (frame == nullptr)
        return;
    if (dragOverView != nullptr)
        dragOverView->onDragLeave(drag, toLocal(where));
    dragOverView = nullptr;
}

bool CViewContainer::onDrop(CDragContainer* drag, const CPoint& where)
{
    if (frame == nullptr)
        return false;
    CView* hit = getViewAt(where, false);
    if (hit != dragOverView)
    {
        if (dragOverView != nullptr)
            dragOverView->onDragLeave(drag, toLocal(where));
        dragOverView = hit;
    }
    bool result = false;
    if (dragOverView != nullptr)
    {
        CView* target = dragOverView;
        result = target->onDrop(drag, toLocal(where));
        if (isChild(target))
            target->onDragLeave(drag, toLocal(where));
    }
    dragOverView = nullptr;
    return result;
}

// Life cycle

void CViewContainer::setViewSize(const CRect& rect, bool invalidate)
{
    CView::setViewSize(rect, invalidate);
    update();
}

bool CViewContainer::attached(CView* parent)
{
    // Already in a tree: nothing changes, as for any view.
    if (attachedFlag)
        return false;
    if (parent != nullptr)
        frame = parent->getFrame();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->attached(this);
    return CView::attached(parent);
}

bool CViewContainer::removed(CView* parent)
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CViewContainer") == 0)
        return true;
    return CView::isTypeOf(className);
}

CView* CViewContainer::newCopy() const
{
    return new (std::nothrow) CViewContainer(*this);
}

const char* CViewContainer::getClassName() const
{
    return "CViewContainer";
}

} // namespace Tessim
