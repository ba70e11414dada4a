#pragma once
// The top view of the editor: a view container that holds the editor-wide state (the modal view,
// the focus view, the view under the mouse, the cursor), routes the mouse, wheel and key events
// it is given to its views, draws the whole tree into its back buffer, hands editing and idle
// work to the editor, and owns the editor's window and the back buffer every view draws into.
//
// The frame is attached to itself from construction, so a view added to it is attached at once.
//
// The window. Given the host's window, the frame makes its own child window in it at once
// (frame_window.h): painted from the back buffer, its events become the frame's. When the host
// destroys its window first, the open flag falls; idle work, setSize, getSize and getPosition
// stop, and nothing names the window again. A frame may also be given a window someone else
// keeps (tests give a scripted one). A frame without window draws into memory and invalidates
// nothing.
//
// Threads and lifetime: GUI thread only. The editor is not owned and outlives the frame.

#include "effect/gui/platform_window.h"
#include "effect/gui/view_container.h"

#include <cstdint>
#include <memory>

namespace Tessim
{

class CDrawContext;
class CFrame;
class FrameWindow;
class PixelMap;
class RenderContext;
class VSTGUIEditorInterface;

// Told when the view under the mouse changes; the effect's editor sets none.
class CMouseObserver
{
public:
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;

protected:
    ~CMouseObserver() = default;
};

class CFrame : public CViewContainer
{
public:
    // The frame of an editor that opens in the host's window parentWindow (the X window id in a
    // pointer, as a VST 2.4 host hands it over): its child window and back buffer are made at
    // once, of the size's width and height. Without parent, or a parent that is no window, it
    // has neither.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    // A frame over a window its caller keeps alive, with a back buffer of its size; without
    // window it has neither.
    CFrame(const CRect& size, VSTGUIEditorInterface* editor, PlatformWindow* window = nullptr);
    ~CFrame() override;

    // The whole tree into the context (a context of its own for the call when none is given),
    // clipped to updateRect.
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void draw(CDrawContext* context) override;
    void invalidRect(const CRect& rect) override;
    // The whole window repainted.
    void invalid() override;
    // Resizes the frame and its window (setSize); the invalidate flag is not used.
    void setViewSize(const CRect& rect, bool invalidate = true) override;

    // A press first ends the mouse-over view's hover; with a modal view only it may take the
    // press, and nothing else gets it.
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    // Tells the views under the mouse when they are entered and left.
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    // The first direct child under the point that takes the step becomes the mouse-down view: it
    // gets the moves until a button is pressed or released. The axis is not passed on.
    bool onWheel(const CPoint& where, const int32_t& axis, const float& distance,
                 const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    // The focus view first, then the modal view; Tab (Shift+Tab backwards) moves the focus.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    // A tracking loop: after a press it handles, moves until a button held at the start is
    // released, the window is gone or the pointer can no longer be told, then the release.
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    CView* getViewUnderMouse() override;
    // Within the modal view when there is one; from a view inside a container, the search goes
    // on in the enclosing containers.
    bool advanceNextFocusView(CView* oldFocus, bool reverse = false) override;

    VSTGUIEditorInterface* getEditor() const override;
    bool isTypeOf(const char* className) const override;
    // No part of the editor copies a frame: a copy could only share its window.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override;

    virtual bool isOpen() const;
    // Destroys the window the frame made in the host's window and its back buffer now, and the
    // open flag falls; the frame and its views stay (a closed editor keeps its frame so).
    // Nothing for a frame without a window of its own.
    void closeWindow();
    // Controls take the parameter changes that arrived off the GUI thread, then the dirty views
    // are invalidated, while the frame is open.
    virtual void idle();
    // The editor's idle work (during mouse tracking and drags), then the paint it asked for.
    virtual void doIdleStuff();
    virtual uint32_t getTicks() const;
    // The editor's knob mode; 0 without editor.
    virtual int32_t getKnobMode() const;
    // Moving the window is not supported.
    virtual bool setPosition(double x, double y);
    // The top-left of the window on the screen; false when it is not open or cannot be told.
    virtual bool getPosition(double& x, double& y) const;
    // Resizes the frame and its window and asks the host, through the editor, to fit its own
    // window around it. False when not open, or for the size the frame has.
    virtual bool setSize(double width, double height);
    // The window's rectangle in the host's window; false when not open or without window.
    virtual bool getSize(CRect& rect) const;
    virtual bool getSize(CRect* rect) const;
    // False for a view while there is a modal view, and for a view that is attached; null ends
    // the modal view.
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const;
    virtual void beginEdit(int32_t tag);
    virtual void endEdit(int32_t tag);
    // The pointer in frame coordinates; false when the window cannot tell.
    virtual bool getCurrentMouseLocation(CPoint& where);
    virtual bool getCurrentLocation(CPoint& where);
    // The buttons and modifiers held now (MouseLeft ... ModifierAlt); 0 without window.
    virtual int32_t getCurrentMouseButtons();
    // A CCursorType; the cursor shown before the first call is kept and comes back for the
    // other numbers (0, 7, ...) and at the frame's end.
    virtual void setCursor(int32_t type);
    // Nothing for the current focus view, nor while a change of focus is under way (a
    // looseFocus that sets the focus again).
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const;
    // A view leaving the tree stops being the focus view or the one under the mouse.
    virtual void onViewRemoved(CView* view);
    // No view accepts drops: only the flag is kept. False without window.
    virtual bool setDropActive(bool active);
    virtual bool isDropActive() const;
    virtual void setOpenFlag(bool open) { openFlag = open; }
    virtual bool getOpenFlag() const { return openFlag; }
    // Marks every child whose rectangle overlaps rect, touching edges included.
    virtual void setDirtyIn(const CRect& rect);
    virtual CMouseObserver* getMouseObserver() const;
    virtual void setMouseObserver(CMouseObserver* observer);

    PlatformWindow* getWindow() const { return window; }
    // The frame's back buffer and its render context; null while it has none, and a draw
    // context for the frame then makes its own.
    RenderContext* getRenderContext() const { return renderContext; }
    PixelMap* getPixelMap() const { return pixelMap; }
    // A new context for the frame and its window, with one reference for the caller to forget.
    CDrawContext* createDrawContext();

protected:
    // The child window in the host's window and the back buffer.
    bool initFrame(void* parentWindow);
    // A zero-filled back buffer of the frame's size, with a render context over it whose row 0
    // is the top row.
    void makeBackBuffer();
    void releaseBackBuffer();
    // The key to the focus view, then to the modal view; the first answer other than -1.
    int32_t offerKey(VstKeyCode& keyCode, bool down);

    VSTGUIEditorInterface* editor;
    PlatformWindow* window;
    // The window the frame made itself, behind window.
    std::unique_ptr<FrameWindow> ownWindow;
    CMouseObserver* mouseObserver = nullptr;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    CView* mouseOverView = nullptr;
    bool openFlag = true;
    bool dropActive = false;
    bool cursorSaved = false;
    int32_t currentCursor = CursorDefault;
    int32_t savedCursor = CursorDefault;
    RenderContext* renderContext = nullptr;
    PixelMap* pixelMap = nullptr;
};

} // namespace Tessim
