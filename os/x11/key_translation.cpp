/*
 * Turns X button states, keysyms and key events into the layer's own bits and KeyEvent. A key
 * passes through TranslateKey, which gets a keysym and the typed text from the input context or
 * from XLookupString, and then MakeKeyEvent, which settles on either a virtual key or a character
 * with its text. Both lookup routes deliver UTF-8, so the later steps need not know which one ran.
 * Nothing is kept between calls; side buttons, which an X state lacks, are added by the window
 * code.
 */
#include "os/x11/key_translation.h"

#include "os/clock.h"
#include "os/utf16_text.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <vector>

namespace os
{
namespace x11
{
namespace detail
{
namespace
{

void AppendUtf8(std::string& out, uint32_t c)
{
    // Four bytes hold the longest UTF-8 sequence; only the count EncodeUtf8 returns is appended,
    // with no terminator.
    char encoded[4];
    out.append(encoded, static_cast<size_t>(EncodeUtf8(c, encoded)));
}

// The first character of a UTF-8 text, 0 when it does not start with a whole one.
int32_t FirstCharacter(const std::string& text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so two bytes. A
    // continuation byte such as 0xA9 matches no pattern and yields 0.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || text.size() < length)
        return 0;
    uint32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for C3 A9, c starts as 0x03 and becomes (0x03 <<
        // 6) | 0x29 = 0xE9.
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return static_cast<int32_t>(c);
}

// The character a keysym stands for where X numbers it by its code: Latin-1 and the Unicode
// range of keysyms; 0 for the others and for control characters.
int32_t CharacterOfKeysym(unsigned long keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<int32_t>(keysym);
    // Unicode keysyms are the code point plus 0x01000000: 0x010020AC gives 0x20AC, the euro sign.
    if (keysym >= 0x010000A0 && keysym <= 0x0110FFFF)
        return static_cast<int32_t>(keysym - 0x01000000);
    return 0;
}

} // namespace

uint32_t ButtonsOfState(unsigned int state)
{
    uint32_t buttons = 0;
    if (state & Button1Mask)
        buttons |= kButtonLeft;
    if (state & Button2Mask)
        buttons |= kButtonMiddle;
    if (state & Button3Mask)
        buttons |= kButtonRight;
    if (state & ShiftMask)
        buttons |= kModifierShift;
    if (state & ControlMask)
        buttons |= kModifierControl;
    if (state & Mod1Mask)
        buttons |= kModifierAlt;
    return buttons;
}

// A result of 0 makes dispatchButton drop the event, and takeWaitingPress relies on it to keep
// wheel steps from matching a wanted button.
uint32_t ButtonOfNumber(unsigned int button)
{
    switch (button)
    {
    case 1:
        return kButtonLeft;
    case 2:
        return kButtonMiddle;
    case 3:
        return kButtonRight;
    case 8:
        return kButton4;
    case 9:
        return kButton5;
    default:
        return 0;
    }
}

uint8_t KeyModifiersOfState(unsigned int state)
{
    uint8_t modifiers = 0;
    if (state & ShiftMask)
        modifiers |= kKeyShift;
    if (state & Mod1Mask)
        modifiers |= kKeyAlt;
    if (state & ControlMask)
        modifiers |= kKeyControl;
    return modifiers;
}

// Keypad variants share the code of their main key, except that Return and keypad Enter stay
// distinct. kKeyNone sends MakeKeyEvent on to look for a character.
uint8_t VirtualKeyOf(unsigned long keysym)
{
    switch (keysym)
    {
    case XK_BackSpace:
        return kKeyBackspace;
    case XK_Tab:
    case XK_KP_Tab:
    case XK_ISO_Left_Tab:
        return kKeyTab;
    case XK_Return:
        return kKeyReturn;
    case XK_KP_Enter:
        return kKeyEnter;
    case XK_Escape:
        return kKeyEscape;
    case XK_End:
    case XK_KP_End:
        return kKeyEnd;
    case XK_Home:
    case XK_KP_Home:
        return kKeyHome;
    case XK_Left:
    case XK_KP_Left:
        return kKeyLeft;
    case XK_Up:
    case XK_KP_Up:
        return kKeyUp;
    case XK_Right:
    case XK_KP_Right:
        return kKeyRight;
    case XK_Down:
    case XK_KP_Down:
        return kKeyDown;
    case XK_Delete:
    case XK_KP_Delete:
        return kKeyDelete;
    default:
        return kKeyNone;
    }
}

KeyEvent MakeKeyEvent(unsigned long keysym, unsigned int state, const std::string& typed)
{
    KeyEvent key;
    key.modifiers = KeyModifiersOfState(state);
    // For window events handleEvent replaces this with the connection's last event time.
    key.time = TickCount();
    key.virtualKey = VirtualKeyOf(keysym);
    // A virtual key leaves here without text or character, so the control byte that Tab or
    // Backspace types is never looked at.
    if (key.virtualKey != kKeyNone)
        return key;
    // Control held types control characters: the key keeps its character, but types nothing.
    for (char c : typed)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Testing single bytes cannot split a character: every byte of a multi-byte UTF-8 sequence
        // is 0x80 or above.
        if (byte >= 0x20 && byte != 0x7F)
            key.text += c;
    }
    // With Control+A, typed is the byte 0x01, which was dropped, so the character comes from the
    // keysym: 0x61, 'a'.
    key.character = key.text.empty() ? CharacterOfKeysym(keysym) : FirstCharacter(key.text);
    return key;
}

std::string Latin1ToUtf8(const char* text, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i)
        AppendUtf8(out, static_cast<unsigned char>(text[i]));
    return out;
}

KeyEvent TranslateKey(XKeyEvent& event, XIC inputContext)
{
    KeySym keysym = NoSymbol;
    std::string typed;
    // Xutf8LookupString is defined for presses only, so releases take the XLookupString branch
    // even when there is an input context.
    if (inputContext != nullptr && event.type == KeyPress)
    {
        std::vector<char> buffer(64);
        Status status = 0;
        int length = Xutf8LookupString(inputContext, &event, buffer.data(), static_cast<int>(buffer.size()),
                                       &keysym, &status);
        // On overflow the call returns the number of bytes it needs and delivers no text, so the
        // same event is looked up again with a larger buffer.
        if (status == XBufferOverflow)
        {
            buffer.resize(static_cast<size_t>(length) + 1);
            length = Xutf8LookupString(inputContext, &event, buffer.data(), static_cast<int>(buffer.size()),
                                       &keysym, &status);
        }
        if (status == XLookupChars || status == XLookupBoth)
            typed.assign(buffer.data(), static_cast<size_t>(length > 0 ? length : 0));
        // The status tells which outputs were set. Text committed by an input method may come
        // without a keysym (XLookupChars); NoSymbol then makes MakeKeyEvent take the character
        // from the text.
        if (status != XLookupKeySym && status != XLookupBoth)
            keysym = NoSymbol;
    }
    else
    {
        char buffer[32];
        int length = XLookupString(&event, buffer, sizeof(buffer), &keysym, nullptr);
        typed = Latin1ToUtf8(buffer, length > 0 ? length : 0);
        // Keysyms beyond Latin-1 type nothing here: type their character ourselves.
        if (typed.empty() && keysym >= 0x01000100 && keysym <= 0x0110FFFF)
            AppendUtf8(typed, static_cast<uint32_t>(keysym - 0x01000000));
    }
    return MakeKeyEvent(keysym, event.state, typed);
}

} // namespace detail
} // namespace x11
} // namespace os
