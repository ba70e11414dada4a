#include "effect/gui/pixel_map.h"

#include <new>

namespace Tessim
{

bool PixelMap::create(uint32_t width, uint32_t height)
{
    destroy();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 4]());
    if (pixels == nullptr)
        return false;
    widthValue = width;
    heightValue = height;
    return true;
}

void PixelMap::destroy()
{
    pixels.reset();
    widthValue = 0;
    heightValue = 0;
}

} // namespace Tessim
