#include "sdk/vst2/fx_file_header.h"

#include "os/byte_order.h"

#include <cstring>
#include <limits>

namespace vst2
{

namespace
{

// Magics are compared and written as the four characters they are, whatever the word order.
constexpr char kChunkMagic[4] = {'C', 'c', 'n', 'K'};
constexpr char kProgramMagic[4] = {'F', 'P', 'C', 'h'};
constexpr char kBankMagic[4] = {'F', 'B', 'C', 'h'};

// The byte-size field counts what follows it: everything but the chunk magic and itself.
constexpr size_t kUncountedBytes = offsetof(FxProgramLayout, fxMagic);

size_t ChunkSizeOffset(FxFileKind kind)
{
    return kind == FxFileKind::Bank ? offsetof(FxBankLayout, chunkSize)
                                    : offsetof(FxProgramLayout, chunkSize);
}

void StoreWord(uint8_t* at, VstInt32 v)
{
    os::StoreI32BE(at, v);
}

VstInt32 LoadWord(const uint8_t* at)
{
    return os::LoadI32BE(at);
}

} // namespace

size_t FxHeaderSize(FxFileKind kind)
{
    return kind == FxFileKind::Bank ? kFxBankHeaderSize : kFxProgramHeaderSize;
}

bool EncodeFxHeader(const FxFileHeader& header, uint8_t* out)
{
    const size_t size = FxHeaderSize(header.kind);
    if (out == nullptr || header.chunkSize < 0 ||
        static_cast<int64_t>(header.chunkSize) + static_cast<int64_t>(size - kUncountedBytes) >
            std::numeric_limits<VstInt32>::max())
        return false;
    std::memset(out, 0, size);
    std::memcpy(out + offsetof(FxProgramLayout, chunkMagic), kChunkMagic, sizeof kChunkMagic);
    StoreWord(out + offsetof(FxProgramLayout, byteSize),
              header.chunkSize + static_cast<VstInt32>(size - kUncountedBytes));
    std::memcpy(out + offsetof(FxProgramLayout, fxMagic),
                header.kind == FxFileKind::Bank ? kBankMagic : kProgramMagic, sizeof kProgramMagic);
    StoreWord(out + offsetof(FxProgramLayout, version), kFxFormatVersion);
    StoreWord(out + offsetof(FxProgramLayout, fxID), header.fxId);
    StoreWord(out + offsetof(FxProgramLayout, fxVersion), header.fxVersion);
    StoreWord(out + offsetof(FxProgramLayout, numParams), header.count);
    if (header.kind == FxFileKind::Program)
        std::memcpy(out + offsetof(FxProgramLayout, prgName), header.programName,
                    strnlen(header.programName, kFxProgramNameSize - 1));
    StoreWord(out + ChunkSizeOffset(header.kind), header.chunkSize);
    return true;
}

bool DecodeFxHeader(const uint8_t* file, size_t fileSize, FxFileHeader* header)
{
    if (file == nullptr || header == nullptr || fileSize < kFxProgramHeaderSize ||
        std::memcmp(file + offsetof(FxProgramLayout, chunkMagic), kChunkMagic, sizeof kChunkMagic) != 0)
        return false;
    const uint8_t* fxMagic = file + offsetof(FxProgramLayout, fxMagic);
    FxFileHeader read;
    if (std::memcmp(fxMagic, kProgramMagic, sizeof kProgramMagic) == 0)
        read.kind = FxFileKind::Program;
    else if (std::memcmp(fxMagic, kBankMagic, sizeof kBankMagic) == 0)
        read.kind = FxFileKind::Bank;
    else
        return false;
    const size_t size = FxHeaderSize(read.kind);
    if (fileSize < size)
        return false;
    read.fxId = LoadWord(file + offsetof(FxProgramLayout, fxID));
    read.fxVersion = LoadWord(file + offsetof(FxProgramLayout, fxVersion));
    read.count = LoadWord(file + offsetof(FxProgramLayout, numParams));
    if (read.kind == FxFileKind::Program)
        std::memcpy(read.programName, file + offsetof(FxProgramLayout, prgName), kFxProgramNameSize - 1);
    read.chunkSize = LoadWord(file + ChunkSizeOffset(read.kind));
    if (read.chunkSize < 0 || static_cast<size_t>(read.chunkSize) > fileSize - size)
        return false;
    *header = read;
    return true;
}

} // namespace vst2
