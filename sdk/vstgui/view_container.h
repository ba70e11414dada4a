#pragma once
// CViewContainer: a view that holds views. Its children's rectangles lie in its own coordinates
// (its top-left corner is their origin); it draws its background (a bitmap, else unless it is
// transparent its colour), then its children in the order they were added, each clipped to
// itself and to the container; the mouse goes to the front-most child under it (edges included,
// CRect::isInside) that takes it.
//
// Ownership: addView takes over the caller's reference to the child; removeView gives it back
// (withForget false) or drops it; the destructor drops every child's. A child that is removed
// while it holds the mouse is told the release first, so a gesture it began always ends.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/color.h"
#include "sdk/vstgui/view.h"

#include <vector>

namespace VSTGUI
{

class CViewContainer : public CView
{
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children_.size()); }
    CView* getView(int32_t index) const;

    void setBackgroundColor(const CColor& color) { backgroundColor_ = color; }
    const CColor& getBackgroundColor() const { return backgroundColor_; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* type) const override;
    bool isContainer() const override { return true; }

    // Calls visit(view) for every view inside, children before grandchildren's siblings (depth
    // first, in drawing order), the detached ones excluded.
    template <typename Visit> void forEachView(Visit&& visit) const
    {
        for (CView* child : children_)
        {
            visit(child);
            if (child->isContainer())
                static_cast<CViewContainer*>(child)->forEachView(visit);
        }
    }

    // The view that took the last press and gets its moves and release, null when none.
    CView* getMouseDownView() const { return mouseDownView_; }

protected:
    // Ends the gesture of the view holding the mouse with a release where it last was.
    void releaseMouseDownView();

private:
    void drawBackground(CDrawContext* context);

    std::vector<CView*> children_;
    CColor backgroundColor_ = kBlackCColor;
    CView* mouseDownView_ = nullptr;
    CPoint lastMousePoint_;
    CButtonState lastMouseButtons_ = 0;
};

} // namespace VSTGUI
