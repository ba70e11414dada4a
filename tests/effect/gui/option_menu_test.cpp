/*
 * Checks option menus as a list of entries, as a tree turned into popup items, and as a live popup
 * driven by simulated pointer and key events. The popup tests share a fixture that puts a frame
 * over a fake window, a container in the frame and the menu in the container, and record what a
 * listener and an editor hear. A press begins an edit that must end exactly once, be it by a
 * choice, a cancel or the loss of the menu's place or focus. The context menu tests reuse the
 * fixture and follow a choice into a bound parameter.
 */
#include "effect/gui/option_menu.h"

#include "effect/gui/construction_records.h"
#include "effect/gui/context_menu.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/view_container.h"
#include "tests/effect/gui/control_rig.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/test_control.h"
#include "tests/effect/gui/test_pictures.h"

#include "effect/framework/parameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

using guitest::EditRecorder;
using guitest::EventLog;
using guitest::FakePopup;
using guitest::FakeWindow;
using Tessim::COptionMenu;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::MenuPopupItem;
using Tessim::MenuPopupTree;
using Tessim::Tessim_ContextMenu;
using Type = os::x11::PopupPointerEvent::Type;

// A menu's entries as "text", its current entry as "*text".
std::vector<std::string> Entries(COptionMenu& menu)
{
    std::vector<std::string> texts;
    // Passing true counts over the whole list, separators and titles included, so the result can
    // be compared with i. In an empty menu it is -1 and the loop does not run.
    const int32_t current = menu.getCurrent(nullptr, 0, true);
    for (int32_t i = 0; i < menu.getNbEntries(); ++i)
    {
        char text[COptionMenu::kEntrySize];
        menu.getEntry(i, text, sizeof(text));
        texts.push_back((i == current ? "*" : "") + std::string(text));
    }
    return texts;
}

// Menus are counted objects: the tests let them go with forget.
struct Menu
{
    // Takes over the one reference that new or newCopy hands out, and the destructor gives it
    // back, so a Menu must not be copied. A parent menu takes a reference of its own in addEntry,
    // while a container takes over the caller's.
    explicit Menu(COptionMenu* menu = new COptionMenu(CRect(10, 20, 110, 40))) : menu(menu) {}
    ~Menu() { menu->forget(); }
    COptionMenu* operator->() const { return menu; }
    COptionMenu& operator*() const { return *menu; }
    COptionMenu* menu;
};

TEST(OptionMenuEntries, CurrentCountsEveryEntryOrOnlyTheSelectableOnes)
{
    Menu menu;
    for (const char* text : {"plain", "-", "-Ttitle", "last"})
        ASSERT_TRUE(menu->addEntry(text));
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 0) << "the first entry becomes current";
    // Two entries are selectable: plain is 0 and last is 1, because the separator and the title do
    // not count. Selectable 1 is therefore entry 3 of the full list.
    EXPECT_TRUE(menu->setCurrent(1, false));
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 3);
    EXPECT_EQ(menu->getCurrent(nullptr, 0, false), 1);
    EXPECT_FALSE(menu->setCurrent(1, true)) << "the separator";
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 3);
    EXPECT_FALSE(menu->setCurrent(4, true));
    EXPECT_FALSE(menu->setCurrent(-1, false));
    EXPECT_TRUE(menu->setCurrent(3, false)) << "beyond the selectable entries: the last entry";
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 3);
    // The lookup compares the text with its prefix, so the title is found as -Ttitle and not as
    // title.
    EXPECT_EQ(menu->getIndex("-Ttitle"), 2);
    EXPECT_EQ(menu->getIndex("title"), -1);
    EXPECT_EQ(menu->getIndex(nullptr), -1);
}

TEST(OptionMenuEntries, InsertingAndRemovingKeepTheCurrentEntryAndTheCheckMarksWithTheirTexts)
{
    Menu menu;
    menu->addEntry("a");
    menu->addEntry("b");
    menu->checkEntry(1, true);
    // Inserting at 0 moves the rest up by one: the current index goes from 0 to 1 and b's mark
    // from 1 to 2. If either kept its old number, it would pass to another text.
    menu->addEntry("first", 0);
    EXPECT_EQ(Entries(*menu), (std::vector<std::string>{"first", "*a", "b"}));
    EXPECT_TRUE(menu->isCheckEntry(2)) << "b's check mark moved with it";
    EXPECT_FALSE(menu->isCheckEntry(1));
    // A position past the end appends: with three entries, 99 becomes index 3.
    menu->addEntry("far", 99);
    EXPECT_EQ(Entries(*menu), (std::vector<std::string>{"first", "*a", "b", "far"}));

    // Removing the current entry a makes the one before it current, and b's mark follows its text
    // from 2 back to 1.
    EXPECT_TRUE(menu->removeEntry(1));
    EXPECT_EQ(Entries(*menu), (std::vector<std::string>{"*first", "b", "far"})) << "the previous entry";
    EXPECT_TRUE(menu->isCheckEntry(1));
    EXPECT_FALSE(menu->removeEntry(3));
    // Marks entry 2 and clears the mark that b had at 1.
    EXPECT_TRUE(menu->checkEntryAlone(2));
    EXPECT_EQ(menu->isCheckEntry(1), false);
    EXPECT_EQ(menu->isCheckEntry(2), true);
    menu->removeAllEntry();
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), -1);
    menu->addEntry("only");
    // The single entry became current when it was added, so removing it has to fall back to -1 and
    // not to index 0.
    menu->removeEntry(0);
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), -1) << "no entry, none current";
    EXPECT_FALSE(menu->checkEntry(0, true));
    EXPECT_FALSE(menu->isCheckEntry(0));
}

TEST(OptionMenuEntries, EntriesAreBoundedTextsAndTheCallersBufferIsRespected)
{
    Menu menu;
    const std::string longText(400, 'x');
    ASSERT_TRUE(menu->addEntry(longText.c_str()));
    // With 3, numbers are two digits wide. The number is part of what getEntry returns and counts
    // towards the length limit: the long second entry still has 255 characters, three for the
    // number and its space and 252 of the text.
    menu->setPrefixNumbers(3);
    ASSERT_TRUE(menu->addEntry(longText.c_str()));
    ASSERT_TRUE(menu->addEntry("text"));
    char text[COptionMenu::kEntrySize];
    for (int32_t i = 0; i < 2; ++i)
    {
        menu->getEntry(i, text, sizeof(text));
        EXPECT_EQ(std::strlen(text), 255u) << i;
    }
    menu->getEntry(2, text, sizeof(text));
    EXPECT_STREQ(text, "03 text");
    menu->getEntry(1, text, sizeof(text));
    EXPECT_EQ(std::string(text, 3), "02 ");

    char small[5];
    // The fill leaves no zero byte in the buffer, so the terminator must come from getEntry. Five
    // bytes hold four characters and that terminator, which cuts 03 text to 03 t.
    std::memset(small, '#', sizeof(small));
    EXPECT_TRUE(menu->getEntry(2, small, sizeof(small)));
    EXPECT_STREQ(small, "03 t") << "cut to the caller's buffer and terminated";
    menu->setCurrent(2, true);
    EXPECT_EQ(menu->getCurrent(small, sizeof(small), true), 2);
    EXPECT_STREQ(small, "03 t");
    // Without a buffer the call still answers whether the entry exists.
    EXPECT_TRUE(menu->getEntry(2, nullptr, 0));
    EXPECT_FALSE(menu->getEntry(3, text, sizeof(text)));
    EXPECT_TRUE(menu->setEntry(0, longText.c_str()));
    EXPECT_TRUE(menu->setEntry(0, nullptr));
    menu->getEntry(0, text, sizeof(text));
    EXPECT_EQ(std::strlen(text), 255u) << "a null text changes nothing";

    // Three entries are in already, so this adds 1021 more. At the limit of 1024 a text and a
    // sub-menu are both refused and the count stays.
    for (int32_t i = menu->getNbEntries(); i < COptionMenu::kMaxEntries; ++i)
        ASSERT_TRUE(menu->addEntry("e"));
    EXPECT_FALSE(menu->addEntry("one too many"));
    Menu sub;
    EXPECT_FALSE(menu->addEntry(sub.menu, "sub"));
    EXPECT_EQ(menu->getNbEntries(), 1024);
}

TEST(OptionMenuEntries, TheClosedMenuShowsTheCurrentEntryWithoutItsNumber)
{
    guitest::FrameRig rig;
    COptionMenu* numbered = rig.add(new COptionMenu(CRect(10, 10, 200, 40)));
    COptionMenu* plain = rig.add(new COptionMenu(CRect(10, 10, 200, 40)));
    numbered->setPrefixNumbers(3);
    for (const char* text : {"one", "two", "text"})
        numbered->addEntry(text);
    plain->addEntry("text");
    // Entry 2 reads 03 text through getEntry, yet the closed menu must give the same picture as
    // the unnumbered text of plain.
    numbered->setCurrent(2, true);
    guitest::FrameRig::Context a, b, empty;
    numbered->draw(a);
    plain->draw(b);
    EXPECT_TRUE(a.sameAs(b));
    plain->removeAllEntry();
    plain->draw(empty);
    EXPECT_FALSE(empty.sameAs(b)) << "without a current entry only the background";
    EXPECT_GT(empty.changes().count, 0);
}

TEST(OptionMenuEntries, SetValueTakesEntryIndicesOnly)
{
    Menu menu;
    menu->addEntry("a");
    menu->addEntry("b");
    // The fraction is dropped: 1.7 selects entry 1.
    menu->setValue(1.7f);
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 1);
    // 2.0 is one past the last index. -0.5 would turn into 0 if it were truncated before the range
    // check, so it has to be refused as a float. NaN and infinity have no integer value, and
    // converting them is undefined in C++, so they must be caught before the cast.
    for (float bad :
         {2.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        menu->setValue(bad);
        EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 1) << bad;
    }
}

// Four own entries and two sub-menus of three: ids 0-3, 4-6, 7-9.
struct MenuTree
{
    MenuTree()
    {
        for (const char* text : {"a", "b", "-Mfirst", "-Msecond"})
            top->addEntry(text);
        for (COptionMenu* sub : {first.menu, second.menu})
        {
            for (const char* text : {"x", "y", "z"})
                sub->addEntry(text);
        }
        // The two -M texts make way for real sub-menu entries, which take their places 2 and 3.
        // Removing 3 before 2 keeps the second index valid.
        top->removeEntry(3);
        top->removeEntry(2);
        top->addEntry(first.menu, "first");
        top->addEntry(second.menu, "second");
    }
    // Members are destroyed in reverse order, so second and first give up their own references
    // while top still holds those it took in addEntry.
    Menu top, first, second;
};

TEST(OptionMenuTree, IdsRunOverTheWholeTreeDepthFirst)
{
    MenuTree t;
    MenuPopupTree tree;
    int32_t offset = 0;
    // A menu numbers its own entries before it goes into its sub-menus: top takes 0 to 3, first 4
    // to 6 and second 7 to 9. offset comes back as 10, the next free id.
    EXPECT_EQ(t.top->createMenu(tree, offset), 0);
    EXPECT_EQ(offset, 10);
    ASSERT_EQ(tree.size(), 3u);
    std::vector<int32_t> ids;
    // A sub-menu item is written as its negated index into tree, which sets it apart from the ids:
    // -1 and -2 lead to tree[1] and tree[2]. That index cannot be 0 here, since tree[0] is the top
    // menu.
    for (const std::vector<MenuPopupItem>& menu : tree)
        for (const MenuPopupItem& item : menu)
            ids.push_back(item.kind == MenuPopupItem::SubMenu ? -item.subMenu : item.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, -1, -2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(tree[0][2].label, "first");

    int32_t index = 0;
    offset = 0;
    // The reverse of the numbering: 8 less the four entries of top and the three of first leaves
    // index 1 in second. offset carries the count through the walk, so it is set back to 0 before
    // each lookup.
    EXPECT_EQ(t.top->getItemMenu(8, index, offset), t.second.menu);
    EXPECT_EQ(index, 1);
    offset = 0;
    EXPECT_EQ(t.top->getItemMenu(3, index, offset), t.top.menu) << "a sub-menu entry's own id";
    offset = 0;
    EXPECT_EQ(t.top->getItemMenu(10, index, offset), nullptr);

    // A sub-menu entry without a sub-menu is not shown and keeps its id.
    t.top->addEntry("-Morphan");
    t.top->addEntry("after");
    tree.clear();
    offset = 0;
    t.top->createMenu(tree, offset);
    // top now has six entries but shows five. The hidden one still uses up id 4, so the item at
    // position 4 has id 5, and a position in the popup must not be taken for an id.
    ASSERT_EQ(tree[0].size(), 5u);
    EXPECT_EQ(tree[0][4].label, "after");
    EXPECT_EQ(tree[0][4].id, 5);
}

TEST(OptionMenuTree, EntryPrefixesAndStylesBecomeItemKindsAndChecks)
{
    Menu menu;
    // A lone dash is a separator, -G greys an entry and -T makes a title. The prefix does not
    // reach the label.
    for (const char* text : {"plain", "-", "-Ggreyed", "-Ttitle", "current"})
        menu->addEntry(text);
    menu->setCurrent(4, true);
    menu->setStyle(Tessim::CheckStyle);
    MenuPopupTree tree;
    int32_t offset = 0;
    menu->createMenu(tree, offset);
    const std::vector<MenuPopupItem>& items = tree[0];
    EXPECT_EQ(items[1].kind, MenuPopupItem::Separator);
    EXPECT_EQ(items[2].label, "greyed");
    EXPECT_TRUE(items[2].greyed);
    EXPECT_EQ(items[3].kind, MenuPopupItem::Title);
    EXPECT_EQ(items[3].label, "title");
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[4].checked) << "check style marks the current entry";

    // In this style being current no longer gives a mark: entry 4 loses its own, and entry 0 shows
    // the one set by checkEntry.
    menu->setStyle(Tessim::MultipleCheckStyle);
    menu->checkEntry(0, true);
    tree.clear();
    offset = 0;
    menu->createMenu(tree, offset);
    EXPECT_TRUE(tree[0][0].checked);
    EXPECT_FALSE(tree[0][4].checked) << "each entry's own mark";
}

TEST(OptionMenuTree, ItemsPerColumnBreakColumnsUnlessTheMenuIsLarge)
{
    // With ten items per column, 25 entries start new columns at items 10 and 20. The cases at 254
    // and 255 pin the boundary: 254 still breaks, 255 does not.
    const struct
    {
        int32_t entries;
        std::vector<int32_t> breaks;
    } cases[] = {{25, {10, 20}}, {254, {10, 20, 30}}, {255, {}}, {1000, {}}};
    for (const auto& c : cases)
    {
        Menu menu;
        menu->setNbItemsPerColumn(10);
        for (int32_t i = 0; i < c.entries; ++i)
            menu->addEntry("e");
        MenuPopupTree tree;
        int32_t offset = 0;
        menu->createMenu(tree, offset);
        std::vector<int32_t> breaks;
        // Stops after three breaks, so the expected list for 254 entries is just the start of its
        // breaks.
        for (int32_t i = 0; i < static_cast<int32_t>(tree[0].size()) && breaks.size() < 3; ++i)
            if (tree[0][static_cast<size_t>(i)].columnBreak)
                breaks.push_back(i);
        EXPECT_EQ(breaks, c.breaks) << c.entries << " entries";
    }
}

// A menu in a container of a frame over a fake window whose top-left lies at (300, 200).
// Public: tables of ways out reach in through lambdas.
class OptionMenuPopup : public ::testing::Test
{
public:
    void SetUp() override
    {
        window.origin = CPoint(300, 200);
        // Rectangles are relative to the parent. With the window at (300, 200), the container's
        // corner (50, 60) and the menu's (10, 20) put the menu at (360, 280) on the screen.
        frame = new Tessim::CFrame(CRect(0, 0, 534, 488), &editor, &window);
        container = new Tessim::CViewContainer(CRect(50, 60, 450, 400));
        frame->addView(container);
        menu = new COptionMenu(CRect(10, 20, 110, 40));
        menu->setListener(&listener);
        // The editor's records carry the tag, hence begin 7 and end 7 in the expectations.
        menu->setTag(7);
        container->addView(menu);
        for (const char* text : {"zero", "one", "-", "three"})
            menu->addEntry(text);
    }
    // The frame holds the container and, through it, the menu, so one forget lets the whole tree
    // go. TearDown runs before the members are destroyed, while window and editor still exist.
    void TearDown() override { frame->forget(); }

    FakePopup* popup() const { return window.popups.current; }
    // Runs the fake popup's pending work. The tests pump after sending a pointer or key event and
    // before looking at its result.
    void pump() { FakePopup::Pump(window.popups); }
    int32_t press(int32_t buttons = Tessim::MouseRight)
    {
        // In the container's coordinates, (20, 30) lies inside the menu's rectangle.
        CPoint where(20, 30);
        const int32_t answer = menu->onMouseDown(where, buttons);
        pump();
        return answer;
    }
    // The pointer on an item of a level of the open popup.
    void at(Type type, int32_t level, int32_t item)
    {
        // A failing ASSERT leaves this function alone. The calling test goes on, and choose would
        // still send its second event.
        ASSERT_NE(popup(), nullptr);
        CRect rect;
        COptionMenu* open = opened != nullptr ? opened : menu;
        ASSERT_NE(open->getPopup(), nullptr);
        // itemRect answers relative to its level, while the popup takes the pointer in the
        // coordinates in which the level's corner is given. That is why l.x and l.y are added to
        // the item's centre.
        ASSERT_TRUE(open->getPopup()->itemRect(level, item, rect));
        const FakePopup::Level& l = popup()->levels[static_cast<size_t>(level)];
        popup()->pointer(type, l.x + static_cast<int32_t>(rect.getCenter().x),
                         l.y + static_cast<int32_t>(rect.getCenter().y));
        pump();
    }
    void choose(int32_t level, int32_t item)
    {
        // The move has to come first: a release without one counts as the end of the opening click
        // and chooses nothing, as the cancel test shows.
        at(Type::Moved, level, item);
        at(Type::Released, level, item);
    }

    EventLog log;
    guitest::LoggingListener listener{&log};
    EditRecorder editor;
    FakeWindow window;
    Tessim::CFrame* frame = nullptr;
    Tessim::CViewContainer* container = nullptr;
    COptionMenu* menu = nullptr;
    // The menu whose popup the pointer works in, when not menu.
    COptionMenu* opened = nullptr;
};

TEST_F(OptionMenuPopup, ARightClickOpensThePopupBelowTheMenuAndAChoiceEndsTheEditOnce)
{
    EXPECT_EQ(press(), Tessim::MouseEventHandledNoFurtherEvents);
    ASSERT_NE(popup(), nullptr);
    ASSERT_EQ(popup()->levels.size(), 1u);
    EXPECT_EQ(popup()->levels[0].x, 300 + 50 + 10);
    EXPECT_EQ(popup()->levels[0].y, 200 + 60 + 40) << "at the menu's bottom edge";
    EXPECT_EQ(frame->getFocusView(), menu);
    EXPECT_EQ(log, (EventLog{"listener begin"}));
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 7"}));

    // Item 3 is the entry three, because the separator counts as item 2. The listener hears the
    // end of the edit before the changed value.
    choose(0, 3);
    EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 3);
    EXPECT_EQ(log, (EventLog{"listener begin", "listener end", "listener changed 3.000000"}));
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 7", "end 7"}));
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(menu->getPopup(), nullptr);
    int32_t index = 0;
    // The choice can still be asked for after the popup is gone, as a menu and an index within it.
    EXPECT_EQ(menu->getLastItemMenu(index), menu);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(menu->getLastResult(), 3);

    // At the top edge with its style; other buttons open nothing.
    menu->setStyle(Tessim::PopupAtTopStyle);
    press(Tessim::MouseLeft);
    EXPECT_EQ(popup()->levels[0].y, 200 + 60 + 20);
    popup()->key(os::x11::kKeyEscape);
    pump();
    // The middle button is turned away before an edit begins, so the counts below stay at two: one
    // for the choice and one for the Escape.
    EXPECT_EQ(press(Tessim::MouseMiddle), Tessim::MouseEventNotHandled);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(editor.count("begin"), 2);
    EXPECT_EQ(editor.count("end"), 2);
}

TEST_F(OptionMenuPopup, EveryCancelEndsTheEditOnceAndGivesUpTheFocus)
{
    // The lambdas capture nothing, because only such lambdas convert to plain function pointers;
    // they work through the fixture they are passed. The click at (1, 1) is outside because the
    // popup opens at (360, 300).
    const struct
    {
        const char* way;
        void (*leave)(OptionMenuPopup&);
    } ways[] = {
        {"Escape", [](OptionMenuPopup& t) { t.popup()->key(os::x11::kKeyEscape); }},
        {"a click outside", [](OptionMenuPopup& t) { t.popup()->pointer(Type::Pressed, 1, 1); }},
        {"the window gone", [](OptionMenuPopup& t) { t.popup()->windowGone(); }},
        {"a release where it opened",
         [](OptionMenuPopup& t)
         {
             t.at(Type::Released, 0, 0);
             ASSERT_TRUE(t.popup()->isOpen()) << "the opening click's release chooses nothing";
             t.popup()->key(os::x11::kKeyEscape);
         }},
    };
    // log is cleared in each round but the editor's records run on, so its ends add up: 1 after
    // the first way, 4 after the last.
    int ends = 0;
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        log.clear();
        press();
        ASSERT_NE(popup(), nullptr);
        way.leave(*this);
        pump();
        ++ends;
        EXPECT_EQ(log, (EventLog{"listener begin", "listener end"}));
        EXPECT_EQ(editor.count("end"), ends);
        EXPECT_EQ(frame->getFocusView(), nullptr);
        EXPECT_EQ(menu->getCurrent(nullptr, 0, true), 0) << "unchanged";
        EXPECT_EQ(menu->getLastResult(), -1);
    }

    // A refused grab, and a frame without window: the popup never opens, the edit ends at once.
    log.clear();
    // The edit has begun although no popup opens, so the refusal has to end it and the listener
    // hears both calls.
    window.popups.refuseGrabs = true;
    press();
    EXPECT_EQ(log, (EventLog{"listener begin", "listener end"}));
    // This frame gets the editor but no window. Its menu must end the edit and give up the focus
    // within onMouseDown, since nothing is pumped before the checks.
    Tessim::CFrame* bare = new Tessim::CFrame(CRect(0, 0, 534, 488), &editor);
    COptionMenu* alone = new COptionMenu(CRect(0, 0, 50, 20));
    alone->setListener(&listener);
    alone->addEntry("a");
    bare->addView(alone);
    log.clear();
    CPoint where;
    alone->onMouseDown(where, Tessim::MouseLeft);
    EXPECT_EQ(log, (EventLog{"listener begin", "listener end"}));
    EXPECT_EQ(bare->getFocusView(), nullptr);
    bare->forget();
    EXPECT_EQ(editor.count("begin"), editor.count("end"));
}

TEST_F(OptionMenuPopup, AMenuThatLeavesTheTreeOrLosesTheFocusClosesItsPopupAndEndsTheEdit)
{
    press();
    ASSERT_TRUE(popup()->isOpen());
    // Holds the menu while it is outside the container; the forget after addView gives this
    // reference back.
    menu->remember();
    container->removeView(menu, false);
    // Checked before any pump: the removal itself closes the popup and ends the edit. The pump
    // that follows shows that nothing left pending ends it a second time.
    EXPECT_EQ(popup(), nullptr) << "the popup went with the menu's place";
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 7", "end 7"}));
    pump();
    EXPECT_EQ(editor.count("end"), 1);
    container->addView(menu);
    menu->forget();

    // Another view taking the focus while the popup is open.
    press();
    ASSERT_TRUE(popup()->isOpen());
    Tessim::CView* other = new Tessim::CView(CRect(0, 0, 5, 5));
    frame->addView(other);
    // The menu took the focus when its popup opened. Losing it to another view must close the
    // popup at once, again without a pump.
    frame->setFocusView(other);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(editor.count("begin"), 2);
    EXPECT_EQ(editor.count("end"), 2);
    pump();
    EXPECT_EQ(editor.count("end"), 2);
}

TEST_F(OptionMenuPopup, AChoiceInASubMenuSetsThatMenusValue)
{
    MenuTree t;
    t.top->setListener(&listener);
    container->addView(t.top.menu);
    // removeView at the end drops one reference and the destructor of t.top drops another, so a
    // second one is taken here.
    t.top->remember();
    CPoint where(20, 30);
    t.top->onMouseDown(where, Tessim::MouseLeft);
    pump();
    opened = t.top.menu;
    // Item 3 of top is the entry second; moving onto it opens that sub-menu as level 1.
    at(Type::Moved, 0, 3);
    ASSERT_EQ(t.top->getPopup()->levelCount(), 2);
    // Item 1 of second has the id 4 + 3 + 1 = 8. The id is traced back to that menu and its index
    // 1, so second changes while top keeps its value 0.
    choose(1, 1);
    EXPECT_EQ(t.second->getCurrent(nullptr, 0, true), 1) << "id 8: the second sub-menu's value 1";
    EXPECT_EQ(t.top->getCurrent(nullptr, 0, true), 0);
    int32_t index = 0;
    EXPECT_EQ(t.top->getLastItemMenu(index), t.second.menu);
    EXPECT_EQ(index, 1);
    // The test sets the listener on top alone, yet the value reported is the sub-menu's 1 and not
    // top's 0.
    EXPECT_EQ(log.back(), "listener changed 1.000000");
    container->removeView(t.top.menu);
}

TEST_F(OptionMenuPopup, MultipleCheckStyleTogglesTheChosenEntry)
{
    menu->setStyle(Tessim::MultipleCheckStyle);
    // The first choice sets the mark on entry 1 and the second clears it, each in an edit of its
    // own.
    for (bool expected : {true, false})
    {
        press();
        choose(0, 1);
        EXPECT_EQ(menu->isCheckEntry(1), expected);
    }
    EXPECT_EQ(editor.count("begin"), 2);
    EXPECT_EQ(editor.count("end"), 2);
}

// A listener that takes clicks made with a modifier held.
struct TakingListener : guitest::LoggingListener
{
    using LoggingListener::LoggingListener;
    // Answering 1 makes the menu stop before it begins an edit or opens a popup.
    int32_t controlModifierClicked(Tessim::CControl*, int32_t) override { return 1; }
};

TEST_F(OptionMenuPopup, TheOlderEntryOpensThePopupUnlessTheListenerTakesAModifiedClick)
{
    guitest::FrameRig::Context context;
    CPoint where(20, 30);
    menu->mouse(context, where, Tessim::MouseLeft);
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isOpen());
    popup()->key(os::x11::kKeyEscape);
    pump();
    EXPECT_EQ(log, (EventLog{"listener begin", "listener end"}));

    TakingListener taking(&log);
    menu->setListener(&taking);
    log.clear();
    // With Shift held the listener is asked first. It takes the click, so no popup opens and no
    // begin reaches log.
    menu->mouse(context, where, Tessim::MouseLeft | Tessim::ModifierShift);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(log.empty());
    // No modifier is held here, so it is the button, not the listener, that keeps the popup shut.
    menu->mouse(context, where, Tessim::MouseMiddle);
    EXPECT_EQ(popup(), nullptr) << "the middle button opens nothing";
    menu->setMouseEnabled(false);
    menu->mouse(context, where, Tessim::MouseLeft);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(OptionMenuPopup, WhileOpenTheMenuShowsItsOpenBackground)
{
    guitest::Bitmap open = guitest::SolidBitmap(100, 20, 0, 200, 0, 255);
    menu->setBackgroundWhenOpen(open.get());
    // A pixel of the menu's background, right of its centred text.
    const auto background = [this]
    {
        guitest::FrameRig::Context context;
        context->setOffset(CPoint(50, 60)); // the container's corner, as the frame's drawing sets it
        menu->draw(context);
        // In the frame the menu covers x from 60 to 160 and y from 80 to 100, so (150, 83) lies
        // near its top right corner.
        return context.at(50 + 100, 60 + 23);
    };
    const guitest::Bgra closed = background();
    press();
    EXPECT_EQ(background(), (guitest::Bgra{0, 200, 0, 255})) << "the menu has the focus";
    // Cleared while the popup is open, so that the flag checked below can come only from the
    // cancel.
    menu->setDirty(false);
    popup()->key(os::x11::kKeyEscape);
    pump();
    EXPECT_TRUE(menu->isDirty()) << "a cancel redraws the menu";
    EXPECT_EQ(background(), closed);
}

TEST_F(OptionMenuPopup, ACopyTakesTheEntriesMarksSubMenusAndSettings)
{
    Menu sub;
    sub->addEntry("inner");
    menu->addEntry(sub.menu, "sub");
    menu->checkEntry(1, true);
    menu->setNbItemsPerColumn(3);
    menu->setPrefixNumbers(2);
    menu->setCurrent(3, true);
    Menu copy(static_cast<COptionMenu*>(menu->newCopy()));
    EXPECT_EQ(Entries(*copy), Entries(*menu));
    EXPECT_TRUE(copy->isCheckEntry(1));
    // getSubMenu counts sub-menus alone, so 0 means entry 4 here. The copy points to the same
    // sub-menu object and adds a reference instead of copying it.
    EXPECT_EQ(copy->getSubMenu(0), sub.menu);
    EXPECT_EQ(sub->getNbReference(), 3) << "the maker's, the menu's and the copy's";
    EXPECT_EQ(copy->getNbItemsPerColumn(), 3);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getPopup(), nullptr);
    EXPECT_STREQ(copy->getClassName(), "COptionMenu");
    EXPECT_TRUE(copy->isTypeOf("CParamDisplay"));
    // The copy already has five entries with the separator and sub, so this one is the sixth, at
    // index 5. After setPrefixNumbers(2) the number is one digit wide.
    copy->addEntry("fifth");
    char text[COptionMenu::kEntrySize];
    copy->getEntry(5, text, sizeof(text));
    EXPECT_STREQ(text, "6 fifth") << "numbered as the original numbers";
}

// Context menus set their parameter to the chosen entry's place among the selectable entries.
class ContextMenuTest : public OptionMenuPopup
{
public:
    Tessim_ContextMenu* makeContextMenu(Tovrik::CParameter* parameter)
    {
        Tessim::Tessim_ObjectConstructorInfoBase record;
        record.parameter = parameter;
        // The caller gets the first reference and either passes it on to a container with addView
        // or gives it up with forget.
        return new Tessim_ContextMenu(record);
    }
    struct Watcher : Tovrik::ParameterChangeListener
    {
        // Keeping the values in order shows how often a choice sets the parameter, and that no
        // unclamped value comes first.
        void valueChanged(Tovrik::CParameter* p) override { seen.push_back(p->value); }
        std::vector<float> seen;
    };
};

TEST_F(ContextMenuTest, TheFifthSelectableEntryOfAMenuOnZeroToThreeSetsThree)
{
    Tovrik::CParameter parameter;
    Tovrik::SetMax(&parameter, 3.0f);
    Watcher watcher;
    Tovrik::ParameterChangeListener::attach(&watcher, &parameter);
    // Drops whatever attaching may have reported, so that seen holds only what the choice causes.
    watcher.seen.clear();
    Tessim_ContextMenu* context = makeContextMenu(&parameter);
    // The selectable entries a, b, c, d and e count as 0 to 4. Item 6 of the popup is e, which
    // gives 4, and the parameter's maximum cuts that to 3.
    for (const char* text : {"a", "-", "b", "-Ttitle", "c", "d", "e"})
        context->addEntry(text);
    container->addView(context);
    opened = context;
    // The rectangle has no size: it only gives the point at which the popup opens.
    context->setPosition(CRect(100, 100, 100, 100));
    EXPECT_EQ(context->getViewSize(), CRect(150, 160, 150, 160)) << "moved by the parent's corner";
    CPoint where;
    context->onMouseDown(where, Tessim::MouseRight);
    pump();
    // The container's 50 counts twice: once inside the stored 150 and once more on the way to the
    // screen, which makes x 500.
    EXPECT_EQ(popup()->levels[0].x, 300 + 50 + 150);
    choose(0, 6);
    EXPECT_EQ(parameter.value, 3.0f) << "entry 4 among the selectable ones, clamped to the range";
    EXPECT_EQ(watcher.seen, std::vector<float>{3.0f});
    // watcher and parameter are locals, so the link between them is undone before they go.
    Tovrik::ParameterChangeListener::detach(&watcher, &parameter);
}

TEST_F(ContextMenuTest, ItDrawsNothingAndItsCopyKeepsTheParameterAndHandlesItsOwnChoices)
{
    Tovrik::CParameter parameter;
    Tovrik::SetMax(&parameter, 10.0f);
    Tessim_ContextMenu* context = makeContextMenu(&parameter);
    for (const char* text : {"a", "b", "c"})
        context->addEntry(text);
    // Gives the menu an area, so that the empty picture is due to draw and not to an empty
    // rectangle.
    context->setPosition(CRect(0, 0, 100, 100));
    guitest::FrameRig::Context drawn;
    context->draw(drawn);
    EXPECT_EQ(drawn.changes().count, 0);
    EXPECT_FALSE(context->isDirty());

    auto* copy = static_cast<Tessim_ContextMenu*>(context->newCopy());
    // The original is let go before the copy is used, so the choice below has to work without it.
    context->forget();
    EXPECT_STREQ(copy->getClassName(), "Tessim_ContextMenu");
    EXPECT_TRUE(copy->isTypeOf("COptionMenu"));
    EXPECT_EQ(copy->getBoundParameter(), &parameter);
    EXPECT_EQ(copy->getListener(), copy) << "its own listener, not the original's";
    container->addView(copy);
    opened = copy;
    CPoint where;
    copy->onMouseDown(where, Tessim::MouseRight);
    pump();
    choose(0, 2);
    EXPECT_EQ(parameter.value, 2.0f);
}

TEST_F(ContextMenuTest, AChoiceInTheTwelfthSubMenuReachesItsParameter)
{
    Tovrik::CParameter top;
    Tovrik::CParameter categories[12];
    Tessim_ContextMenu* context = makeContextMenu(&top);
    for (int32_t i = 0; i < 12; ++i)
    {
        Tovrik::SetMax(&categories[i], 255.0f);
        Tessim_ContextMenu* category = makeContextMenu(&categories[i]);
        for (const char* text : {"p1", "p2", "p3"})
            category->addEntry(text);
        context->addEntry(category, ("category " + std::to_string(i)).c_str());
        // The parent took its own reference in addEntry, so the maker's is given up here.
        category->forget();
    }
    container->addView(context);
    opened = context;
    CPoint where;
    context->onMouseDown(where, Tessim::MouseRight);
    pump();
    at(Type::Moved, 0, 11);
    ASSERT_EQ(context->getPopup()->levelCount(), 2);
    // context uses the ids 0 to 11, the first eleven categories 12 to 44 and the twelfth 45 to 47.
    // Item 2 is therefore id 47, which must come back as value 2 in categories[11] and nowhere
    // else.
    choose(1, 2);
    EXPECT_EQ(categories[11].value, 2.0f);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(categories[i].value, 0.0f) << i;
    // A choice in a sub-menu leaves the parameter of the menu that opened the popup alone.
    EXPECT_EQ(top.value, 0.0f);
    EXPECT_EQ(editor.count("begin"), 1);
    EXPECT_EQ(editor.count("end"), 1);

    // Cancelled: nothing is set, the edit ends.
    context->onMouseDown(where, Tessim::MouseRight);
    pump();
    popup()->key(os::x11::kKeyEscape);
    pump();
    EXPECT_EQ(editor.count("end"), 2);
    EXPECT_EQ(categories[11].value, 2.0f);
}

} // namespace
