#pragma once
// Bitmaps for the tests, loaded from PNGs they make, the way the editor loads its pictures: from
// the process-wide resource archive, by name.

#include "effect/gui/bitmap.h"
#include "tests/effect/gui/png_writer.h"
#include "tests/effect/gui/surface.h"

#include "effect/framework/resource_archive.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace guitest
{

// Bitmaps are shared objects: released with forget like everywhere else.
struct BitmapDeleter
{
    void operator()(Tessim::CBitmap* bitmap) const { bitmap->forget(); }
};
typedef std::unique_ptr<Tessim::CBitmap, BitmapDeleter> Bitmap;

inline Bitmap NewBitmap()
{
    return Bitmap(new Tessim::CBitmap);
}

// The stored pixel at (x, y), rows top first.
inline Bgra Stored(const Tessim::CBitmap& bitmap, int x, int y)
{
    const uint8_t* p = bitmap.getRows().row_ptr(y) + 4 * x;
    return Bgra{p[0], p[1], p[2], p[3]};
}

// Loads PNG bytes the way the editor does: from the process-wide archive, by name.
struct ArchiveWith
{
    explicit ArchiveWith(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries)
    {
        for (const auto& entry : entries)
            archive.AddChunk(entry.first.c_str(), entry.second.data(),
                             static_cast<int32_t>(entry.second.size()));
        void* built = nullptr;
        const int32_t size = archive.Build(&built);
        blob.assign(static_cast<uint8_t*>(built), static_cast<uint8_t*>(built) + size);
    }
    Tovrik::ResourceArchive archive;
    std::vector<uint8_t> blob;
};

inline bool LoadFromBytes(Tessim::CBitmap& bitmap, const std::vector<uint8_t>& png)
{
    // Every entry unpacked stays for the run: a fresh name each time keeps the cases apart.
    static int serial = 0;
    const std::string name = "picture" + std::to_string(++serial) + ".png";
    ArchiveWith packed({{name, png}});
    Tovrik::LoadResourceArchive(packed.blob.data(), static_cast<int32_t>(packed.blob.size()));
    const bool answer = bitmap.loadFromArchive(name.c_str());
    Tovrik::DestroyResourceArchive();
    return answer;
}

// A bitmap of one straight (not premultiplied) colour.
inline Bitmap SolidBitmap(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {r, g, b, a});
    Bitmap bitmap = NewBitmap();
    LoadFromBytes(*bitmap, EncodeRgba(width, height, rgba));
    return bitmap;
}

} // namespace guitest
