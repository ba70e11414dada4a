#include "synth/editor/master_tab_view.h"

#include "synth/editor/panel_builder.h"

namespace VSTGUI
{

namespace
{

// The status lines: the kit's 12-pixel font in the display's ink over a lighter shadow.
constexpr TextLook StatusLook(CHoriTxtAlign align)
{
    TextLook look;
    look.font = KitFont::kNormal;
    look.fontColor = MakeCColor(70, 75, 130);
    look.shadowColor = MakeCColor(150, 170, 170);
    look.align = align;
    look.style = kShadowText;
    look.transparent = true;
    return look;
}
constexpr TextLook kStatusLook = StatusLook(kCenterText);
constexpr TextLook kStatusValueLook = StatusLook(kRightText);

} // namespace

CMasterTabView::CMasterTabView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    PanelBuilder build(*this, listener);
    const ControlRow rows[] = {
        {statusLines[0], CRect(100, 28, 230, 45), 0, 0, Text(kStatusLook, "Welcome To Marvane1")},
        {statusLines[1], CRect(230, 28, 240, 45), 0, 0, Text(kStatusLook, "=")},
        {statusLines[2], CRect(240, 28, 310, 45), 0, 0, Text(kStatusValueLook, "20340829")},
        {statusLines[3], CRect(313, 28, 343, 45), 0, 0, Text(kStatusLook, "Hz")},
    };
    build.add(rows);
    // The pages' places in the display.
    arpView = new CFXArpView(CRect(103, 55, 333, 169), frame, listener);
    pages[0] = arpView;
    pages[1] = new CFXDistView(CRect(143, 69, 281, 165), frame, listener);
    pages[2] = new CFXPhaserView(CRect(102, 51, 332, 177), frame, listener);
    pages[3] = new CFXChorusView(CRect(112, 53, 327, 173), frame, listener);
    pages[4] = new CFXEQView(CRect(109, 64, 339, 164), frame, listener);
    pages[5] = new CFXDelayView(CRect(103, 53, 339, 173), frame, listener);
    pages[6] = new CFXReverbView(CRect(126, 54, 321, 179), frame, listener);
    pages[7] = new CFXCompView(CRect(110, 77, 332, 147), frame, listener);
    pages[8] = new CFXAboutView(CRect(125, 53, 317, 176), frame, listener);
}

CMasterTabView::~CMasterTabView()
{
    // The shown page also holds the container's reference, which the container drops.
    if (currentPage >= 0)
        removeView(pages[currentPage], true);
    for (CPanelView* page : pages)
        page->forget();
}

void CMasterTabView::setPage(int32_t page)
{
    if (page < 0 || page >= kPageCount)
        return;
    const int32_t previous = currentPage;
    currentPage = page;
    if (previous >= 0)
        removeView(pages[previous], true);
    pages[page]->remember(); // the container's reference
    addView(pages[page]);
    setDirty(true);
    invalid();
}

void CMasterTabView::setBank(int32_t bank)
{
    if (bank < 0 || bank >= kBankCount)
        return;
    currentBank = bank;
}

} // namespace VSTGUI
