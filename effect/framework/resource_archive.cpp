#include "effect/framework/resource_archive.h"

#include "effect/framework/payload_scramble.h"
#include "os/byte_order.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <zlib.h>

namespace Tovrik
{

namespace
{

using os::LoadI32LE;
using os::LoadU32LE;
using os::StoreI32LE;

// Archive header fields.
constexpr int kHeaderSizeOffset = 12;
constexpr int kVersionOffset = 16;
constexpr int kCompressedOffset = 20;
constexpr int kPayloadSizeOffset = 24;
constexpr int kUnpackedSizeOffset = 28;
// Entry header fields.
constexpr int kEntryTagSize = 5;
constexpr int kEntryNameOffset = 5;
constexpr int kEntryHeaderSizeOffset = 264;
constexpr int kEntryVersionOffset = 268;
constexpr int kEntryDataSizeOffset = 272;
constexpr char kEntryTag[kEntryTagSize] = {'R', 'c', 'n', 'k', '\0'};
// Room that zlib may need beyond the input, as the build has always reserved it.
constexpr int kCompressSlack = 12;
// No deflate stream inflates to more than 1032 times its own length.
constexpr int64_t kMaxInflateRatio = 1032;

// Walks an entry sequence; every entry must have the format's header size, lie wholly inside
// the sequence, and the entries must fill it. Calls add(header, dataSize) per entry; false at
// the first inconsistency.
template <typename Add> bool WalkEntries(const uint8_t* bytes, int64_t size, Add add)
{
    int64_t at = 0;
    while (at < size)
    {
        const int64_t remaining = size - at;
        if (remaining < ResourceArchive::kEntryHeaderSize)
            return false;
        const uint8_t* entry = bytes + at;
        const int64_t headerSize = LoadI32LE(entry + kEntryHeaderSizeOffset);
        const uint32_t version = LoadU32LE(entry + kEntryVersionOffset);
        const int64_t dataSize = LoadI32LE(entry + kEntryDataSizeOffset);
        if (std::memcmp(entry, kEntryTag, kEntryTagSize) != 0 ||
            headerSize != ResourceArchive::kEntryHeaderSize ||
            version > static_cast<uint32_t>(ResourceArchive::kVersion) || dataSize < 0 ||
            headerSize + dataSize > remaining)
            return false;
        add(entry, static_cast<int32_t>(dataSize), static_cast<int32_t>(headerSize));
        at += headerSize + dataSize;
    }
    return true;
}

} // namespace

void ApplyArchiveMask(uint8_t* payload, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        payload[i] ^= (i & 1) == 0 ? kArchiveMask : static_cast<uint8_t>(~kArchiveMask);
}

ResourceArchive::ResourceArchive()
{
    SetTag("resource");
}

ResourceArchive::~ResourceArchive() = default;

void ResourceArchive::Reset()
{
    // swap, not clear: the memory itself goes.
    std::vector<uint8_t>().swap(built_);
    std::vector<ResourceEntry>().swap(directory_);
    std::vector<uint8_t>().swap(data_);
}

void ResourceArchive::SetTag(const char* tag)
{
    if (tag == nullptr)
        return;
    std::memset(tag_, 0, sizeof tag_);
    std::memcpy(tag_, tag, strnlen(tag, sizeof tag_));
}

bool ResourceArchive::AddChunk(const char* name, const void* data, int32_t size)
{
    if (data == nullptr || size < 0)
        return false;
    const int64_t grown = static_cast<int64_t>(data_.size()) + kEntryHeaderSize + size;
    if (grown > kMaxUnpackedSize)
        return false;
    const size_t at = data_.size();
    data_.resize(static_cast<size_t>(grown), 0);
    uint8_t* entry = data_.data() + at;
    std::memcpy(entry, kEntryTag, kEntryTagSize);
    if (name != nullptr)
        std::memcpy(entry + kEntryNameOffset, name, strnlen(name, kNameLength));
    StoreI32LE(entry + kEntryHeaderSizeOffset, kEntryHeaderSize);
    StoreI32LE(entry + kEntryVersionOffset, kVersion);
    StoreI32LE(entry + kEntryDataSizeOffset, size);
    if (size > 0)
        std::memcpy(entry + kEntryHeaderSize, data, static_cast<size_t>(size));
    return true;
}

int32_t ResourceArchive::Build(void** out)
{
    if (out != nullptr)
        *out = nullptr;
    if (data_.empty())
        return 0;

    const size_t unpacked = data_.size();
    std::vector<uint8_t> archive(kHeaderSize + unpacked + kCompressSlack, 0);
    uint8_t* payload = archive.data() + kHeaderSize;
    size_t payloadSize = unpacked;
    bool compressed = false;
    if (compress_)
    {
        uLongf packedSize = static_cast<uLongf>(unpacked + kCompressSlack);
        // Incompressible entries may not fit the limit: they are then stored as they are.
        if (compress2(payload, &packedSize, data_.data(), static_cast<uLong>(unpacked), 9) == Z_OK)
        {
            compressed = true;
            payloadSize = packedSize;
        }
    }
    if (!compressed)
        std::memcpy(payload, data_.data(), unpacked);
    ScramblePayload(payload, payloadSize);
    ApplyArchiveMask(payload, payloadSize);

    std::memcpy(archive.data(), tag_, kTagSize);
    StoreI32LE(&archive[kHeaderSizeOffset], kHeaderSize);
    StoreI32LE(&archive[kVersionOffset], kVersion);
    StoreI32LE(&archive[kCompressedOffset], compressed ? 1 : 0);
    StoreI32LE(&archive[kPayloadSizeOffset], static_cast<int32_t>(payloadSize));
    StoreI32LE(&archive[kUnpackedSizeOffset], static_cast<int32_t>(unpacked));
    archive.resize(kHeaderSize + payloadSize);

    built_ = std::move(archive);
    if (out != nullptr)
        *out = built_.data();
    return static_cast<int32_t>(built_.size());
}

int32_t ResourceArchive::Build(ChunkWriter* writer)
{
    void* built = nullptr;
    const int32_t size = Build(&built);
    if (size > 0 && writer != nullptr)
        writer->putData(built, size);
    return size;
}

int32_t ResourceArchive::Read(const void* data, int32_t size)
{
    // Everything is read into new buffers first and the old entries go only afterwards: the
    // data may be this archive's own built buffer or one of its own entries.
    std::vector<uint8_t> entries;
    std::vector<ResourceEntry> directory;
    bool accepted = false;

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr && size >= kHeaderSize && std::memcmp(bytes, tag_, kTagSize) == 0)
    {
        const int64_t headerSize = LoadI32LE(bytes + kHeaderSizeOffset);
        const uint32_t version = LoadU32LE(bytes + kVersionOffset);
        const uint32_t compressed = LoadU32LE(bytes + kCompressedOffset);
        const int64_t payloadSize = LoadI32LE(bytes + kPayloadSizeOffset);
        const int64_t unpacked = LoadI32LE(bytes + kUnpackedSizeOffset);
        // The payload fills the bytes after the header exactly.
        accepted = headerSize == kHeaderSize && payloadSize >= 0 && headerSize + payloadSize == size &&
                   version <= static_cast<uint32_t>(kVersion) && unpacked >= 0 &&
                   unpacked <= kMaxUnpackedSize &&
                   ((compressed == 0 && payloadSize == unpacked) ||
                    (compressed == 1 && unpacked > 0 && unpacked <= payloadSize * kMaxInflateRatio));
        if (accepted)
        {
            std::vector<uint8_t> payload(bytes + headerSize, bytes + headerSize + payloadSize);
            ApplyArchiveMask(payload.data(), payload.size());
            UnscramblePayload(payload.data(), payload.size());
            if (compressed == 0)
            {
                entries = std::move(payload);
            }
            else
            {
                entries.resize(static_cast<size_t>(unpacked));
                uLongf obtained = static_cast<uLongf>(unpacked);
                accepted = uncompress(entries.data(), &obtained, payload.data(),
                                      static_cast<uLong>(payloadSize)) == Z_OK &&
                           static_cast<int64_t>(obtained) == unpacked;
            }
        }
        if (accepted)
        {
            const uint8_t* base = entries.data();
            accepted = WalkEntries(base, static_cast<int64_t>(entries.size()),
                                   [&directory](const uint8_t* entry, int32_t dataSize, int32_t headerSize)
                                   {
                                       ResourceEntry found{};
                                       std::memcpy(found.name, entry + kEntryNameOffset, kNameLength);
                                       found.size = dataSize;
                                       found.data = entry + headerSize;
                                       directory.push_back(found);
                                   });
        }
    }

    Reset();
    if (!accepted)
        return kReadRefused;
    // Moving a vector keeps its storage, so the entries' data pointers stay right.
    data_ = std::move(entries);
    directory_ = std::move(directory);
    return kReadDone;
}

int32_t ResourceArchive::Read(ChunkReader* reader)
{
    const void* data = nullptr;
    int32_t size = 0;
    if (reader == nullptr || !reader->getData(&data, &size) || data == nullptr)
    {
        Reset();
        return kReadRefused;
    }
    return Read(data, size);
}

const void* ResourceArchive::Find(const char* name, int32_t* outSize) const
{
    if (outSize != nullptr)
        *outSize = 0;
    if (name == nullptr)
        return nullptr;
    for (const ResourceEntry& entry : directory_)
    {
        if (std::strncmp(entry.name, name, kNameLength) == 0)
        {
            if (outSize != nullptr)
                *outSize = entry.size;
            return entry.data;
        }
    }
    return nullptr;
}

const ResourceEntry* ResourceArchive::GetEntry(int32_t i) const
{
    if (i < 0 || i >= GetEntryCount())
        return nullptr;
    return &directory_[static_cast<size_t>(i)];
}

namespace
{

// Every block loaded into the process-wide archive, unpacked once. A block is known again by
// its address, its size and its checksum, so a caller's buffer that is reused for other bytes
// is unpacked anew.
struct KeptArchive
{
    const void* source;
    int32_t size;
    uLong checksum;
    std::unique_ptr<ResourceArchive> archive;
};

struct ArchiveStore
{
    std::mutex mutex;
    std::vector<KeptArchive> kept;
    ResourceArchive refused; // what a refused block leaves: no entries
    const ResourceArchive* current = nullptr;
};

ArchiveStore& Store()
{
    static ArchiveStore store;
    return store;
}

} // namespace

const ResourceArchive* LoadResourceArchive(const void* data, int32_t size)
{
    const uLong checksum =
        data != nullptr && size > 0 ? crc32(0, static_cast<const Bytef*>(data), static_cast<uInt>(size)) : 0;
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    for (const KeptArchive& kept : store.kept)
    {
        if (kept.source == data && kept.size == size && kept.checksum == checksum)
            return store.current = kept.archive.get();
    }
    std::unique_ptr<ResourceArchive> archive(new (std::nothrow) ResourceArchive);
    if (archive == nullptr || archive->Read(data, size) != ResourceArchive::kReadDone)
        return store.current = &store.refused;
    store.kept.push_back(KeptArchive{data, size, checksum, std::move(archive)});
    return store.current = store.kept.back().archive.get();
}

const void* FindResource(const char* name, int32_t* outSize)
{
    if (outSize != nullptr)
        *outSize = 0;
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.current != nullptr ? store.current->Find(name, outSize) : nullptr;
}

int32_t GetResourceCount()
{
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.current != nullptr ? store.current->GetEntryCount() : -1;
}

const ResourceEntry* GetResourceEntry(int32_t i)
{
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.current != nullptr ? store.current->GetEntry(i) : nullptr;
}

const void* FindResourceByIndex(int32_t i, int32_t* outSize)
{
    if (outSize != nullptr)
        *outSize = 0;
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.current == nullptr)
        return nullptr;
    const ResourceEntry* entry = store.current->GetEntry(i);
    return entry != nullptr ? store.current->Find(entry->name, outSize) : nullptr;
}

void DestroyResourceArchive()
{
    ArchiveStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.current = nullptr;
}

} // namespace Tovrik
