#include "os/locale_text.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace os
{
namespace
{

locale_t CLocale()
{
    // Created once and never freed: it is used until the library is unloaded.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the "C" locale for the lifetime of the object.
class ScopedCLocale
{
public:
    ScopedCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~ScopedCLocale()
    {
        if (previous_)
            uselocale(previous_);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace

int FormatTextV(char* out, size_t size, const char* format, va_list args)
{
    if (out == nullptr)
        size = 0;
    ScopedCLocale scope;
    int length = vsnprintf(out, size, format, args);
    if (length < 0 && size > 0)
        out[0] = '\0';
    return length;
}

int FormatText(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = FormatTextV(out, size, format, args);
    va_end(args);
    return length;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = FormatTextV(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0)
    {
        text.resize(static_cast<size_t>(length) + 1);
        FormatTextV(&text[0], text.size(), format, copy);
        text.resize(static_cast<size_t>(length));
    }
    va_end(copy);
    return text;
}

double ParseDouble(const char* text, char** end)
{
    if (text == nullptr)
    {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, CLocale());
}

float ParseFloat(const char* text, char** end)
{
    if (text == nullptr)
    {
        if (end)
            *end = nullptr;
        return 0.0f;
    }
    return strtof_l(text, end, CLocale());
}

long ParseLong(const char* text, char** end, int base)
{
    if (text == nullptr)
    {
        if (end)
            *end = nullptr;
        return 0;
    }
    return strtol_l(text, end, base, CLocale());
}

} // namespace os
