#include "effect/framework/file_format.h"

#include "effect/framework/file_names.h"
#include "effect/platform/path_functions.h"
#include "os/byte_order.h"
#include "os/files.h"
#include "sdk/vst2/fx_file_header.h"

#include <cstring>
#include <string>

namespace Tovrik
{

namespace
{

using os::LoadI32BE;
using os::StoreI32BE;

// The effect's unique id, as its program files carry it.
constexpr VstInt32 kEffectId = VstFourCC('H', 'q', '3', 'w');
static_assert(CPresetFormatFXP::kHeaderSize == vst2::kFxProgramHeaderSize &&
                  CPresetFormatFXP::kProgramNameSize == vst2::kFxProgramNameSize,
              "the preset files are VST 2 program files");

// Product preset header fields.
constexpr int kBruskoMagicSize = 8;
constexpr int kBruskoHeaderSizeOffset = 8;
constexpr int kBruskoDataSizeOffset = 12;
constexpr char kBruskoMagic[kBruskoMagicSize] = {'T', 'p', 'f', 0, 0, 0, 0, 0};
constexpr int kBruskoMagicChecked = 3;

bool ReadFileBytes(const char* path, std::string& bytes)
{
    return path != nullptr && path[0] != '\0' &&
           os::ReadWholeFile(path, bytes, CFileFormat::kMaxFileSize) == os::FileRead::Ok;
}

// The file's block through the format's decoder; data is untouched unless it succeeds.
bool ReadDecoded(const char* path, bool (*decode)(const uint8_t*, size_t, std::vector<uint8_t>&),
                 std::vector<uint8_t>& data)
{
    std::string bytes;
    return ReadFileBytes(path, bytes) &&
           decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data);
}

// The block of blockSize bytes after the header, when the file really holds it (one byte at least).
bool TakeBlock(const uint8_t* file, size_t fileSize, int32_t headerSize, int64_t blockSize,
               std::vector<uint8_t>& data)
{
    if (blockSize <= 0 || blockSize > static_cast<int64_t>(fileSize) - headerSize)
        return false;
    data.assign(file + headerSize, file + headerSize + blockSize);
    return true;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes)
{
    return path != nullptr && path[0] != '\0' && os::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// The file name of path without folder and extension; empty when there is none.
std::string ProgramNameOf(const char* path)
{
    if (path == nullptr)
        return std::string();
    std::vector<char> name(std::strlen(path) + 1, '\0');
    if (!SplitPath(path, nullptr, 0, nullptr, 0, name.data(), name.size(), nullptr, 0))
        return std::string();
    return std::string(name.data());
}

} // namespace

bool CFileFormat::read(const char* path, std::vector<uint8_t>& data)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool CFileFormat::write(const char* path, const void* data, int32_t size)
{
    if ((data == nullptr && size != 0) || size < 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return WriteFile(path, std::vector<uint8_t>(bytes, bytes + size));
}

const char* CFileFormat::getExtension() const
{
    return ".none";
}

CFileFormat& CFileFormat::Instance()
{
    static CFileFormat format;
    return format;
}

bool CFileFormatCppHeader::read(const char*, std::vector<uint8_t>&)
{
    return false;
}

bool CFileFormatCppHeader::write(const char*, const void*, int32_t)
{
    return false;
}

const char* CFileFormatCppHeader::getExtension() const
{
    return ".h";
}

CFileFormatCppHeader& CFileFormatCppHeader::Instance()
{
    static CFileFormatCppHeader format;
    return format;
}

bool CPresetFormatFXP::Encode(const char* programName, const void* data, int32_t size,
                              std::vector<uint8_t>& file)
{
    if (data == nullptr || size < 0 || size > INT32_MAX - kHeaderSize)
        return false;
    vst2::FxFileHeader header;
    header.kind = vst2::FxFileKind::Program;
    header.fxId = kEffectId;
    header.fxVersion = static_cast<VstInt32>(kFxVersion);
    header.count = 0;
    if (programName != nullptr)
        std::memcpy(header.programName, programName, strnlen(programName, kProgramNameSize - 1));
    header.chunkSize = size;
    file.assign(static_cast<size_t>(kHeaderSize) + static_cast<size_t>(size), 0);
    if (!vst2::EncodeFxHeader(header, file.data()))
        return false;
    if (size > 0)
        std::memcpy(file.data() + kHeaderSize, data, static_cast<size_t>(size));
    return true;
}

bool CPresetFormatFXP::Decode(const uint8_t* file, size_t fileSize, std::vector<uint8_t>& data)
{
    // A program of parameter values ("FxCk"), a bank or another plug-in's program is not ours to
    // read, nor is a program without a chunk.
    vst2::FxFileHeader header;
    if (!vst2::DecodeFxHeader(file, fileSize, &header) || header.kind != vst2::FxFileKind::Program ||
        header.fxId != kEffectId)
        return false;
    return TakeBlock(file, fileSize, kHeaderSize, header.chunkSize, data);
}

bool CPresetFormatFXP::read(const char* path, std::vector<uint8_t>& data)
{
    return ReadDecoded(path, Decode, data);
}

bool CPresetFormatFXP::write(const char* path, const void* data, int32_t size)
{
    std::vector<uint8_t> file;
    return Encode(ProgramNameOf(path).c_str(), data, size, file) && WriteFile(path, file);
}

const char* CPresetFormatFXP::getExtension() const
{
    return ".fxp";
}

CPresetFormatFXP& CPresetFormatFXP::Instance()
{
    static CPresetFormatFXP format;
    return format;
}

bool CBruskoPresetFormat::Encode(const void* data, int32_t size, std::vector<uint8_t>& file)
{
    if (data == nullptr || size < 0 || size > INT32_MAX - kHeaderSize)
        return false;
    file.assign(static_cast<size_t>(kHeaderSize) + static_cast<size_t>(size), 0);
    std::memcpy(file.data(), kBruskoMagic, kBruskoMagicSize);
    StoreI32BE(&file[kBruskoHeaderSizeOffset], kHeaderSize);
    StoreI32BE(&file[kBruskoDataSizeOffset], size);
    if (size > 0)
        std::memcpy(&file[kHeaderSize], data, static_cast<size_t>(size));
    return true;
}

bool CBruskoPresetFormat::Decode(const uint8_t* file, size_t fileSize, std::vector<uint8_t>& data)
{
    if (file == nullptr || fileSize < static_cast<size_t>(kHeaderSize))
        return false;
    if (std::memcmp(file, kBruskoMagic, kBruskoMagicChecked) != 0 ||
        LoadI32BE(file + kBruskoHeaderSizeOffset) != kHeaderSize)
        return false;
    return TakeBlock(file, fileSize, kHeaderSize, LoadI32BE(file + kBruskoDataSizeOffset), data);
}

bool CBruskoPresetFormat::read(const char* path, std::vector<uint8_t>& data)
{
    return ReadDecoded(path, Decode, data);
}

bool CBruskoPresetFormat::write(const char* path, const void* data, int32_t size)
{
    if (path == nullptr)
        return false;
    std::vector<uint8_t> file;
    if (!Encode(data, size, file))
        return false;
    std::string target(path);
    if (!HasExtension(path, getExtension()))
        target += getExtension();
    return WriteFile(target.c_str(), file);
}

const char* CBruskoPresetFormat::getExtension() const
{
    return ".bruskoPreset";
}

CBruskoPresetFormat& CBruskoPresetFormat::Instance()
{
    static CBruskoPresetFormat format;
    return format;
}

} // namespace Tovrik
