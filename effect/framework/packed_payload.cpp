#include "effect/framework/packed_payload.h"

#include "os/byte_order.h"

#include <cstring>
#include <zlib.h>

namespace Tovrik
{

namespace
{

// No deflate stream inflates to more than 1032 times its own length.
constexpr int64_t kMaxInflateRatio = 1032;

} // namespace

PackedHeader PackedHeader::Load(const uint8_t* at)
{
    return PackedHeader{os::LoadI32LE(at), os::LoadU32LE(at + 4), os::LoadU32LE(at + 8),
                        os::LoadI32LE(at + 12), os::LoadI32LE(at + 16)};
}

void PackedHeader::Store(uint8_t* at) const
{
    os::StoreI32LE(at, headerSize);
    os::StoreU32LE(at + 4, version);
    os::StoreU32LE(at + 8, compressed);
    os::StoreI32LE(at + 12, payloadSize);
    os::StoreI32LE(at + 16, unpackedSize);
}

bool PackedHeader::Fits(int32_t formatHeaderSize, int64_t maxUnpacked) const
{
    if (headerSize != formatHeaderSize || payloadSize < 0 || unpackedSize < 0 || unpackedSize > maxUnpacked)
        return false;
    if (compressed == 0)
        return payloadSize == unpackedSize;
    return compressed == 1 && unpackedSize > 0 && unpackedSize <= payloadSize * kMaxInflateRatio;
}

size_t PackPayload(const uint8_t* in, size_t size, bool compress, uint8_t* out, bool* compressed)
{
    *compressed = false;
    if (compress)
    {
        uLongf packedSize = static_cast<uLongf>(size + kPackSlack);
        // Incompressible bytes may not fit the room: they are then stored as they are.
        if (compress2(out, &packedSize, in, static_cast<uLong>(size), 9) == Z_OK)
        {
            *compressed = true;
            return packedSize;
        }
    }
    if (size > 0)
        std::memcpy(out, in, size);
    return size;
}

bool UnpackPayload(const uint8_t* payload, size_t payloadSize, bool compressed, uint8_t* out,
                   size_t unpackedSize)
{
    if (!compressed)
    {
        if (payloadSize != unpackedSize)
            return false;
        if (payloadSize > 0)
            std::memcpy(out, payload, payloadSize);
        return true;
    }
    uLongf obtained = static_cast<uLongf>(unpackedSize);
    return uncompress(out, &obtained, payload, static_cast<uLong>(payloadSize)) == Z_OK &&
           obtained == static_cast<uLongf>(unpackedSize);
}

void StoreRecordHeader(uint8_t* at, const PackedRecordFormat& format, const char* name, int32_t dataSize)
{
    std::memset(at, 0, static_cast<size_t>(format.headerSize));
    std::memcpy(at, format.tag, PackedRecordFormat::kTagSize);
    if (name != nullptr)
        std::memcpy(at + PackedRecordFormat::kNameOffset, name,
                    strnlen(name, static_cast<size_t>(format.nameSize)));
    os::StoreI32LE(at + format.fieldsOffset, format.headerSize);
    os::StoreU32LE(at + format.fieldsOffset + 4, format.version);
    os::StoreI32LE(at + format.fieldsOffset + 8, dataSize);
}

bool LoadRecordHeader(const uint8_t* at, const PackedRecordFormat& format, int32_t* dataSize)
{
    *dataSize = os::LoadI32LE(at + format.fieldsOffset + 8);
    return std::memcmp(at, format.tag, PackedRecordFormat::kTagSize) == 0 &&
           os::LoadI32LE(at + format.fieldsOffset) == format.headerSize &&
           os::LoadU32LE(at + format.fieldsOffset + 4) <= format.version && *dataSize >= 0;
}

} // namespace Tovrik
