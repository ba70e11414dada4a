#pragma once
// COptionMenu: a list of text entries of which one is current (the control's value is its
// index); it shows the current entry's text and opens its list in a popup of the window layer.
// An entry "-" is a separator; an entry starting "-G" is a greyed heading, shown without those
// two characters and never chosen. The list runs down in columns of the given number of entries
// (unlimited: one column); with kCheckStyle the current entry carries a check mark.
//
// The popup holds the pointer and keyboard grabs while it is open; a click or a release on an
// entry chooses it (the value becomes its index and the listener is told), Escape or a press
// elsewhere closes it without a choice. Every way out frees the grabs (os/x11/popup.h). The
// popup is a state of the pump: onMouseDown returns at once and the choice arrives later.
//
// Threads: the host's GUI thread. Deleting the menu closes an open popup without a choice.

#include "os/x11/popup.h"
#include "sdk/vstgui/param_display.h"

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

class COptionMenu : public CParamDisplay, private os::x11::PopupClient
{
public:
    COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                int32_t style = 0);
    ~COptionMenu() override;

    // Inserts the entry before index (appends it for -1 or an index past the end).
    bool addEntry(const char* text, int32_t index = -1);
    // Replaces the text of entry index; false when there is none.
    bool setEntry(int32_t index, const char* text);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(entries_.size()); }
    // The entry's text as added, null when there is none.
    const char* getEntry(int32_t index) const;
    // The current entry: the value rounded to a whole index.
    int32_t getCurrent() const;
    bool setCurrent(int32_t index);
    void setNbItemsPerColumn(int32_t count) { itemsPerColumn_ = count; }
    int32_t getNbItemsPerColumn() const { return itemsPerColumn_; }

    // Entry index's place in the opened list (in the popup's coordinates), and the list's size.
    bool getEntryRect(int32_t index, CRect& rect);
    CPoint getPopupSize();
    bool isPopupOpen() const;

    void draw(CDrawContext* context) override;
    // The left, right or Apple button opens the list; answer 3. Other buttons answer 2.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* type) const override;

protected:
    // After a choice and the listener: changed tells whether the value moved.
    virtual void choiceTaken(bool changed);

private:
    struct Item
    {
        CRect rect;
        bool selectable;
    };

    static bool IsSeparator(const std::string& text) { return text == "-"; }
    static bool IsGreyed(const std::string& text) { return text.compare(0, 2, "-G") == 0; }
    static const char* Shown(const std::string& text)
    {
        return IsGreyed(text) ? text.c_str() + 2 : text.c_str();
    }

    void layOut();
    int32_t itemAt(int32_t x, int32_t y) const;
    void moveHighlight(int32_t step);

    void onPopupPaint(os::x11::Popup& popup, int32_t level) override;
    void onPopupPointer(os::x11::Popup& popup, const os::x11::PopupPointerEvent& event) override;
    bool onPopupKey(os::x11::Popup& popup, const os::x11::KeyEvent& event) override;
    void onPopupClosed(os::x11::Popup& popup, int32_t result) override;

    std::vector<std::string> entries_;
    int32_t itemsPerColumn_ = -1;
    std::vector<Item> items_; // the list's layout, made when it opens
    CPoint popupSize_;
    int32_t highlighted_ = -1;
    std::unique_ptr<os::x11::Popup> popup_;
    std::vector<uint8_t> popupPixels_;
};

} // namespace VSTGUI
