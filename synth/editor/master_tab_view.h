#pragma once
// CMasterTabView: the central display. It holds nine pages of which one is shown (the eight
// effect pages and the about page), the bank shown, the program menu and the four status lines.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens; it owns
// its pages, shown or not, and releases each once when it goes.

#include "synth/editor/fx_views.h"

namespace VSTGUI
{

class CLabel;
class COptionMenuFix;

class CMasterTabView : public CPanelView
{
public:
    static constexpr int32_t kPageCount = 9;
    static constexpr int32_t kAboutPage = 8;
    static constexpr int32_t kBankCount = 4;

    CMasterTabView(const CRect& rect, CFrame* frame, CControlListener* listener);
    ~CMasterTabView() override;

    // Shows page 0 to 8 (the one shown before is put aside); other numbers change nothing.
    void setPage(int32_t page);
    // Marks bank 0 to 3 as the one shown; other numbers change nothing.
    void setBank(int32_t bank);

    // Held by the view (each with the reference it was made with); one attached at a time.
    CPanelView* pages[kPageCount];
    CFXArpView* arpView;
    int32_t currentPage = -1;
    int32_t currentBank = -1;

    // The program menu, null until the display carries it.
    COptionMenuFix* programMenu = nullptr;
    // Name, "=", display text and unit of a parameter, or a message in the first line.
    CLabel* statusLines[4] = {};
};

} // namespace VSTGUI
