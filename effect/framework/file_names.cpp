#include "effect/framework/file_names.h"

#include <cstring>

namespace Tovrik
{

bool IsSafeFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '-' || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return false;
    for (const char* at = name; *at != '\0'; ++at)
    {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace Tovrik
