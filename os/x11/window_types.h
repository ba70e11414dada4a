#pragma once
// The words of the X11 plug-in window layer: mouse buttons and modifiers, mouse, wheel and key
// events, cursor shapes and the pixel rows a window shows. Each editor kit maps them to its own
// constants; nothing here depends on X11's headers, so a kit never sees Xlib's macros.

#include <cstddef>
#include <cstdint>
#include <string>

namespace os
{
namespace x11
{

// Buttons held or changed, modifiers held and the double-click mark, as one set of bits.
enum ButtonBits : uint32_t
{
    kButtonLeft = 1u << 0,
    kButtonMiddle = 1u << 1,
    kButtonRight = 1u << 2,
    kButton4 = 1u << 3, // X button 8, the "back" side button
    kButton5 = 1u << 4, // X button 9, the "forward" side button
    kModifierShift = 1u << 8,
    kModifierControl = 1u << 9,
    kModifierAlt = 1u << 10, // X's Mod1
    // A press of the same button within kDoubleClickMilliseconds and kDoubleClickDistance pixels
    // of the previous press; the press after it starts a new pair.
    kDoubleClick = 1u << 16,
};
constexpr uint32_t kAnyButton = kButtonLeft | kButtonMiddle | kButtonRight | kButton4 | kButton5;
constexpr uint32_t kAnyModifier = kModifierShift | kModifierControl | kModifierAlt;
constexpr uint32_t kDoubleClickMilliseconds = 500;
constexpr int32_t kDoubleClickDistance = 4;

// A press, release, move, enter or leave, in the window's coordinates (negative or beyond its
// size while a button held down keeps the pointer ours).
struct MouseEvent
{
    int32_t x = 0;
    int32_t y = 0;
    // Buttons held and modifiers: for a press with the pressed button and kDoubleClick when it
    // completes a pair; for a release without the released button.
    uint32_t buttons = 0;
    // The button pressed or released (one of kAnyButton), 0 for moves and crossings.
    uint32_t changed = 0;
    uint32_t time = 0; // os::TickCount() when the event was handed on
};

// X's buttons 4 and 5: one step up (+1) or down (-1) each.
struct WheelEvent
{
    int32_t x = 0;
    int32_t y = 0;
    float distance = 0.0f;
    uint32_t buttons = 0; // buttons held and modifiers
    uint32_t time = 0;
};

// Virtual keys, numbered as the VST 2.4 key codes number them, so a kit passes them on as they
// are. A key with one of these numbers carries no character and no text.
enum VirtualKey : uint8_t
{
    kKeyNone = 0,
    kKeyBackspace = 1,
    kKeyTab = 2, // also Shift+Tab (ISO_Left_Tab)
    kKeyReturn = 4,
    kKeyEscape = 6,
    kKeyEnd = 9,
    kKeyHome = 10,
    kKeyLeft = 11,
    kKeyUp = 12,
    kKeyRight = 13,
    kKeyDown = 14,
    kKeyEnter = 19, // the keypad's Enter
    kKeyDelete = 22,
};

// Modifier bits of a key event, as the VST 2.4 key codes carry them (Control is the PC's Ctrl).
enum KeyModifierBits : uint8_t
{
    kKeyShift = 1u << 0,
    kKeyAlt = 1u << 1,
    kKeyControl = 1u << 3,
};

struct KeyEvent
{
    // The Unicode character of the key (as Shift and the layout make it, also with Control
    // held), 0 for virtual keys and keys without one.
    int32_t character = 0;
    uint8_t virtualKey = kKeyNone;
    uint8_t modifiers = 0;
    // What the key types, in UTF-8 (a composed or input-method text may hold several
    // characters); empty for virtual keys and control characters.
    std::string text;
    uint32_t time = 0;
};

enum class MouseCursor
{
    Default, // the host's cursor, whatever it shows around us
    Wait,
    SizeWestEast,
    SizeNorthSouth,
    SizeAll,
    SizeNorthEastSouthWest,
    SizeNorthWestSouthEast,
    NotAllowed,
    Hand,
};

// Rows of 32-bit pixels, blue, green, red, alpha in memory order, from the top row down: top is
// the first pixel of the top row and stride the step in bytes from one row to the next, negative
// for a bottom-up buffer (whose top row lies last in memory).
struct PixelRows
{
    const uint8_t* top = nullptr;
    ptrdiff_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The pixel rows of a bottom-up buffer: memory holds the bottom row first.
inline PixelRows BottomUpRows(const uint8_t* memory, int32_t width, int32_t height)
{
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(width) * 4;
    return PixelRows{height > 0 ? memory + rowBytes * (height - 1) : memory, -rowBytes, width, height};
}

} // namespace x11
} // namespace os
