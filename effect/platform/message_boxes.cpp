#include "effect/platform/message_boxes.h"

#include "os/dialogs.h"
#include "os/locale_text.h"

#include <cstdarg>

namespace Tovrik
{

bool ShowYesNoBox(const char* caption, const char* format, ...)
{
    char text[kQuestionTextSize];
    va_list args;
    va_start(args, format);
    os::FormatTextV(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    return os::AskYesNo(caption, text);
}

bool ShowOkCancelBox(const char* caption, const char* format, ...)
{
    char text[kQuestionTextSize];
    va_list args;
    va_start(args, format);
    os::FormatTextV(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    return os::AskOkCancel(caption, text);
}

int32_t ShowErrorBox(const char* caption, const char* format, ...)
{
    char text[kErrorTextSize];
    va_list args;
    va_start(args, format);
    os::FormatTextV(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    return os::ShowError(caption, text) ? kMessageBoxOk : 0;
}

} // namespace Tovrik
