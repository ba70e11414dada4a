/*
 * Lays out, draws and steers a cascade of menu levels: levels[0] shows the first menu of the tree,
 * each further entry the sub-menu opened from the level before it. The window layer calls in
 * through the onPopup functions. Pointer events are resolved to an item by itemAt(), keys act on
 * the deepest level; both go through highlight(), which closes and opens deeper levels, and a
 * chosen command ends in popup->finish(). levels and the popup's windows share their indices, so
 * an entry is added or dropped together with its window. One render context serves measuring and
 * painting, and holds pixels only during a paint.
 */
#include "effect/gui/menu_popup.h"

#include "effect/gui/color.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/option_menu_scheme.h"
#include "effect/gui/pixel_map.h"
#include "effect/gui/render_context.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/tint_colors.h"

#include <algorithm>
#include <cmath>

namespace Tessim
{

namespace
{

// The popup's own look: a dark list in the editor's tint.
constexpr double kInset = 3.0; // a 1-pixel border and 2 pixels of room inside it
// The sizes from here on belong to the popup's own look. Only kArrowColumn also counts with a
// scheme, where it widens a sub-menu item to make room for the arrow.
constexpr double kItemHeight = 18.0;
constexpr double kSeparatorHeight = 7.0;
constexpr double kCheckColumn = 18.0;
constexpr double kArrowColumn = 16.0;
constexpr double kTabGap = 24.0;
constexpr CColor kBackground(38, 40, 50, 255);
constexpr CColor kBorder = TintColor200;
constexpr CColor kSeparator = TintColor120;
constexpr CColor kText(226, 227, 236, 255);
constexpr CColor kGreyedText(112, 114, 130, 255);
constexpr CColor kTitleText(161, 163, 193, 255);
constexpr CColor kHighlight(72, 80, 124, 255);
constexpr CColor kHighlightText(255, 255, 255, 255);

// The label's parts before and after its first tab.
struct LabelParts
{
    std::string before;
    std::string after;
    bool tabbed = false;
};

// "Open\tCtrl+O" gives "Open" and "Ctrl+O"; any later tab stays inside after. A label that ends in
// its tab still counts as tabbed, with an empty second part.
LabelParts Split(const std::string& label)
{
    const size_t tab = label.find('\t');
    if (tab == std::string::npos)
        return LabelParts{label, std::string(), false};
    return LabelParts{label.substr(0, tab), label.substr(tab + 1), true};
}

// Layout runs in doubles, windows take whole pixels: 17.4 gives 17, 17.5 gives 18.
int32_t Whole(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

MenuPopup::MenuPopup(MenuPopupTree tree, COptionMenuScheme* scheme, MenuPopupListener& listener)
    : tree(std::move(tree)), scheme(scheme), listener(listener)
{
    if (scheme != nullptr)
        scheme->remember();
}

MenuPopup::~MenuPopup()
{
    // Closed without a result while this object is whole.
    popup.reset();
    if (scheme != nullptr)
        scheme->forget();
}

bool MenuPopup::open(std::unique_ptr<PlatformPopup> newPopup, int32_t x, int32_t y)
{
    // A refusal here leaves a popup that is already open untouched; newPopup is destroyed with the
    // parameter.
    if (newPopup == nullptr || tree.empty() || tree.front().empty() || isOpen())
        return false;
    popup = std::move(newPopup);
    // Must exist before layOut(), which measures text through it. It is kept for later openings.
    if (renderContext == nullptr)
        renderContext.reset(new RenderContext);
    // A size of 0 means unknown: layOut() then sets no height limit, and openSubMenu() does not
    // flip to the left.
    if (!popup->screenSize(screenWidth, screenHeight))
        screenWidth = screenHeight = 0;
    Level top = layOut(0);
    levels.clear();
    armed = false;
    if (!popup->open(*this, x, y, Whole(top.size.x), Whole(top.size.y)))
    {
        popup.reset();
        return false;
    }
    // Added only once the window exists. Until then levelCount() is 0 and the onPopup handlers
    // turn down whatever comes in.
    levels.push_back(std::move(top));
    return true;
}

bool MenuPopup::isOpen() const
{
    // The popup object stays after it has closed, so the pointer alone does not tell; open()
    // relies on this to replace a closed one.
    return popup != nullptr && popup->isOpen();
}

int32_t MenuPopup::levelMenu(int32_t level) const
{
    return level >= 0 && level < levelCount() ? levels[static_cast<size_t>(level)].menu : -1;
}

CPoint MenuPopup::levelSize(int32_t level) const
{
    return level >= 0 && level < levelCount() ? levels[static_cast<size_t>(level)].size : CPoint();
}

bool MenuPopup::itemRect(int32_t level, int32_t index, CRect& rect) const
{
    if (level < 0 || level >= levelCount())
        return false;
    const Level& l = levels[static_cast<size_t>(level)];
    if (index < 0 || index >= static_cast<int32_t>(l.items.size()))
        return false;
    rect = l.items[static_cast<size_t>(index)];
    return true;
}

int32_t MenuPopup::highlighted(int32_t level) const
{
    return level >= 0 && level < levelCount() ? levels[static_cast<size_t>(level)].highlight : -1;
}

bool MenuPopup::levelOnScreen(int32_t level, CRect& rect) const
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!isOpen() || level < 0 || level >= levelCount() || !popup->levelRect(level, x, y, width, height))
        return false;
    rect = CRect(x, y, x + width, y + height);
    return true;
}

const MenuPopupItem& MenuPopup::item(int32_t level, int32_t index) const
{
    // Checks nothing: level and index must be valid. An index means the same entry in Level::items
    // and in the menu, because layOut() pushes exactly one rectangle for each item.
    return tree[static_cast<size_t>(levels[static_cast<size_t>(level)].menu)][static_cast<size_t>(index)];
}

// Layout

MenuPopup::Level MenuPopup::layOut(int32_t menu)
{
    // One pass over the items stacks them downwards from the inset; x is the left edge of the
    // current column, y the top of the next item, and bottom the lowest edge of all columns so
    // far.
    Level level;
    level.menu = menu;
    const std::vector<MenuPopupItem>& items = tree[static_cast<size_t>(menu)];
    // Measured through the popup's render context, which needs no pixels for it.
    CDrawContext measure(renderContext.get());
    measure.setFont(scheme != nullptr ? scheme->getFont() : &StartupFont4(), 0);
    // The room for items between the insets. A screen 1080 high leaves 1074, so a column takes 59
    // items of 18 (1062) and the 60th starts the next one. With no known height the limit is too
    // large to matter.
    const double tallest = screenHeight > 0 ? screenHeight - 2.0 * kInset : 1.0e9;

    double x = kInset;
    double y = kInset;
    double columnWidth = 0.0;
    double bottom = kInset;
    size_t columnFirst = 0;
    const auto endColumn = [&](size_t end)
    {
        // All items of a column get the width of its widest one, so the highlight and the pointer
        // test cover the full column.
        for (size_t i = columnFirst; i < end; ++i)
            level.items[i].right = x + columnWidth;
        x += columnWidth;
    };
    for (size_t i = 0; i < items.size(); ++i)
    {
        const MenuPopupItem& it = items[i];
        CPoint size;
        if (scheme != nullptr)
        {
            // A separator goes to the scheme as "-", here and in drawItem(), so that it is
            // measured as what is drawn.
            scheme->getItemSize(it.kind == MenuPopupItem::Separator ? "-" : it.label.c_str(), &measure, size);
            if (it.kind == MenuPopupItem::SubMenu)
                size.x += kArrowColumn;
        }
        else if (it.kind == MenuPopupItem::Separator)
        {
            size = CPoint(kCheckColumn + kArrowColumn, kSeparatorHeight);
        }
        else
        {
            // The two parts of a tabbed label are measured apart and joined by the gap: parts 60
            // and 40 wide need 18 + 60 + 16 + 24 + 40 = 158.
            const LabelParts parts = Split(it.label);
            double width = kCheckColumn + measure.getStringWidth(parts.before.c_str()) + kArrowColumn;
            if (parts.tabbed)
                width += kTabGap + measure.getStringWidth(parts.after.c_str());
            size = CPoint(std::ceil(width), kItemHeight);
        }
        // A column break, or a column as tall as the screen, starts the next column.
        if (i > 0 && (it.columnBreak || (y + size.y > kInset + tallest && y > kInset)))
        {
            // The tests above keep columns from being empty: a break on the first item is ignored,
            // and an item taller than the screen stays where it is when it already heads its
            // column.
            endColumn(i);
            level.columnStarts.push_back(x);
            columnFirst = i;
            columnWidth = 0.0;
            y = kInset;
        }
        // Right equals left for now; endColumn() sets it when the column's widest item is known.
        level.items.push_back(CRect(x, y, x, y + size.y));
        columnWidth = std::max(columnWidth, size.x);
        y += size.y;
        bottom = std::max(bottom, y);
    }
    // No item follows to end the last column. Afterwards x is its right edge: columns of 100 and
    // 80 run from 3 to 103 and 183, which makes the level 186 wide with one column start at 103.
    endColumn(items.size());
    level.size = CPoint(x + kInset, bottom + kInset);
    return level;
}

int32_t MenuPopup::itemAt(int32_t level, int32_t x, int32_t y) const
{
    const Level& l = levels[static_cast<size_t>(level)];
    // The centre of the pixel is tested, which keeps whole-numbered edges unambiguous: with an
    // item from 3 to 21, pixel 20 tests 20.5 and hits it, while pixel 21 tests 21.5 and hits the
    // next.
    const CPoint p(x + 0.5, y + 0.5);
    for (size_t i = 0; i < l.items.size(); ++i)
    {
        if (l.items[i].pointInside(p))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Navigation

void MenuPopup::closeFrom(int32_t level)
{
    // The first level is never closed here. A level past the deepest is ignored, so callers may
    // pass level + 1 without checking that it exists.
    if (level < 1 || level >= levelCount())
        return;
    popup->closeLevelsFrom(level);
    levels.resize(static_cast<size_t>(level));
}

void MenuPopup::openSubMenu(int32_t level, int32_t index)
{
    // A sub-menu place outside the tree, or an empty menu, opens nothing; the item just stays
    // highlighted.
    const MenuPopupItem& it = item(level, index);
    if (it.kind != MenuPopupItem::SubMenu || it.subMenu < 0 ||
        it.subMenu >= static_cast<int32_t>(tree.size()) || tree[static_cast<size_t>(it.subMenu)].empty())
        return;
    int32_t lx = 0, ly = 0, lw = 0, lh = 0;
    if (!popup->levelRect(level, lx, ly, lw, lh))
        return;
    Level sub = layOut(it.subMenu);
    // This reference points into levels, which push_back() below may move; it must not be used
    // after that.
    const CRect& at = levels[static_cast<size_t>(level)].items[static_cast<size_t>(index)];
    const int32_t width = Whole(sub.size.x);
    // Item edges are relative to the level's window, hence lx. With lx 1700, an item from 3 to
    // 183, a sub-menu 200 wide and a screen of 1920, the right side would end at 2083, so x
    // becomes 1700 + 3 − 200 = 1503.
    int32_t x = lx + Whole(at.right);
    // Beside the item, on the left when the right has no room.
    if (screenWidth > 0 && x + width > screenWidth)
        x = lx + Whole(at.left) - width;
    // Raised by the inset, so that the sub-menu's first item lines up with the item that opened
    // it.
    const int32_t y = ly + Whole(at.top - kInset);
    // When no window can be added, levels stays as it was and the indices still match.
    if (popup->addLevel(x, y, width, Whole(sub.size.y)) < 0)
        return;
    levels.push_back(std::move(sub));
}

void MenuPopup::highlight(int32_t level, int32_t index, bool openSub)
{
    // shown means the next level already displays this item's sub-menu. Moving the pointer within
    // the item then neither closes nor reopens it.
    const bool subMenu = index >= 0 && item(level, index).kind == MenuPopupItem::SubMenu;
    const bool shown = subMenu && levelCount() > level + 1 &&
                       levels[static_cast<size_t>(level) + 1].menu == item(level, index).subMenu;
    if (!shown)
        closeFrom(level + 1);
    // Taken after closeFrom(), which keeps this level, and not used after openSubMenu(), which may
    // move the levels.
    Level& l = levels[static_cast<size_t>(level)];
    if (l.highlight != index)
    {
        l.highlight = index;
        popup->invalidate(level);
    }
    if (subMenu && !shown && openSub)
        openSubMenu(level, index);
}

void MenuPopup::moveHighlight(int32_t step)
{
    // Works on the deepest level and needs at least one; onPopupKey() makes sure of that.
    const int32_t level = levelCount() - 1;
    const int32_t count = static_cast<int32_t>(levels.back().items.size());
    int32_t at = levels.back().highlight;
    // With nothing highlighted the search starts just outside the list, so down finds the first
    // item and up the last.
    if (at < 0)
        at = step > 0 ? -1 : count;
    for (int32_t tries = 0; tries < count; ++tries)
    {
        // Adding count keeps the sum from going negative, so the ends wrap: of 5 items, 0 up gives
        // 4 and 4 down gives 0. The loop tries each item once, so a level with nothing to choose
        // keeps its highlight.
        at = (at + step + count) % count;
        if (item(level, at).takesPointer())
        {
            // Without openSub, so the arrows can pass over a sub-menu item without opening it.
            highlight(level, at, false);
            return;
        }
    }
}

void MenuPopup::onPopupPointer(const os::x11::PopupPointerEvent& event)
{
    if (levels.empty())
        return;
    if (event.level < 0 || event.level >= levelCount())
    {
        // Off every level: the deepest one lets its highlight go.
        if (event.type == os::x11::PopupPointerEvent::Moved && levels.back().highlight >= 0)
        {
            // Only this level is cleared; the levels before it keep their highlights, which mark
            // the path to the open sub-menu.
            levels.back().highlight = -1;
            popup->invalidate(levelCount() - 1);
        }
        return;
    }
    const int32_t index = itemAt(event.level, event.x, event.y);
    // Separators, titles and greyed items count as no item: highlight() then gets −1, which clears
    // the level's highlight and closes the deeper levels.
    const int32_t taken = index >= 0 && item(event.level, index).takesPointer() ? index : -1;
    switch (event.type)
    {
    case os::x11::PopupPointerEvent::Moved:
        if (taken >= 0)
            armed = true;
        highlight(event.level, taken, true);
        break;
    case os::x11::PopupPointerEvent::Pressed:
        // A press on a level arms even when it hits no item that can be taken.
        armed = true;
        highlight(event.level, taken, true);
        break;
    case os::x11::PopupPointerEvent::Released:
        // A release on a sub-menu item leaves the popup open. Nothing after finish() touches this
        // object, as closing ends in the listener's call, which may delete it.
        if (armed && taken >= 0 && item(event.level, taken).kind == MenuPopupItem::Command)
            popup->finish(item(event.level, taken).id);
        break;
    }
}

bool MenuPopup::onPopupKey(const os::x11::KeyEvent& event)
{
    const int32_t deepest = levelCount() - 1;
    if (deepest < 0)
        return false;
    const int32_t current = levels.back().highlight;
    switch (event.virtualKey)
    {
    case os::x11::kKeyUp:
        moveHighlight(-1);
        return true;
    case os::x11::kKeyDown:
        moveHighlight(1);
        return true;
    case os::x11::kKeyLeft:
        // On the first level this closes nothing, but the key still counts as taken.
        closeFrom(deepest);
        return true;
    case os::x11::kKeyEscape:
        // closeFrom() cannot close the first level, so the key is handed back to the caller as not
        // taken.
        if (deepest == 0)
            return false;
        closeFrom(deepest);
        return true;
    case os::x11::kKeyRight:
    case os::x11::kKeyReturn:
    case os::x11::kKeyEnter:
        if (current < 0)
            return true;
        if (item(deepest, current).kind == MenuPopupItem::Command)
        {
            // The right arrow on a command is taken without effect; only Return and Enter choose.
            if (event.virtualKey != os::x11::kKeyRight)
                popup->finish(item(deepest, current).id);
            return true;
        }
        // Once the sub-menu's level is there it is the deepest, so moveHighlight() marks its first
        // item that can be taken. If it could not be opened, the highlight stays here.
        highlight(deepest, current, true);
        if (levelCount() > deepest + 1)
            moveHighlight(1);
        return true;
    default:
        return false;
    }
}

void MenuPopup::onPopupClosed(int32_t result)
{
    levels.clear();
    // Last: the listener may delete this popup.
    listener.onMenuPopupClosed(result >= 0 ? result : kCancelled);
}

// Drawing

void MenuPopup::onPopupPaint(int32_t level)
{
    if (level < 0 || level >= levelCount())
        return;
    Level& l = levels[static_cast<size_t>(level)];
    // At least 1 by 1, so that no empty pixel map is asked for. The map is kept between paints and
    // made anew only when the size differs.
    const uint32_t width = static_cast<uint32_t>(std::max(1, Whole(l.size.x)));
    const uint32_t height = static_cast<uint32_t>(std::max(1, Whole(l.size.y)));
    if (l.pixels == nullptr || l.pixels->width() != width || l.pixels->height() != height)
    {
        l.pixels.reset(new PixelMap);
        if (!l.pixels->create(width, height))
            return;
    }
    renderContext->attach(l.pixels->buffer(), width, height, l.pixels->rowBytes());
    CDrawContext context(renderContext.get());
    const CRect whole(0.0, 0.0, width, height);
    context.setClipRect(whole);
    context.setFillColor(kBackground);
    context.drawRect(whole, DrawStyleFilled);
    context.setLineWidth(1.0);
    context.setFrameColor(kBorder);
    context.drawRect(CRect(0.5, 0.5, width - 0.5, height - 0.5), DrawStyleStroked);
    context.setFrameColor(kSeparator);
    for (double x : l.columnStarts)
    {
        context.moveTo(CPoint(std::floor(x) + 0.5, kInset));
        context.lineTo(CPoint(std::floor(x) + 0.5, height - kInset));
    }
    // Must be the font layOut() measured with, or the labels would not fit their rectangles.
    context.setFont(scheme != nullptr ? scheme->getFont() : &StartupFont4(), 0);
    for (size_t i = 0; i < l.items.size(); ++i)
        drawItem(context, item(level, static_cast<int32_t>(i)), l.items[i],
                 static_cast<int32_t>(i) == l.highlight);
    popup->present(level, os::x11::PixelRows{l.pixels->buffer(), l.pixels->rowBytes(),
                                             static_cast<int32_t>(width), static_cast<int32_t>(height)});
    // Unattached again: the next level or measurement brings its own.
    renderContext->attach(nullptr, 0, 0, 0);
}

void MenuPopup::drawItem(CDrawContext& context, const MenuPopupItem& it, const CRect& rect, bool selected)
{
    const double middle = rect.top + rect.getHeight() / 2.0;
    CColor ink;
    if (scheme != nullptr)
    {
        // A scheme knows no titles: they reach it as disabled items.
        const int32_t state =
            (it.checked ? COptionMenuScheme::kItemChecked : 0) |
            (it.greyed || it.kind == MenuPopupItem::Title ? COptionMenuScheme::kItemDisabled : 0) |
            (selected ? COptionMenuScheme::kItemSelected : 0);
        scheme->drawItem(it.kind == MenuPopupItem::Separator ? "-" : it.label.c_str(), it.id, state, &context,
                         rect);
        // The scheme has drawn the item itself; ink is needed only for the sub-menu arrow below.
        ink = selected ? scheme->getSelectedTextColor() : scheme->getTextColor();
    }
    else
    {
        if (it.kind == MenuPopupItem::Separator)
        {
            context.setLineWidth(1.0);
            context.setFrameColor(kSeparator);
            context.moveTo(CPoint(rect.left + 4.0, std::floor(middle) + 0.5));
            context.lineTo(CPoint(rect.right - 4.0, std::floor(middle) + 0.5));
            return;
        }
        if (selected)
        {
            context.setFillColor(kHighlight);
            context.drawRect(rect, DrawStyleFilled);
        }
        // The order decides: a greyed item stays grey even if it is a title or selected.
        ink = it.greyed                         ? kGreyedText
              : it.kind == MenuPopupItem::Title ? kTitleText
              : selected                        ? kHighlightText
                                                : kText;
        if (it.checked)
        {
            context.setFillColor(ink);
            context.drawEllipse(CRect(rect.left + 6.0, middle - 3.0, rect.left + 12.0, middle + 3.0),
                                DrawStyleFilled);
        }
        const LabelParts parts = Split(it.label);
        // Both parts share one rectangle, aligned left and right. The width from layOut() includes
        // kTabGap, which keeps them apart.
        const CRect text(rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom);
        context.setFontColor(ink);
        context.drawString(parts.before.c_str(), text, true, TextAlignLeft);
        if (parts.tabbed)
            context.drawString(parts.after.c_str(), text, true, TextAlignRight);
    }
    if (it.kind == MenuPopupItem::SubMenu)
    {
        // Lies inside the arrow column: with the right edge at 183 it runs from 172 to the tip at
        // 177.
        const CPoint arrow[] = {CPoint(rect.right - 11.0, middle - 4.0),
                                CPoint(rect.right - 11.0, middle + 4.0), CPoint(rect.right - 6.0, middle)};
        context.setFillColor(ink);
        context.setDrawStyle(DrawStyleFilled);
        context.drawPolygon(arrow, 3, true);
    }
}

} // namespace Tessim
