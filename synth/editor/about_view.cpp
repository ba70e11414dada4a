#include "synth/editor/about_view.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

CFXAboutView::CFXAboutView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    PanelBuilder build(*this, listener);
    // The picture is 120 pixels high in a page of 123: the page stays transparent below it.
    build.background(10067, true);
    const ControlRow rows[] = {
        {buttonLink, CRect(25, 97, 165, 110), 10068, 1038, kPushButton},
    };
    build.add(rows);
}

} // namespace VSTGUI
