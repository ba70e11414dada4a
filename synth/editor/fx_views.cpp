#include "synth/editor/fx_views.h"

#include "sdk/vstgui/frame.h"

namespace VSTGUI
{

namespace
{

constexpr CRect kStepGridRect(58, 74, 228, 112);

} // namespace

CFXStepView::CFXStepView(const CRect& rect, CFrame* frame, CControlListener* listener, int32_t holdTagBase,
                         int32_t transposeTagBase, int32_t velocityTagBase)
    : CPanelView(rect, frame, listener), holdTagBase(holdTagBase), transposeTagBase(transposeTagBase),
      velocityTagBase(velocityTagBase)
{
}

CFXArpView::CFXArpView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener),
      stepView1(new CFXStepView(kStepGridRect, frame, listener, 149, 165, 181)),
      stepView2(new CFXStepView(kStepGridRect, frame, listener, 157, 173, 189))
{
}

CFXArpView::~CFXArpView()
{
    // The attached grid also holds the container's reference, which the container drops.
    removeView(stepView1, true);
    removeView(stepView2, true);
    stepView1->forget();
    stepView2->forget();
}

void CFXArpView::setStepPage(float value)
{
    if (shownPage == 1)
        removeView(stepView1, true);
    else if (shownPage == 2)
        removeView(stepView2, true);
    CFXStepView* shown = value >= 0.5f ? stepView2 : stepView1;
    shown->remember(); // the container's reference
    addView(shown);
    shownPage = value >= 0.5f ? 2 : 1;
    setDirty(true);
    invalid();
}

} // namespace VSTGUI
