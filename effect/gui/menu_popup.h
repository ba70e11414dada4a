#pragma once
// The popup of an option menu: the menu's entries as a tree of menus (the top one and the
// sub-menus under it), shown as cascading levels of a window layer popup. Each level lays its
// items out in columns (a column break starts a new one, and a column that would be taller
// than the screen goes on in the next), highlights the item under the pointer, opens the level
// of a sub-menu item beside it and closes deeper levels when the pointer moves to another item.
// A release on a command item chooses it; the release of the click that opened the popup
// chooses nothing unless the pointer moved onto an item first. The keys: up and down move the
// highlight, right and Return open a sub-menu, left and Escape close the deepest level (Escape
// on the first level cancels), Return chooses. Items are drawn in a look of the popup's own, or
// measured and drawn by a menu scheme when one is given.
//
// The popup is a state of the event pump: open() returns at once, and the listener hears the
// chosen command id (or -1) from the pump once the levels and the grabs are gone.
//
// Threads: GUI thread only. Lifetime: the owner (the menu) outlives its popup; it may delete the
// popup from inside the listener's call. Deleting an open popup closes it without a result.

#include "effect/gui/platform_popup.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessim
{

class CDrawContext;
class COptionMenuScheme;
class PixelMap;
class RenderContext;

struct MenuPopupItem
{
    enum Kind : int32_t
    {
        Command,
        Separator,
        SubMenu,
        // Shown, never highlighted or chosen.
        Title,
    };

    Kind kind = Command;
    // UTF-8, without the entry's prefix.
    std::string label;
    // The command id a choice reports.
    int32_t id = 0;
    // Shown in grey, never highlighted or chosen.
    bool greyed = false;
    bool checked = false;
    // The item starts a new column.
    bool columnBreak = false;
    // A sub-menu item: its menu's place in the tree.
    int32_t subMenu = -1;

    // A command to choose or a sub-menu to open.
    bool takesPointer() const { return (kind == Command || kind == SubMenu) && !greyed; }
};

// The menus of a popup; the first one is the top menu.
using MenuPopupTree = std::vector<std::vector<MenuPopupItem>>;

class MenuPopupListener
{
public:
    // The id of the chosen command, or -1 when the popup closed without a choice.
    virtual void onMenuPopupClosed(int32_t id) = 0;

protected:
    ~MenuPopupListener() = default;
};

class MenuPopup final : private PlatformPopupClient
{
public:
    static constexpr int32_t kCancelled = PlatformPopup::kCancelled;

    // The scheme, when given, is remembered while the popup lives.
    MenuPopup(MenuPopupTree tree, COptionMenuScheme* scheme, MenuPopupListener& listener);
    ~MenuPopup();
    MenuPopup(const MenuPopup&) = delete;
    MenuPopup& operator=(const MenuPopup&) = delete;

    // Opens the top menu with its top-left corner at the screen position; false, with no result
    // to follow, when the top menu is empty or the popup cannot be had.
    bool open(std::unique_ptr<PlatformPopup> popup, int32_t x, int32_t y);
    bool isOpen() const;

    const MenuPopupTree& getTree() const { return tree; }
    int32_t levelCount() const { return static_cast<int32_t>(levels.size()); }
    // The menu a level shows, -1 for no such level.
    int32_t levelMenu(int32_t level) const;
    CPoint levelSize(int32_t level) const;
    // An item's place in its level's window; false for no such level or item.
    bool itemRect(int32_t level, int32_t item, CRect& rect) const;
    // The highlighted item of a level, -1 for none.
    int32_t highlighted(int32_t level) const;
    // Where a level lies on the screen; false while the popup is not open or has no such level.
    bool levelOnScreen(int32_t level, CRect& rect) const;

private:
    struct Level
    {
        int32_t menu = 0;
        std::vector<CRect> items;
        // The left edges of the columns after the first, where a line parts them.
        std::vector<double> columnStarts;
        CPoint size;
        int32_t highlight = -1;
        std::unique_ptr<PixelMap> pixels;
    };

    void onPopupPaint(int32_t level) override;
    void onPopupPointer(const os::x11::PopupPointerEvent& event) override;
    bool onPopupKey(const os::x11::KeyEvent& event) override;
    void onPopupClosed(int32_t result) override;

    Level layOut(int32_t menu);
    const MenuPopupItem& item(int32_t level, int32_t index) const;
    int32_t itemAt(int32_t level, int32_t x, int32_t y) const;
    // Highlights index in level (-1: none), closing the levels above it unless they show the
    // sub-menu of that item; with openSub, a sub-menu item opens its level.
    void highlight(int32_t level, int32_t index, bool openSub);
    void openSubMenu(int32_t level, int32_t index);
    void closeFrom(int32_t level);
    void moveHighlight(int32_t step);
    void drawItem(CDrawContext& context, const MenuPopupItem& item, const CRect& rect, bool selected);

    MenuPopupTree tree;
    COptionMenuScheme* scheme;
    MenuPopupListener& listener;
    std::unique_ptr<PlatformPopup> popup;
    std::unique_ptr<RenderContext> renderContext;
    std::vector<Level> levels;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // A release chooses only after a press in the popup or a move onto an item.
    bool armed = false;
};

} // namespace Tessim
