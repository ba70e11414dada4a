#include "effect/gui/frame.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/platform_window.h"
#include "effect/gui/vstgui_editor_interface.h"

#include "os/clock.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// Shared by every frame of the module: a looseFocus that moves the focus again while a change
// is under way is ignored instead of recursing.
bool focusGuard = false;

} // namespace

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor, PlatformWindow* window)
    : CViewContainer(size), editor(editor), window(window)
{
    frame = this;
    attachedFlag = true;
}

CFrame::~CFrame()
{
    focusView = nullptr;
    mouseOverView = nullptr;
    // While the frame part still exists: every child's removal reports back to it.
    removeAll(true);
    frame = nullptr;
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!visible || window == nullptr)
        return;
    window->invalidate(
        CRect(std::trunc(rect.left), std::trunc(rect.top), std::trunc(rect.right), std::trunc(rect.bottom)));
}

void CFrame::invalid()
{
    invalidRect(size);
    setDirty(false);
}

VSTGUIEditorInterface* CFrame::getEditor() const
{
    return editor;
}

bool CFrame::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CFrame") == 0)
        return true;
    return CViewContainer::isTypeOf(className);
}

const char* CFrame::getClassName() const
{
    return "CFrame";
}

bool CFrame::isOpen() const
{
    return openFlag;
}

void CFrame::idle()
{
    if (openFlag)
        invalidateDirtyViews();
}

void CFrame::doIdleStuff()
{
    if (editor != nullptr)
        editor->doIdleStuff();
}

uint32_t CFrame::getTicks() const
{
    return os::TickCount();
}

bool CFrame::getCurrentMouseLocation(CPoint& where)
{
    CPoint origin;
    CPoint screen;
    if (window == nullptr || !window->windowOrigin(origin) || !window->cursorPosition(screen))
        return false;
    where = CPoint(screen.x - origin.x, screen.y - origin.y);
    return true;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView || focusGuard)
        return;
    focusGuard = true;
    CView* old = focusView;
    focusView = view;
    if (view != nullptr && view->wantsFocus())
        view->setDirty(true);
    if (old != nullptr)
    {
        if (old->wantsFocus())
            old->setDirty(true);
        old->looseFocus();
    }
    focusGuard = false;
}

CView* CFrame::getFocusView() const
{
    return focusView;
}

void CFrame::onViewRemoved(CView* view)
{
    if (mouseOverView == view)
        mouseOverView = nullptr;
    if (focusView == view)
        focusView = nullptr;
}

CDrawContext* CFrame::createDrawContext()
{
    return new (std::nothrow) CDrawContext(this, window);
}

} // namespace Tessim
