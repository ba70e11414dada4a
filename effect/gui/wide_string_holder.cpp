#include "effect/gui/wide_string_holder.h"

#include "os/utf16_text.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Tessim
{

const char* WideStringHolder::getNarrow()
{
    if (isNarrow || text == nullptr)
        return static_cast<const char*>(text);
    if (!narrowCopy)
    {
        const auto* wide = static_cast<const char16_t*>(text);
        int64_t units = 0;
        while (wide[units] != 0)
            ++units;
        const int64_t capacity = os::MaxUtf8Length(units) + 1;
        if (capacity > std::numeric_limits<int32_t>::max())
            return "";
        narrowCopy.reset(new (std::nothrow) char[static_cast<size_t>(capacity)]());
        if (!narrowCopy)
            return "";
        os::CopyToUtf8(narrowCopy.get(), static_cast<int32_t>(capacity), wide, static_cast<int32_t>(units));
    }
    return narrowCopy.get();
}

} // namespace Tessim
