#pragma once
// An option menu: a display that shows its current entry and, when clicked, opens its entries
// as a popup with sub-menus, separators, greyed entries, titles, check marks and columns; the
// chosen entry becomes the value of the menu (or of the sub-menu that holds it) and the listener
// is told.
//
// Entries are texts of at most 255 bytes whose prefixes the popup reads: "-" alone is a
// separator, "-M" a sub-menu entry (the sub-menus are matched to the "-M" entries in order; one
// without a sub-menu left is not shown), "-G" a greyed entry, "-T" a title (shown, never
// chosen); the label follows the prefix. A selectable entry is any but a separator or a title.
// With prefix numbers 2, 3 or 4 a new entry starts with its position + 1 in that many digits
// ("03 text"), which the closed menu does not show. At most 1024 entries.
//
// The popup's commands are numbered over the whole tree, depth first: a menu's own entries take
// offset + their index, and the offset moves on by its entry count before its sub-menus.
//
// The popup (menu_popup.h) is a state of the event pump: a press begins an edit and opens it,
// and its result arrives later, once the popup and its grabs are gone. A choice clears the
// frame's focus, ends the edit, sets the value of the menu that holds the entry and tells the
// listener; a cancel ends the edit and clears the focus as well. A menu that leaves the tree
// while its popup is open closes it without a result (the control base ends the edit).
//
// Threads: GUI thread only. Sub-menus, the scheme and the background shown while open are
// remembered while held.

#include "effect/gui/menu_popup.h"
#include "effect/gui/param_display.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tessim
{

class COptionMenuScheme;

// Style bits of the menu (besides the display's).
enum COptionMenuStyle : int32_t
{
    // Each entry has its own check mark, toggled when it is chosen.
    MultipleCheckStyle = 0x1,
    // The popup opens at the menu's top edge instead of its bottom edge.
    PopupAtTopStyle = 0x200,
    // The current entry is shown checked.
    CheckStyle = 0x400,
};

class COptionMenu : public CParamDisplay, protected MenuPopupListener
{
public:
    static constexpr int32_t kMaxEntries = 1024;
    // An entry's buffer: 255 bytes of text and the terminator.
    static constexpr size_t kEntrySize = 256;
    static constexpr int32_t kEntriesGrowBy = 32;
    static constexpr int32_t kSubMenusGrowBy = 10;
    // With fewer entries than this, items per column break the popup into columns.
    static constexpr int32_t kMostEntriesWithColumns = 255;

    // Style 0, no listener, tag -1.
    explicit COptionMenu(const CRect& size);
    // The entries, check marks, sub-menus (remembered once more) and settings; no popup.
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() override;

    // The current entry without its number prefix, over the background shown while open when
    // the menu has the focus.
    void draw(CDrawContext* context) override;
    // The left or right button (or bit 0x80): begins an edit and opens the popup, answering 3;
    // any other press is not handled.
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    // While the popup handle is held: lets it go, tells the ancestors "LooseFocus" (until one
    // answers 1, or the frame) and invalidates the frame. A popup still open closes unchosen.
    void looseFocus() override;
    // Opens the popup below the menu (at its top with PopupAtTopStyle). A popup that cannot be
    // opened counts as cancelled.
    void takeFocus() override;
    // A menu leaving the tree closes its popup without a result.
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    // An entry index: nothing unless within the entries; it becomes the current entry (toggling
    // its check mark with MultipleCheckStyle).
    void setValue(float value) override;

    // Appends (index -1) or inserts an entry; false with 1024 entries or without memory. The
    // current entry stays the same entry.
    virtual bool addEntry(const char* text, int32_t index = -1);
    // Appends a sub-menu entry and remembers the sub-menu; false without either or when full.
    virtual bool addEntry(COptionMenu* subMenu, const char* text);
    // The current entry's index (with countSeparator) or its place among the selectable entries;
    // -1 without a current entry. Its text into text (textSize bytes, always terminated) when
    // given.
    virtual int32_t getCurrent(char* text, size_t textSize, bool countSeparator);
    // index counts every entry (with countSeparator; a separator refuses) or the selectable ones
    // (the last entry for one beyond them); false outside the entries.
    virtual bool setCurrent(int32_t index, bool countSeparator = true);
    // The entry's text into text (textSize bytes, always terminated); true without copying for a
    // null text; false outside the entries.
    virtual bool getEntry(int32_t index, char* text, size_t textSize) const;
    // At most 255 bytes; a null text changes nothing.
    virtual bool setEntry(int32_t index, const char* text);
    virtual bool removeEntry(int32_t index);
    // Every entry and sub-menu; no current entry.
    virtual bool removeAllEntry();
    virtual int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    // The first entry whose text equals text byte for byte; -1 for none.
    virtual int32_t getIndex(const char* text) const;
    virtual bool checkEntry(int32_t index, bool checked);
    virtual bool checkEntryAlone(int32_t index);
    virtual bool isCheckEntry(int32_t index) const;
    virtual void setNbItemsPerColumn(int32_t count) { itemsPerColumn = count; }
    virtual int32_t getNbItemsPerColumn() const { return itemsPerColumn; }
    virtual COptionMenuScheme* getScheme() const { return scheme; }
    virtual void setPrefixNumbers(int32_t digits) { prefixNumbers = digits; }

    // The menu's own scheme (remembered); null: the library-wide one, else the popup's own look.
    void setScheme(COptionMenuScheme* newScheme);
    // Shown instead of the background while the popup is open (remembered); may be null.
    void setBackgroundWhenOpen(CBitmap* bitmap);
    COptionMenu* getSubMenu(int32_t index) const;
    int32_t getNbSubMenus() const { return static_cast<int32_t>(subMenus.size()); }
    // The menu of the last choice, with its value as index; null and -1 without one.
    COptionMenu* getLastItemMenu(int32_t& index) const;
    int32_t getLastResult() const { return lastResult; }
    // The menu that owns a command id, with the entry's index; null when none does.
    COptionMenu* getItemMenu(int32_t id, int32_t& index, int32_t& offset);
    // Appends this menu and its sub-menus to tree, numbering the commands from offset on; the
    // menu's place in the tree.
    int32_t createMenu(MenuPopupTree& tree, int32_t& offset) const;
    // The popup while it is open (null otherwise).
    MenuPopup* getPopup() const { return popup.get(); }

protected:
    struct Entry
    {
        char text[kEntrySize];
        bool checked;
    };

    // Room for one more element, grown by step; false without memory.
    template <class T> static bool Reserve(std::vector<T>& items, int32_t step);
    void onMenuPopupClosed(int32_t id) override;
    // A popup that closed (or never opened) without a choice: the edit ends and the focus goes.
    void cancelled();
    // Opens the popup; false when it cannot be had.
    bool openPopup();
    // Where the popup opens on the screen, by the menu's place in its window.
    bool popupPosition(int32_t& x, int32_t& y) const;
    // Step 7 of a choice: the focus cleared, the edit ended, the owning menu's value set and the
    // listener told. False when no menu owns the id.
    bool choose(int32_t id);

    std::vector<Entry> entries;
    std::vector<COptionMenu*> subMenus;
    int32_t current = -1;
    CBitmap* backgroundWhenOpen = nullptr;
    int32_t lastButtons = MouseRight;
    int32_t itemsPerColumn = -1;
    int32_t lastResult = -1;
    int32_t prefixNumbers = 0;
    COptionMenu* lastMenu = nullptr;
    COptionMenuScheme* scheme = nullptr;
    std::unique_ptr<MenuPopup> popup;
    // Set from the popup's opening until the focus goes.
    bool popupHandle = false;
};

// The scheme of every menu without one of its own (remembered); null at start.
void SetDefaultOptionMenuScheme(COptionMenuScheme* scheme);
COptionMenuScheme* GetDefaultOptionMenuScheme();

} // namespace Tessim
