#pragma once
// CFXAboutView: the last page of the central display, the maker's picture with one line under
// it that opens the maker's web page. The line is a button whose command the editor handles
// (tag 1038): a press opens the page, the release nothing.
//
// Threads: the host's GUI thread. Lifetime: built with the central display, which owns it.

#include "synth/editor/panel_views.h"

namespace VSTGUI
{

class CNoteButton;

class CFXAboutView : public CPanelView
{
public:
    CFXAboutView(const CRect& rect, CFrame* frame, CControlListener* listener);

    // A child the view owns; it works through its tag alone.
    CNoteButton* buttonLink = nullptr;
};

} // namespace VSTGUI
