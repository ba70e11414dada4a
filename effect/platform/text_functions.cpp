#include "effect/platform/text_functions.h"

#include "effect/platform/result_text.h"
#include "os/locale_text.h"

#include <cstring>
#include <string>

namespace Tovrik
{

char* ReplaceFirstNumber(const char* text, char* out, size_t size, int32_t value)
{
    if (text == nullptr || out == nullptr)
        return nullptr;
    const std::string copy = text;
    for (size_t i = 0; i < copy.size(); ++i)
    {
        const char* start = copy.c_str() + i;
        char* end = nullptr;
        long number = os::ParseLong(start, &end, 10);
        if (end == start || number == 0)
            continue;
        std::string result = copy.substr(0, i) + os::FormatString("%d", static_cast<int>(value)) + end;
        if (result.size() >= size)
            return nullptr;
        StoreResult(out, size, result);
        return out;
    }
    return nullptr;
}

void ToUpperInPlace(char* text)
{
    if (text == nullptr)
        return;
    // What toupper does in the "C" locale, whatever locale the host has set.
    for (char* c = text; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
}

bool ContainsText(const char* text, const char* part)
{
    return text != nullptr && part != nullptr && strstr(text, part) != nullptr;
}

} // namespace Tovrik
