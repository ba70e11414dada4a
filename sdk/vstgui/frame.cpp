/*
 * Runs a view tree on one back buffer: collects damaged rectangles, redraws them in a pass and
 * copies them to the window if there is one. Window events are translated to the kit's buttons and
 * keys, then go through the same entry points that can be called directly. Damage, the focus view
 * and the gesture button are the state these paths share. A press that a view takes opens a
 * gesture, and until it ends moves are passed on and further presses are ignored.
 */
#include "sdk/vstgui/frame.h"

#include "os/clock.h"
#include "os/utf16_text.h"
#include "sdk/vstgui/draw_context.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace VSTGUI
{

namespace
{

// More damaged areas than this are drawn as the one rectangle around them all.
constexpr size_t kMaxDamagedAreas = 16;

} // namespace

CFrame::CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()), nullptr), editor_(editor)
{
    setFrame(this);
    // At least 1 x 1, so an empty size still gives the context a real buffer.
    const int32_t width = std::max<int32_t>(this->size.getWidth(), 1);
    const int32_t height = std::max<int32_t>(this->size.getHeight(), 1);
    buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    context_ = new CDrawContext(buffer_.data(), width, height, width * 4);
    if (systemWindow != nullptr)
        window_ = os::x11::PluginWindow::create(reinterpret_cast<unsigned long>(systemWindow), width, height,
                                                *this);
    setDirty(true);
}

CFrame::~CFrame()
{
    // The order matters: the gesture and the focus end while their views still exist, and the
    // window goes last because setFocusView hands the keyboard back through it. buffer_ is a
    // member, so its pixels are still there when the context is released.
    endGesture();
    setFocusView(nullptr);
    removeAll(true);
    context_->forget();
    window_.reset();
}

bool CFrame::isOpen() const
{
    return window_ != nullptr && window_->isOpen();
}

void CFrame::setDirty(bool state)
{
    // false changes nothing: recorded damage is cleared only by drawing it.
    if (state)
        invalidRect(size);
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect area = rect;
    area.bound(size);
    if (area.isEmpty())
        return;
    for (CRect& known : damage_)
    {
        // Cutting the known area to the new one gives the new one back only if it lies wholly
        // inside. With 0,0,100,100 known, 10,10,20,20 is dropped, while 90,90,110,110 is cut to
        // 90,90,100,100, differs and is kept as well.
        CRect overlap = known;
        if (overlap.bound(area) == area)
            return; // inside an area damaged already
    }
    // The 17th area joins the 16 known ones in a single rectangle, which may redraw more than was
    // damaged but keeps the list short.
    if (damage_.size() >= kMaxDamagedAreas)
    {
        CRect all = area;
        for (const CRect& known : damage_)
            all.unite(known);
        damage_.assign(1, all);
        return;
    }
    damage_.push_back(area);
}

void CFrame::drawPending()
{
    forEachView(
        [this](CView* view)
        {
            if (view->isDirty())
            {
                // A copy in the parent's coordinates, converted because damage is kept in the
                // frame's.
                CRect rect = view->getViewSize();
                invalidRect(view->localToFrame(rect));
            }
        });
    if (damage_.empty())
        return;
    // Drawing may damage again (a view that changes while it draws): that waits for the next pass.
    std::vector<CRect> areas;
    areas.swap(damage_);
    for (const CRect& area : areas)
    {
        // One context serves all areas, so each starts from the full clip and no offset, whatever
        // the drawing before it left set.
        context_->resetClipRect();
        context_->setOffset(CPoint());
        drawRect(context_, area);
    }
    for (const CRect& area : areas)
        present(area);
}

void CFrame::present(const CRect& rect)
{
    if (!isOpen())
        return;
    os::x11::PixelRows rows{buffer_.data(), static_cast<ptrdiff_t>(context_->getWidth()) * 4,
                            context_->getWidth(), context_->getHeight()};
    window_->present(rows, rect.left, rect.top, rect.getWidth(), rect.getHeight());
}

void CFrame::onPaint()
{
    // Pending damage is drawn first, so the full copy below already contains it.
    drawPending();
    present(size);
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView_)
        return;
    CView* previous = focusView_;
    // Switched before the old view is told, so a call to setFocusView from its looseFocus sees the
    // new state. The keyboard choice below reads focusView_ again and so follows such a nested
    // change.
    focusView_ = view;
    if (previous != nullptr)
        previous->looseFocus();
    if (window_ == nullptr)
        return;
    if (focusView_ != nullptr)
        window_->takeKeyboardFocus();
    else
        window_->giveBackKeyboardFocus();
}

void CFrame::viewRemoved(CView* view)
{
    if (view == focusView_)
        setFocusView(nullptr);
}

uint32_t CFrame::getTicks() const
{
    if (clock_ != nullptr)
        return clock_->ticks();
    return os::TickCount();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A press outside the view that has the focus ends its editing.
    if (focusView_ != nullptr)
    {
        CRect focusRect = focusView_->getViewSize();
        if (!focusView_->localToFrame(focusRect).isInside(where))
            setFocusView(nullptr);
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseMoved(where, buttons);
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    // -1 tells the caller that no view had the focus to take the key.
    return focusView_ != nullptr ? focusView_->onKeyDown(keyCode) : -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    return focusView_ != nullptr ? focusView_->onKeyUp(keyCode) : -1;
}

bool CFrame::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CFrame") == 0) || CViewContainer::isTypeOf(type);
}

CButtonState CFrame::ButtonsOf(uint32_t layerButtons)
{
    static constexpr struct
    {
        uint32_t layer;
        CButtonState kit;
    } kBits[] = {
        {os::x11::kButtonLeft, kLButton},      {os::x11::kButtonMiddle, kMButton},
        {os::x11::kButtonRight, kRButton},     {os::x11::kModifierShift, kShift},
        {os::x11::kModifierControl, kControl}, {os::x11::kModifierAlt, kAlt},
        {os::x11::kDoubleClick, kDoubleClick},
    };
    // Bits without a row in the table are dropped. Left button with shift gives kLButton | kShift,
    // 2 + 16 = 18.
    CButtonState buttons = 0;
    for (const auto& bit : kBits)
        if (layerButtons & bit.layer)
            buttons |= bit.kit;
    return buttons;
}

void CFrame::onMouseDown(const os::x11::MouseEvent& event)
{
    // One gesture at a time: a second button pressed during a drag is not a press of its own.
    if (gestureButton_ != 0 ||
        (event.changed & (os::x11::kButtonLeft | os::x11::kButtonMiddle | os::x11::kButtonRight)) == 0)
        return;
    CPoint where(event.x, event.y);
    onMouseDown(where, ButtonsOf(event.buttons));
    // Without a view that took the press no gesture starts, and the moves and release that follow
    // are ignored.
    if (getMouseDownView() != nullptr)
    {
        gestureButton_ = event.changed;
    }
}

void CFrame::onMouseUp(const os::x11::MouseEvent& event)
{
    if (gestureButton_ == 0 || event.changed != gestureButton_)
        return;
    // Cleared before the view hears of the release, so code it runs from there finds no gesture
    // open.
    gestureButton_ = 0;
    CPoint where(event.x, event.y);
    // The view gets the released button plus the modifiers; other buttons still held are masked
    // out.
    onMouseUp(where, ButtonsOf(event.changed | (event.buttons & os::x11::kAnyModifier)));
}

void CFrame::onMouseMoved(const os::x11::MouseEvent& event)
{
    if (gestureButton_ == 0)
        return;
    CPoint where(event.x, event.y);
    onMouseMoved(where, ButtonsOf(event.buttons));
}

void CFrame::endGesture()
{
    gestureButton_ = 0;
    if (getMouseDownView() != nullptr)
        releaseMouseDownView();
}

void CFrame::onWheel(const os::x11::WheelEvent& event)
{
    CViewContainer::onWheel(CPoint(event.x, event.y), event.distance, ButtonsOf(event.buttons));
}

void CFrame::onKeyDown(const os::x11::KeyEvent& event)
{
    // A named key, or one without text, is passed on as a single key.
    if (event.virtualKey != os::x11::kKeyNone || event.text.empty())
    {
        VstKeyCode key{event.character, event.virtualKey, event.modifiers};
        onKeyDown(key);
        return;
    }
    // A composed text arrives as one event: each of its characters is a key of its own.
    for (const char* text = event.text.c_str(); *text != 0;)
    {
        // NextCodePoint moves text forward, which is the loop's only step; "ab" becomes two keys,
        // each with virtual key 0.
        VstKeyCode key{static_cast<VstInt32>(os::NextCodePoint(text)), 0, event.modifiers};
        onKeyDown(key);
    }
}

void CFrame::onKeyUp(const os::x11::KeyEvent& event)
{
    VstKeyCode key{event.character, event.virtualKey, event.modifiers};
    onKeyUp(key);
}

void CFrame::onFocusOut()
{
    setFocusView(nullptr);
}

void CFrame::onWindowGone()
{
    // Ended here rather than left to a release event: a gestureButton_ that stayed set would block
    // every later press.
    endGesture();
    setFocusView(nullptr);
}

} // namespace VSTGUI
