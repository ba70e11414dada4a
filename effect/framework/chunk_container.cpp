#include "effect/framework/chunk_container.h"

#include "effect/framework/packed_payload.h"
#include "effect/framework/payload_scramble.h"
#include "os/bounded_copy.h"

#include <cstring>
#include <memory>
#include <new>

namespace Tovrik
{

namespace
{

// Container header fields: the tag, then the packed payload's fields.
constexpr int kTagOffset = 0;
constexpr int kPackedFieldsOffset = 24;
static_assert(kPackedFieldsOffset + PackedHeader::kFieldsSize == ChunkContainer::kHeaderSize,
              "header fields");
// The fields follow the name and three reserved bytes.
constexpr PackedRecordFormat kChunkFormat = {"TCnk", ChunkContainer::kNameSize, 28,
                                             ChunkContainer::kChunkHeaderSize, ChunkContainer::kVersion};
const char kPresetNameChunk[] = "PresetName";

void CopyPadded(char* field, size_t fieldSize, const char* text)
{
    std::memset(field, 0, fieldSize);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, fieldSize));
}

// Writes a chunk, its header and its data, at at; returns its size.
size_t StoreChunk(uint8_t* at, const char* name, const void* data, int32_t size)
{
    StoreRecordHeader(at, kChunkFormat, name, size);
    if (size > 0)
        std::memcpy(at + ChunkContainer::kChunkHeaderSize, data, static_cast<size_t>(size));
    return ChunkContainer::kChunkHeaderSize + static_cast<size_t>(size);
}

bool IsPresetNameChunk(const uint8_t* chunk)
{
    return std::strncmp(reinterpret_cast<const char*>(chunk + PackedRecordFormat::kNameOffset),
                        kPresetNameChunk, ChunkContainer::kNameSize) == 0;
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
    os::CopyBounded(out, size, presetName_);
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
    StoreChunk(buffer + dataSize_, name, data, size);
    // A Read's directory points into the old sequence: it follows the chunks into the new one.
    for (int32_t i = 0; i < entryCount_; ++i)
        directory_[i].data = buffer + (directory_[i].data - data_);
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
    // The build is a sequence of its own: the chunks stay as they were (a Read's directory points
    // into them), so every build of one state gives the same container. A name that is set goes
    // in last as the build's only name chunk, whatever name chunk was read or added before.
    const bool named = presetName_[0] != '\0';
    const int32_t nameSize = named ? static_cast<int32_t>(std::strlen(presetName_)) + 1 : 0;
    std::unique_ptr<uint8_t[]> sequence(
        new (std::nothrow) uint8_t[static_cast<size_t>(dataSize_) + kChunkHeaderSize + nameSize]);
    if (sequence == nullptr)
        return 0;
    size_t unpacked = 0;
    WalkRecords(data_, dataSize_, kChunkFormat,
                [&](const uint8_t* chunk, int32_t size)
                {
                    if (named && IsPresetNameChunk(chunk))
                        return;
                    const size_t length = kChunkHeaderSize + static_cast<size_t>(size);
                    std::memcpy(sequence.get() + unpacked, chunk, length);
                    unpacked += length;
                });
    if (named && static_cast<int64_t>(unpacked) + kChunkHeaderSize + nameSize <= kMaxUnpackedSize)
        unpacked += StoreChunk(sequence.get() + unpacked, kPresetNameChunk, presetName_, nameSize);

    uint8_t* container = new (std::nothrow) uint8_t[kHeaderSize + unpacked + kPackSlack]();
    if (container == nullptr)
        return 0;
    uint8_t* payload = container + kHeaderSize;
    bool compressed = false;
    const size_t payloadSize = PackPayload(sequence.get(), unpacked, compress_, payload, &compressed);
    ScramblePayload(payload, payloadSize);

    std::memcpy(container + kTagOffset, tag_, kTagSize);
    PackedHeader{kHeaderSize, kVersion, compressed ? 1u : 0u, static_cast<int32_t>(payloadSize),
                 static_cast<int32_t>(unpacked)}
        .Store(container + kPackedFieldsOffset);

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
        const PackedHeader header = PackedHeader::Load(bytes + kPackedFieldsOffset);
        unpacked = header.unpackedSize;
        // The payload lies inside the bytes; what follows it (hosts and file systems pad what
        // they store) is not the container's.
        accepted = header.Fits(kHeaderSize, kMaxUnpackedSize) && header.End() <= size &&
                   header.version <= static_cast<uint32_t>(kVersion) && unpacked > 0;
        if (accepted)
        {
            const size_t payloadSize = static_cast<size_t>(header.payloadSize);
            std::unique_ptr<uint8_t[]> payload(new (std::nothrow) uint8_t[payloadSize]);
            chunks.reset(new (std::nothrow) uint8_t[static_cast<size_t>(unpacked)]);
            accepted = payload != nullptr && chunks != nullptr;
            if (accepted)
            {
                std::memcpy(payload.get(), bytes + kHeaderSize, payloadSize);
                UnscramblePayload(payload.get(), payloadSize);
                accepted = UnpackPayload(payload.get(), payloadSize, header.compressed == 1, chunks.get(),
                                         static_cast<size_t>(unpacked));
            }
        }
        if (accepted)
            accepted = WalkRecords(chunks.get(), unpacked, kChunkFormat,
                                   [&count](const uint8_t*, int32_t) { ++count; });
        if (accepted)
        {
            directory.reset(new (std::nothrow) ChunkDirectoryEntry[static_cast<size_t>(count)]);
            accepted = directory != nullptr;
        }
        if (accepted)
        {
            int32_t filled = 0;
            WalkRecords(chunks.get(), unpacked, kChunkFormat,
                        [&](const uint8_t* chunk, int32_t dataSize)
                        {
                            ChunkDirectoryEntry& entry = directory[filled++];
                            std::memcpy(entry.name, chunk + PackedRecordFormat::kNameOffset, kNameSize);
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
