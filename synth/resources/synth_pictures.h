#pragma once
// The editor's pictures in the library, as PNG files looked up by resource id (10001 to 10073;
// synth_picture_table.h lists them with their sizes).

#include <cstddef>
#include <cstdint>

namespace OSVEL
{

struct PictureResource
{
    const uint8_t* data; // null when the library holds no picture of that id
    size_t size;
};

// The bytes stay valid for as long as the library is loaded.
PictureResource FindPictureResource(int32_t id);

} // namespace OSVEL
