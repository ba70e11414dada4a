#pragma once
// What the chunk container, the resource archive and the parameter chunk store alike: five
// 32-bit little-endian header fields in this order (header size, version, compressed, payload
// size, unpacked size), and a payload that is either the zlib stream (level 9) of the unpacked
// bytes or, when compression is off or does not help, those bytes as they are. Each format puts
// the fields at its own offset and checks the rest of its header itself. The container and the
// archive unpack to a sequence of named records of one layout (below).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Tovrik
{

struct PackedHeader
{
    static constexpr int kFieldsSize = 20;

    int32_t headerSize;
    uint32_t version;
    uint32_t compressed; // 1: a zlib stream; 0: the bytes as they are
    int32_t payloadSize;
    int32_t unpackedSize;

    // The fields as they lie from at (kFieldsSize bytes).
    static PackedHeader Load(const uint8_t* at);
    void Store(uint8_t* at) const;

    // True when the sizes agree with the format and with each other: the format's header size,
    // a compressed flag of 0 or 1, an unpacked size of 0..maxUnpacked, a stored payload as long
    // as its unpacked size and a stream that could inflate to it. Where the payload ends is
    // the caller's to check against its bytes (End).
    bool Fits(int32_t formatHeaderSize, int64_t maxUnpacked) const;
    int64_t End() const { return static_cast<int64_t>(headerSize) + payloadSize; }
};

// Room that zlib may need beyond the input, as the builds have always reserved it.
constexpr size_t kPackSlack = 12;

// Packs size bytes into out, which has room for size + kPackSlack: the zlib stream when
// compress is set and the stream fits that room, else a copy. Returns the payload's size and
// sets compressed to say which.
size_t PackPayload(const uint8_t* in, size_t size, bool compress, uint8_t* out, bool* compressed);

// Unpacks a payload into out, which holds unpackedSize bytes; false when a stored payload is
// not that long or a stream does not inflate to exactly that many bytes.
bool UnpackPayload(const uint8_t* payload, size_t payloadSize, bool compressed, uint8_t* out,
                   size_t unpackedSize);

// A record of an unpacked sequence (a container's chunk, an archive's entry): a tag of four
// letters and a NUL, the name NUL-padded in its field (a name that fills it has no terminator),
// then header size, version and data size as 32-bit little-endian fields, the data right after
// the header. The bytes between the fields are zero.
struct PackedRecordFormat
{
    static constexpr int kTagSize = 5;
    static constexpr int kNameOffset = 5;

    char tag[kTagSize];
    int32_t nameSize;
    int32_t fieldsOffset;
    int32_t headerSize;
    uint32_t version; // written, and the highest one read
};

// Writes a record's header (format.headerSize bytes) at at; the name is cut to its field.
void StoreRecordHeader(uint8_t* at, const PackedRecordFormat& format, const char* name, int32_t dataSize);

// Reads a record's header fields; false unless it has the format's tag and header size and a
// version up to the format's.
bool LoadRecordHeader(const uint8_t* at, const PackedRecordFormat& format, int32_t* dataSize);

// Walks a sequence of records; every record must have a header LoadRecordHeader accepts and
// lie wholly inside the sequence, and the records must fill it. Calls add(record, dataSize) per
// record, its data at record + format.headerSize; false at the first inconsistency.
template <typename Add>
bool WalkRecords(const uint8_t* bytes, int64_t size, const PackedRecordFormat& format, Add add)
{
    for (int64_t at = 0; at < size;)
    {
        int32_t dataSize = 0;
        if (size - at < format.headerSize || !LoadRecordHeader(bytes + at, format, &dataSize) ||
            dataSize > size - at - format.headerSize)
            return false;
        add(bytes + at, dataSize);
        at += format.headerSize + static_cast<int64_t>(dataSize);
    }
    return true;
}

} // namespace Tovrik
