// Input as a user gives it (XTest), arriving at the window's client in the layer's terms.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/plugin_window.h"
#include "os/x11/pump.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace
{

using namespace os::x11;
using x11test::InputTest;
using x11test::RecordingClient;

TEST_F(InputTest, EachButtonGivesADownThereAndAnUp)
{
    const struct
    {
        unsigned int button;
        uint32_t bit;
    } cases[] = {{1, kButtonLeft}, {2, kButtonMiddle}, {3, kButtonRight}, {8, kButton4}, {9, kButton5}};
    RecordingClient client;
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SCOPED_TRACE(cases[i].button);
        // Far apart, so no two presses make a double click.
        const int x = 220 + static_cast<int>(i) * 60, y = 110 + static_cast<int>(i) * 40;
        pointAt(x, y);
        input->press(cases[i].button);
        ASSERT_TRUE(pumpUntil([&] { return client.downs.size() == i + 1; }));
        int32_t px = 0, py = 0;
        ASSERT_TRUE(window->pointerPosition(px, py));
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
        EXPECT_EQ(cases[i].bit, window->pointerButtons() & kAnyButton) << "held while pressed";
        input->release(cases[i].button);
        ASSERT_TRUE(pumpUntil([&] { return client.ups.size() == i + 1; }));
        const MouseEvent& down = client.downs.back();
        EXPECT_EQ(x, down.x);
        EXPECT_EQ(y, down.y);
        EXPECT_EQ(cases[i].bit, down.buttons) << "the pressed button, nothing else";
        EXPECT_EQ(cases[i].bit, down.changed);
        const MouseEvent& up = client.ups.back();
        EXPECT_EQ(0u, up.buttons) << "the released button is no longer held";
        EXPECT_EQ(cases[i].bit, up.changed);
        EXPECT_EQ(0u, window->pointerButtons() & kAnyButton);
    }
}

TEST_F(InputTest, APressCompletesADoubleClickWithin500MsAnd4Pixels)
{
    struct Press
    {
        int dx, dy;
        unsigned int button;
        int waitMs; // before the press
        bool twice;
    };
    const struct
    {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        {"the same place twice, then a third",
         {{0, 0, 1, 0, false}, {0, 0, 1, 0, true}, {0, 0, 1, 0, false}}},
        {"4 pixels away either way", {{0, 0, 1, 0, false}, {4, -4, 1, 0, true}}},
        {"5 pixels away", {{0, 0, 1, 0, false}, {5, 0, 1, 0, false}}},
        {"another button", {{0, 0, 1, 0, false}, {0, 0, 3, 0, false}}},
        {"after 600 ms", {{0, 0, 1, 0, false}, {0, 0, 1, 600, false}}},
    };
    RecordingClient client;
    ASSERT_NE(nullptr, open(client));
    int y = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts far from the last press, which ends any pair. Its presses are all
        // given before the pump hears of them: the server's times count, not the pump's.
        y += 70;
        const size_t before = client.downs.size();
        for (const Press& press : c.presses)
        {
            if (press.waitMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(press.waitMs));
            pointAt(300 + press.dx, y + press.dy);
            input->click(press.button);
        }
        ASSERT_TRUE(pumpUntil([&] { return client.downs.size() == before + c.presses.size(); }));
        for (size_t i = 0; i < c.presses.size(); ++i)
            EXPECT_EQ(c.presses[i].twice, (client.downs[before + i].buttons & kDoubleClick) != 0) << i;
    }
}

TEST_F(InputTest, AWaitingPressIsTakenOutOfTheQueue)
{
    RecordingClient client;
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(pumpUntil([&] { return client.paints == 1; }));
    EXPECT_FALSE(window->takeWaitingPress(kButtonLeft)) << "nothing waits";
    // Once the server has sent it: the press is read without a pump.
    auto takeLeft = [&]
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!window->takeWaitingPress(kButtonLeft))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };

    // A right click, then a left one: the left press is taken, the right one stays for the pump.
    pointAt(300, 150);
    input->click(3);
    input->click(1);
    ASSERT_TRUE(takeLeft());
    EXPECT_FALSE(window->takeWaitingPress(kButtonLeft)) << "taken once";
    ASSERT_TRUE(pumpUntil([&] { return client.ups.size() == 2; })) << "both releases still come";
    ASSERT_EQ(1u, client.downs.size()) << "the pump did not hand the taken press on";
    EXPECT_EQ(kButtonRight, client.downs[0].changed);

    // A press taken as the second of a pair ends the pair: the next press starts a new one.
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return client.downs.size() == 2; }));
    input->click(1);
    ASSERT_TRUE(takeLeft());
    input->click(1);
    ASSERT_TRUE(pumpUntil([&] { return client.downs.size() == 3; }));
    EXPECT_EQ(0u, client.downs.back().buttons & kDoubleClick);

    // Taken in the handler of the press before it, out of what one pump has read: the pump hands
    // on what is left and returns, instead of waiting for an event that will not come.
    bool taken = false;
    client.down = [&](const MouseEvent&) { taken = window->takeWaitingPress(kButtonLeft); };
    pointAt(360, 260);
    input->click(1);
    input->click(1);
    input->sync();
    roundTrip(*window); // both clicks wait in our queue
    alarm(10);          // a pump that waits would hang the test: end it instead
    Pump();
    alarm(0);
    EXPECT_TRUE(taken);
    EXPECT_EQ(4u, client.downs.size());
    EXPECT_TRUE(pumpUntil([&] { return client.ups.size() == 7; }));
}

TEST_F(InputTest, TheWheelStepsAndItsReleasesSayNothing)
{
    RecordingClient client;
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    pointAt(300, 200);
    input->click(4);
    input->click(5);
    ASSERT_TRUE(pumpUntil([&] { return client.wheels.size() == 2; }));
    // The releases too have been handed on, or not.
    input->sync();
    roundTrip(*window);
    Pump();
    EXPECT_EQ(1.0f, client.wheels[0].distance);
    EXPECT_EQ(-1.0f, client.wheels[1].distance);
    EXPECT_EQ(300, client.wheels[0].x);
    EXPECT_TRUE(client.downs.empty());
    EXPECT_TRUE(client.ups.empty());
}

TEST_F(InputTest, ModifiersHeldSetTheirBits)
{
    const struct
    {
        unsigned long keysym;
        uint32_t bit;
    } cases[] = {{XK_Shift_L, kModifierShift}, {XK_Control_L, kModifierControl}, {XK_Alt_L, kModifierAlt}};
    RecordingClient client;
    ASSERT_NE(nullptr, open(client));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        pointAt(250 + static_cast<int>(i) * 60, 150);
        ASSERT_TRUE(input->keyDown(cases[i].keysym));
        input->click(1);
        input->click(4);
        input->keyUp(cases[i].keysym);
        ASSERT_TRUE(pumpUntil([&] { return client.ups.size() == i + 1 && client.wheels.size() == i + 1; }));
        EXPECT_EQ(kButtonLeft | cases[i].bit, client.downs.back().buttons);
        EXPECT_EQ(cases[i].bit, client.ups.back().buttons);
        EXPECT_EQ(cases[i].bit, client.wheels.back().buttons);
    }
}

TEST_F(InputTest, MovesWaitingInTheQueueArriveAsOneAtTheLastPosition)
{
    RecordingClient client;
    ASSERT_NE(nullptr, open(client));
    pointAt(210, 110);
    ASSERT_TRUE(pumpUntil([&] { return !client.moves.empty(); }));
    client.moves.clear();
    for (int i = 1; i <= 20; ++i)
        pointAt(210 + i * 10, 110 + i * 5);
    ASSERT_TRUE(pumpUntil([&] { return !client.moves.empty() && client.moves.back().x == 410; }));
    EXPECT_LT(client.moves.size(), 20u);
    EXPECT_EQ(210, client.moves.back().y);
}

TEST_F(InputTest, KeysArriveAsVirtualKeysOrAsTypedText)
{
    RecordingClient client;
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->takeKeyboardFocus());
    // The keys come through another connection: the server has the focus with us first.
    roundTrip(*window);
    ASSERT_EQ(window->id(), input->focusWindow());

    const struct
    {
        unsigned long keysym;
        uint8_t virtualKey;
    } virtualKeys[] = {{XK_Tab, kKeyTab},        {XK_Left, kKeyLeft},     {XK_Up, kKeyUp},
                       {XK_Right, kKeyRight},    {XK_Down, kKeyDown},     {XK_Return, kKeyReturn},
                       {XK_KP_Enter, kKeyEnter}, {XK_Escape, kKeyEscape}, {XK_BackSpace, kKeyBackspace},
                       {XK_Delete, kKeyDelete},  {XK_Home, kKeyHome},     {XK_End, kKeyEnd}};
    for (const auto& key : virtualKeys)
    {
        SCOPED_TRACE(key.keysym);
        client.keys.clear();
        ASSERT_TRUE(input->tap(key.keysym));
        ASSERT_TRUE(pumpUntil([&] { return !client.keys.empty(); }));
        EXPECT_EQ(key.virtualKey, client.keys[0].virtualKey);
        EXPECT_EQ(0, client.keys[0].character);
        EXPECT_EQ("", client.keys[0].text);
    }

    const struct
    {
        const char* name;
        unsigned long modifier; // 0: none
        unsigned long keysym;
        int32_t character;
        const char* text;
        uint8_t modifiers;
    } typed[] = {
        {"a", 0, XK_a, 'a', "a", 0},
        {"Shift+a", XK_Shift_L, XK_a, 'A', "A", kKeyShift},
        {"Control+a types nothing", XK_Control_L, XK_a, 'a', "", kKeyControl},
        {"minus", 0, XK_minus, '-', "-", 0},
        {"Shift+Tab is Tab", XK_Shift_L, XK_Tab, 0, "", kKeyShift},
    };
    for (const auto& key : typed)
    {
        SCOPED_TRACE(key.name);
        client.keys.clear();
        if (key.modifier != 0)
            input->keyDown(key.modifier);
        ASSERT_TRUE(input->tap(key.keysym));
        if (key.modifier != 0)
            input->keyUp(key.modifier);
        ASSERT_TRUE(
            pumpUntil([&] { return !client.keys.empty() && client.keys.back().modifiers == key.modifiers; }));
        const KeyEvent& got = client.keys.back();
        EXPECT_EQ(key.character, got.character);
        EXPECT_EQ(key.text, got.text);
    }

    // Characters the keyboard has no key for, on a key given them for the test.
    const struct
    {
        unsigned long keysym;
        int32_t character;
        const char* utf8;
    } beyond[] = {{XK_eacute, 0xE9, "\xC3\xA9"}, {0x10020AC, 0x20AC, "\xE2\x82\xAC"}};
    for (const auto& key : beyond)
    {
        SCOPED_TRACE(key.utf8);
        testhost::SpareKey spare(*input, key.keysym);
        ASSERT_TRUE(spare.ready());
        client.keys.clear();
        spare.tap();
        ASSERT_TRUE(pumpUntil([&] { return !client.keys.empty(); }));
        EXPECT_EQ(key.utf8, client.keys[0].text);
        EXPECT_EQ(key.character, client.keys[0].character);
    }
    window->giveBackKeyboardFocus();
}

TEST_F(InputTest, TheKeyboardFocusGoesBackWhereItWas)
{
    RecordingClient client;
    PluginWindow* window = open(client);
    ASSERT_NE(nullptr, window);
    // The focus is looked at through the input's connection, after a round trip on ours.
    const unsigned long before = input->focusWindow();
    ASSERT_TRUE(window->takeKeyboardFocus());
    roundTrip(*window);
    EXPECT_EQ(window->id(), input->focusWindow());
    window->giveBackKeyboardFocus();
    roundTrip(*window);
    EXPECT_EQ(before, input->focusWindow());

    // Taken again before a pump read the focus out that the give back caused (a click from one
    // text field straight into the next): that is old news, the client hears nothing.
    ASSERT_TRUE(window->takeKeyboardFocus());
    roundTrip(*window);
    EXPECT_EQ(window->id(), input->focusWindow());
    Pump();
    EXPECT_EQ(0, client.focusOuts) << "the focus was taken again after that focus out";

    // Moved elsewhere meanwhile: the client hears of it, and the focus stays where it went.
    XSetInputFocus(host->display(), host->id(), RevertToPointerRoot, CurrentTime);
    host->sync();
    ASSERT_TRUE(pumpUntil([&] { return client.focusOuts == 1; }));
    window->giveBackKeyboardFocus();
    roundTrip(*window);
    EXPECT_EQ(host->id(), input->focusWindow());

    // Moved elsewhere and taken again before a pump told the client: the move is undone, so the
    // client hears nothing of it, and the focus goes back to where the move had put it.
    ASSERT_TRUE(window->takeKeyboardFocus());
    roundTrip(*window);
    XSetInputFocus(host->display(), before, RevertToPointerRoot, CurrentTime);
    host->sync();
    ASSERT_TRUE(window->takeKeyboardFocus());
    roundTrip(*window);
    EXPECT_EQ(window->id(), input->focusWindow());
    Pump();
    EXPECT_EQ(1, client.focusOuts) << "nothing new";
    window->giveBackKeyboardFocus();
    roundTrip(*window);
    EXPECT_EQ(before, input->focusWindow());
    // However the checks went, the next test finds the focus as this one did.
    XSetInputFocus(host->display(), before, RevertToPointerRoot, CurrentTime);
    host->sync();
}

} // namespace
