#pragma once
// CFrame: the root of an editor's views and its window. It holds the view tree, a 32-bit back
// buffer of its size that the views are drawn into, and the X11 child window (os/x11) inside the
// host's window that shows it. The window's events arrive from the layer's pump: presses, moves
// and releases go to the view under the pointer (the view that took a press gets the moves and
// the release that follow), keys go to the view that has the focus.
//
// Drawing: whatever was damaged (invalidRect) or is dirty is drawn into the back buffer at the
// next idle (or drawPending) and only those areas are copied to the window; an expose copies the
// whole buffer again.
//
// Without a host window (null, or one that is no window) the frame still draws into its buffer
// and takes events through its entry points, which is how the tests drive views headless; its
// clock can then be set.
//
// Threads: the host's GUI thread only. Lifetime: the editor owns the frame; the frame owns its
// window, buffer and children. Destroying it ends a gesture in progress (the view is told the
// release) and takes the focus away before the views go.

#include "os/x11/plugin_window.h"
#include "sdk/vstgui/view_container.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VSTGUI
{

class VSTGUIEditorInterface;

class CFrame : public CViewContainer, public os::x11::WindowClient
{
public:
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // True while the frame has a window on the screen.
    bool isOpen() const;
    VSTGUIEditorInterface* getEditor() const { return editor_; }
    // The frame's window (for popups and the keyboard focus); null without one.
    os::x11::PluginWindow* getPluginWindow() const { return window_.get(); }

    // Draws what waits to be drawn and shows it.
    void idle() { drawPending(); }
    void drawPending();
    // Damages rect (in the frame's coordinates): it is drawn at the next pass.
    void invalidRect(const CRect& rect);
    // true: the whole frame is drawn at the next pass.
    void setDirty(bool state = true) override;
    bool isDirty() const override { return !damage_.empty(); }
    void invalid() override { setDirty(true); }

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView_; }
    // A view leaves the tree: it loses the focus.
    void viewRemoved(CView* view);

    // Milliseconds of the clock the views time their moves with (the window's, or the one set).
    uint32_t getTicks() const;
    // The clock (and pointer) a test drives the views with; null brings the window's back.
    void setPointerAndClock(os::x11::PointerAndClock* clock) { clock_ = clock; }

    // Mouse entry points in the frame's coordinates (the window's events come through them).
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // Keys of the host (effEditKeyDown / KeyUp) and of the window go to the focus view.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    bool isTypeOf(const char* type) const override;

    // The back buffer: premultiplied BGRA, top row first, getWidth() * 4 bytes a row.
    const uint8_t* getBackBuffer() const { return buffer_.data(); }
    CDrawContext* getDrawContext() const { return context_; }

    // The window's events (os::x11::WindowClient).
    void onPaint() override;
    void onMouseDown(const os::x11::MouseEvent& event) override;
    void onMouseUp(const os::x11::MouseEvent& event) override;
    void onMouseMoved(const os::x11::MouseEvent& event) override;
    using CViewContainer::onWheel;
    void onWheel(const os::x11::WheelEvent& event) override;
    void onKeyDown(const os::x11::KeyEvent& event) override;
    void onKeyUp(const os::x11::KeyEvent& event) override;
    void onFocusOut() override;
    void onWindowGone() override;

    // The kit's bits of the layer's buttons and modifiers.
    static CButtonState ButtonsOf(uint32_t layerButtons);

private:
    void present(const CRect& rect);
    void endGesture();

    VSTGUIEditorInterface* editor_;
    std::vector<uint8_t> buffer_;
    CDrawContext* context_ = nullptr;
    std::unique_ptr<os::x11::PluginWindow> window_;
    std::vector<CRect> damage_;
    CView* focusView_ = nullptr;
    os::x11::PointerAndClock* clock_ = nullptr;
    // The layer's button whose press a view took (0: no gesture).
    uint32_t gestureButton_ = 0;
};

} // namespace VSTGUI
