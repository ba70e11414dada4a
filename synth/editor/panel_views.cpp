#include "synth/editor/panel_views.h"

#include "synth/editor/label.h"

#include <cstdio>

namespace VSTGUI
{

CPanelView::CPanelView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CViewContainer(rect, frame), listener(listener)
{
    setTransparency(true);
}

void VoiceCountDisplay(CTopBarView* topBar, int32_t activeVoices, int32_t maxVoices)
{
    if (topBar == nullptr)
        return;
    char text[32];
    if (topBar->activeVoicesLabel != nullptr)
    {
        std::snprintf(text, sizeof text, "%3d  /", static_cast<int>(activeVoices));
        topBar->activeVoicesLabel->setText(text);
    }
    if (topBar->maxVoicesLabel != nullptr)
    {
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(maxVoices));
        topBar->maxVoicesLabel->setText(text);
    }
}

} // namespace VSTGUI
