#include "effect/gui/editor_image_archive.h"

#include "effect/framework/resource_archive.h"
#include "effect/resources/editor_bitmaps.h"

#include <mutex>

namespace Tessim
{

namespace
{

// The archive is unpacked on the first lookup after it was pointed at, and kept: a lookup does
// not change which block the process-wide archive functions answer from.
struct ImageArchive
{
    std::mutex mutex;
    const void* blob = Tovrik::kEditorBitmapArchive;
    int32_t size = static_cast<int32_t>(Tovrik::kEditorBitmapArchiveSize);
    bool read = false;
    Tovrik::ResourceArchive archive;
};

ImageArchive& Images()
{
    static ImageArchive images;
    return images;
}

} // namespace

const void* FindEditorImage(const char* name, int32_t& size)
{
    size = 0;
    if (name == nullptr)
        return nullptr;
    ImageArchive& images = Images();
    std::lock_guard<std::mutex> lock(images.mutex);
    if (!images.read)
    {
        images.read = true;
        if (images.blob == nullptr ||
            images.archive.Read(images.blob, images.size) != Tovrik::ResourceArchive::kReadDone)
            images.archive.Reset();
    }
    return images.archive.Find(name, &size);
}

void SetEditorImageArchive(const void* blob, int32_t size)
{
    ImageArchive& images = Images();
    std::lock_guard<std::mutex> lock(images.mutex);
    const bool linkedIn = blob == nullptr;
    images.blob = linkedIn ? Tovrik::kEditorBitmapArchive : blob;
    images.size = linkedIn ? static_cast<int32_t>(Tovrik::kEditorBitmapArchiveSize) : size;
    images.read = false;
    images.archive.Reset();
}

} // namespace Tessim
