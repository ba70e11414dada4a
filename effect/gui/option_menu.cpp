/*
 * Keeps a list of prefixed texts with check marks, turns it and its sub-menus into one popup tree,
 * and carries the popup's result back as a value. A press begins an edit and calls takeFocus,
 * which opens the popup; onMenuPopupClosed later passes the result to choose or cancelled, and
 * either one ends the edit. createMenu hands out command ids and getItemMenu maps them back, so
 * both must walk the tree in the same order. The popup pointer and popupHandle are the shared
 * state: the handle tells looseFocus whether there is still something to wind up.
 */
#include "effect/gui/option_menu.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/option_menu_scheme.h"
#include "effect/gui/platform_window.h"

#include "os/bounded_copy.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

COptionMenuScheme* defaultScheme = nullptr;

// The whole text must be "-"; "--" is an ordinary entry.
bool IsSeparator(const char* text)
{
    return std::strcmp(text, "-") == 0;
}

// Compares two bytes only, so the prefix passed must be two long. A text such as "-Tune" therefore
// counts as a title, labelled "une".
bool Starts(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, 2) == 0;
}

// Greyed and sub-menu entries count as selectable here; getCurrent and setCurrent both convert
// their indices by this one rule.
bool Selectable(const char* text)
{
    return !IsSeparator(text) && !Starts(text, "-T");
}

// An entry's text, cut at 255 bytes: lead, then with prefix numbers 2, 3 or 4 the number in 1, 2
// or 3 digits and a space, then the text.
void FormatEntry(char (&out)[COptionMenu::kEntrySize], const char* lead, int32_t prefixNumbers,
                 int32_t number, const char* text)
{
    // The number becomes part of the stored text: prefixNumbers 3, number 7 and "Saw" give "07
    // Saw", or "-M07 Saw" with a lead. The lead stays in front because createMenu looks for it at
    // the start.
    if (prefixNumbers >= 2 && prefixNumbers <= 4)
        std::snprintf(out, sizeof(out), "%s%0*d %s", lead, static_cast<int>(prefixNumbers - 1), number, text);
    else
        std::snprintf(out, sizeof(out), "%s%s", lead, text);
}

// Remembers the new object and forgets the old one; either may be null.
template <class T> void Replace(T*& field, T* object)
{
    // The new reference is taken before the old one goes, so passing the object already held
    // cannot drop its last reference in between.
    if (object != nullptr)
        object->remember();
    if (field != nullptr)
        field->forget();
    field = object;
}

} // namespace

void SetDefaultOptionMenuScheme(COptionMenuScheme* scheme)
{
    // The reference is held until another scheme or null is passed. Menus read the pointer as they
    // open, so a change shows at the next opening.
    Replace(defaultScheme, scheme);
}

COptionMenuScheme* GetDefaultOptionMenuScheme()
{
    return defaultScheme;
}

COptionMenu::COptionMenu(const CRect& size) : CParamDisplay(size, 0)
{
    tag = -1;
}

// The copy shares the sub-menu objects instead of cloning them. The popup handle and the last
// choice stay at their defaults, so a copy made while a popup is open starts closed.
COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other), MenuPopupListener(), entries(other.entries), subMenus(other.subMenus),
      current(other.current), lastButtons(other.lastButtons), itemsPerColumn(other.itemsPerColumn),
      prefixNumbers(other.prefixNumbers)
{
    for (COptionMenu* subMenu : subMenus)
        subMenu->remember();
    // Both fields are still null here, so Replace only takes references.
    Replace(scheme, other.scheme);
    Replace(backgroundWhenOpen, other.backgroundWhenOpen);
}

COptionMenu::~COptionMenu()
{
    // Closed without a result while the menu is whole.
    popup.reset();
    // Gives back the sub-menu references; the vector's own destructor would only drop the
    // pointers.
    removeAllEntry();
    Replace(backgroundWhenOpen, static_cast<CBitmap*>(nullptr));
    Replace(scheme, static_cast<COptionMenuScheme*>(nullptr));
}

// Growth happens ahead of the insertion, so running out of memory becomes a false return while the
// list is still unchanged. A full list of 32 entries with step 32 gets room for at least 64.
template <class T> bool COptionMenu::Reserve(std::vector<T>& items, int32_t step)
{
    if (items.size() < items.capacity())
        return true;
    try
    {
        items.reserve(items.capacity() + static_cast<size_t>(step));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

// Entries

bool COptionMenu::addEntry(const char* text, int32_t index)
{
    const int32_t count = getNbEntries();
    if (count >= kMaxEntries || !Reserve(entries, kEntriesGrowBy))
        return false;
    // An index past the end appends: index 10 with 3 entries gives position 3 and number 4.
    // Entries behind an insertion keep the numbers already in their texts.
    const int32_t position = index >= 0 ? std::min(index, count) : count;
    Entry entry{};
    FormatEntry(entry.text, "", prefixNumbers, position + 1, text != nullptr ? text : "");
    // The check marks move with their texts.
    entries.insert(entries.begin() + position, entry);
    // With entry 1 current, an insertion at 1 pushes it to 2 and current follows.
    if (index >= 0 && current >= index)
        ++current;
    // An empty menu has current -1, so its first entry becomes current without a listener call.
    if (current < 0)
        current = 0;
    return true;
}

bool COptionMenu::addEntry(COptionMenu* subMenu, const char* text)
{
    const int32_t count = getNbEntries();
    // Room in both lists is secured before either changes. A failure can then not leave a "-M"
    // entry without its sub-menu, which matters because createMenu pairs them by order alone.
    if (count >= kMaxEntries || subMenu == nullptr || text == nullptr || !Reserve(entries, kEntriesGrowBy) ||
        !Reserve(subMenus, kSubMenusGrowBy))
        return false;
    Entry entry{};
    FormatEntry(entry.text, "-M", prefixNumbers, count + 1, text);
    entries.push_back(entry);
    subMenu->remember();
    subMenus.push_back(subMenu);
    if (current < 0)
        current = 0;
    return true;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries.erase(entries.begin() + index);
    // With entry 3 current, removing entry 1 moves current to 2, which is the same entry.
    if (current >= index)
        --current;
    if (entries.empty())
        current = -1;
    return true;
}

bool COptionMenu::removeAllEntry()
{
    for (COptionMenu* subMenu : subMenus)
        subMenu->forget();
    // Swapping with an empty vector gives the memory back too, which clear() need not do.
    std::vector<COptionMenu*>().swap(subMenus);
    std::vector<Entry>().swap(entries);
    current = -1;
    return true;
}

int32_t COptionMenu::getCurrent(char* text, size_t textSize, bool countSeparator)
{
    // On -1 the text buffer is left as it was, so a caller that uses it regardless must preset it,
    // as mouse does.
    if (current < 0 || current >= getNbEntries())
        return -1;
    if (text != nullptr)
        os::CopyBounded(text, textSize, entries[static_cast<size_t>(current)].text);
    if (countSeparator)
        return current;
    // Counts the selectable entries in front of the current one: with "A", "-", "B" and entry 2
    // current the answer is 1.
    int32_t selectable = 0;
    for (int32_t i = 0; i < current; ++i)
        selectable += Selectable(entries[static_cast<size_t>(i)].text) ? 1 : 0;
    return selectable;
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparator)
{
    const int32_t count = getNbEntries();
    if (index < 0 || index >= count)
        return false;
    if (countSeparator)
    {
        if (IsSeparator(entries[static_cast<size_t>(index)].text))
            return false;
        current = index;
    }
    else
    {
        // Preset for an index that finds no match. With "A", "-", "B", index 1 skips the separator
        // and finds entry 2, while index 2 runs out and keeps this preset.
        current = count - 1;
        int32_t selectable = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            if (!Selectable(entries[static_cast<size_t>(i)].text))
                continue;
            if (selectable++ == index)
            {
                current = i;
                break;
            }
        }
    }
    // Works on current and not on index, because the two differ when separators and titles are not
    // counted.
    if ((style & MultipleCheckStyle) != 0)
        entries[static_cast<size_t>(current)].checked = !entries[static_cast<size_t>(current)].checked;
    setDirty(true);
    return true;
}

bool COptionMenu::getEntry(int32_t index, char* text, size_t textSize) const
{
    if (index < 0 || index >= getNbEntries())
        return false;
    if (text != nullptr)
        os::CopyBounded(text, textSize, entries[static_cast<size_t>(index)].text);
    return true;
}

bool COptionMenu::setEntry(int32_t index, const char* text)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    // Replaces the stored text whole: no number is added and the check mark stays. A prefix in the
    // new text takes effect when the popup is next built.
    if (text != nullptr)
        os::CopyBounded(entries[static_cast<size_t>(index)].text, kEntrySize, text);
    return true;
}

int32_t COptionMenu::getIndex(const char* text) const
{
    if (text == nullptr)
        return -1;
    // Stored texts are compared with their prefixes and numbers: "07 Saw" is found, "Saw" alone is
    // not.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (std::strcmp(entries[i].text, text) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool COptionMenu::checkEntry(int32_t index, bool checked)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries[static_cast<size_t>(index)].checked = checked;
    return true;
}

bool COptionMenu::checkEntryAlone(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    // Cleared only after the range check, so a bad index leaves the marks alone.
    for (Entry& entry : entries)
        entry.checked = false;
    entries[static_cast<size_t>(index)].checked = true;
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() && entries[static_cast<size_t>(index)].checked;
}

void COptionMenu::setScheme(COptionMenuScheme* newScheme)
{
    Replace(scheme, newScheme);
}

void COptionMenu::setBackgroundWhenOpen(CBitmap* bitmap)
{
    Replace(backgroundWhenOpen, bitmap);
}

COptionMenu* COptionMenu::getSubMenu(int32_t index) const
{
    return index >= 0 && index < getNbSubMenus() ? subMenus[static_cast<size_t>(index)] : nullptr;
}

COptionMenu* COptionMenu::getLastItemMenu(int32_t& index) const
{
    // Read from the menu's value at this moment, so a later setValue on that menu changes the
    // answer.
    index = lastMenu != nullptr ? static_cast<int32_t>(lastMenu->getValue()) : -1;
    return lastMenu;
}

void COptionMenu::setValue(float newValue)
{
    // Written as negations so that NaN, which fails both comparisons, is turned away too. In an
    // empty menu even 0 is refused, since it is not below 0.
    if (!(newValue >= 0.0f) || !(newValue < static_cast<float>(getNbEntries())))
        return;
    const int32_t i = static_cast<int32_t>(newValue);
    if (i >= getNbEntries())
        return;
    current = i;
    if ((style & MultipleCheckStyle) != 0)
        entries[static_cast<size_t>(i)].checked = !entries[static_cast<size_t>(i)].checked;
    // The value is kept as given while current takes the whole part: 2.7 makes entry 2 current and
    // stores 2.7.
    value = newValue;
    setDirty(true);
}

// Command ids and the popup's tree

COptionMenu* COptionMenu::getItemMenu(int32_t id, int32_t& index, int32_t& offset)
{
    const int32_t count = getNbEntries();
    // offset must be 0 at the root and runs on through the recursion. With 3 root entries and a
    // sub-menu of 2, id 4 misses the root at offset 3; the sub-menu raises it to 5 and the index
    // is 4 - (5 - 2) = 1. The caller must turn negative ids away, since they would pass the test
    // below.
    offset += count;
    if (id < offset)
    {
        index = id - (offset - count);
        return this;
    }
    for (COptionMenu* subMenu : subMenus)
    {
        if (COptionMenu* owner = subMenu->getItemMenu(id, index, offset))
            return owner;
    }
    return nullptr;
}

int32_t COptionMenu::createMenu(MenuPopupTree& tree, int32_t& offset) const
{
    // Kept as an index and looked up again at each push, because the nested calls append to the
    // same tree.
    const int32_t menu = static_cast<int32_t>(tree.size());
    tree.emplace_back();
    const int32_t count = getNbEntries();
    const int32_t first = offset;
    // This menu's ids are set aside before a sub-menu takes its range, which is the order
    // getItemMenu counts in.
    offset += count;
    size_t nextSubMenu = 0;
    int32_t appended = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const Entry& entry = entries[static_cast<size_t>(i)];
        MenuPopupItem item;
        item.id = first + i;
        if (IsSeparator(entry.text))
        {
            item.kind = MenuPopupItem::Separator;
            // A separator still uses up its number, so the entries behind it keep first + i.
            item.id = 0;
        }
        else
        {
            // With 10 items per column the breaks fall before items 10, 20 and so on, counted from
            // 0. Separators count towards a column; entries skipped for want of a sub-menu do not.
            item.columnBreak = count < kMostEntriesWithColumns && itemsPerColumn > 0 && appended > 0 &&
                               appended % itemsPerColumn == 0;
            if (Starts(entry.text, "-M"))
            {
                // No sub-menu left to match: the entry is not shown and keeps its id unused.
                if (nextSubMenu >= subMenus.size())
                    continue;
                item.kind = MenuPopupItem::SubMenu;
                item.label = entry.text + 2;
                item.checked = entry.checked && (style & CheckStyle) != 0;
                item.subMenu = subMenus[nextSubMenu++]->createMenu(tree, offset);
            }
            else if (Starts(entry.text, "-G"))
            {
                item.label = entry.text + 2;
                item.greyed = true;
            }
            else if (Starts(entry.text, "-T"))
            {
                item.kind = MenuPopupItem::Title;
                item.label = entry.text + 2;
            }
            else
            {
                item.label = entry.text;
                // MultipleCheckStyle wins when both bits are set: the entry's own mark is shown
                // and current plays no part.
                if ((style & MultipleCheckStyle) != 0)
                    item.checked = entry.checked;
                else if ((style & CheckStyle) != 0)
                    item.checked = i == current;
            }
        }
        tree[static_cast<size_t>(menu)].push_back(std::move(item));
        ++appended;
    }
    return menu;
}

// Drawing and the mouse

void COptionMenu::draw(CDrawContext* context)
{
    CBitmap* open = frame != nullptr && frame->getFocusView() == this ? backgroundWhenOpen : nullptr;
    if (current < 0 || current >= getNbEntries())
    {
        drawText(context, nullptr, open);
        return;
    }
    const char* text = entries[static_cast<size_t>(current)].text;
    // Drops the digits and the space that FormatEntry put in front: 3 takes "07 " off "07 Saw".
    // The minimum keeps the pointer inside a shorter text.
    const size_t skip =
        prefixNumbers > 0 ? std::min(std::strlen(text), static_cast<size_t>(prefixNumbers)) : 0;
    drawText(context, text + skip, open);
}

int32_t COptionMenu::onMouseDown(CPoint&, const int32_t& buttons)
{
    // Stored before the test, so presses that are not handled are recorded too.
    lastButtons = buttons;
    if ((buttons & (MouseLeft | MouseRight | 0x80)) == 0)
        return MouseEventNotHandled;
    // Must come before takeFocus: a popup that fails to open runs cancelled, and with it endEdit,
    // before takeFocus returns.
    beginEdit();
    if (backgroundWhenOpen != nullptr)
        invalid();
    takeFocus();
    return MouseEventHandledNoFurtherEvents;
}

void COptionMenu::mouse(CDrawContext* context, CPoint&, int32_t buttons)
{
    if (!mouseEnabled || frame == nullptr || context == nullptr)
        return;
    if (buttons == -1)
        buttons = context->getMouseButtons();
    // Asked before the edit begins, so a listener that takes the click leaves no edit to end.
    if (listener != nullptr && (buttons & kModifierClickBits) != 0 &&
        listener->controlModifierClicked(this, buttons) != 0)
        return;
    if ((buttons & (MouseLeft | MouseRight | 0x80)) == 0)
        return;
    // Painted at once through the given context; onMouseDown has none and invalidates instead.
    if (backgroundWhenOpen != nullptr)
    {
        char text[kEntrySize] = "";
        getCurrent(text, sizeof(text), true);
        drawText(context, text, backgroundWhenOpen);
    }
    beginEdit();
    takeFocus();
}

// The popup

bool COptionMenu::popupPosition(int32_t& x, int32_t& y) const
{
    PlatformWindow* window = frame != nullptr ? frame->getWindow() : nullptr;
    CPoint origin;
    // openPopup uses frame and its window without a test of its own because this return has ruled
    // out null.
    if (window == nullptr || !window->windowOrigin(origin))
        return false;
    // Only ancestors that answer 1 shift the origin. With the window at (100, 200), one such
    // ancestor at (10, 20) and a menu with left 5 and bottom 30, the popup opens at (115, 250).
    for (CView* ancestor = parentView; ancestor != nullptr; ancestor = ancestor->getParentView())
    {
        if (ancestor->notify(nullptr, kMsgCheckIfViewContainer) != 1)
            continue;
        const CRect& ancestorSize = ancestor->getViewSize();
        origin.offset(ancestorSize.left, ancestorSize.top);
    }
    x = static_cast<int32_t>(size.left + origin.x);
    y = static_cast<int32_t>(((style & PopupAtTopStyle) != 0 ? size.top : size.bottom) + origin.y);
    return true;
}

bool COptionMenu::openPopup()
{
    int32_t x = 0;
    int32_t y = 0;
    if (!popupPosition(x, y))
        return false;
    MenuPopupTree tree;
    int32_t offset = 0;
    // Ids start at 0 here because choose starts its lookup at 0 as well.
    createMenu(tree, offset);
    COptionMenuScheme* look = scheme != nullptr ? scheme : defaultScheme;
    popup.reset(new (std::nothrow) MenuPopup(std::move(tree), look, *this));
    if (popup == nullptr || !popup->open(frame->getWindow()->createPopup(), x, y))
    {
        popup.reset();
        return false;
    }
    popupHandle = true;
    return true;
}

void COptionMenu::takeFocus()
{
    // A second call while the popup is open must neither replace it nor wipe the last result.
    if (popup != nullptr)
        return;
    lastResult = -1;
    lastMenu = nullptr;
    // A popup that cannot be had ends as a cancelled one.
    if (!openPopup())
        onMenuPopupClosed(MenuPopup::kCancelled);
}

void COptionMenu::cancelled()
{
    // Done while popupHandle is still set: looseFocus returns at once when it is down, so a call
    // from the frame at this point would otherwise not reach the ancestors.
    if (frame != nullptr && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    popupHandle = false;
    endEdit();
    if (backgroundWhenOpen != nullptr)
        setDirty(true);
}

bool COptionMenu::choose(int32_t id)
{
    int32_t index = 0;
    int32_t offset = 0;
    // Looked up before anything changes, so an unknown id can still end as a cancel.
    COptionMenu* owner = getItemMenu(id, index, offset);
    if (owner == nullptr)
        return false;
    if (frame != nullptr)
        frame->setFocusView(nullptr);
    endEdit();
    lastMenu = owner;
    // The owner may be a sub-menu: value and check mark change there, while the listener told is
    // this menu's. Setting the value first lets the listener read the new one.
    owner->setValue(static_cast<float>(index));
    // Last: the listener may let the menu go.
    if (listener != nullptr)
        listener->valueChanged(owner);
    return true;
}

void COptionMenu::onMenuPopupClosed(int32_t id)
{
    lastResult = id;
    // The popup is done; it calls this as its last act.
    popup.reset();
    // A negative id is no choice. With the popup already dropped, a looseFocus caused by the focus
    // change finds nothing open and leaves endEdit to choose or cancelled, so the edit ends once.
    if (id < 0 || !choose(id))
        cancelled();
}

void COptionMenu::looseFocus()
{
    if (!popupHandle)
        return;
    // Lowered first, so a nested call, for instance out of the notifications below, stops at the
    // test above.
    popupHandle = false;
    // The focus went elsewhere while the popup was open: it closes unchosen, and the edit ends.
    const bool wasOpen = popup != nullptr && popup->isOpen();
    popup.reset();
    if (wasOpen)
        endEdit();
    for (CView* ancestor = parentView; ancestor != nullptr; ancestor = ancestor->getParentView())
    {
        if (ancestor->notify(this, kMsgLooseFocus) == 1)
            break;
    }
    if (parentView == nullptr && frame != nullptr)
        frame->notify(this, kMsgLooseFocus);
    if (frame != nullptr)
        frame->invalid();
}

bool COptionMenu::removed(CView* parent)
{
    // Closed without a result; the control base ends the edit.
    popup.reset();
    // Lowered before the base class runs, so a looseFocus during the removal does nothing.
    popupHandle = false;
    return CParamDisplay::removed(parent);
}

bool COptionMenu::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "COptionMenu") == 0)
        return true;
    return CParamDisplay::isTypeOf(className);
}

CView* COptionMenu::newCopy() const
{
    return new (std::nothrow) COptionMenu(*this);
}

const char* COptionMenu::getClassName() const
{
    return "COptionMenu";
}

} // namespace Tessim
