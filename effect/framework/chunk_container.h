#pragma once
// The framework's stored format: a 44-byte header and a payload of named chunks, compressed
// with zlib (level 9, stored as it is when compression does not help) and scrambled. The host
// state and the preset files are each one container.
//
// Lifetime: the built buffer stays valid until the next Build or Reset (a Read never frees it,
// so the host may hand that very buffer back to be read); chunk data found after a Read stays
// valid until the next Read, AddChunk or Reset (an add moves the chunks: find them again).
// No lock: one thread uses a container at a time.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

// Gives the bytes of a container to read.
class ChunkReader
{
public:
    virtual bool getData(const void** data, int32_t* size) = 0;
    virtual ~ChunkReader() = default;
};

// Takes a built container.
class ChunkWriter
{
public:
    virtual ~ChunkWriter() = default;
    virtual void putData(const void* data, int32_t size) = 0;
};

// The name field of a stored chunk; a name that fills it has no terminator.
constexpr int32_t kChunkNameSize = 20;

// A chunk as a read found it; its name always has a terminator here, so it can be used as a text.
struct ChunkDirectoryEntry
{
    char name[kChunkNameSize + 1];
    int32_t size;
    const uint8_t* data;
};

class ChunkContainer
{
public:
    static constexpr int32_t kHeaderSize = 44;
    static constexpr int32_t kChunkHeaderSize = 40;
    static constexpr int32_t kVersion = 0x1000;
    static constexpr int32_t kTagSize = 20;
    static constexpr int32_t kNameSize = kChunkNameSize;
    static constexpr int32_t kPresetNameLength = 40;
    // Largest chunk sequence written or read; a state is a few kilobytes.
    static constexpr int64_t kMaxUnpackedSize = 8 << 20;
    static constexpr int32_t kReadDone = 0;
    static constexpr int32_t kReadRefused = 2;

    ChunkContainer();
    ~ChunkContainer();
    ChunkContainer(const ChunkContainer&) = delete;
    ChunkContainer& operator=(const ChunkContainer&) = delete;

    // Frees the chunks, the directory and the built container; tag, preset name and compress stay.
    void Reset();
    void SetTag(const char* tag);
    // Null is ignored, an empty text sets "NoName", a longer one is cut to 40 characters.
    void SetPresetName(const char* name);
    const char* GetPresetName() const { return presetName_; }
    // Copies the preset name into out (at most size bytes, terminated).
    void GetPresetName(char* out, size_t size) const;
    void EnableCompression() { compress_ = true; }
    void DisableCompression() { compress_ = false; }

    // Appends a chunk with a copy of the data; false (nothing added) for null data, a negative
    // size or a sequence that would grow beyond kMaxUnpackedSize.
    bool AddChunk(const char* name, const void* data, int32_t size);
    // Returns the container's size and sets out to it (0 and null when no chunk was added). A
    // preset name that is set goes in last as the only "PresetName" chunk, in place of any that
    // was read or added; it is not added to the chunks, so building again without a change
    // gives the same container.
    int32_t Build(void** out);
    int32_t Build(ChunkWriter* writer);

    // kReadDone after reading; kReadRefused, with no chunks, when anything in the container is
    // inconsistent. Bytes after the container's end are ignored. The caller's bytes are never
    // changed.
    int32_t Read(const void* data, int32_t size);
    int32_t Read(ChunkReader* reader);
    const void* FindChunk(const char* name, int32_t* outSize) const;
    int32_t GetEntryCount() const { return entryCount_; }
    const ChunkDirectoryEntry* GetEntry(int32_t i) const;

private:
    void ClearChunks();

    char tag_[kTagSize] = {};
    char presetName_[kPresetNameLength + 1] = {};
    uint8_t* built_ = nullptr;
    ChunkDirectoryEntry* directory_ = nullptr;
    uint8_t* data_ = nullptr;
    int32_t dataSize_ = 0;
    bool compress_ = true;
    int32_t entryCount_ = 0;
};

} // namespace Tovrik
