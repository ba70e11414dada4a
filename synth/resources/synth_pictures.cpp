#include "synth/resources/synth_pictures.h"

namespace OSVEL
{

// Made at build time from the pictures (cmake/ResourceArchives.cmake): their bytes, and the id,
// offset and size of each in ascending order of id.
extern const uint8_t kSynthPictureData[];
extern const uint32_t kSynthPictureDataIndex[];
extern const size_t kSynthPictureDataCount;

PictureResource FindPictureResource(int32_t id)
{
    if (id < 0)
        return {nullptr, 0};
    const uint32_t wanted = static_cast<uint32_t>(id);
    size_t low = 0, high = kSynthPictureDataCount;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const uint32_t* row = kSynthPictureDataIndex + 3 * middle;
        if (row[0] == wanted)
            return {kSynthPictureData + row[1], row[2]};
        if (row[0] < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    return {nullptr, 0};
}

} // namespace OSVEL
