#include "effect/gui/view.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/view_container.h"

#include <cstring>
#include <new>

namespace Tessim
{

const char kMsgCheckIfViewContainer[] = "kMsgCheckIfViewContainer";
const char kMsgLooseFocus[] = "LooseFocus";

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::CView(const CView& other)
    : CBaseObject(other), size(other.size), mouseableArea(other.mouseableArea),
      mouseEnabled(other.mouseEnabled), transparency(other.transparency),
      wantsFocusFlag(other.wantsFocusFlag), background(other.background)
{
    if (background != nullptr)
        background->remember();
    for (const Attribute& attribute : other.attributes)
        setAttribute(attribute.id, attribute.size, attribute.data.get());
}

CView::~CView()
{
    if (background != nullptr)
        background->forget();
}

int32_t CView::notify(CBaseObject*, const char*)
{
    return 0;
}

void CView::draw(CDrawContext* context)
{
    if (background != nullptr)
    {
        if (transparency)
            background->drawTransparent(context, size, CPoint(0.0, 0.0));
        else
            background->draw(context, size, CPoint(0.0, 0.0));
    }
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

bool CView::checkUpdate(const CRect& rect) const
{
    return size.rectOverlap(rect);
}

bool CView::isDirty() const
{
    return dirty;
}

void CView::setDirty(bool newDirty)
{
    dirty = newDirty;
}

void CView::invalidRect(const CRect& rect)
{
    if (attachedFlag && visible)
        invalidateInParent(rect);
}

void CView::invalidateInParent(const CRect& rect)
{
    if (parentView != nullptr)
        parentView->invalidRect(rect);
    else if (frame != nullptr)
        frame->invalidRect(rect);
}

void CView::invalid()
{
    setDirty(false);
    invalidRect(size);
}

void CView::setVisible(bool newVisible)
{
    if (visible == newVisible)
        return;
    visible = newVisible;
    setDirty(true);
}

void CView::setActive(bool newActive)
{
    active = newActive;
    setDirty(true);
}

int32_t CView::onMouseDown(CPoint&, const int32_t&)
{
    return MouseEventNotImplemented;
}

int32_t CView::onMouseUp(CPoint&, const int32_t&)
{
    return MouseEventNotImplemented;
}

int32_t CView::onMouseMoved(CPoint&, const int32_t&)
{
    return MouseEventNotImplemented;
}

int32_t CView::onMouseEntered(CPoint&, const int32_t&)
{
    return MouseEventNotImplemented;
}

int32_t CView::onMouseExited(CPoint&, const int32_t&)
{
    return MouseEventNotImplemented;
}

bool CView::hitTest(const CPoint& where, const int32_t&)
{
    return mouseableArea.isInside(where);
}

bool CView::onWheel(const CPoint& where, const int32_t& axis, const float& distance, const int32_t& buttons)
{
    const float along = axis == MouseWheelAxisX ? -distance : distance;
    return onWheel(where, along, buttons);
}

bool CView::onWheel(const CPoint&, const float&, const int32_t&)
{
    return false;
}

void CView::setMouseEnabled(bool enabled)
{
    mouseEnabled = enabled;
}

bool CView::getMouseEnabled() const
{
    return mouseEnabled;
}

void CView::setMouseableArea(const CRect& rect)
{
    mouseableArea = rect;
}

CRect& CView::getMouseableArea()
{
    return mouseableArea;
}

CRect& CView::getMouseableArea(CRect& rect) const
{
    rect = mouseableArea;
    return rect;
}

bool CView::onDrop(CDragContainer*, const CPoint&)
{
    return false;
}

void CView::onDragEnter(CDragContainer*, const CPoint&) {}

void CView::onDragLeave(CDragContainer*, const CPoint&) {}

void CView::onDragMove(CDragContainer*, const CPoint&) {}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    size = rect;
    if (invalidate)
        setDirty(true);
}

const CRect& CView::getViewSize() const
{
    return size;
}

CRect& CView::getViewSize(CRect& rect) const
{
    rect = size;
    return rect;
}

bool CView::parentIsContainer() const
{
    return parentView != nullptr && parentView->isTypeOf("CViewContainer");
}

CRect& CView::getVisibleSize(CRect& rect) const
{
    if (parentIsContainer())
        rect = static_cast<const CViewContainer*>(parentView)->getVisibleSize(size);
    else if (frame != nullptr)
        rect = frame->getVisibleSize(size);
    else
        rect = CRect(0.0, 0.0, 0.0, 0.0);
    return rect;
}

void CView::update() {}

CPoint& CView::frameToLocal(CPoint& point) const
{
    if (parentIsContainer())
        return parentView->frameToLocal(point);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    if (parentIsContainer())
        return parentView->localToFrame(point);
    return point;
}

void CView::looseFocus() {}

void CView::takeFocus() {}

bool CView::wantsFocus() const
{
    return wantsFocusFlag;
}

void CView::setWantsFocus(bool wants)
{
    wantsFocusFlag = wants;
}

void CView::setBackground(CBitmap* newBackground)
{
    // Remembered first, so that setting the same picture again never lets it go.
    if (newBackground != nullptr)
        newBackground->remember();
    if (background != nullptr)
        background->forget();
    background = newBackground;
    setDirty(true);
}

CBitmap* CView::getBackground() const
{
    return background;
}

void CView::setTransparency(bool transparent)
{
    transparency = transparent;
}

bool CView::getTransparency() const
{
    return transparency;
}

bool CView::removed(CView*)
{
    if (!attachedFlag)
        return false;
    if (frame != nullptr)
        frame->onViewRemoved(this);
    parentView = nullptr;
    frame = nullptr;
    attachedFlag = false;
    return true;
}

bool CView::attached(CView* parent)
{
    if (attachedFlag)
        return false;
    parentView = parent;
    frame = parent != nullptr ? parent->getFrame() : nullptr;
    attachedFlag = true;
    return true;
}

VSTGUIEditorInterface* CView::getEditor() const
{
    return frame != nullptr ? frame->getEditor() : nullptr;
}

bool CView::isTypeOf(const char* className) const
{
    return className != nullptr && std::strcmp(className, "CView") == 0;
}

CView* CView::newCopy() const
{
    return new (std::nothrow) CView(*this);
}

const char* CView::getClassName() const
{
    return "CView";
}

void CView::mouse(CDrawContext*, CPoint&, int32_t) {}

void CView::getMouseLocation(CDrawContext* context, CPoint& point)
{
    if (context == nullptr)
        return;
    if (parentView != nullptr && parentView->notify(this, kMsgCheckIfViewContainer) == 1)
    {
        // Measured from the parent's corner, then as the parent itself is asked.
        const CPoint savedOrigin = context->getWindowOrigin();
        const CPoint savedOffset = context->getOffset();
        const CPoint corner = parentView->getViewSize().getTopLeft();
        context->setWindowOrigin(CPoint(savedOrigin.x + corner.x, savedOrigin.y + corner.y));
        context->setOffset(CPoint(savedOffset.x + corner.x, savedOffset.y + corner.y));
        parentView->getMouseLocation(context, point);
        context->setWindowOrigin(savedOrigin);
        context->setOffset(savedOffset);
        return;
    }
    context->getMouseLocation(point);
}

void CView::setParentView(CView* parent)
{
    parentView = parent;
}

void CView::setFrame(CFrame* newFrame)
{
    frame = newFrame;
}

void CView::getFrameTopLeftPos(CPoint& point) const
{
    point.offset(size.left, size.top);
    if (parentView != nullptr && parentView->notify(nullptr, kMsgCheckIfViewContainer) == 1)
        parentView->getFrameTopLeftPos(point);
}

// Attributes

CView::Attribute* CView::findAttribute(uint32_t id)
{
    for (Attribute& attribute : attributes)
    {
        if (attribute.id == id)
            return &attribute;
    }
    return nullptr;
}

const CView::Attribute* CView::findAttribute(uint32_t id) const
{
    return const_cast<CView*>(this)->findAttribute(id);
}

bool CView::setAttribute(uint32_t id, int32_t byteCount, const void* data)
{
    if (byteCount > 0 && data == nullptr)
        return false;
    Attribute* attribute = findAttribute(id);
    if (attribute != nullptr && attribute->size >= byteCount)
    {
        if (byteCount > 0)
            std::memcpy(attribute->data.get(), data, static_cast<size_t>(byteCount));
        return true;
    }
    std::unique_ptr<uint8_t[]> buffer;
    if (byteCount > 0)
    {
        buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(byteCount)]);
        if (buffer == nullptr)
            return false;
        std::memcpy(buffer.get(), data, static_cast<size_t>(byteCount));
    }
    const int32_t stored = byteCount > 0 ? byteCount : 0;
    if (attribute != nullptr)
    {
        attribute->data = std::move(buffer);
        attribute->size = stored;
        return true;
    }
    attributes.push_back(Attribute{id, stored, std::move(buffer)});
    return true;
}

bool CView::getAttributeSize(uint32_t id, int32_t& byteCount) const
{
    const Attribute* attribute = findAttribute(id);
    if (attribute == nullptr)
        return false;
    byteCount = attribute->size;
    return true;
}

bool CView::getAttribute(uint32_t id, int32_t bufferSize, void* buffer, int32_t& byteCount) const
{
    const Attribute* attribute = findAttribute(id);
    if (attribute == nullptr || attribute->size > bufferSize)
        return false;
    if (attribute->size > 0 && buffer == nullptr)
        return false;
    byteCount = attribute->size;
    if (attribute->size > 0)
        std::memcpy(buffer, attribute->data.get(), static_cast<size_t>(attribute->size));
    return true;
}

} // namespace Tessim
