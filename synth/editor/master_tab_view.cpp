#include "synth/editor/master_tab_view.h"

#include "sdk/vstgui/text_edit.h"
#include "synth/editor/buttons.h"
#include "synth/editor/label.h"
#include "synth/editor/option_menu_fix.h"
#include "synth/editor/panel_builder.h"

#include <cstring>

namespace VSTGUI
{

namespace
{

// The display's text: the kit's 12-pixel font in the display's ink over a lighter shadow.
constexpr TextLook DisplayLook(CHoriTxtAlign align, int32_t style)
{
    TextLook look;
    look.font = KitFont::kNormal;
    look.fontColor = MakeCColor(70, 75, 130);
    look.shadowColor = MakeCColor(150, 170, 170);
    look.align = align;
    look.style = kShadowText | style;
    look.transparent = true;
    return look;
}
constexpr TextLook kStatusLook = DisplayLook(kCenterText, 0);
constexpr TextLook kStatusValueLook = DisplayLook(kRightText, 0);
constexpr TextLook kProgramMenuLook = DisplayLook(kCenterText, kCheckStyle);
constexpr TextLook kNameEditLook = DisplayLook(kCenterText, 0);
// Only the artwork below the menu shows; its list opens with the entries.
constexpr TextLook kPresetMenuLook = DisplayLook(kCenterText, kNoTextStyle);

constexpr int32_t kProgramsPerColumn = 32;
// "%.3d: " before each program's name in the program menu.
constexpr size_t kEntryNumberChars = 5;

// The effect switches' parameters, in page order.
constexpr int32_t kEffectSwitchTags[CMasterTabView::kEffectPageCount] = {217, 221, 223, 218,
                                                                         222, 220, 224, 219};
constexpr int32_t kFirstTabPicture = 10023;
constexpr int32_t kEffectSwitchPicture = 10031;
constexpr int32_t kFirstBankPicture = 10062;
constexpr int32_t kRenamePicture = 10066;

} // namespace

const char* const CMasterTabView::kPresetEntries[kPresetEntryCount] = {
    "Load Preset (.fxp)",
    "Save Preset (.fxp)",
    "Load Bank (.fxb)",
    "Save Bank (.fxb)",
    "-",
    "Copy Preset",
    "Paste Preset",
    "Insert Preset",
    "Delete Preset",
    "Init Preset",
    "Randomize Preset",
    "Reset Preset",
    "-",
    "About",
};

CMasterTabView::CMasterTabView(const CRect& rect, CFrame* frame, CControlListener* listener)
    : CPanelView(rect, frame, listener)
{
    using namespace settings;
    // Three kinds of control by whom they report to: nobody (the hidden carriers, handed to the
    // editor by hand), this view, and the editor.
    PanelBuilder toNobody(*this, nullptr);
    PanelBuilder toView(*this, this);
    PanelBuilder toEditor(*this, listener);
    const CRect none(0, 0, 0, 0);

    const ControlRow carriers[] = {
        {pageControl, none, 0, kPageCommand, kNotAttached},
        {bankControl, none, 0, kBankCommand, kNotAttached},
    };
    toNobody.add(carriers);
    for (int32_t k = 0; k < kEffectPageCount; ++k)
        toView.add(ControlRow{pageTabs[k], CRect(26, 48 + 16 * k, 101, 65 + 16 * k), kFirstTabPicture + k, k,
                              kPlain});
    // The about page is reached only through the preset menu.
    toView.add(ControlRow{pageTabs[kAboutPage], none, 0, kAboutPage, kNotAttached});

    // The pages' places in the display; put aside until setPage shows one.
    pages[0] = arpView = new CFXArpView(CRect(103, 55, 333, 169), frame, listener);
    pages[1] = distView = new CFXDistView(CRect(143, 69, 281, 165), frame, listener);
    pages[2] = phaserView = new CFXPhaserView(CRect(102, 51, 332, 177), frame, listener);
    pages[3] = chorusView = new CFXChorusView(CRect(112, 53, 327, 173), frame, listener);
    pages[4] = eqView = new CFXEQView(CRect(109, 64, 339, 164), frame, listener);
    pages[5] = delayView = new CFXDelayView(CRect(103, 53, 339, 173), frame, listener);
    pages[6] = reverbView = new CFXReverbView(CRect(126, 54, 321, 179), frame, listener);
    pages[7] = compView = new CFXCompView(CRect(110, 77, 332, 147), frame, listener);
    pages[8] = aboutView = new CFXAboutView(CRect(125, 53, 317, 176), frame, listener);

    const ControlRow banks[] = {
        {bankButtons[0], CRect(10, 8, 26, 27), kFirstBankPicture, kFirstBankTag, kPlain},
        {bankButtons[1], CRect(26, 8, 42, 27), kFirstBankPicture + 1, kFirstBankTag + 1, kPlain},
        {bankButtons[2], CRect(42, 8, 58, 27), kFirstBankPicture + 2, kFirstBankTag + 2, kPlain},
        {bankButtons[3], CRect(58, 8, 75, 27), kFirstBankPicture + 3, kFirstBankTag + 3, kPlain},
    };
    toView.add(banks);
    const ControlRow lines[] = {
        {statusLines[0], CRect(100, 28, 230, 45), 0, 0, Text(kStatusLook, "Welcome To Marvane1")},
        {statusLines[1], CRect(230, 28, 240, 45), 0, 0, Text(kStatusLook, "=")},
        {statusLines[2], CRect(240, 28, 310, 45), 0, 0, Text(kStatusValueLook, "20340829")},
        {statusLines[3], CRect(313, 28, 343, 45), 0, 0, Text(kStatusLook, "Hz")},
    };
    toNobody.add(lines);
    toEditor.add(ControlRow{programMenu, CRect(88, 8, 330, 25), 0, 1035,
                            Text(kProgramMenuLook) + ItemsPerColumn(kProgramsPerColumn)});
    toView.add(ControlRow{renameSwitch, CRect(75, 8, 90, 27), kRenamePicture, kRenameTag, kToggle});
    const ControlRow browser[] = {
        {nameEdit, CRect(91, 8, 330, 25), 0, 1036, Text(kNameEditLook) + kNotAttached},
        {presetMenu, CRect(10, 28, 92, 45), 0, 1037, Text(kPresetMenuLook) + Entries(kPresetEntries)},
    };
    toEditor.add(browser);
    for (int32_t k = 0; k < kEffectPageCount; ++k)
        toEditor.add(ControlRow{effectSwitches[k], CRect(10, 48 + 16 * k, 28, 66 + 16 * k),
                                kEffectSwitchPicture, kEffectSwitchTags[k], kToggle});
    const ControlRow buttons[] = {
        {copyButton, CRect(319, 50, 332, 63), 10056, 1009, kPushButton + kNotAttached},
        {pasteButton, CRect(331, 50, 344, 63), 10057, 1010, kPushButton + kNotAttached},
        {previousButton, CRect(331, 8, 346, 17), 10060, 1033, kPushButton},
        {nextButton, CRect(331, 17, 346, 27), 10061, 1034, kPushButton},
    };
    toEditor.add(buttons);
}

CMasterTabView::~CMasterTabView()
{
    // What is attached goes with the container's references; each view held here also has
    // this view's own, released once whether it is shown or not.
    removeAll(true);
    for (CPanelView* page : pages)
        page->forget();
    CView* held[] = {pageControl, bankControl, pageTabs[kAboutPage], nameEdit, copyButton, pasteButton};
    for (CView* view : held)
        view->forget();
}

void CMasterTabView::attach(CView* view)
{
    if (isChild(view))
        return;
    view->remember(); // the container's reference
    addView(view);
}

void CMasterTabView::detach(CView* view)
{
    if (isChild(view))
        removeView(view, true); // the view's own reference stays
}

void CMasterTabView::setPage(int32_t page)
{
    if (page < 0 || page >= kPageCount)
        return;
    const int32_t previous = currentPage;
    currentPage = page;
    if (previous >= 0 && previous != page)
        pageTabs[previous]->setValue(0.0f);
    pageTabs[page]->setValue(1.0f);
    if (previous != page)
    {
        if (previous >= 0)
            detach(pages[previous]);
        attach(pages[page]);
    }
    // Above the page, unless it is the about page.
    detach(copyButton);
    detach(pasteButton);
    if (page != kAboutPage)
    {
        attach(copyButton);
        attach(pasteButton);
    }
    setDirty(true);
    invalid();
}

void CMasterTabView::setBank(int32_t bank)
{
    if (bank < 0 || bank >= kBankCount)
        return;
    const int32_t previous = currentBank;
    currentBank = bank;
    if (previous >= 0 && previous != bank)
        bankButtons[previous]->setValue(0.0f);
    bankButtons[bank]->setValue(1.0f);
}

void CMasterTabView::valueChanged(CControl* control)
{
    if (control == nullptr)
        return;
    const int32_t tag = control->getTag();
    if (tag >= 0 && tag < kPageCount)
    {
        // The plug-in stores the page and the editor shows it when the plug-in answers.
        if (tag != currentPage && listener != nullptr)
        {
            pageControl->setValue(static_cast<float>(tag));
            listener->valueChanged(pageControl);
        }
        return;
    }
    if (tag >= kFirstBankTag && tag < kFirstBankTag + kBankCount)
    {
        const int32_t bank = tag - kFirstBankTag;
        if (bank == currentBank)
            return;
        setBank(bank);
        if (listener != nullptr)
        {
            bankControl->setValue(static_cast<float>(bank));
            listener->valueChanged(bankControl);
        }
        return;
    }
    if (tag == kRenameTag)
    {
        if (renameSwitch->getValue() > 0.5f)
            startRenaming();
        else
            renameSwitch->setValue(0.0f);
        setDirty(true);
    }
}

void CMasterTabView::startRenaming()
{
    // The entry reads "%.3d: " and the name; an entry too short to hold the number gives an
    // empty name rather than reading past its end.
    const char* entry = programMenu->getEntry(programMenu->getCurrent());
    const bool numbered = entry != nullptr && std::strlen(entry) >= kEntryNumberChars;
    nameEdit->setText(numbered ? entry + kEntryNumberChars : "");
    attach(nameEdit);
    nameEdit->takeFocus();
}

CMessageResult CMasterTabView::notify(CView* sender, const char* message)
{
    if (message == kMsgLooseFocus && sender == nameEdit && renameSwitch->getValue() > 0.5f)
    {
        // The edit has ended: put it aside (it stays ours) and turn the switch off.
        detach(nameEdit);
        renameSwitch->setValue(0.0f);
        renameSwitch->setDirty(true);
        setDirty(true);
        invalid();
    }
    return message == kMsgCheckIfViewContainer ? kMessageNotified : kMessageUnknown;
}

} // namespace VSTGUI
