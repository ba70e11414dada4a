#include "effect/gui/frame.h"

#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame_window.h"
#include "effect/gui/pixel_map.h"
#include "effect/gui/platform_window.h"
#include "effect/gui/render_context.h"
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

constexpr int32_t kTrackedButtons = MouseLeft | MouseMiddle | MouseRight;
constexpr int32_t kButtonsAndModifiers =
    MouseLeft | MouseMiddle | MouseRight | ModifierShift | ModifierControl | ModifierAlt;

bool IsContainer(CView* view)
{
    return view != nullptr && view->notify(nullptr, kMsgCheckIfViewContainer) == 1;
}

bool HasShape(int32_t type)
{
    return (type >= CursorWait && type <= CursorSizeNorthWestSouthEast) || type == CursorNotAllowed ||
           type == CursorHand;
}

} // namespace

CFrame::CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor)
    : CFrame(size, editor, static_cast<PlatformWindow*>(nullptr))
{
    if (parentWindow != nullptr)
        initFrame(parentWindow);
}

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor, PlatformWindow* window)
    : CViewContainer(size), editor(editor), window(window)
{
    frame = this;
    attachedFlag = true;
    if (window != nullptr)
        makeBackBuffer();
}

CFrame::~CFrame()
{
    if (modalView != nullptr)
        CViewContainer::removeView(modalView, false);
    modalView = nullptr;
    if (!cursorSaved)
        savedCursor = currentCursor;
    if (window != nullptr && currentCursor != savedCursor)
        window->setCursor(savedCursor);
    focusView = nullptr;
    mouseOverView = nullptr;
    // While the frame part still exists: every child's removal reports back to it.
    removeAll(true);
    frame = nullptr;
    // The window goes before the back buffer it shows (a window the host destroyed first is only
    // forgotten).
    window = nullptr;
    ownWindow.reset();
    releaseBackBuffer();
}

bool CFrame::initFrame(void* parentWindow)
{
    ownWindow = FrameWindow::create(*this, parentWindow, static_cast<int32_t>(size.getWidth()),
                                    static_cast<int32_t>(size.getHeight()));
    window = ownWindow.get();
    if (window == nullptr)
        return false;
    setDropActive(true);
    makeBackBuffer();
    return true;
}

void CFrame::makeBackBuffer()
{
    releaseBackBuffer();
    const double width = std::trunc(size.getWidth());
    const double height = std::trunc(size.getHeight());
    if (!(width >= 1.0 && height >= 1.0 && width <= PixelMap::kMaxSide && height <= PixelMap::kMaxSide))
        return;
    PixelMap* buffer = new (std::nothrow) PixelMap;
    RenderContext* context = new (std::nothrow) RenderContext;
    if (buffer == nullptr || context == nullptr ||
        !buffer->create(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
    {
        delete buffer;
        delete context;
        return;
    }
    context->attach(buffer->buffer(), buffer->width(), buffer->height(), -buffer->rowBytes());
    pixelMap = buffer;
    renderContext = context;
}

void CFrame::releaseBackBuffer()
{
    delete renderContext;
    renderContext = nullptr;
    delete pixelMap;
    pixelMap = nullptr;
}

// Drawing

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // A context of its own for the call, or the caller's held for it; the container narrows the
    // clip to updateRect and restores it.
    if (context == nullptr)
        context = createDrawContext();
    else
        context->remember();
    if (context == nullptr)
        return;
    if (updateRect.getWidth() > 0.0 && updateRect.getHeight() > 0.0)
        CViewContainer::drawRect(context, updateRect);
    context->forget();
}

void CFrame::draw(CDrawContext* context)
{
    drawRect(context, size);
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

void CFrame::setViewSize(const CRect& rect, bool)
{
    setSize(rect.getWidth(), rect.getHeight());
}

// Mouse

int32_t CFrame::onMouseDown(CPoint& where, const int32_t& buttons)
{
    mouseDownView = nullptr;
    if (mouseOverView != nullptr)
    {
        CView* hovered = mouseOverView;
        mouseOverView = nullptr;
        hovered->onMouseExited(where, buttons);
        if (mouseObserver != nullptr)
            mouseObserver->onMouseExited(hovered, this);
    }
    if (modalView == nullptr)
        return CViewContainer::onMouseDown(where, buttons);
    // Nothing but the modal view may take the press, wherever it is.
    CPoint local = toLocal(where);
    if (!modalView->hitTest(local, buttons))
        return MouseEventNotHandled;
    CView* modal = modalView;
    const int32_t answer = modal->onMouseDown(local, buttons);
    if (answer == MouseEventHandled)
    {
        if (modalView == modal)
            mouseDownView = modal;
        return MouseEventHandled;
    }
    return answer == MouseEventHandledNoFurtherEvents ? answer : MouseEventNotHandled;
}

int32_t CFrame::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (modalView != nullptr)
    {
        CPoint local = toLocal(where);
        return modalView->onMouseMoved(local, buttons);
    }
    const int32_t answer = CViewContainer::onMouseMoved(where, buttons);
    if (answer != MouseEventNotHandled)
        return answer;
    CView* under = getViewAt(where, true);
    if (under != mouseOverView)
    {
        if (mouseOverView != nullptr)
        {
            CView* old = mouseOverView;
            mouseOverView = nullptr;
            CPoint local = where;
            old->frameToLocal(local);
            old->onMouseExited(local, buttons);
            if (mouseObserver != nullptr)
                mouseObserver->onMouseExited(old, this);
        }
        // Unless the one left took the new one away meanwhile.
        if (under != nullptr && under == getViewAt(where, true))
        {
            CPoint local = where;
            under->frameToLocal(local);
            under->onMouseEntered(local, buttons);
            mouseOverView = under;
            if (mouseObserver != nullptr)
                mouseObserver->onMouseEntered(under, this);
        }
        return MouseEventHandled;
    }
    if (under != nullptr && under->isActive())
    {
        CPoint local = where;
        under->frameToLocal(local);
        const int32_t passed = mouseDownView != nullptr ? buttons : 0;
        return under->onMouseMoved(local, passed);
    }
    return answer;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const int32_t& buttons)
{
    return onWheel(where, MouseWheelAxisY, distance, buttons);
}

bool CFrame::onWheel(const CPoint& where, const int32_t&, const float& distance, const int32_t& buttons)
{
    const CPoint local = toLocal(where);
    for (size_t i = children.size(); i-- > 0;)
    {
        if (i >= children.size())
            continue;
        CView* child = children[i];
        if (!reachable(child, local, buttons))
            continue;
        if (child->onWheel(local, distance, buttons))
        {
            if (isChild(child))
                mouseDownView = child;
            return true;
        }
    }
    return false;
}

void CFrame::mouse(CDrawContext* context, CPoint& where, int32_t buttons)
{
    CDrawContext* made = nullptr;
    if (context == nullptr)
    {
        made = createDrawContext();
        if (made == nullptr)
            return;
        context = made;
    }
    if (buttons == -1)
        buttons = context->getMouseButtons();
    if (onMouseDown(where, buttons) == MouseEventHandled)
    {
        const CPoint start = where;
        const int32_t held = buttons & kTrackedButtons;
        // Without a button held there is nothing to wait for: the release follows at once.
        while (held != 0)
        {
            doIdleStuff();
            if (window != nullptr)
                window->pumpWhileTracking();
            CPoint screen;
            if (!openFlag || window == nullptr || !window->cursorPosition(screen))
                break;
            buttons = context->getMouseButtons();
            const CPoint& origin = context->getWindowOrigin();
            where = CPoint(screen.x - origin.x, screen.y - origin.y);
            if ((buttons & held) != held)
                break;
            if (where != start)
                onMouseMoved(where, buttons);
        }
        onMouseUp(where, buttons);
    }
    if (made != nullptr)
        made->forget();
}

// Keys and focus

int32_t CFrame::offerKey(VstKeyCode& keyCode, bool down)
{
    // Each pointer read when its turn comes: the focus view's handler may end the modal view.
    for (CView* CFrame::*taker : {&CFrame::focusView, &CFrame::modalView})
    {
        CView* view = this->*taker;
        if (view == nullptr)
            continue;
        const int32_t answer = down ? view->onKeyDown(keyCode) : view->onKeyUp(keyCode);
        if (answer != -1)
            return answer;
    }
    return -1;
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    const int32_t answer = offerKey(keyCode, true);
    if (answer != -1)
        return answer;
    if (keyCode.virt == VKEY_TAB)
        return advanceNextFocusView(focusView, (keyCode.modifier & MODIFIER_SHIFT) != 0) ? 1 : -1;
    return -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    return offerKey(keyCode, false);
}

bool CFrame::advanceNextFocusView(CView* oldFocus, bool reverse)
{
    if (modalView != nullptr)
    {
        if (IsContainer(modalView))
            return static_cast<CViewContainer*>(modalView)->advanceNextFocusView(oldFocus, reverse);
        if (oldFocus == modalView)
            return false;
        setFocusView(modalView);
        return true;
    }
    CView* start = oldFocus != nullptr ? oldFocus : focusView;
    if (start == nullptr)
        return CViewContainer::advanceNextFocusView(nullptr, reverse);
    if (isChild(start))
    {
        if (CViewContainer::advanceNextFocusView(start, reverse))
            return true;
        // Past the last one: the next Tab starts again from the first.
        setFocusView(nullptr);
        return false;
    }
    // Inside a container: its own later children first, then those of the containers around it
    // (the frame among them, for the children after the top one).
    CView* from = start;
    CView* parent = start->getParentView();
    while (IsContainer(parent))
    {
        if (static_cast<CViewContainer*>(parent)->advanceNextFocusView(from, reverse))
            return true;
        if (parent == this)
            return false;
        from = parent;
        parent = parent->getParentView();
    }
    return CViewContainer::advanceNextFocusView(start, reverse);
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

// Children and the modal view

bool CFrame::removeView(CView* view, bool withForget)
{
    if (view != nullptr && view == modalView)
        modalView = nullptr;
    return CViewContainer::removeView(view, withForget);
}

bool CFrame::removeAll(bool withForget)
{
    modalView = nullptr;
    focusView = nullptr;
    mouseOverView = nullptr;
    return CViewContainer::removeAll(withForget);
}

CView* CFrame::getViewUnderMouse()
{
    if (modalView != nullptr)
        return modalView;
    return CViewContainer::getViewUnderMouse();
}

bool CFrame::setModalView(CView* view)
{
    if (view != nullptr && (modalView != nullptr || view->isAttached()))
        return false;
    if (modalView != nullptr)
    {
        CView* old = modalView;
        modalView = nullptr;
        CViewContainer::removeView(old, false);
    }
    modalView = view;
    if (view == nullptr)
        return true;
    if (addView(view))
        return true;
    modalView = nullptr;
    return false;
}

CView* CFrame::getModalView() const
{
    return modalView;
}

void CFrame::setDirtyIn(const CRect& rect)
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i]->checkUpdate(rect))
            children[i]->setDirty(true);
    }
}

// The window

void CFrame::closeWindow()
{
    if (ownWindow == nullptr)
        return;
    openFlag = false;
    window = nullptr;
    ownWindow.reset();
    releaseBackBuffer();
}

bool CFrame::isOpen() const
{
    return openFlag;
}

void CFrame::idle()
{
    // Parameter changes that arrived off the GUI thread reach their controls here first.
    ApplyPendingParameterChanges(this);
    if (openFlag)
        invalidateDirtyViews();
}

bool CFrame::setPosition(double, double)
{
    return false;
}

bool CFrame::getPosition(double& x, double& y) const
{
    CPoint origin;
    if (!openFlag || window == nullptr || !window->windowOrigin(origin))
        return false;
    x = origin.x;
    y = origin.y;
    return true;
}

bool CFrame::setSize(double width, double height)
{
    if (!openFlag || (width == size.getWidth() && height == size.getHeight()))
        return false;
    size.right = size.left + width;
    size.bottom = size.top + height;
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    if (window != nullptr)
    {
        window->setSize(w, h);
        // The back buffer follows the window, or the new part would show nothing.
        makeBackBuffer();
    }
    if (editor != nullptr)
        editor->sizeWindow(w, h);
    setDirty(true);
    update();
    return true;
}

bool CFrame::getSize(CRect& rect) const
{
    return getSize(&rect);
}

bool CFrame::getSize(CRect* rect) const
{
    int32_t width = 0;
    int32_t height = 0;
    if (!openFlag || rect == nullptr || window == nullptr || !window->getSize(width, height))
        return false;
    // Our window lies at the top-left of the host's.
    *rect = CRect(0.0, 0.0, width, height);
    return true;
}

bool CFrame::setDropActive(bool active)
{
    if (window == nullptr)
        return false;
    dropActive = active;
    return true;
}

bool CFrame::isDropActive() const
{
    return dropActive;
}

void CFrame::setCursor(int32_t type)
{
    if (!cursorSaved)
    {
        savedCursor = currentCursor;
        cursorSaved = true;
    }
    currentCursor = HasShape(type) ? type : savedCursor;
    if (window != nullptr)
        window->setCursor(currentCursor);
}

// The pointer and the editor

bool CFrame::getCurrentMouseLocation(CPoint& where)
{
    CPoint origin;
    CPoint screen;
    if (window == nullptr || !window->windowOrigin(origin) || !window->cursorPosition(screen))
        return false;
    where = CPoint(screen.x - origin.x, screen.y - origin.y);
    return true;
}

bool CFrame::getCurrentLocation(CPoint& where)
{
    return getCurrentMouseLocation(where);
}

int32_t CFrame::getCurrentMouseButtons()
{
    return window != nullptr ? window->mouseButtons() & kButtonsAndModifiers : 0;
}

CMouseObserver* CFrame::getMouseObserver() const
{
    return mouseObserver;
}

void CFrame::setMouseObserver(CMouseObserver* observer)
{
    mouseObserver = observer;
}

VSTGUIEditorInterface* CFrame::getEditor() const
{
    return editor;
}

void CFrame::doIdleStuff()
{
    if (editor != nullptr)
        editor->doIdleStuff();
    // A view that loops inside its handler (a drag, a wait) shows what it changed meanwhile.
    if (openFlag && window != nullptr)
        window->paintIfDue();
}

uint32_t CFrame::getTicks() const
{
    return os::TickCount();
}

int32_t CFrame::getKnobMode() const
{
    return editor != nullptr ? editor->getKnobMode() : 0;
}

void CFrame::beginEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->endEdit(tag);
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

CDrawContext* CFrame::createDrawContext()
{
    return new (std::nothrow) CDrawContext(this, window);
}

} // namespace Tessim
