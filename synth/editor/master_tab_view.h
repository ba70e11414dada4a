#pragma once
// CMasterTabView: the central display. It holds the program browser (bank buttons, program menu,
// renaming, previous and next, preset menu), the four status lines and nine pages of which one
// is shown: the eight effect pages, each with its tab and on/off switch, and the about page.
//
// The view listens to its own tabs, bank buttons and rename switch; every other control reports
// straight to the editor. A page or bank chosen goes to the editor through a hidden control
// (tags 1005 and 1007); the page changes only when the editor calls setPage back, after the
// plug-in stored it.
//
// Ownership: besides the container's reference to what is attached, the view holds one reference
// of its own to everything it attaches and detaches while it lives (the pages, the name edit,
// the copy and paste buttons) and to the controls it never attaches (the hidden page and bank
// controls, the about page's tab); it releases each once when it goes, attached or not.
//
// Threads: the host's GUI thread. Lifetime: built by the editor when its window opens.

#include "sdk/vstgui/control.h"
#include "synth/editor/fx_views.h"

namespace VSTGUI
{

class CLabel;
class CNoteButton;
class COnOffButton;
class COptionMenuFix;
class CSwitchButton;
class CTabBarButton;
class CTextEdit;

class CMasterTabView : public CPanelView, public CControlListener
{
public:
    static constexpr int32_t kPageCount = 9;
    static constexpr int32_t kEffectPageCount = 8;
    static constexpr int32_t kAboutPage = 8;
    static constexpr int32_t kBankCount = 4;
    // The view's own controls: the tabs carry their page, the bank buttons 11 to 14.
    static constexpr int32_t kFirstBankTag = 11;
    static constexpr int32_t kRenameTag = 15;
    static constexpr int32_t kPageCommand = 1005;
    static constexpr int32_t kBankCommand = 1007;
    // The preset menu's entries, in order.
    static constexpr int32_t kPresetEntryCount = 14;
    static const char* const kPresetEntries[kPresetEntryCount];

    CMasterTabView(const CRect& rect, CFrame* frame, CControlListener* listener);
    ~CMasterTabView() override;

    // Shows page 0 to 8 and lights its tab (the page shown before is put aside); the copy and
    // paste buttons come back above an effect page and stay away from the about page. Other
    // numbers change nothing.
    void setPage(int32_t page);
    // Lights the button of bank 0 to 3; other numbers change nothing.
    void setBank(int32_t bank);

    // The tabs, the bank buttons and the rename switch.
    void valueChanged(CControl* control) override;
    // The name edit losing the focus ends the renaming. Answers notified only for the
    // container check.
    CMessageResult notify(CView* sender, const char* message) override;

    COnOffButton* pageControl = nullptr;
    COnOffButton* bankControl = nullptr;
    // Pages 0 to 7; the about page's tab has no place and is never attached.
    CTabBarButton* pageTabs[kPageCount] = {};
    // One attached at a time.
    CPanelView* pages[kPageCount] = {};
    CFXArpView* arpView = nullptr;
    CFXDistView* distView = nullptr;
    CFXPhaserView* phaserView = nullptr;
    CFXChorusView* chorusView = nullptr;
    CFXEQView* eqView = nullptr;
    CFXDelayView* delayView = nullptr;
    CFXReverbView* reverbView = nullptr;
    CFXCompView* compView = nullptr;
    CFXAboutView* aboutView = nullptr;
    // -1 before the first.
    int32_t currentPage = -1;
    CTabBarButton* bankButtons[kBankCount] = {};
    // -1 before the first.
    int32_t currentBank = -1;
    // Name, "=", display text and unit of a parameter, or a message in the first line.
    CLabel* statusLines[4] = {};
    COptionMenuFix* programMenu = nullptr;
    CSwitchButton* renameSwitch = nullptr;
    // Attached only while renaming.
    CTextEdit* nameEdit = nullptr;
    COptionMenuFix* presetMenu = nullptr;
    CSwitchButton* effectSwitches[kEffectPageCount] = {};
    // Attached only while an effect page is shown.
    CNoteButton* copyButton = nullptr;
    CNoteButton* pasteButton = nullptr;
    CNoteButton* previousButton = nullptr;
    CNoteButton* nextButton = nullptr;

private:
    // Attaches (above everything) or detaches a view the display holds a reference of its own to.
    void attach(CView* view);
    void detach(CView* view);
    void startRenaming();
};

} // namespace VSTGUI
