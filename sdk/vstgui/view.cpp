/*
 * Supplies the default behaviour of a view: input is declined, drawing paints the background and
 * clears the dirty flag, and changes on the screen are reported to the frame. The link to parent
 * and frame is made in attached, and invalid and redraw do nothing without both. Positions are
 * turned into the frame's coordinates by walking up the parents.
 */
#include "sdk/vstgui/view.h"

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/frame.h"

#include <cstring>

namespace VSTGUI
{

const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";
const char* const kMsgLooseFocus = "LooseFocus";

CView::CView(const CRect& size) : size(size) {}

CView::~CView()
{
    if (background_ != nullptr)
        background_->forget();
}

void CView::draw(CDrawContext* context)
{
    if (background_ != nullptr)
        background_->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // CViewContainer takes this answer as a refusal and offers the press to the next child below.
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& /*where*/, float /*distance*/, const CButtonState& /*buttons*/)
{
    return false;
}

int32_t CView::onKeyDown(VstKeyCode& /*keyCode*/)
{
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode& /*keyCode*/)
{
    return -1;
}

CMessageResult CView::notify(CView* /*sender*/, const char* /*message*/)
{
    return kMessageUnknown;
}

void CView::invalid()
{
    // A frame alone is not enough: a container built with one has it before it has a parent.
    if (frame_ == nullptr || !isAttached())
        return;
    // A copy, because localToFrame shifts its argument in place.
    CRect rect = size;
    frame_->invalidRect(localToFrame(rect));
}

void CView::redraw()
{
    invalid();
    if (frame_ != nullptr && isAttached())
        frame_->drawPending();
}

void CView::setViewSize(const CRect& rect)
{
    // Called on both sides of the change, so that the area left behind is repainted as well as the
    // new one.
    invalid();
    size = rect;
    invalid();
    setDirty();
}

void CView::setBackground(CBitmap* background)
{
    // The new reference is taken first: if the same bitmap is set again and this view holds its
    // last reference, forgetting first would destroy it.
    if (background != nullptr)
        background->remember();
    if (background_ != nullptr)
        background_->forget();
    background_ = background;
    setDirty();
}

bool CView::attached(CView* parent)
{
    parentView_ = parent;
    if (parent != nullptr && parent->getFrame() != nullptr)
        frame_ = parent->getFrame();
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    // The frame is told while the view still has its parent.
    if (frame_ != nullptr)
        frame_->viewRemoved(this);
    parentView_ = nullptr;
    return true;
}

VSTGUIEditorInterface* CView::getEditor() const
{
    return frame_ != nullptr ? frame_->getEditor() : nullptr;
}

bool CView::isTypeOf(const char* type) const
{
    return type != nullptr && std::strcmp(type, "CView") == 0;
}

CRect& CView::localToFrame(CRect& rect) const
{
    CPoint origin;
    localToFrame(origin);
    return rect.offset(origin.x, origin.y);
}

// A point at (5, 5) in a container at (10, 20), itself in one at (100, 50) in the frame, becomes
// (115, 75).
CPoint& CView::localToFrame(CPoint& point) const
{
    // Every container between the view and the frame shifts its children by its own corner;
    // the frame's corner is the origin.
    for (const CView* parent = parentView_; parent != nullptr && parent->getParentView() != nullptr;
         parent = parent->getParentView())
        point.offset(parent->getViewSize().left, parent->getViewSize().top);
    return point;
}

} // namespace VSTGUI
