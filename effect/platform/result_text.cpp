#include "effect/platform/result_text.h"

#include <cstring>

namespace Tovrik
{

bool StoreResult(char* out, size_t size, const std::string& text)
{
    if (out == nullptr || size == 0)
        return false;
    if (text.size() >= size || text.find('\0') != std::string::npos)
    {
        out[0] = '\0';
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool RefuseResult(char* out, size_t size)
{
    if (out != nullptr && size > 0)
        out[0] = '\0';
    return false;
}

} // namespace Tovrik
