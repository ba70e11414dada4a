#pragma once
// The words views, containers and the frame speak about the mouse: what a mouse handler answers
// and the bits of the buttons and modifiers it is given.

#include <cstdint>

namespace Tessim
{

// Answers of the mouse handlers.
enum CMouseEventResult : int32_t
{
    MouseEventNotImplemented = 0,
    MouseEventHandled = 1,
    MouseEventNotHandled = 2,
    // The press is dealt with and the view wants neither moves nor the release: a text edit, an
    // option menu or a knob reset that has already done its work. The search for a view under
    // the pointer ends as for MouseEventHandled, but nothing becomes the mouse-down view.
    MouseEventHandledNoFurtherEvents = 3,
};

// Buttons and modifiers as one set of bits. Bit value 1 is never set.
enum CButtonState : int32_t
{
    MouseLeft = 2,
    MouseMiddle = 4,
    MouseRight = 8,
    ModifierShift = 16,
    ModifierControl = 32,
    ModifierAlt = 64,
    MouseButton4 = 256,
    MouseButton5 = 512,
    MouseDoubleClick = 1024,
};

// A click with any of these goes to a control's listener first (Shift, Control, Alt and the
// spare modifier bit 128).
constexpr int32_t kModifierClickBits = ModifierShift | ModifierControl | ModifierAlt | 128;

// Wheel axes; a horizontal wheel reaches the one-axis handler with its distance negated.
enum CMouseWheelAxis : int32_t
{
    MouseWheelAxisX = 0,
    MouseWheelAxisY = 1,
};

} // namespace Tessim
