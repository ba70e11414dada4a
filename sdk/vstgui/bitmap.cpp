#include "sdk/vstgui/bitmap.h"

#include "sdk/vstgui/draw_context.h"

#include <png.h>

#include <cstring>

namespace VSTGUI
{

namespace
{

BitmapResourceLookup gLookup = nullptr;

} // namespace

void SetBitmapResourceLookup(BitmapResourceLookup lookup)
{
    gLookup = lookup;
}

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId)
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (gLookup != nullptr && gLookup(resourceId, &data, &size) && data != nullptr)
        decode(data, size);
}

CBitmap::CBitmap(const uint8_t* png, size_t size)
{
    if (png != nullptr)
        decode(png, size);
}

void CBitmap::decode(const uint8_t* png, size_t size)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng's reader is freed on every way out, an allocation failure of ours included.
    struct Release
    {
        png_image* image;
        ~Release() { png_image_free(image); }
    } release{&image};
    if (!png_image_begin_read_from_memory(&image, png, size))
        return;
    image.format = PNG_FORMAT_BGRA;
    // A picture larger than any editor shows is refused rather than allocated.
    constexpr png_uint_32 kMaxSide = 1 << 14;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
        return;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return;
    // Drawing blends premultiplied pixels.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
    pixels_ = std::move(pixels);
    width_ = static_cast<CCoord>(image.width);
    height_ = static_cast<CCoord>(image.height);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    if (context != nullptr && isLoaded())
        context->drawPixels(pixels_.data(), width_, height_, rect, offset);
}

} // namespace VSTGUI
