#pragma once
// The kit's constants: mouse buttons and modifiers as one bit set, the answers of mouse handlers
// and messages, the styles of controls, text alignment and faces, the knob modes.

#include <cstdint>

namespace VSTGUI
{

// Buttons and modifiers of a mouse event.
using CButtonState = int32_t;
enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kDoubleClick = 1 << 10,
};
constexpr CButtonState kAnyMouseButton = kLButton | kMButton | kRButton;

enum CMouseEventResult : int32_t
{
    kMouseEventNotImplemented = 0,
    // The view takes the moves and the release that follow.
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    // Handled; no moves and no release follow.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

enum CMessageResult : int32_t
{
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

// Messages between views are constant texts compared by address, not by their letters.
extern const char* const kMsgCheckIfViewContainer;
extern const char* const kMsgLooseFocus;

// Style bits of controls.
enum CControlStyle : int32_t
{
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2, // text drawn over its shadow, one pixel right and down
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    kCheckStyle = 1 << 10,  // the opened menu marks the current entry
    kNoTextStyle = 1 << 11, // no text drawn, only what lies below shows
};

enum CHoriTxtAlign : int32_t
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1,
};

enum CKnobMode : int32_t
{
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

} // namespace VSTGUI
