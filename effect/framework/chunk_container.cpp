#include "effect/framework/chunk_container.h"

#include "effect/framework/bounded_copy.h"
#include "effect/framework/payload_scramble.h"
#include "os/byte_order.h"

#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

namespace Tovrik
{

namespace
{

using os::LoadI32LE;
using os::LoadU32LE;
using os::StoreI32LE;

// Container header fields.
constexpr int kTagOffset = 0;
constexpr int kHeaderSizeOffset = 24;
constexpr int kVersionOffset = 28;
constexpr int kCompressedOffset = 32;
constexpr int kPayloadSizeOffset = 36;
constexpr int kUnpackedSizeOffset = 40;
// Chunk header fields.
constexpr int kChunkTagSize = 5;
constexpr int kChunkNameOffset = 5;
constexpr int kChunkHeaderSizeOffset = 28;
constexpr int kChunkVersionOffset = 32;
constexpr int kChunkDataSizeOffset = 36;
constexpr char kChunkTag[kChunkTagSize] = {'T', 'C', 'n', 'k', '\0'};
// Room that zlib may need beyond the input, as the build has always reserved it.
constexpr int kCompressSlack = 12;
const char kPresetNameChunk[] = "PresetName";

void CopyPadded(char* field, size_t fieldSize, const char* text)
{
    std::memset(field, 0, fieldSize);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, fieldSize));
}

// Walks a chunk sequence; every chunk must have the format's header size, lie wholly inside
// the sequence, and the chunks must fill it. Calls add(header, dataSize) per chunk; false at the
// first inconsistency.
template <typename Add> bool WalkChunks(const uint8_t* bytes, int64_t size, Add add)
{
    int64_t at = 0;
    while (at < size)
    {
        const int64_t remaining = size - at;
        if (remaining < ChunkContainer::kChunkHeaderSize)
            return false;
        const uint8_t* chunk = bytes + at;
        const int64_t headerSize = LoadI32LE(chunk + kChunkHeaderSizeOffset);
        const uint32_t version = LoadU32LE(chunk + kChunkVersionOffset);
        const int64_t dataSize = LoadI32LE(chunk + kChunkDataSizeOffset);
        if (std::memcmp(chunk, kChunkTag, kChunkTagSize) != 0 ||
            headerSize != ChunkContainer::kChunkHeaderSize ||
            version > static_cast<uint32_t>(ChunkContainer::kVersion) || dataSize < 0 ||
            headerSize + dataSize > remaining)
            return false;
        add(chunk, static_cast<int32_t>(dataSize));
        at += headerSize + dataSize;
    }
    return true;
}

} // namespace

ChunkContainer::ChunkContainer()
{
    SetTag("ppst");
}

ChunkContainer::~ChunkContainer()
{
    Reset();
}

void ChunkContainer::ClearChunks()
{
    delete[] directory_;
    delete[] data_;
    directory_ = nullptr;
    data_ = nullptr;
    dataSize_ = 0;
    entryCount_ = 0;
}

void ChunkContainer::Reset()
{
    ClearChunks();
    delete[] built_;
    built_ = nullptr;
}

void ChunkContainer::SetTag(const char* tag)
{
    if (tag != nullptr)
        CopyPadded(tag_, sizeof tag_, tag);
}

void ChunkContainer::SetPresetName(const char* name)
{
    if (name == nullptr)
        return;
    CopyPadded(presetName_, kPresetNameLength, name[0] == '\0' ? "NoName" : name);
    presetName_[kPresetNameLength] = '\0';
}

void ChunkContainer::GetPresetName(char* out, size_t size) const
{
    CopyBounded(out, size, presetName_);
}

bool ChunkContainer::AddChunk(const char* name, const void* data, int32_t size)
{
    if (data == nullptr || size < 0)
        return false;
    const int64_t grown = static_cast<int64_t>(dataSize_) + kChunkHeaderSize + size;
    if (grown > kMaxUnpackedSize)
        return false;
    uint8_t* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(grown)];
    if (buffer == nullptr)
        return false;
    if (dataSize_ > 0)
        std::memcpy(buffer, data_, static_cast<size_t>(dataSize_));
    uint8_t* chunk = buffer + dataSize_;
    std::memset(chunk, 0, kChunkHeaderSize);
    std::memcpy(chunk, kChunkTag, kChunkTagSize);
    CopyPadded(reinterpret_cast<char*>(chunk + kChunkNameOffset), kNameSize, name);
    StoreI32LE(chunk + kChunkHeaderSizeOffset, kChunkHeaderSize);
    StoreI32LE(chunk + kChunkVersionOffset, kVersion);
    StoreI32LE(chunk + kChunkDataSizeOffset, size);
    if (size > 0)
        std::memcpy(chunk + kChunkHeaderSize, data, static_cast<size_t>(size));
    delete[] data_;
    data_ = buffer;
    dataSize_ = static_cast<int32_t>(grown);
    return true;
}

int32_t ChunkContainer::Build(void** out)
{
    if (out != nullptr)
        *out = nullptr;
    if (dataSize_ <= 0)
        return 0;
    // The name chunk goes into this build only: the chunks added stay as they were, so every
    // build of the same state gives the same container with one name in it.
    const int32_t addedSize = dataSize_;
    if (presetName_[0] != '\0')
        AddChunk(kPresetNameChunk, presetName_, static_cast<int32_t>(std::strlen(presetName_)) + 1);

    const size_t unpacked = static_cast<size_t>(dataSize_);
    dataSize_ = addedSize;
    uint8_t* container = new (std::nothrow) uint8_t[kHeaderSize + unpacked + kCompressSlack]();
    if (container == nullptr)
        return 0;
    uint8_t* payload = container + kHeaderSize;
    size_t payloadSize = unpacked;
    bool compressed = false;
    if (compress_)
    {
        uLongf packedSize = static_cast<uLongf>(unpacked + kCompressSlack);
        // Incompressible chunks may not fit the limit: they are then stored as they are.
        if (compress2(payload, &packedSize, data_, static_cast<uLong>(unpacked), 9) == Z_OK)
        {
            compressed = true;
            payloadSize = packedSize;
        }
    }
    if (!compressed)
        std::memcpy(payload, data_, unpacked);
    ScramblePayload(payload, payloadSize);

    std::memcpy(container + kTagOffset, tag_, kTagSize);
    StoreI32LE(container + kHeaderSizeOffset, kHeaderSize);
    StoreI32LE(container + kVersionOffset, kVersion);
    StoreI32LE(container + kCompressedOffset, compressed ? 1 : 0);
    StoreI32LE(container + kPayloadSizeOffset, static_cast<int32_t>(payloadSize));
    StoreI32LE(container + kUnpackedSizeOffset, static_cast<int32_t>(unpacked));

    delete[] built_;
    built_ = container;
    if (out != nullptr)
        *out = built_;
    return static_cast<int32_t>(kHeaderSize + payloadSize);
}

int32_t ChunkContainer::Build(ChunkWriter* writer)
{
    void* built = nullptr;
    const int32_t size = Build(&built);
    if (size > 0 && writer != nullptr)
        writer->putData(built, size);
    return size;
}

int32_t ChunkContainer::Read(const void* data, int32_t size)
{
    // Everything is read into new buffers first and the old chunks are let go only afterwards:
    // the data may be this container's own built buffer or one of its own chunks.
    std::unique_ptr<uint8_t[]> chunks;
    std::unique_ptr<ChunkDirectoryEntry[]> directory;
    int32_t count = 0;
    int64_t unpacked = 0;
    bool accepted = false;

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr && size >= kHeaderSize && std::memcmp(bytes + kTagOffset, tag_, kTagSize) == 0)
    {
        const int64_t headerSize = LoadI32LE(bytes + kHeaderSizeOffset);
        const uint32_t version = LoadU32LE(bytes + kVersionOffset);
        const uint32_t compressed = LoadU32LE(bytes + kCompressedOffset);
        const int64_t payloadSize = LoadI32LE(bytes + kPayloadSizeOffset);
        unpacked = LoadI32LE(bytes + kUnpackedSizeOffset);
        // The payload fills the bytes after the header exactly.
        accepted = headerSize == kHeaderSize && payloadSize > 0 && headerSize + payloadSize == size &&
                   version <= static_cast<uint32_t>(kVersion) && compressed <= 1 && unpacked > 0 &&
                   unpacked <= kMaxUnpackedSize && (compressed == 1 || payloadSize == unpacked);
        if (accepted)
        {
            std::unique_ptr<uint8_t[]> payload(new (std::nothrow) uint8_t[static_cast<size_t>(payloadSize)]);
            accepted = payload != nullptr;
            if (accepted)
            {
                std::memcpy(payload.get(), bytes + headerSize, static_cast<size_t>(payloadSize));
                UnscramblePayload(payload.get(), static_cast<size_t>(payloadSize));
                if (compressed == 0)
                {
                    chunks = std::move(payload);
                }
                else
                {
                    chunks.reset(new (std::nothrow) uint8_t[static_cast<size_t>(unpacked)]);
                    uLongf obtained = static_cast<uLongf>(unpacked);
                    accepted = chunks != nullptr &&
                               uncompress(chunks.get(), &obtained, payload.get(), static_cast<uLong>(payloadSize)) ==
                                   Z_OK &&
                               static_cast<int64_t>(obtained) == unpacked;
                }
            }
        }
        if (accepted)
            accepted = WalkChunks(chunks.get(), unpacked, [&count](const uint8_t*, int32_t) { ++count; });
        if (accepted)
        {
            directory.reset(new (std::nothrow) ChunkDirectoryEntry[static_cast<size_t>(count)]);
            accepted = directory != nullptr;
        }
        if (accepted)
        {
            int32_t filled = 0;
            WalkChunks(chunks.get(), unpacked, [&](const uint8_t* chunk, int32_t dataSize) {
                ChunkDirectoryEntry& entry = directory[filled++];
                std::memcpy(entry.name, chunk + kChunkNameOffset, kNameSize);
                entry.name[kNameSize] = '\0';
                entry.size = dataSize;
                entry.data = chunk + kChunkHeaderSize;
            });
        }
    }

    ClearChunks();
    if (!accepted)
        return kReadRefused;
    data_ = chunks.release();
    dataSize_ = static_cast<int32_t>(unpacked);
    directory_ = directory.release();
    entryCount_ = count;

    int32_t nameSize = 0;
    if (const char* name = static_cast<const char*>(FindChunk(kPresetNameChunk, &nameSize)))
    {
        const size_t length = strnlen(name, static_cast<size_t>(nameSize));
        if (length <= static_cast<size_t>(kPresetNameLength))
        {
            std::memcpy(presetName_, name, length);
            std::memset(presetName_ + length, 0, sizeof presetName_ - length);
        }
    }
    return kReadDone;
}

int32_t ChunkContainer::Read(ChunkReader* reader)
{
    const void* data = nullptr;
    int32_t size = 0;
    if (reader == nullptr || !reader->getData(&data, &size) || data == nullptr)
    {
        ClearChunks();
        return kReadRefused;
    }
    return Read(data, size);
}

const void* ChunkContainer::FindChunk(const char* name, int32_t* outSize) const
{
    if (outSize != nullptr)
        *outSize = 0;
    if (name == nullptr)
        return nullptr;
    for (int32_t i = 0; i < entryCount_; ++i)
    {
        if (std::strncmp(directory_[i].name, name, kNameSize) == 0)
        {
            if (outSize != nullptr)
                *outSize = directory_[i].size;
            return directory_[i].data;
        }
    }
    return nullptr;
}

const ChunkDirectoryEntry* ChunkContainer::GetEntry(int32_t i) const
{
    if (i < 0 || i >= entryCount_)
        return nullptr;
    return &directory_[i];
}

} // namespace Tovrik
