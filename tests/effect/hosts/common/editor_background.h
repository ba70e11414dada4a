#pragma once
// The effect editor's background as a host should see it: "Background.png" decoded from the
// picture archive linked into the tests (the one the plug-ins embed), as 0xRRGGBB pixels from the
// top row down, and a comparison with what a window shows.

#include "effect/framework/resource_archive.h"
#include "effect/resources/editor_bitmaps.h"
#include "tests/support/png_image.h"

#include <cstdint>
#include <vector>

namespace editorbackground
{

// Empty when the archive or the picture cannot be read.
inline std::vector<uint32_t> Pixels(int* width, int* height)
{
    Tovrik::ResourceArchive archive;
    *width = *height = 0;
    if (archive.Read(Tovrik::kEditorBitmapArchive, static_cast<int32_t>(Tovrik::kEditorBitmapArchiveSize)) !=
        Tovrik::ResourceArchive::kReadDone)
        return {};
    int32_t size = 0;
    const void* data = archive.Find("Background.png", &size);
    const testsupport::PngImage image = testsupport::DecodePng(data, static_cast<size_t>(size));
    if (!image.ok)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const uint8_t* p = image.At(x, y);
            pixels.push_back((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
    *width = image.width;
    *height = image.height;
    return pixels;
}

// Pixels that differ (all of them when the sizes do).
inline size_t Differences(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected)
{
    if (shown.size() != expected.size())
        return expected.size();
    size_t n = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        n += (shown[i] & 0xFFFFFF) != expected[i];
    return n;
}

} // namespace editorbackground
