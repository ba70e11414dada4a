// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "os/x11/key_translation.h"

#include "sdk/vst2/vst2_interface.h"

#include <X11/keysym.h>

namespace
{

using namespace os::x11;
using namespace os::x11::detail;

// The editors hand the layer's key numbers on as the host's key opcodes carry them.
constexpr bool Same(int ours, int vst)
{
    return ours == vst;
}
static_assert(Same(kKeyBackspace, VKEY_BACK) && Same(kKeyTab, VKEY_TAB) && Same(kKeyReturn, VKEY_RETURN) &&
                  Same(kKeyEscape, VKEY_ESCAPE) && Same(kKeyEnd, VKEY_END) && Same(kKeyHome, VKEY_HOME) &&
                  Same(kKeyLeft, VKEY_LEFT) && Same(kKeyUp, VKEY_UP) && Same(kKeyRight, VKEY_RIGHT) &&
                  Same(kKeyDown, VKEY_DOWN) && Same(kKeyEnter, VKEY_ENTER) && Same(kKeyDelete, VKEY_DELETE),
              "virtual keys");
static_assert(Same(kKeyShift, MODIFIER_SHIFT) && Same(kKeyAlt, MODIFIER_ALTERNATE) &&
                  Same(kKeyControl, MODIFIER_CONTROL),
              "key modifiers");

TEST(KeyTranslation, KeysBecomeVirtualKeysCharactersAndText)
{
    const struct
    {
        const char* name;
        unsigned long keysym;
        unsigned int state;
        std::string typed;
        uint8_t virtualKey;
        int32_t character;
        std::string text;
        uint8_t modifiers;
    } cases[] = {
        {"Return types a control character, but is a key of its own", XK_Return, 0, "\r", kKeyReturn, 0, "",
         0},
        {"the keypad's arrows are arrows", XK_KP_Left, 0, "", kKeyLeft, 0, "", 0},
        {"Shift+Tab", XK_ISO_Left_Tab, ShiftMask, "", kKeyTab, 0, "", kKeyShift},
        {"a plain letter", XK_a, 0, "a", kKeyNone, 'a', "a", 0},
        {"Control+a keeps its character and types nothing", XK_a, ControlMask, "\x01", kKeyNone, 'a', "",
         kKeyControl},
        {"Alt held", XK_b, Mod1Mask, "b", kKeyNone, 'b', "b", kKeyAlt},
        {"UTF-8 text gives its first character", XK_eacute, 0, "\xC3\xA9", kKeyNone, 0xE9, "\xC3\xA9", 0},
        {"a keysym of the Unicode range without text", 0x10020AC, 0, "", kKeyNone, 0x20AC, "", 0},
        {"a key of no character", XK_F5, 0, "", kKeyNone, 0, "", 0},
        {"Delete types DEL", XK_Delete, 0, "\x7F", kKeyDelete, 0, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const KeyEvent key = MakeKeyEvent(c.keysym, c.state, c.typed);
        EXPECT_EQ(c.virtualKey, key.virtualKey);
        EXPECT_EQ(c.character, key.character);
        EXPECT_EQ(c.text, key.text);
        EXPECT_EQ(c.modifiers, key.modifiers);
    }
}

TEST(KeyTranslation, Latin1BecomesUtf8)
{
    const char latin1[] = {'A', '\xE9', '\xFF'};
    EXPECT_EQ("A\xC3\xA9\xC3\xBF", Latin1ToUtf8(latin1, 3));
}

TEST(KeyTranslation, StatesAndButtonNumbers)
{
    EXPECT_EQ(kButtonLeft | kButtonRight | kModifierShift | kModifierAlt,
              ButtonsOfState(Button1Mask | Button3Mask | ShiftMask | Mod1Mask | Button4Mask | LockMask));
    EXPECT_EQ(kButtonMiddle | kModifierControl, ButtonsOfState(Button2Mask | ControlMask));
    const uint32_t numbers[] = {0, kButtonLeft, kButtonMiddle, kButtonRight, 0, 0,
                                0, 0,           kButton4,      kButton5,     0};
    for (unsigned int button = 0; button < sizeof(numbers) / sizeof(numbers[0]); ++button)
        EXPECT_EQ(numbers[button], ButtonOfNumber(button)) << button;
}

} // namespace
