#pragma once
// The preset bar at the top of the editor: previous and next arrows that step through the
// user's presets, a down arrow (and a right click anywhere on the bar) that opens the preset
// menu, and the name edit beside them. The menu lists the presets by category in sub-menus and
// offers saving, saving under another path, deleting, renaming, opening the preset folder and
// restoring the factory presets. The list, the current preset and the files are the preset
// interface's (which the editor owns); the browser only drives it.
//
// Names typed by the user become file names only when IsSafeFileName accepts them, so every
// file the bar writes under a typed name stays in the folder meant for it; a refused name
// writes nothing and a message box says why. Menu entries made of folder and file names are
// literal texts: a category folder named "-" is an entry like any other.
//
// Threads: everything runs on the GUI thread, the menus are built and run there. The preset
// name parameter may be broadcast by the host's state calls on their own thread: the control
// base then only raises its pending flag, and the frame's idle pass handles the change here
// as one that did not come from the name edit. A pending rename ends at the next change of the
// name and commits only a name just confirmed in the edit on the GUI thread, never one a host
// set.
//
// Lifetime: the product, the preset interface, the name parameter and the name edit outlive
// the browser (the editor's layout makes the edit and the browser in one frame, and the frame
// goes before the product). The menus are the browser's own.

#include "effect/framework/parameter.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/mouse_events.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovrik
{
class CPresetInterface;
}

namespace Tessim
{
class CBitmap;
class CFileSelector;
class Tessim_ContextMenu;
class Tessim_TextEdit;
} // namespace Tessim

class CBrusko;

class CPresetBrowser : public Tessim::CControl
{
public:
    class CInfo : public Tessim::Tessim_ObjectConstructorInfoBase
    {
    public:
        void construct() override;

        CBrusko* product = nullptr;
        Tovrik::CPresetInterface* presetInterface = nullptr;
        // The product's "PRESETNAME" text parameter.
        Tovrik::CParameter* nameParameter = nullptr;
        Tessim::CBitmap* leftArrow = nullptr;
        Tessim::CBitmap* rightArrow = nullptr;
        Tessim::CBitmap* downArrow = nullptr;
        // Where the arrows start inside the bar.
        Tessim::CPoint arrowOffset;
        Tessim::Tessim_TextEdit* nameEdit = nullptr;
    };

    // The main menu's commands, its first selectable entries.
    enum Command : int32_t
    {
        kSavePreset = 0,
        kSavePresetAs = 1,
        kDeletePreset = 2,
        kRenamePreset = 3,
        kGoToPresetFolder = 4,
        kRestoreFactoryPresets = 5,
        kCommandCount = 6,
    };

    static constexpr int32_t kMenuValueId = 0x434E5458;     // 'CNTX'
    static constexpr int32_t kCategoryValueId = 0x53435458; // 'SCTX'
    // Selectable places of the main menu that can stand for a preset (commands included).
    static constexpr int32_t kMainMapSize = 256;
    static constexpr int32_t kCategoryCapacity = 255;
    // Bytes of a category's name, terminator included.
    static constexpr size_t kCategoryNameSize = 512;
    // Longest path (extension included) that Save As writes.
    static constexpr size_t kMaxPathLength = 1023;
    static constexpr int32_t kEntriesPerColumn = 32;
    // The answer of a press that opened the menu: neither handled nor not handled, so the
    // container does not make the bar its mouse-down view.
    static constexpr int32_t kMenuOpened = Tessim::MouseEventHandledNoFurtherEvents;

    explicit CPresetBrowser(const CInfo& record);
    // The same settings and arrows; the copy listens to the same parameters.
    CPresetBrowser(const CPresetBrowser& other);
    ~CPresetBrowser() override;

    // The arrows, pressed ones from their lower half; the name is the edit's.
    void draw(Tessim::CDrawContext* context) override;
    int32_t onMouseDown(Tessim::CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(Tessim::CPoint& where, const int32_t& buttons) override;
    int32_t onMouseMoved(Tessim::CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    Tessim::CView* newCopy() const override;
    const char* getClassName() const override;

    // Rebuilds the menus from a fresh list; opens them at the point when the frame can.
    void buildAndOpenMenu(const Tessim::CPoint& where);
    // Runs a main-menu command or loads the preset of a place (6 and up).
    void runMenuCommand(int32_t place);

    // The browse order's neighbour of the current preset (-1 for an empty list).
    int32_t previousPreset() const;
    int32_t nextPreset() const;

    Tessim::Tessim_ContextMenu* getMainMenu() const { return mainMenu; }
    Tovrik::CParameter* getMenuValueParameter() { return &menuValue; }
    // The sub-menu of a category of the last built menu, null for none.
    Tessim::Tessim_ContextMenu* getCategoryMenu(const char* name) const;
    Tovrik::CParameter* getCategoryValueParameter(const char* name) const;
    const Tessim::CRect& getArrowRect(int32_t arrow) const { return arrowRects[arrow]; }
    bool isRenamePending() const { return renamePending; }

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;
    void refreshFromParameters() override;
    void leaveParameters() override;

private:
    struct Category
    {
        Category();
        ~Category();
        Tessim::Tessim_ContextMenu* menu = nullptr;
        std::string name;
        int32_t count = 0;
        Tovrik::CParameter value;
        bool holdsCurrent = false;
        int32_t map[kCategoryCapacity] = {};
    };

    enum Arrow
    {
        kLeft = 0,
        kRight = 1,
        kDown = 2,
        kArrowCount = 3,
    };

    int32_t neighbourPreset(bool next) const;
    void placeArrows();
    // The menu value, the main menu and the file selector; then the browser listens.
    void setUp(void* ownerWindow, bool withFileSelector);
    void listen();
    void attachQuietly(Tovrik::CParameter* parameter);
    // A change of the name parameter; typed: it came from the name edit, on the GUI thread.
    void nameChanged(bool typed);
    void categoryChosen(Tovrik::CParameter* parameter);
    void clearCategories();
    Category* findCategory(const std::string& name) const;
    void addPresetEntry(Tessim::Tessim_ContextMenu* menu, int32_t number, const char* name);
    // Loads entry i (nothing outside the list), shows its name and redraws.
    void loadPreset(int32_t i);
    // The name into "PRESETNAME" (cut to its buffer) and its broadcast, with the guard set.
    void showName(const char* name);
    // Saves under a bare name in the preset folder (named) or to a full path.
    void save(const char* text, bool named);
    void saveAs();
    void startRename();
    void commitRename(const char* name);
    void restoreFactoryPresets();
    // The name edit is closing with a confirmed text: its broadcast is the user's.
    bool nameTyped() const;

    CBrusko* product;
    Tovrik::CPresetInterface* presets;
    Tovrik::CParameter* nameParameter;
    Tessim::Tessim_TextEdit* nameEdit;
    Tessim::Tessim_ContextMenu* mainMenu = nullptr;
    Tovrik::CParameter menuValue;
    std::vector<std::unique_ptr<Category>> categories;
    int32_t mainMap[kMainMapSize] = {};
    Tessim::CPoint clickPoint;
    std::unique_ptr<Tessim::CFileSelector> fileSelector;
    Tessim::CBitmap* arrows[kArrowCount] = {};
    Tessim::CRect arrowRects[kArrowCount];
    Tessim::CPoint arrowOffset;
    bool pressed[kArrowCount] = {};
    bool renamePending = false;
    // The preset the pending rename is for: the name notification clears the current one.
    std::string renamePath;
    std::string oldName;
    bool selfUpdate = false;
    bool attaching = false;
};
