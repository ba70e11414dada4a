/*
 * Makes each panel's container transparent and keeps the listener for its controls.
 */
#include "synth/editor/panel_views.h"

namespace VSTGUI
{

CPanelView::CPanelView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CViewContainer(rect, frame), listener(listener)
{
    setTransparency(true);
}

} // namespace VSTGUI
