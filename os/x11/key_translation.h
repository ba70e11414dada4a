#pragma once
// X's key, button and modifier states in the layer's words (inside the layer).

#include "os/x11/window_types.h"

#include <X11/Xlib.h>

#include <string>

namespace os
{
namespace x11
{
namespace detail
{

// The buttons 1 to 3 and the modifiers of an X state (ButtonBits); buttons 4 and 5 of X are the
// wheel and 8 and 9 are not in the state at all.
uint32_t ButtonsOfState(unsigned int state);
// The ButtonBits of an X button number, 0 for the wheel and unknown buttons.
uint32_t ButtonOfNumber(unsigned int button);
uint8_t KeyModifiersOfState(unsigned int state);
uint8_t VirtualKeyOf(unsigned long keysym);

// The key event of a keysym, with what it typed (UTF-8; may be empty, or hold control
// characters, which are dropped).
KeyEvent MakeKeyEvent(unsigned long keysym, unsigned int state, const std::string& typed);

// Latin-1 bytes (what XLookupString types) in UTF-8.
std::string Latin1ToUtf8(const char* text, int length);

// Looks the key up: through the input context when there is one (presses only), else through
// XLookupString.
KeyEvent TranslateKey(XKeyEvent& event, XIC inputContext);

} // namespace detail
} // namespace x11
} // namespace os
