#pragma once
// The pages of the central display: the arpeggiator with its two step grids, the seven effect
// pages and the about page, each a panel at the place the central display gives it.
//
// Threads: the host's GUI thread. Lifetime: built with the central display, which owns them.

#include "synth/editor/about_view.h"
#include "synth/editor/panel_views.h"

namespace VSTGUI
{

// Eight steps of the arpeggiator: their hold, transpose and velocity controls carry the tags
// from the three first tags on.
class CFXStepView : public CPanelView
{
public:
    CFXStepView(const CRect& rect, CFrame* frame, CControlListener* listener, int32_t holdTagBase,
                int32_t transposeTagBase, int32_t velocityTagBase);

    const int32_t holdTagBase;
    const int32_t transposeTagBase;
    const int32_t velocityTagBase;
};

class CFXArpView : public CPanelView
{
public:
    CFXArpView(const CRect& rect, CFrame* frame, CControlListener* listener);
    // Both grids go with the page, the one shown and the one not.
    ~CFXArpView() override;

    // Shows steps 1 to 8 below 0.5, else 9 to 16; the other grid is put aside with its values.
    void setStepPage(float value);

    // Held by the page (each with the reference it was made with), attached one at a time.
    CFXStepView* stepView1;
    CFXStepView* stepView2;
    // 0 none yet, 1 steps 1 to 8, 2 steps 9 to 16.
    int32_t shownPage = 0;
};

class CFXDistView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXPhaserView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXChorusView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXEQView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXDelayView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXReverbView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

class CFXCompView : public CPanelView
{
public:
    using CPanelView::CPanelView;
};

} // namespace VSTGUI
