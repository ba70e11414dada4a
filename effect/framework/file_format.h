#pragma once
// Preset files: each format can read a file into a memory block, write a block as a file and
// name its extension. The block is always a state chunk; the formats only wrap it.
//
// Every length a file states is checked against the file's real length before anything is
// allocated or copied; a file that fails any check is refused whole and the caller's block
// is left as it was. Files are written whole or not at all (a new file renamed over the
// old one). The formats keep no state: any thread may use them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovrik
{

// The plain format: the file is the block.
class CFileFormat
{
public:
    // The largest file any format reads; far above any preset or archive of the effect.
    static constexpr size_t kMaxFileSize = 64u << 20;

    virtual ~CFileFormat() = default;
    // The block of the file at path into data (replacing it); false, data untouched, when the
    // file cannot be read or is refused.
    virtual bool read(const char* path, std::vector<uint8_t>& data);
    // False when the file could not be written (an old file at path is then untouched).
    virtual bool write(const char* path, const void* data, int32_t size);
    // The extension, with its dot.
    virtual const char* getExtension() const;

    // The instance that lives for the whole run.
    static CFileFormat& Instance();
};

// A placeholder that neither reads nor writes.
class CFileFormatCppHeader : public CFileFormat
{
public:
    bool read(const char* path, std::vector<uint8_t>& data) override;
    bool write(const char* path, const void* data, int32_t size) override;
    const char* getExtension() const override;

    static CFileFormatCppHeader& Instance();
};

// The VST 2 program file in its opaque-chunk form, all numbers big-endian: "CcnK", the bytes
// after this field, "FPCh", format version 1, the effect's id "Hq3w", its version, 0
// parameters, a 28-byte program name, the chunk's size and the chunk.
class CPresetFormatFXP : public CFileFormat
{
public:
    static constexpr int32_t kHeaderSize = 60;
    static constexpr int32_t kProgramNameSize = 28;
    static constexpr uint32_t kFormatVersion = 1;
    static constexpr uint32_t kFxVersion = 65537;

    bool read(const char* path, std::vector<uint8_t>& data) override;
    // The program name is the file name of path without folder and extension.
    bool write(const char* path, const void* data, int32_t size) override;
    const char* getExtension() const override;

    // The file's bytes, with the program name cut to 27 characters; false for a null chunk or
    // a negative size.
    static bool Encode(const char* programName, const void* data, int32_t size, std::vector<uint8_t>& file);
    // The chunk of a file's bytes: refused unless the magic numbers and the id are the
    // effect's and the chunk (at least one byte) lies inside the bytes.
    static bool Decode(const uint8_t* file, size_t fileSize, std::vector<uint8_t>& data);

    static CPresetFormatFXP& Instance();
};

// The product's own preset file: "Tpf" and five zero bytes, the header size 16 and the data
// size (both big-endian), then the data.
class CBruskoPresetFormat : public CFileFormat
{
public:
    static constexpr int32_t kHeaderSize = 16;

    bool read(const char* path, std::vector<uint8_t>& data) override;
    // The extension is appended to a path that does not already end in it.
    bool write(const char* path, const void* data, int32_t size) override;
    const char* getExtension() const override;

    static bool Encode(const void* data, int32_t size, std::vector<uint8_t>& file);
    static bool Decode(const uint8_t* file, size_t fileSize, std::vector<uint8_t>& data);

    static CBruskoPresetFormat& Instance();
};

} // namespace Tovrik
