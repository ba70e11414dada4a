/*
 * Joins the os/x11 window layer and the frame in both directions. Events from the layer are turned
 * into the frame's points, button bits and key codes and given to its handlers, while requests
 * from the views go straight to the layer's window. A paint runs through a draw context made for
 * that one paint. The tracking count links the two sides: while a tracking loop pumps, mouse and
 * wheel events are dropped, but paints, keys and focus changes still get through. The methods use
 * the window unchecked, which holds because create hands out no object without one.
 */
#include "effect/gui/frame_window.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/frame_popup.h"
#include "effect/gui/mouse_events.h"

#include "os/x11/pump.h"

#include <cstdint>
#include <new>

namespace Tessim
{

namespace
{

using os::x11::MouseCursor;

// One bit of the layer and the bit the frame knows it by.
struct BitPair
{
    uint32_t layer;
    int32_t frame;
};

constexpr BitPair kMouseBits[] = {
    {os::x11::kButtonLeft, MouseLeft},
    {os::x11::kButtonMiddle, MouseMiddle},
    {os::x11::kButtonRight, MouseRight},
    {os::x11::kButton4, MouseButton4},
    {os::x11::kButton5, MouseButton5},
    {os::x11::kModifierShift, ModifierShift},
    {os::x11::kModifierControl, ModifierControl},
    {os::x11::kModifierAlt, ModifierAlt},
    {os::x11::kDoubleClick, MouseDoubleClick},
};

// Each bit is translated on its own and bits without a row in the table are dropped: kButtonLeft
// with kModifierShift gives MouseLeft | ModifierShift.
int32_t FrameBits(uint32_t layerBits)
{
    int32_t bits = 0;
    for (const BitPair& pair : kMouseBits)
    {
        if (layerBits & pair.layer)
            bits |= pair.frame;
    }
    return bits;
}

// The shapes of the cursor types, by number (7 has none); other numbers show the host's cursor.
constexpr MouseCursor kCursorShapes[] = {
    MouseCursor::Default,
    MouseCursor::Wait,
    MouseCursor::SizeWestEast,
    MouseCursor::SizeNorthSouth,
    MouseCursor::SizeAll,
    MouseCursor::SizeNorthEastSouthWest,
    MouseCursor::SizeNorthWestSouthEast,
    MouseCursor::Default,
    MouseCursor::NotAllowed,
    MouseCursor::Hand,
};
// CursorOf indexes the table with any type up to CursorHand, so a missing row would be read past
// the end.
static_assert(sizeof(kCursorShapes) / sizeof(kCursorShapes[0]) == CursorHand + 1, "one shape per type");

MouseCursor CursorOf(int32_t type)
{
    return type >= 0 && type <= CursorHand ? kCursorShapes[type] : MouseCursor::Default;
}

VstKeyCode KeyCodeOf(const os::x11::KeyEvent& event)
{
    // The layer numbers its virtual keys and modifiers as VST 2.4 does.
    VstKeyCode code{};
    code.character = event.character;
    code.virt = event.virtualKey;
    code.modifier = event.modifiers;
    return code;
}

} // namespace

std::unique_ptr<FrameWindow> FrameWindow::create(CFrame& frame, void* parent, int32_t width, int32_t height)
{
    std::unique_ptr<FrameWindow> made(new (std::nothrow) FrameWindow(frame));
    if (!made)
        return nullptr;
    // The object has to exist before its window, as it is passed along as the client for the
    // window's events. If no window comes back, the half-made object is deleted on return.
    made->window = os::x11::PluginWindow::create(reinterpret_cast<uintptr_t>(parent), width, height, *made);
    if (!made->window)
        return nullptr;
    return made;
}

FrameWindow::~FrameWindow() = default;

// What the frame's views ask

uint32_t FrameWindow::tickCount()
{
    return window->ticks();
}

uint32_t FrameWindow::lastEventTime()
{
    return window->lastEventTime();
}

uint32_t FrameWindow::doubleClickTime()
{
    return os::x11::kDoubleClickMilliseconds;
}

bool FrameWindow::windowOrigin(CPoint& screen)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!window->windowOrigin(x, y))
        return false;
    screen = CPoint(x, y);
    return true;
}

bool FrameWindow::cursorPosition(CPoint& screen)
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    // The layer gives the pointer relative to the window, so the origin is added: a pointer at 20,
    // 10 in a window at 100, 50 is at 120, 60 on the screen. If either is unknown, the argument
    // stays untouched.
    if (!window->pointerPosition(x, y) || !window->windowOrigin(originX, originY))
        return false;
    screen = CPoint(originX + x, originY + y);
    return true;
}

int32_t FrameWindow::mouseButtons()
{
    return FrameBits(window->pointerButtons());
}

bool FrameWindow::takeLeftButtonPress()
{
    return window->takeWaitingPress(os::x11::kButtonLeft);
}

void FrameWindow::invalidate(const CRect&)
{
    window->invalidate();
}

void FrameWindow::paintIfDue()
{
    window->paintIfDue();
}

void FrameWindow::present(const uint8_t* pixels, int32_t width, int32_t height)
{
    window->present(os::x11::BottomUpRows(pixels, width, height));
}

bool FrameWindow::getSize(int32_t& width, int32_t& height)
{
    return window->getSize(width, height);
}

bool FrameWindow::setSize(int32_t width, int32_t height)
{
    return window->setSize(width, height);
}

void FrameWindow::setCursor(int32_t type)
{
    window->setCursor(CursorOf(type));
}

bool FrameWindow::takeKeyboardFocus()
{
    return window->takeKeyboardFocus();
}

void FrameWindow::giveBackKeyboardFocus()
{
    window->giveBackKeyboardFocus();
}

void FrameWindow::pumpWhileTracking()
{
    // A count and not a flag, so the end of an inner tracking loop does not let mouse events
    // through while an outer one still runs.
    ++tracking;
    os::x11::Pump();
    --tracking;
}

std::unique_ptr<PlatformPopup> FrameWindow::createPopup()
{
    return std::unique_ptr<PlatformPopup>(new (std::nothrow) FramePopup(*window));
}

// What the layer tells

void FrameWindow::onPaint()
{
    CDrawContext* context = new (std::nothrow) CDrawContext(&frame, this);
    // Without memory for a context this paint is skipped.
    if (context == nullptr)
        return;
    frame.draw(context);
    context->copyToWindow();
    context->forget();
}

void FrameWindow::handOn(int32_t (CFrame::*handler)(CPoint&, const int32_t&),
                         const os::x11::MouseEvent& event)
{
    // The handlers take the point by reference and may change it, so they get a local copy. Their
    // result is dropped.
    CPoint where(event.x, event.y);
    const int32_t buttons = FrameBits(event.buttons);
    (frame.*handler)(where, buttons);
}

void FrameWindow::onMouseDown(const os::x11::MouseEvent& event)
{
    if (tracking > 0)
        return;
    if (CView* focus = frame.getFocusView())
    {
        // A view's rectangle is relative to its parent, the event to the window. With a left edge
        // of 10 in a parent that starts at 100, the view is tested from 110.
        CRect focused = focus->getViewSize();
        CPoint topLeft;
        if (CView* parent = focus->getParentView())
            parent->getFrameTopLeftPos(topLeft);
        focused.offset(topLeft.x, topLeft.y);
        if (!focused.pointInside(CPoint(event.x, event.y)))
            focus->looseFocus();
    }
    // Comes after looseFocus, so the old focus view has finished before another view sees the
    // press.
    handOn(&CFrame::onMouseDown, event);
}

void FrameWindow::onMouseUp(const os::x11::MouseEvent& event)
{
    if (tracking == 0)
        handOn(&CFrame::onMouseUp, event);
}

void FrameWindow::onMouseMoved(const os::x11::MouseEvent& event)
{
    if (tracking == 0)
        handOn(&CFrame::onMouseMoved, event);
}

void FrameWindow::onWheel(const os::x11::WheelEvent& event)
{
    if (tracking > 0)
        return;
    const CPoint where(event.x, event.y);
    const float distance = event.distance;
    // Only the modifiers go along with a wheel step: with the left button and Shift held, the
    // frame sees ModifierShift alone.
    const int32_t modifiers = FrameBits(event.buttons) & (ModifierShift | ModifierControl | ModifierAlt);
    frame.onWheel(where, distance, modifiers);
}

void FrameWindow::onKeyDown(const os::x11::KeyEvent& event)
{
    VstKeyCode code = KeyCodeOf(event);
    frame.onKeyDown(code);
}

void FrameWindow::onKeyUp(const os::x11::KeyEvent& event)
{
    VstKeyCode code = KeyCodeOf(event);
    frame.onKeyUp(code);
}

void FrameWindow::onFocusOut()
{
    if (CView* focus = frame.getFocusView())
        focus->looseFocus();
}

void FrameWindow::onWindowGone()
{
    frame.setOpenFlag(false);
}

} // namespace Tessim
