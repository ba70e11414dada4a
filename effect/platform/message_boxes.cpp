#include "effect/platform/message_boxes.h"

#include "os/dialogs.h"
#include "os/locale_text.h"

#include <cstdarg>

namespace Tovrik
{

namespace
{

using Show = bool (*)(const char* caption, const char* text);

// The text formatted into a buffer of the box's size, then shown; a missing format shows an
// empty text.
template <int32_t Size>
__attribute__((format(printf, 3, 0))) bool FormatAndShow(Show show, const char* caption, const char* format,
                                                         va_list args)
{
    char text[Size] = {};
    if (format != nullptr)
        os::FormatTextV(text, sizeof text, format, args);
    return show(caption, text);
}

} // namespace

bool ShowYesNoBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool yes = FormatAndShow<kQuestionTextSize>(os::AskYesNo, caption, format, args);
    va_end(args);
    return yes;
}

bool ShowOkCancelBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool ok = FormatAndShow<kQuestionTextSize>(os::AskOkCancel, caption, format, args);
    va_end(args);
    return ok;
}

int32_t ShowErrorBox(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool shown = FormatAndShow<kErrorTextSize>(os::ShowError, caption, format, args);
    va_end(args);
    return shown ? kMessageBoxOk : 0;
}

} // namespace Tovrik
