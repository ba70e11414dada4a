#pragma once
// The library's embedded files (pictures, fonts, factory presets): a 32-bit little-endian
// header and a payload of named entries, compressed with zlib (level 9, stored as it is when
// compression does not help), scrambled as chunk containers are and then masked.
//
// An archive object is used by one thread at a time; its entry data stays valid until the
// next Read or Reset of that object.
//
// The process-wide archive is shared by every instance of the plug-in, its editors and their
// preset browsers, which may keep entry data in use for long (a font face reads its bytes as
// long as it exists). So every block loaded into it is unpacked once and kept until the
// library is unloaded: loading another block only changes which one the lookups answer from,
// and an entry pointer, once handed out, stays valid for the rest of the run. The process-wide
// functions lock; none of them may be called from the audio thread.

#include "effect/framework/chunk_container.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovrik
{

struct ResourceEntry
{
    char name[256]; // always terminated
    int32_t size;
    const uint8_t* data;
};

class ResourceArchive
{
public:
    static constexpr int32_t kHeaderSize = 32;
    static constexpr int32_t kEntryHeaderSize = 280;
    static constexpr int32_t kVersion = 0x1000;
    static constexpr int32_t kTagSize = 10;
    static constexpr int32_t kNameLength = 255;
    // Largest entry sequence written or read; the largest archive of the effect unpacks to
    // little more than a megabyte.
    static constexpr int64_t kMaxUnpackedSize = 64 << 20;
    static constexpr int32_t kReadDone = 0;
    static constexpr int32_t kReadRefused = 2;

    ResourceArchive();
    ~ResourceArchive();
    ResourceArchive(const ResourceArchive&) = delete;
    ResourceArchive& operator=(const ResourceArchive&) = delete;

    // Frees the entries, the directory and the built archive; tag and compression stay.
    void Reset();
    // At most 10 bytes are kept; a null tag is ignored.
    void SetTag(const char* tag);
    void SetCompression(bool on) { compress_ = on; }

    // Appends an entry with a copy of the data, its name cut to 255 bytes; false (nothing
    // added) for null data, a negative size or a sequence that would grow beyond
    // kMaxUnpackedSize.
    bool AddChunk(const char* name, const void* data, int32_t size);
    // Returns the archive's size and sets out to it (0 and null when no entry was added). The
    // buffer stays the archive's until the next Build or Reset.
    int32_t Build(void** out);
    int32_t Build(ChunkWriter* writer);

    // kReadDone after reading; kReadRefused, with no entries, when anything in the data is
    // inconsistent with its header or with size. The caller's bytes are never changed.
    int32_t Read(const void* data, int32_t size);
    int32_t Read(ChunkReader* reader);

    // The first entry whose name equals name in its first 255 bytes; null and size 0 when none.
    const void* Find(const char* name, int32_t* outSize) const;
    int32_t GetEntryCount() const { return static_cast<int32_t>(directory_.size()); }
    const ResourceEntry* GetEntry(int32_t i) const;

private:
    char tag_[kTagSize] = {};
    std::vector<uint8_t> built_;
    std::vector<ResourceEntry> directory_;
    std::vector<uint8_t> data_;
    bool compress_ = true;
};

// The byte mask of the archive payload: each byte xor a mask that alternates between a fixed
// value and its complement, the fixed value first. Applying it twice restores the bytes.
// Stored archives depend on the value, 0x5A; it never changes.
constexpr uint8_t kArchiveMask = 0x5A;
void ApplyArchiveMask(uint8_t* payload, size_t size);

// Makes the block the one the lookups below answer from, unpacking it the first time it is
// seen; a block that is refused leaves an empty archive to answer. Returns the archive, which
// a caller may also ask directly (it lives until the library is unloaded).
const ResourceArchive* LoadResourceArchive(const void* data, int32_t size);
// The first entry of that name (compared over 255 bytes); null and size 0 without a loaded
// block, for a null name or when there is none.
const void* FindResource(const char* name, int32_t* outSize);
// The number of entries; -1 before any load.
int32_t GetResourceCount();
// Entry i; null outside the entries or before any load.
const ResourceEntry* GetResourceEntry(int32_t i);
// The data of entry i as its name finds it; null and 0 outside the entries.
const void* FindResourceByIndex(int32_t i, int32_t* outSize);
// Lets go of the block the lookups answer from: they answer as before any load. What was
// unpacked stays until the library is unloaded, as entry pointers may still be in use.
void DestroyResourceArchive();

} // namespace Tovrik
