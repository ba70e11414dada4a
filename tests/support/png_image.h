#pragma once
// Decodes a PNG from memory with libpng, for the tests of the pictures the libraries embed, and
// encodes the pictures tests and benchmarks make in memory.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport
{

struct PngImage
{
    bool ok = false;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;     // as stored in the file
    std::vector<uint8_t> rgba; // straight (not premultiplied) RGBA rows, top first

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
    // True when the two rectangles of equal size hold the same pixels.
    bool SameRegion(int x, int y, const PngImage& other, int ox, int oy, int w, int h) const
    {
        for (int j = 0; j < h; ++j)
        {
            for (int i = 0; i < w; ++i)
            {
                const uint8_t* a = At(x + i, y + j);
                const uint8_t* b = other.At(ox + i, oy + j);
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3])
                    return false;
            }
        }
        return true;
    }
};

inline PngImage DecodePng(const void* data, size_t size)
{
    PngImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (data == nullptr || png_image_begin_read_from_memory(&png, data, size) == 0)
        return image;
    image.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0)
    {
        png_image_free(&png);
        return image;
    }
    image.ok = true;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

// An 8-bit RGBA file from straight (not premultiplied) rows, top first; empty when libpng refuses.
inline std::vector<uint8_t> EncodeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    std::vector<uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    png.resize(size);
    return png;
}

// The first frame (of equal slices, top first) that looks exactly like the next one; -1 when every
// frame differs from its neighbour, as the frames of a knob or a button must.
inline int FirstRepeatedFrame(const PngImage& image, int frames, int frameHeight)
{
    for (int i = 0; i + 1 < frames; ++i)
    {
        if (image.SameRegion(0, i * frameHeight, image, 0, (i + 1) * frameHeight, image.width, frameHeight))
            return i;
    }
    return -1;
}

} // namespace testsupport
