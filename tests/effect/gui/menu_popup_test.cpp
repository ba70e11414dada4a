/*
 * Runs the popup menu against a fake platform popup and checks its layout, highlighting,
 * sub-menus, keys and the result it reports. The fixture opens a menu tree, feeds pointer and key
 * events into the fake and pumps it after each one, because painting and the report to the
 * listener wait for the pump. The fake records the position, size and pixels of the open levels,
 * which the tests compare with the rectangles the menu gives for its items. Item rectangles count
 * from their level's corner, while pointer events are in screen coordinates.
 */
#include "effect/gui/menu_popup.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/option_menu_scheme.h"
#include "tests/effect/gui/fake_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using guitest::FakePopup;
using guitest::FakePopupRecord;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::MenuPopup;
using Tessim::MenuPopupItem;
using Tessim::MenuPopupTree;
using Type = os::x11::PopupPointerEvent::Type;

MenuPopupItem Command(const char* label, int32_t id)
{
    MenuPopupItem item;
    item.label = label;
    item.id = id;
    return item;
}

// The last argument is the index of another menu in the same tree, with -1 for an item that opens
// none.
MenuPopupItem Kind(MenuPopupItem::Kind kind, const char* label, int32_t id, int32_t subMenu = -1)
{
    MenuPopupItem item = Command(label, id);
    item.kind = kind;
    item.subMenu = subMenu;
    return item;
}

// "One", "Two", a separator, a title, a greyed entry, a sub-menu of three, "Last".
MenuPopupTree SampleTree()
{
    // In the top menu the ids equal the positions, apart from the separator, whose id is 0. The
    // sub-menu goes on with 7 to 9, so a reported id tells both the level and the item.
    MenuPopupItem greyed = Command("Greyed", 4);
    greyed.greyed = true;
    return MenuPopupTree{
        {Command("One", 0), Command("Two", 1), Kind(MenuPopupItem::Separator, "", 0),
         Kind(MenuPopupItem::Title, "Title", 3), greyed, Kind(MenuPopupItem::SubMenu, "More", 5, 1),
         Command("Last", 6)},
        {Command("Sub A", 7), Command("Sub B", 8), Command("Sub C", 9)},
    };
}

struct Listener : Tessim::MenuPopupListener
{
    // Results are gathered and not overwritten, so a second report for the same menu would show as
    // an extra entry.
    void onMenuPopupClosed(int32_t id) override { results.push_back(id); }
    std::vector<int32_t> results;
};

// Public: the table of ways out in EveryOtherWayOutCancels reaches in through lambdas.
class MenuPopupTest : public ::testing::Test
{
public:
    void openSample(MenuPopupTree tree = SampleTree(), Tessim::COptionMenuScheme* scheme = nullptr)
    {
        // The new menu is built before reset destroys the one from an earlier call, and it is
        // opened after that. The listener is shared by all of them, so results add up over several
        // openings within a test.
        menu.reset(new MenuPopup(std::move(tree), scheme, listener));
        // The menu takes ownership of the fake, which is why the tests reach it through the
        // record. A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(menu->open(std::unique_ptr<Tessim::PlatformPopup>(new FakePopup(record)), 100, 200));
        ASSERT_NE(fake(), nullptr);
        FakePopup::Pump(record);
    }
    FakePopup* fake() const { return record.current; }
    // The middle of an item, on the screen.
    CPoint centre(int32_t level, int32_t item) const
    {
        CRect rect;
        // The menu gives the rectangle within the level's own window; adding the level's position
        // on the screen gives a point that the fake accepts as a pointer position.
        EXPECT_TRUE(menu->itemRect(level, item, rect));
        const FakePopup::Level& l = fake()->levels[static_cast<size_t>(level)];
        return CPoint(l.x + rect.getCenter().x, l.y + rect.getCenter().y);
    }
    void pointer(Type type, int32_t level, int32_t item)
    {
        // The point is worked out before the event is sent, since the event may close the level it
        // lies in.
        const CPoint at = centre(level, item);
        fake()->pointer(type, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        FakePopup::Pump(record);
    }
    void key(uint8_t virtualKey)
    {
        fake()->key(virtualKey);
        FakePopup::Pump(record);
    }

    // Members are destroyed in reverse order, so the menu goes first, while the record and the
    // listener it was given still exist.
    FakePopupRecord record;
    Listener listener;
    std::unique_ptr<MenuPopup> menu;
};

TEST_F(MenuPopupTest, ItemsRunDownInColumnsThatBreakWhereAskedOrAtTheScreensFoot)
{
    openSample();
    ASSERT_EQ(fake()->levels.size(), 1u);
    EXPECT_EQ(fake()->levels[0].x, 100);
    EXPECT_EQ(fake()->levels[0].y, 200);
    EXPECT_EQ(fake()->levels[0].presents, 1) << "painted at the first pump";
    CRect one, two, separator;
    menu->itemRect(0, 0, one);
    menu->itemRect(0, 1, two);
    menu->itemRect(0, 2, separator);
    // A border of 3 pixels surrounds the items: the first one starts at 3, and a level is 3 wider
    // than the right edge of its last column.
    EXPECT_EQ(one.top, 3.0);
    EXPECT_EQ(two.top, one.bottom);
    EXPECT_EQ(two.getHeight(), 18.0);
    EXPECT_LT(separator.getHeight(), two.getHeight());
    EXPECT_EQ(one.left, two.left);
    EXPECT_EQ(one.right, two.right) << "a column is as wide as its widest item";

    // A column break starts a column to the right, at the top.
    MenuPopupTree tree = SampleTree();
    // Item 3 is the title, so the items from there down to "Last" form the second column.
    tree[0][3].columnBreak = true;
    openSample(tree);
    CRect firstColumn, title, last;
    menu->itemRect(0, 0, firstColumn);
    menu->itemRect(0, 3, title);
    menu->itemRect(0, 6, last);
    EXPECT_EQ(title.top, 3.0);
    EXPECT_EQ(title.left, firstColumn.right);
    EXPECT_EQ(last.left, title.left);
    EXPECT_EQ(menu->levelSize(0).x, title.right + 3.0);

    // Sixty items on a screen 400 pixels high go on in further columns.
    MenuPopupTree tall(1);
    for (int32_t i = 0; i < 60; ++i)
        tall[0].push_back(Command("Item", i));
    // The height has to be set before opening, because the columns are laid out then.
    record.screenHeight = 400;
    openSample(tall);
    EXPECT_LE(menu->levelSize(0).y, 400.0);
    CRect first, wrapped;
    menu->itemRect(0, 0, first);
    // 21 items of 18 pixels and two borders need 384 pixels, while 22 would need 402. Item 21,
    // counted from 0, is therefore the first of the next column.
    menu->itemRect(0, 21, wrapped);
    EXPECT_EQ(wrapped.top, 3.0) << "400 pixels hold 21 items";
    EXPECT_EQ(wrapped.left, first.right);
}

TEST_F(MenuPopupTest, HoveringOpensASubMenuBesideItsItemAndAReleaseInItChoosesAfterThePump)
{
    openSample();
    pointer(Type::Moved, 0, 5);
    EXPECT_EQ(menu->highlighted(0), 5);
    ASSERT_EQ(menu->levelCount(), 2);
    EXPECT_EQ(menu->levelMenu(1), 1);
    CRect more;
    menu->itemRect(0, 5, more);
    EXPECT_EQ(fake()->levels[1].x, 100 + static_cast<int32_t>(more.right));
    // Going up by the border of 3 puts the first entry of the sub-menu level with the item it
    // belongs to.
    EXPECT_EQ(fake()->levels[1].y, 200 + static_cast<int32_t>(more.top) - 3);
    EXPECT_EQ(fake()->levels[1].presents, 1);

    // Into the sub-menu: its item lights, its parent item stays lit.
    pointer(Type::Moved, 1, 1);
    EXPECT_EQ(menu->highlighted(1), 1);
    EXPECT_EQ(menu->highlighted(0), 5);
    // Back to another item of the top menu: the sub-menu closes.
    pointer(Type::Moved, 0, 1);
    EXPECT_EQ(menu->levelCount(), 1);
    pointer(Type::Moved, 0, 5);
    pointer(Type::Moved, 1, 2);
    // Sent straight to the fake and not through the helper, which would pump at once. This way the
    // state between event and pump can be seen: the windows are closed but nothing has been
    // reported.
    fake()->pointer(Type::Released, static_cast<int32_t>(centre(1, 2).x),
                    static_cast<int32_t>(centre(1, 2).y));
    EXPECT_TRUE(listener.results.empty()) << "the result waits for the pump";
    EXPECT_FALSE(fake()->isOpen()) << "the levels went first";
    FakePopup::Pump(record);
    EXPECT_EQ(listener.results, std::vector<int32_t>{9});
}

TEST_F(MenuPopupTest, TheOpeningReleaseChoosesOnlyAfterThePointerMovedOntoAnItem)
{
    openSample();
    // A menu is often opened by a press whose release arrives after the popup is there. With no
    // move or press inside it before, that release must not choose the item that happens to lie
    // under the pointer.
    pointer(Type::Released, 0, 0);
    EXPECT_TRUE(fake()->isOpen()) << "the release of the opening click over an item";
    pointer(Type::Moved, 0, 1);
    pointer(Type::Released, 0, 1);
    EXPECT_EQ(listener.results, std::vector<int32_t>{1});

    // After a press in the popup, its release chooses wherever the pointer went.
    openSample();
    // No move comes first here: the press within the popup is enough to make its release count.
    // The 1 in the list is left from the first opening.
    pointer(Type::Pressed, 0, 6);
    pointer(Type::Released, 0, 6);
    EXPECT_EQ(listener.results, (std::vector<int32_t>{1, 6}));
}

TEST_F(MenuPopupTest, SeparatorsTitlesAndGreyedItemsAreNeverLitOrChosen)
{
    openSample();
    for (int32_t item : {2, 3, 4})
    {
        // Lighting "Two" first makes the -1 meaningful: the highlight has to be taken away, not
        // merely stay absent.
        pointer(Type::Moved, 0, 1);
        pointer(Type::Moved, 0, item);
        EXPECT_EQ(menu->highlighted(0), -1) << item;
        pointer(Type::Pressed, 0, item);
        pointer(Type::Released, 0, item);
        EXPECT_TRUE(fake()->isOpen()) << item;
    }
    // A release on the sub-menu item opens nothing new and chooses nothing.
    pointer(Type::Pressed, 0, 5);
    pointer(Type::Released, 0, 5);
    EXPECT_TRUE(fake()->isOpen());
    EXPECT_EQ(menu->levelCount(), 2);
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(MenuPopupTest, KeysWalkTheChoosableItemsAndOpenAndCloseSubMenus)
{
    openSample();
    // After opening nothing is lit, so the first Down goes to item 0. Right and Return both open a
    // sub-menu with its first entry lit; Left and Escape both close it and leave "More" lit. Up
    // from entry 0 wraps to entry 2.
    const struct
    {
        uint8_t key;
        int32_t levels;
        int32_t topHighlight;
        int32_t subHighlight;
    } steps[] = {
        {os::x11::kKeyDown, 1, 0, -1},   {os::x11::kKeyDown, 1, 1, -1},
        {os::x11::kKeyDown, 1, 5, -1}, // over the separator, title and greyed item, not opening
        {os::x11::kKeyRight, 2, 5, 0},   {os::x11::kKeyUp, 2, 5, 2}, // wraps
        {os::x11::kKeyLeft, 1, 5, -1},   {os::x11::kKeyReturn, 2, 5, 0},
        {os::x11::kKeyEscape, 1, 5, -1}, {os::x11::kKeyDown, 1, 6, -1},
        {os::x11::kKeyDown, 1, 0, -1}, // wraps to the top
    };
    for (const auto& step : steps)
    {
        key(step.key);
        SCOPED_TRACE(int(step.key));
        ASSERT_EQ(menu->levelCount(), step.levels);
        EXPECT_EQ(menu->highlighted(0), step.topHighlight);
        // Asked even while just one level is open, in which case the answer must be -1.
        EXPECT_EQ(menu->highlighted(1), step.subHighlight);
    }
    EXPECT_TRUE(fake()->isOpen());
    key(os::x11::kKeyReturn);
    EXPECT_EQ(listener.results, std::vector<int32_t>{0});
}

TEST_F(MenuPopupTest, EveryOtherWayOutCancels)
{
    const struct
    {
        const char* way;
        // Lambdas that capture nothing turn into plain function pointers, so each gets the fixture
        // as an argument.
        void (*leave)(MenuPopupTest&);
    } ways[] = {
        {"Escape", [](MenuPopupTest& t) { t.key(os::x11::kKeyEscape); }},
        {"a press outside",
         [](MenuPopupTest& t)
         {
             // The menu's corner is at (100, 200), so (5, 5) lies outside it.
             t.fake()->pointer(Type::Pressed, 5, 5);
             FakePopup::Pump(t.record);
         }},
        {"the window gone",
         [](MenuPopupTest& t)
         {
             t.fake()->windowGone();
             FakePopup::Pump(t.record);
         }},
    };
    for (const auto& way : ways)
    {
        listener.results.clear();
        openSample();
        // "Two" is lit when the menu is left, so the result must be the cancel value and not the
        // id 1.
        pointer(Type::Moved, 0, 1);
        way.leave(*this);
        EXPECT_EQ(listener.results, std::vector<int32_t>{MenuPopup::kCancelled}) << way.way;
    }

    // A popup that cannot be had, or an empty menu, opens nothing and reports nothing.
    listener.results.clear();
    // The refusal makes open answer false. The menus here are local, as no level comes to exist
    // for the fixture's helpers to look at.
    record.refuseGrabs = true;
    MenuPopup refused(SampleTree(), nullptr, listener);
    EXPECT_FALSE(refused.open(std::unique_ptr<Tessim::PlatformPopup>(new FakePopup(record)), 0, 0));
    record.refuseGrabs = false;
    MenuPopup empty(MenuPopupTree{{}}, nullptr, listener);
    EXPECT_FALSE(empty.open(std::unique_ptr<Tessim::PlatformPopup>(new FakePopup(record)), 0, 0));
    // By now grabs are allowed again, so it is the null popup alone that makes open fail.
    EXPECT_FALSE(refused.open(nullptr, 0, 0));
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(MenuPopupTest, ASubMenuWithoutRoomOnTheRightOpensOnTheLeft)
{
    record.screenWidth = 300;
    menu.reset(new MenuPopup(SampleTree(), nullptr, listener));
    ASSERT_TRUE(menu->open(std::unique_ptr<Tessim::PlatformPopup>(new FakePopup(record)), 250, 10));
    FakePopup::Pump(record);
    // A copy, because opening the sub-menu adds a level and that could move the entry a reference
    // names.
    const FakePopup::Level top = fake()->levels[0];
    pointer(Type::Moved, 0, 5);
    ASSERT_EQ(menu->levelCount(), 2);
    // The sub-menu ends where the items begin, 3 pixels inside the top level. The test uses the
    // position the level really got and not the 250 asked for, as the screen is just 300 wide.
    EXPECT_EQ(fake()->levels[1].x + fake()->levels[1].width, top.x + 3) << "beside the item's left edge";
}

// What the popup asks of a scheme, and the states it hands it.
struct RecordingScheme : Tessim::COptionMenuScheme
{
    void getItemSize(const char* text, Tessim::CDrawContext* context, CPoint& size) override
    {
        // Both overrides note the call and then pass it on, so the sizes and the drawing are those
        // of the base scheme.
        measured.push_back(text);
        COptionMenuScheme::getItemSize(text, context, size);
    }
    void drawItem(const char* text, int32_t itemId, int32_t state, Tessim::CDrawContext* context,
                  const CRect& rect) override
    {
        drawn.push_back(std::string(text) + " " + std::to_string(itemId) + " " + std::to_string(state));
        COptionMenuScheme::drawItem(text, itemId, state, context, rect);
    }
    std::vector<std::string> measured;
    std::vector<std::string> drawn;
};

TEST_F(MenuPopupTest, ASchemeMeasuresAndDrawsEveryItemWithItsState)
{
    RecordingScheme* scheme = new RecordingScheme;
    MenuPopupTree tree = SampleTree();
    tree[0][1].checked = true;
    openSample(tree, scheme);
    // The items are measured once, in order. The separator has an empty label but reaches the
    // scheme as "-".
    EXPECT_EQ(scheme->measured,
              (std::vector<std::string>{"One", "Two", "-", "Title", "Greyed", "More", "Last"}));
    CRect separator;
    menu->itemRect(0, 2, separator);
    EXPECT_EQ(separator.getHeight(), 18.0) << "the scheme's separator size";
    pointer(Type::Moved, 0, 0);
    // checked 1, disabled 2, selected 4
    const std::vector<std::string> expected{"One 0 4",    "Two 1 1",  "- 0 0",   "Title 3 2",
                                            "Greyed 4 2", "More 5 0", "Last 6 0"};
    // The opening and the new highlight paint all seven items, 14 calls at least. The last seven
    // belong to the newest paint, the one with "One" selected.
    ASSERT_GE(scheme->drawn.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(scheme->drawn.end() - 7, scheme->drawn.end()), expected);
    // The menu goes before the test drops its reference, so the scheme outlives the menu that uses
    // it.
    menu.reset();
    scheme->forget();
}

TEST_F(MenuPopupTest, TheOwnLookLightsTheHighlightedItem)
{
    openSample();
    const auto pixel = [this](int32_t item)
    {
        CRect rect;
        menu->itemRect(0, item, rect);
        const FakePopup::Level& l = fake()->levels[0];
        // Four bytes make a pixel and the rows follow each other without gaps: (row times width +
        // column) times 4. The sample lies 2 rows below the item's top and 3 columns in from its
        // right edge.
        const size_t at = (static_cast<size_t>(rect.top + 2) * static_cast<size_t>(l.width) +
                           static_cast<size_t>(rect.right - 3)) *
                          4;
        return std::vector<uint8_t>(l.shown.begin() + static_cast<long>(at),
                                    l.shown.begin() + static_cast<long>(at) + 4);
    };
    const std::vector<uint8_t> plain = pixel(1);
    pointer(Type::Moved, 0, 1);
    EXPECT_EQ(fake()->levels[0].presents, 2) << "a new highlight paints the level again";
    const std::vector<uint8_t> lit = pixel(1);
    EXPECT_NE(lit, plain);
    EXPECT_EQ(pixel(0), plain) << "the other items stay as they were";
    EXPECT_EQ(lit[3], 255) << "the popup is opaque";
}

// Labels are UTF-8: four capital U with umlauts are as wide as four plain ones (read as Latin-1
// bytes they would be four A with tildes and four control characters).
TEST_F(MenuPopupTest, LabelsAreReadAsUtf8)
{
    // With a single item the width of the level depends on its label alone, so it stands in for
    // the width of the text.
    openSample(MenuPopupTree{{Command("UUUU", 0)}});
    const double plain = menu->levelSize(0).x;
    openSample(MenuPopupTree{{Command("\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", 0)}});
    EXPECT_EQ(menu->levelSize(0).x, plain);
    openSample(MenuPopupTree{{Command("AAAA", 0)}});
    EXPECT_NE(menu->levelSize(0).x, plain) << "the widths tell the letters apart";
}

} // namespace
