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

bool HasExtension(const char* name, const char* extension)
{
    if (name == nullptr || extension == nullptr)
        return false;
    const size_t nameLength = std::strlen(name);
    const size_t extensionLength = std::strlen(extension);
    return nameLength >= extensionLength &&
           std::memcmp(name + nameLength - extensionLength, extension, extensionLength) == 0;
}

} // namespace Tovrik
