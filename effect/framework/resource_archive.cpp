#include "effect/framework/resource_archive.h"

#include "effect/framework/packed_payload.h"
#include "effect/framework/payload_scramble.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <zlib.h>

namespace Tovrik
{

namespace
{

// Archive header fields: the tag, then the packed payload's fields.
constexpr int kPackedFieldsOffset = 12;
static_assert(kPackedFieldsOffset + PackedHeader::kFieldsSize == ResourceArchive::kHeaderSize,
              "header fields");
// The fields follow the name and four reserved bytes.
constexpr PackedRecordFormat kEntryFormat = {"Rcnk", ResourceArchive::kNameLength, 264,
                                             ResourceArchive::kEntryHeaderSize, ResourceArchive::kVersion};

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
    StoreRecordHeader(entry, kEntryFormat, name, size);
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
    std::vector<uint8_t> archive(kHeaderSize + unpacked + kPackSlack, 0);
    uint8_t* payload = archive.data() + kHeaderSize;
    bool compressed = false;
    const size_t payloadSize = PackPayload(data_.data(), unpacked, compress_, payload, &compressed);
    ScramblePayload(payload, payloadSize);
    ApplyArchiveMask(payload, payloadSize);

    std::memcpy(archive.data(), tag_, kTagSize);
    PackedHeader{kHeaderSize, kVersion, compressed ? 1u : 0u, static_cast<int32_t>(payloadSize),
                 static_cast<int32_t>(unpacked)}
        .Store(&archive[kPackedFieldsOffset]);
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
        const PackedHeader header = PackedHeader::Load(bytes + kPackedFieldsOffset);
        // The payload fills the bytes after the header exactly.
        accepted = header.Fits(kHeaderSize, kMaxUnpackedSize) && header.End() == size &&
                   header.version <= static_cast<uint32_t>(kVersion);
        if (accepted)
        {
            std::vector<uint8_t> payload(bytes + kHeaderSize, bytes + size);
            ApplyArchiveMask(payload.data(), payload.size());
            UnscramblePayload(payload.data(), payload.size());
            entries.resize(static_cast<size_t>(header.unpackedSize));
            accepted = UnpackPayload(payload.data(), payload.size(), header.compressed == 1, entries.data(),
                                     entries.size());
        }
        if (accepted)
        {
            accepted =
                WalkRecords(entries.data(), static_cast<int64_t>(entries.size()), kEntryFormat,
                            [&directory](const uint8_t* entry, int32_t dataSize)
                            {
                                ResourceEntry found{};
                                std::memcpy(found.name, entry + PackedRecordFormat::kNameOffset, kNameLength);
                                found.size = dataSize;
                                found.data = entry + kEntryHeaderSize;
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
