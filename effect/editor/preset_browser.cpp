/*
 * Turns clicks on the arrows and choices in a popup menu into calls on the preset interface, and
 * keeps the name parameter in step with the outcome. Menus answer through parameters: a choice
 * changes menuValue or a category's value, parameterChanged routes it, and the rounded value is
 * looked up in a map from menu place to list index. Those maps fit only the list they were built
 * from, so buildAndOpenMenu refreshes the list and rebuilds them together. The name parameter
 * works both ways: showName writes it under the selfUpdate guard, while a change from elsewhere
 * drops the current preset and may complete a pending rename.
 */
#include "effect/editor/preset_browser.h"

#include "effect/framework/file_names.h"
#include "effect/framework/preset_interface.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/context_menu.h"
#include "effect/gui/file_selector.h"
#include "effect/gui/frame.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/option_menu.h"
#include "effect/gui/preset_file_types.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/platform/message_boxes.h"
#include "effect/product/brusko.h"
#include "effect/resources/factory_presets.h"
#include "os/bounded_copy.h"
#include "os/locale_text.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{

using Tessim::CPoint;
using Tessim::CRect;

// "value rounded down after adding 0.1": the place a menu's parameter stands for.
int32_t ChosenPlace(const Tovrik::CParameter* parameter)
{
    // A value slightly under its integer still counts as that integer: 2.95 gives 3, while 2.5
    // gives 2.
    return static_cast<int32_t>(std::floor(parameter->value + 0.1f));
}

bool Hits(const CRect& rect, const CPoint& where)
{
    // Left and top edges belong to the rect, right and bottom do not: a rect from 0 to 20 is hit
    // at 0 and at 19.5, but not at 20.
    return where.x >= rect.left && where.x < rect.right && where.y >= rect.top && where.y < rect.bottom;
}

// The file name of a path or a bare name: after its last '/', without the preset extension.
// A '\' is a character of the name here.
std::string NameOfPath(const std::string& path, const char* extension)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t length = std::strlen(extension);
    // With the extension ".ext", "/p/Lead.ext" and "Lead" both give "Lead"; a file named just
    // ".ext" gives an empty name.
    if (name.size() >= length && name.compare(name.size() - length, length, extension) == 0)
        name.resize(name.size() - length);
    return name;
}

// The name is passed as an argument and not built into the format, so a percent sign in it is
// shown as typed.
void RefuseName(const char* name)
{
    Tovrik::ShowErrorBox("Invalid Preset Name",
                         "\"%s\" cannot be a preset name: a name must not be empty, \".\" or \"..\", "
                         "start with '-' or hold '/', '\\' or control characters.",
                         name != nullptr ? name : "");
}

} // namespace

void CPresetBrowser::CInfo::construct()
{
    // object becomes null when memory runs out, since this form of new returns null instead of
    // throwing.
    object = new (std::nothrow) CPresetBrowser(*this);
}

// Categories share one id, so the id only tells parameterChanged that some sub-menu spoke. Which
// one it was follows from shortLabel, which buildAndOpenMenu points at the category's name.
CPresetBrowser::Category::Category()
{
    Tovrik::SetKey(&value, "SCTX");
    value.id = kCategoryValueId;
    Tovrik::SetMax(&value, 255.0f);
}

CPresetBrowser::Category::~Category()
{
    // The menu is null when its allocation failed and buildAndOpenMenu drops the half-made
    // category.
    if (menu != nullptr)
        menu->forget();
}

CPresetBrowser::CPresetBrowser(const CInfo& record)
    : CControl(record.size, nullptr, 0), product(record.product), presets(record.presetInterface),
      nameParameter(record.nameParameter), nameEdit(record.nameEdit), arrowOffset(record.arrowOffset)
{
    arrows[kLeft] = record.leftArrow;
    arrows[kRight] = record.rightArrow;
    arrows[kDown] = record.downArrow;
    for (Tessim::CBitmap* arrow : arrows)
    {
        // The reference taken here is given back by the forget in the destructor, so the bitmaps
        // live at least as long as the bar.
        if (arrow != nullptr)
            arrow->remember();
    }
    placeArrows();
    setUp(record.frame != nullptr ? record.frame->getWindow() : nullptr, record.frame != nullptr);
}

// Menus, categories and the menu value are made anew by setUp, because they report to one
// particular browser. Pressed arrows, a pending rename and the guards are not taken over either.
// The owner window comes from the other browser's file selector, so a bar without a selector
// yields a copy without one.
CPresetBrowser::CPresetBrowser(const CPresetBrowser& other)
    : CControl(other), product(other.product), presets(other.presets), nameParameter(other.nameParameter),
      nameEdit(other.nameEdit), arrowOffset(other.arrowOffset)
{
    for (int32_t i = 0; i < kArrowCount; ++i)
    {
        arrows[i] = other.arrows[i];
        arrowRects[i] = other.arrowRects[i];
        if (arrows[i] != nullptr)
            arrows[i]->remember();
    }
    setUp(other.fileSelector != nullptr ? other.fileSelector->getOwnerWindow() : nullptr,
          other.fileSelector != nullptr);
}

// Both constructors end here. The main menu is built on menuValue, which is how a choice in it
// reaches parameterChanged. Listening comes last, because attaching calls back into the browser at
// once and the members should be in place by then.
void CPresetBrowser::setUp(void* ownerWindow, bool withFileSelector)
{
    Tovrik::SetKey(&menuValue, "BROWSERCTC");
    menuValue.id = kMenuValueId;
    Tovrik::SetMax(&menuValue, 2550.0f);
    Tessim::Tessim_ObjectConstructorInfoBase menuRecord;
    menuRecord.size = size;
    menuRecord.parameter = &menuValue;
    mainMenu = new (std::nothrow) Tessim::Tessim_ContextMenu(menuRecord);
    // Without a frame there is no window for the dialog to belong to.
    if (withFileSelector)
        fileSelector.reset(new (std::nothrow) Tessim::CFileSelector(ownerWindow));
    listen();
}

CPresetBrowser::~CPresetBrowser()
{
    // The base's last forget has left the parameters; a browser never remembered goes here.
    leaveParameters();
    // The listeners must be gone before this point: the name parameter outlives the browser and
    // would otherwise keep calling it, and the categories' values are destroyed with their
    // categories.
    clearCategories();
    if (mainMenu != nullptr)
        mainMenu->forget();
    for (Tessim::CBitmap* arrow : arrows)
    {
        if (arrow != nullptr)
            arrow->forget();
    }
}

// The left bitmap sets the size for the whole row; the other rects are copies of its rect. A rect
// is half the bitmap's height, because the pressed picture lies below the idle one. If the left or
// right arrow is missing, the down arrow gets no rect either.
void CPresetBrowser::placeArrows()
{
    if (arrows[kLeft] == nullptr || arrows[kRight] == nullptr)
        return;
    const double w = arrows[kLeft]->getWidth();
    const double h = arrows[kLeft]->getHeight();
    const double left = size.left + arrowOffset.x;
    const double top = size.top + arrowOffset.y;
    arrowRects[kLeft] = CRect(left, top, left + w, top + h / 2);
    // Steps are whole pixels. With a width of 20 and an origin of 0 the rects start at 0, 21 and
    // 40: the right arrow moves by 20 + 1, the down arrow by a further 20 - 1.
    const double step = static_cast<double>(static_cast<int32_t>(w));
    arrowRects[kRight] = arrowRects[kLeft];
    arrowRects[kRight].offset(step + 1, 0);
    if (arrows[kDown] != nullptr)
    {
        arrowRects[kDown] = arrowRects[kRight];
        arrowRects[kDown].offset(step - 1, 0);
    }
}

void CPresetBrowser::listen()
{
    attachQuietly(nameParameter);
    attachQuietly(&menuValue);
}

void CPresetBrowser::attachQuietly(Tovrik::CParameter* parameter)
{
    // Attaching calls the browser at once: that is no edit of the name and no choice in a menu.
    attaching = true;
    // parameterChanged sees the flag and returns after marking the view dirty, before it routes
    // anything.
    Tovrik::ParameterChangeListener::attach(this, parameter);
    attaching = false;
}

// The counterpart of attachQuietly: a further parameter attached there needs its detach here. The
// base then leaves the ones it attached itself.
void CPresetBrowser::leaveParameters()
{
    Tovrik::ParameterChangeListener::detach(this, nameParameter);
    Tovrik::ParameterChangeListener::detach(this, &menuValue);
    for (const std::unique_ptr<Category>& category : categories)
        Tovrik::ParameterChangeListener::detach(this, &category->value);
    CControl::leaveParameters();
}

void CPresetBrowser::draw(Tessim::CDrawContext* context)
{
    for (int32_t i = 0; i < kArrowCount; ++i)
    {
        if (arrows[i] == nullptr)
            continue;
        const double half = arrows[i]->getHeight() / 2;
        // The point is the offset into the bitmap: for a bitmap 40 high, an idle arrow is drawn
        // from row 0 and a pressed one from row 20.
        arrows[i]->draw(context, arrowRects[i], CPoint(0, pressed[i] ? half : 0));
    }
    setDirty(false);
}

int32_t CPresetBrowser::onMouseDown(CPoint& where, const int32_t& buttons)
{
    // The flags are set before the button is looked at, since both branches below and draw read
    // them.
    for (int32_t i = 0; i < kArrowCount; ++i)
        pressed[i] = arrows[i] != nullptr && Hits(arrowRects[i], where);
    if ((buttons & Tessim::MouseLeft) != 0 && (pressed[kLeft] || pressed[kRight]))
    {
        if (presets != nullptr)
        {
            // The list is refreshed before the neighbour is worked out, so the index passed to
            // loadPreset belongs to the list as it now stands.
            presets->RefreshPresetList();
            loadPreset(pressed[kLeft] ? previousPreset() : nextPreset());
        }
        setDirty(true);
        return Tessim::MouseEventHandled;
    }
    if ((buttons & Tessim::MouseRight) != 0 || ((buttons & Tessim::MouseLeft) != 0 && pressed[kDown]))
    {
        clickPoint = where;
        buildAndOpenMenu(where);
        // With the kMenuOpened answer the bar does not become the mouse-down view, so it cannot
        // count on a mouse-up to release the arrow and does it here.
        pressed[kDown] = false;
        setDirty(true);
        return kMenuOpened;
    }
    return Tessim::MouseEventNotHandled;
}

int32_t CPresetBrowser::onMouseUp(CPoint&, const int32_t&)
{
    for (bool& flag : pressed)
        flag = false;
    setDirty(true);
    return Tessim::MouseEventHandled;
}

int32_t CPresetBrowser::onMouseMoved(CPoint&, const int32_t&)
{
    return Tessim::MouseEventNotHandled;
}

// Browsing

namespace
{

// Presets with a category, then those without, each in list order.
std::vector<int32_t> BrowseOrder(const Tovrik::CPresetInterface& presets)
{
    // The same grouping as in the menu, where categories stand above the plain presets. If entries
    // 0 and 2 have a category and entry 1 has none, the order is 0, 2, 1.
    std::vector<int32_t> order;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int32_t i = 0; i < presets.GetPresetCount(); ++i)
        {
            if (presets.GetEntry(i)->category.empty() == (pass == 1))
                order.push_back(i);
        }
    }
    return order;
}

// A linear search for a list index; -1 means it is not in the order, which neighbourPreset relies
// on.
int32_t PlaceOf(const std::vector<int32_t>& order, int32_t preset)
{
    for (size_t i = 0; i < order.size(); ++i)
    {
        if (order[i] == preset)
            return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace

int32_t CPresetBrowser::previousPreset() const
{
    return neighbourPreset(false);
}

int32_t CPresetBrowser::nextPreset() const
{
    return neighbourPreset(true);
}

// Steps through the browse order and wraps at both ends. In the order 0, 2, 1 the next after 2 is
// 1 and the next after 1 is 0, while the previous of 0 is 1.
int32_t CPresetBrowser::neighbourPreset(bool next) const
{
    if (presets == nullptr)
        return -1;
    const std::vector<int32_t> order = BrowseOrder(*presets);
    if (order.empty())
        return -1;
    // A current preset not in the order gives the last (previous) or the first (next).
    const int32_t place = PlaceOf(order, presets->GetCurrent());
    if (!next)
        return place <= 0 ? order.back() : order[static_cast<size_t>(place - 1)];
    return place < 0 || place + 1 >= static_cast<int32_t>(order.size())
               ? order.front()
               : order[static_cast<size_t>(place + 1)];
}

// An index without an entry loads nothing, which covers the -1 of an empty list and of menu places
// that stand for no preset.
void CPresetBrowser::loadPreset(int32_t i)
{
    if (presets == nullptr || presets->GetEntry(i) == nullptr)
        return;
    presets->SelectPreset(i);
    // The name is read from whatever entry the interface reports as current after the selection,
    // not from i.
    const Tovrik::PresetEntry* entry = presets->GetEntry(presets->GetCurrent());
    if (entry != nullptr)
        showName(entry->name.c_str());
    setDirty(true);
    if (frame != nullptr)
        frame->invalid();
}

void CPresetBrowser::showName(const char* name)
{
    if (nameParameter == nullptr || nameParameter->userData == nullptr)
        return;
    // The broadcast comes back to this browser as a change of the name. Without the guard,
    // nameChanged would clear the preset just selected and end a pending rename.
    selfUpdate = true;
    os::CopyBounded(static_cast<char*>(nameParameter->userData), nameParameter->textSize, name);
    Tovrik::ParameterBroadcastChange(nameParameter, nullptr);
    selfUpdate = false;
}

// The menu

void CPresetBrowser::clearCategories()
{
    // The values live inside the categories, so they are detached before the categories are freed.
    // Pointers obtained from getCategoryValueParameter for the previous menu are invalid
    // afterwards.
    for (const std::unique_ptr<Category>& category : categories)
        Tovrik::ParameterChangeListener::detach(this, &category->value);
    categories.clear();
}

CPresetBrowser::Category* CPresetBrowser::findCategory(const std::string& name) const
{
    for (const std::unique_ptr<Category>& category : categories)
    {
        if (category->name == name)
            return category.get();
    }
    return nullptr;
}

void CPresetBrowser::addPresetEntry(Tessim::Tessim_ContextMenu* menu, int32_t number, const char* name)
{
    // The number leads, so no name can read as an entry's prefix.
    char text[Tessim::COptionMenu::kEntrySize];
    os::FormatText(text, sizeof text, "%i - %s", static_cast<int>(number), name != nullptr ? name : "");
    menu->addEntry(text);
}

void CPresetBrowser::buildAndOpenMenu(const CPoint& where)
{
    if (presets == nullptr || mainMenu == nullptr)
        return;
    // The main menu is emptied before the categories go, because its entries refer to their
    // sub-menus.
    mainMenu->removeAllEntry();
    presets->RefreshPresetList();
    clearCategories();
    // -1 marks places that stand for no preset. Category entries keep it, so loadPreset ignores
    // them.
    for (int32_t& place : mainMap)
        place = -1;

    // This position stands when there is no frame; with one, the click point replaces it at the
    // end.
    CRect placed = size;
    if (parentView != nullptr)
        placed.offset(parentView->getViewSize().left, parentView->getViewSize().top);
    mainMenu->setPosition(placed);
    mainMenu->setNbItemsPerColumn(kEntriesPerColumn);

    const int32_t current = presets->GetCurrent();
    const bool hasCurrent = presets->GetEntry(current) != nullptr;
    // The order has to match the Command enum. A choice arrives as a place that skips separators,
    // while entry indices count them: "Go to Presetfolder" is entry 6 but place 4. Delete and
    // Rename need a current preset and get the "-G" prefix without one, which keeps the later
    // places unchanged.
    for (const char* text :
         {"Save Preset", "Save Preset as..", "-", hasCurrent ? "Delete Preset" : "-GDelete Preset",
          hasCurrent ? "Rename Preset" : "-GRename Preset", "-", "Go to Presetfolder",
          "Restore Factory Presets", "-"})
        mainMenu->addEntry(text);

    for (int32_t i = 0; i < presets->GetPresetCount(); ++i)
    {
        const Tovrik::PresetEntry* entry = presets->GetEntry(i);
        if (entry->category.empty())
            continue;
        // Names are cut to 511 bytes, so two longer categories that agree that far share one
        // sub-menu.
        const std::string name = entry->category.substr(0, kCategoryNameSize - 1);
        Category* category = findCategory(name);
        if (category == nullptr)
        {
            std::unique_ptr<Category> made(new (std::nothrow) Category);
            if (made == nullptr)
                break;
            made->name = name;
            // The label points into the category's own string. This holds because the category
            // sits on the heap behind a unique_ptr: growing the vector moves the pointer and not
            // the string.
            made->value.shortLabel = made->name.c_str();
            Tessim::Tessim_ObjectConstructorInfoBase record;
            record.parameter = &made->value;
            made->menu = new (std::nothrow) Tessim::Tessim_ContextMenu(record);
            // Out of memory ends the grouping, and the menu is finished with the categories made
            // so far.
            if (made->menu == nullptr)
                break;
            category = made.get();
            categories.push_back(std::move(made));
            attachQuietly(&category->value);
        }
        // Presets beyond the 255th of a category get no entry; the arrows still reach them, as
        // BrowseOrder has no such limit.
        if (category->count >= kCategoryCapacity)
            continue;
        // Labels count from 1 and places from 0: the first preset reads "1 - name" and is stored
        // in map[0].
        addPresetEntry(category->menu, category->count + 1, entry->name.c_str());
        category->map[category->count] = i;
        if (i == current)
        {
            category->menu->setStyle(Tessim::CheckStyle);
            category->menu->checkEntry(category->count, true);
            category->menu->setValue(static_cast<float>(category->count));
            category->holdsCurrent = true;
        }
        ++category->count;
    }

    // The main menu is reused from one build to the next, so the check style of an earlier build
    // is taken off first.
    mainMenu->setStyle(0);
    constexpr int32_t kSeparators = 3;
    // place counts selectable entries, starting behind the six commands. Each category uses up one
    // place, even though it stores nothing in mainMap.
    int32_t place = kCommandCount;
    for (size_t node = 0; node < categories.size() && place < kMainMapSize; ++node, ++place)
    {
        Category& category = *categories[node];
        // The name is the entry's label as it stands, whatever it starts with.
        mainMenu->addEntry(category.menu, category.name.c_str());
        if (category.holdsCurrent)
        {
            // An entry index here, separators included: the first category is entry 6 + 3 + 0 = 9,
            // although its place is 6.
            const int32_t entry = kCommandCount + kSeparators + static_cast<int32_t>(node);
            mainMenu->setStyle(Tessim::CheckStyle);
            mainMenu->checkEntry(entry, true);
            mainMenu->setValue(static_cast<float>(entry));
        }
    }
    int32_t plain = 0;
    for (int32_t i = 0; i < presets->GetPresetCount() && place < kMainMapSize; ++i)
    {
        const Tovrik::PresetEntry* entry = presets->GetEntry(i);
        if (!entry->category.empty())
            continue;
        addPresetEntry(mainMenu, ++plain, entry->name.c_str());
        // With two categories, the first plain preset is place 8 and entry 11. mainMap is indexed
        // by place, while the check mark below takes the index of the entry just added.
        mainMap[place++] = i;
        if (i == current)
        {
            const int32_t index = mainMenu->getNbEntries() - 1;
            mainMenu->setStyle(Tessim::CheckStyle);
            mainMenu->checkEntry(index, true);
            mainMenu->setValue(static_cast<float>(index));
        }
    }

    if (frame == nullptr)
        return;
    // The menu opens where the bar was clicked; it lives outside the view tree, in the bar's frame.
    mainMenu->setFrame(frame);
    // The click is in the parent's coordinates. A copy is converted, which leaves the caller's
    // point alone, and the rect made from it has no extent, so it marks just the spot.
    CPoint at = where;
    if (parentView != nullptr)
        parentView->localToFrame(at);
    mainMenu->setPosition(CRect(at.x, at.y, at.x, at.y));
    mainMenu->takeFocus();
}

Tessim::Tessim_ContextMenu* CPresetBrowser::getCategoryMenu(const char* name) const
{
    const Category* category = name != nullptr ? findCategory(name) : nullptr;
    return category != nullptr ? category->menu : nullptr;
}

Tovrik::CParameter* CPresetBrowser::getCategoryValueParameter(const char* name) const
{
    Category* category = name != nullptr ? findCategory(name) : nullptr;
    return category != nullptr ? &category->value : nullptr;
}

// Notifications and commands

bool CPresetBrowser::nameTyped() const
{
    // The edit writes a confirmed text into the parameter right after its field closed.
    return nameEdit != nullptr && !nameEdit->isOpen() && nameEdit->isConfirmed();
}

// Its own two parameters are recognised by address, the categories by their shared id, since their
// number varies with the list. Anything else goes to the base.
void CPresetBrowser::parameterChanged(Tovrik::CParameter* parameter)
{
    setDirty(true);
    if (parameter == nullptr || attaching)
        return;
    if (parameter == nameParameter)
        nameChanged(nameTyped());
    else if (parameter == &menuValue)
        runMenuCommand(ChosenPlace(parameter));
    else if (parameter->id == kCategoryValueId)
        categoryChosen(parameter);
    else
        CControl::parameterChanged(parameter);
}

void CPresetBrowser::refreshFromParameters()
{
    // Only the name arrives from other threads (the host's state calls): never a typed one.
    nameChanged(false);
    CControl::refreshFromParameters();
}

void CPresetBrowser::nameChanged(bool typed)
{
    setDirty(true);
    if (selfUpdate || presets == nullptr)
        return;
    // The name was edited (or set by the host): it no longer names the current preset's file.
    presets->ClearCurrent();
    // The rename waits for the next name, and takes it only when the user typed it.
    const bool rename = renamePending && typed;
    // The flag drops before the commit, so a refused or failed rename is over as well and has to
    // be started again from the menu.
    renamePending = false;
    if (rename)
    {
        // A copy of the text, so the name holds still whatever happens to the parameter's buffer
        // during the commit.
        const std::string name = nameParameter != nullptr && nameParameter->userData != nullptr
                                     ? std::string(static_cast<const char*>(nameParameter->userData))
                                     : std::string();
        commitRename(name.c_str());
    }
}

void CPresetBrowser::categoryChosen(Tovrik::CParameter* parameter)
{
    const Category* category =
        parameter->shortLabel != nullptr ? findCategory(parameter->shortLabel) : nullptr;
    if (category == nullptr)
        return;
    const int32_t place = ChosenPlace(parameter);
    // The bound is count and not the capacity: unused map slots are 0, so a place past the end
    // would load the first preset of the list.
    if (place >= 0 && place < category->count)
        loadPreset(category->map[place]);
}

void CPresetBrowser::runMenuCommand(int32_t place)
{
    if (presets == nullptr)
        return;
    switch (place)
    {
    case kSavePreset:
    {
        // Without a text buffer the preset is saved under the name "Error". The text is copied for
        // the call, as showName writes into the same buffer during the save.
        const char* text = nameParameter != nullptr && nameParameter->userData != nullptr
                               ? static_cast<const char*>(nameParameter->userData)
                               : "Error";
        save(std::string(text).c_str(), true);
        return;
    }
    case kSavePresetAs:
        saveAs();
        return;
    case kDeletePreset:
        presets->DeletePreset(presets->GetCurrent());
        setDirty(true);
        return;
    case kRenamePreset:
        startRename();
        return;
    case kGoToPresetFolder:
        presets->OpenPresetFolder();
        return;
    case kRestoreFactoryPresets:
        restoreFactoryPresets();
        return;
    default:
        // Category places lie in this range too, but hold -1 and load nothing.
        if (place >= kCommandCount && place < kMainMapSize)
            loadPreset(mainMap[place]);
        return;
    }
}

// With named set, text is a bare name; otherwise it is a full path. With "/p/Bass/Lead.ext"
// current, saving as "Lead" turns target into that path and clears named, so the file in its
// sub-folder is written. A new name "Pad" keeps named set and has to pass IsSafeFileName first.
void CPresetBrowser::save(const char* text, bool named)
{
    const std::string name = NameOfPath(text, presets->GetExtension());
    const Tovrik::PresetEntry* current = presets->GetEntry(presets->GetCurrent());
    std::string target = text;
    std::string shown = name;
    // Saving under the current preset's name writes its own file, wherever it lies; a Save As
    // names its file itself and never replaces the current one unasked.
    if (named && current != nullptr && current->name == name)
    {
        target = current->path;
        shown = current->name;
        named = false;
    }
    else if (named && !Tovrik::IsSafeFileName(text))
    {
        RefuseName(text);
        return;
    }
    if (!presets->ConfirmOverwrite(target.c_str(), named))
        return;
    // The displayed name changes only after the overwrite question, so a "no" leaves both the file
    // and the name as they were.
    showName(shown.c_str());
    if (!presets->SavePreset(target.c_str(), named))
    {
        Tovrik::ShowErrorBox("Save Preset", "The preset could not be written.");
        presets->RefreshPresetList();
        return;
    }
    // A typed name has cleared the current preset through nameChanged; this finds it again from
    // the target just written.
    presets->FindCurrent(target.c_str(), named);
    setDirty(true);
}

void CPresetBrowser::saveAs()
{
    if (fileSelector == nullptr)
        return;
    std::string folder = presets->GetPresetFolder();
    if (folder.size() > kMaxPathLength)
        folder.resize(kMaxPathLength);
    Tessim::CFileSelect request;
    request.command = Tessim::kFileSave;
    request.nbFileTypes = 1;
    request.fileTypes = &Tessim::PresetFileType();
    os::CopyBounded(request.title, sizeof request.title, "Save Preset as...");
    // The request takes a writable pointer, hence the local copy of the folder. It must stay alive
    // until run returns.
    request.initialPath = &folder[0];
    if (fileSelector->run(&request) != 1 || request.returnPath == nullptr)
        return;
    std::string path = request.returnPath;
    // The extension is added before the length check, so it counts towards the 1023 bytes.
    if (!Tovrik::HasExtension(path.c_str(), presets->GetExtension()))
        path += presets->GetExtension();
    if (path.size() > kMaxPathLength)
    {
        Tovrik::ShowErrorBox("Save Preset as...", "The path is too long (more than %u bytes).",
                             static_cast<unsigned>(kMaxPathLength));
        return;
    }
    save(path.c_str(), false);
}

void CPresetBrowser::startRename()
{
    const Tovrik::PresetEntry* current = presets->GetEntry(presets->GetCurrent());
    if (current == nullptr)
        return;
    renamePath = current->path;
    oldName = current->name;
    if (nameEdit != nullptr)
    {
        // The field is opened by a simulated double click two pixels inside its corner, the way a
        // user would open it.
        CPoint inside(nameEdit->getViewSize().left + 2, nameEdit->getViewSize().top + 2);
        const int32_t buttons = Tessim::MouseLeft | Tessim::MouseDoubleClick;
        nameEdit->onMouseDown(inside, buttons);
    }
    // Only an edit that opened can bring the new name.
    renamePending = nameEdit != nullptr && nameEdit->isOpen();
}

void CPresetBrowser::commitRename(const char* name)
{
    if (renamePath.empty())
        return;
    if (!Tovrik::IsSafeFileName(name))
    {
        RefuseName(name);
        return;
    }
    // The new file stays in the old one's folder: "/p/Bass/Old.ext" and "New" give
    // "/p/Bass/New.ext". For a path without '/', npos + 1 wraps to 0 and the folder part is empty.
    const std::string target =
        renamePath.substr(0, renamePath.rfind('/') + 1) + name + presets->GetExtension();
    // Confirming the old name unchanged writes nothing and goes straight to FindCurrent, which is
    // still needed because the name notification cleared the current preset.
    if (target != renamePath)
    {
        if (target.size() > kMaxPathLength)
        {
            Tovrik::ShowErrorBox("Rename Preset", "The path is too long (more than %u bytes).",
                                 static_cast<unsigned>(kMaxPathLength));
            return;
        }
        if (!presets->ConfirmOverwrite(target.c_str(), false))
            return;
        if (!presets->SavePreset(target.c_str(), false))
        {
            Tovrik::ShowErrorBox("Rename Preset", "The preset could not be written.");
            return;
        }
    }
    presets->FindCurrent(target.c_str(), false);
    renamePath.clear();
    setDirty(true);
}

void CPresetBrowser::restoreFactoryPresets()
{
    if (!Tovrik::ShowYesNoBox(
            "Warning!", "%s",
            "Restoring Factory Presets will overwrite all Presets with the same name.\nContinue?"))
        return;
    // Reached only after a yes, since the archives replace presets of the same name.
    presets->RestorePresetArchives(Tovrik::FactoryPresetArchives(), Tovrik::kFactoryPresetArchiveCount);
    setDirty(true);
}

bool CPresetBrowser::isTypeOf(const char* className) const
{
    // A name that is not this class's own, null included, is passed on, so the bar also answers to
    // the types its base accepts.
    if (className != nullptr && std::strcmp(className, "CPresetBrowser") == 0)
        return true;
    return CControl::isTypeOf(className);
}

Tessim::CView* CPresetBrowser::newCopy() const
{
    // The copy shares the parameters and bitmaps but has its own menus; the result is null when
    // memory runs out.
    return new (std::nothrow) CPresetBrowser(*this);
}

const char* CPresetBrowser::getClassName() const
{
    return "CPresetBrowser";
}
