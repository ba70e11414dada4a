#pragma once
// The top view of the editor: a view container that holds the editor-wide state its views ask
// for (the editor, the focus view, the view under the mouse) and stands between the view tree
// and the plug-in window: what views invalidate goes to the window, and the pointer and clock
// come from it.
//
// The frame is attached to itself from construction, so a view added to it is attached at once.
//
// Threads and lifetime: GUI thread only. The editor and the window are not owned and outlive the
// frame; a frame without a window draws into memory and invalidates nothing.

#include "effect/gui/view_container.h"

#include <cstdint>

namespace Tessim
{

class CDrawContext;
class PixelMap;
class PlatformWindow;
class RenderContext;
class VSTGUIEditorInterface;

class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor, PlatformWindow* window = nullptr);
    ~CFrame() override;

    void invalidRect(const CRect& rect) override;
    // The whole window repainted.
    void invalid() override;
    VSTGUIEditorInterface* getEditor() const override;
    bool isTypeOf(const char* className) const override;
    // No part of the editor copies a frame: a copy could only share its window.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override;

    virtual bool isOpen() const;
    // The dirty views are invalidated, while the frame is open.
    virtual void idle();
    // The editor's idle work (during mouse tracking and drags).
    virtual void doIdleStuff();
    virtual uint32_t getTicks() const;
    // The pointer in frame coordinates; false when the window cannot tell.
    virtual bool getCurrentMouseLocation(CPoint& where);
    // Nothing for the current focus view, nor while a change of focus is under way (a
    // looseFocus that sets the focus again).
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const;
    // A view leaving the tree stops being the focus view or the one under the mouse.
    virtual void onViewRemoved(CView* view);
    virtual void setOpenFlag(bool open) { openFlag = open; }
    virtual bool getOpenFlag() const { return openFlag; }

    PlatformWindow* getWindow() const { return window; }
    // The frame's back buffer and its render context; null while it has none, and a draw
    // context for the frame then makes its own.
    RenderContext* getRenderContext() const { return renderContext; }
    PixelMap* getPixelMap() const { return pixelMap; }
    // A new context for the frame and its window, with one reference for the caller to forget.
    CDrawContext* createDrawContext();

protected:
    VSTGUIEditorInterface* editor;
    PlatformWindow* window;
    CView* focusView = nullptr;
    CView* mouseOverView = nullptr;
    bool openFlag = true;
    RenderContext* renderContext = nullptr;
    PixelMap* pixelMap = nullptr;
};

} // namespace Tessim
