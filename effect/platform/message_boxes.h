#pragma once
// Message boxes of the framework: no owner window, the text formatted printf style from a
// format of our own code and its arguments. A text from a user, a host or a file goes in
// as an argument ("%s"), never as the format.
//
// They block the calling (user-interface) thread until answered. Without a desktop to show
// them, every question is answered No or Cancel (os/dialogs.h).

#include <cstdint>

namespace Tovrik
{

// The answer of an error box when it was shown: its only button, OK.
constexpr int32_t kMessageBoxOk = 1;

// Texts longer than the boxes hold (255 characters for the questions, 1023 for the error
// box) are cut at that length; the boxes only show them.
constexpr int32_t kQuestionTextSize = 256;
constexpr int32_t kErrorTextSize = 1024;

// Yes and No, question icon; true when Yes was chosen.
bool ShowYesNoBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// OK and Cancel, warning; true when OK was chosen.
bool ShowOkCancelBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// OK, error icon; kMessageBoxOk when the box was shown, 0 when it could not be.
int32_t ShowErrorBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace Tovrik
