/*
 * Wraps a chunk in the standard fxp or fxb header and finds it again in a file image. Reading
 * tells the byte order from the id, turns a little-endian header round in place, and then lets one
 * decoder serve both orders. The chunk's own bytes are copied or located, never interpreted.
 */
#include "synth/plugin/preset_file.h"

#include "os/bounded_copy.h"
#include "sdk/vst2/fx_file_header.h"

#include <cstring>

namespace OSVEL
{

namespace
{

constexpr VstInt32 kFxVersion = 1;
// Program layout offsets serve bank files too, because both headers agree up to the count word;
// only the chunk size lies elsewhere, at byte 56 or 156.
constexpr size_t kIdOffset = offsetof(vst2::FxProgramLayout, fxID);
constexpr size_t kFxMagicOffset = offsetof(vst2::FxProgramLayout, fxMagic);

bool TextAt(const std::string& file, size_t offset, const char (&text)[5])
{
    // The size test comes first, so a short file is never read past its end.
    return file.size() >= offset + 4 && std::memcmp(file.data() + offset, text, 4) == 0;
}

// Reverses the byte order of the header's numbers: every word but the two magics.
void SwapHeaderNumbers(std::string& file, bool bank)
{
    const size_t chunkSizeOffset =
        bank ? offsetof(vst2::FxBankLayout, chunkSize) : offsetof(vst2::FxProgramLayout, chunkSize);
    const size_t numbers[] = {offsetof(vst2::FxProgramLayout, byteSize),
                              offsetof(vst2::FxProgramLayout, version),
                              kIdOffset,
                              offsetof(vst2::FxProgramLayout, fxVersion),
                              offsetof(vst2::FxProgramLayout, numParams),
                              chunkSizeOffset};
    // Bytes 01 02 03 04 become 04 03 02 01. A word that a short file cuts off stays as it is.
    for (size_t at : numbers)
        if (at + 4 <= file.size())
        {
            std::swap(file[at], file[at + 3]);
            std::swap(file[at + 1], file[at + 2]);
        }
}

} // namespace

bool BuildPresetFile(bool isProgram, const char* programName, const uint8_t* chunk, size_t chunkSize,
                     std::string& file)
{
    // This limit also keeps the cast to the header's signed 32-bit size exact.
    if (chunk == nullptr || chunkSize > kMaxPresetFileSize)
        return false;
    vst2::FxFileHeader header;
    header.kind = isProgram ? vst2::FxFileKind::Program : vst2::FxFileKind::Bank;
    header.fxId = VstFourCC('m', 'a', 'r', '1');
    header.fxVersion = kFxVersion;
    header.count = isProgram ? kParameterCount : kProgramCount;
    if (isProgram)
        os::CopyBounded(header.programName, sizeof header.programName, programName);
    header.chunkSize = static_cast<VstInt32>(chunkSize);
    const size_t headerSize = vst2::FxHeaderSize(header.kind);
    file.assign(headerSize + chunkSize, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(&file[0]);
    // The caller's earlier file contents are already gone when this fails.
    if (!vst2::EncodeFxHeader(header, bytes))
        return false;
    std::memcpy(bytes + headerSize, chunk, chunkSize);
    return true;
}

// A little-endian file leaves here with its id reading "mar1", so a second call on the same string
// succeeds only with acceptSwapped.
PresetMessage FindPresetChunk(std::string& file, bool acceptSwapped, bool* isProgramFile, size_t* chunkOffset,
                              size_t* chunkSize)
{
    const bool program = TextAt(file, kFxMagicOffset, "FPCh");
    if (!TextAt(file, 0, "CcnK") || (!program && !TextAt(file, kFxMagicOffset, "FBCh")))
        return PresetMessage::kInvalidFile;
    // The id as this machine stores 'mar1' (the bytes "1ram"): the whole header is
    // little-endian. Its reversed bytes ("mar1"): the standard file.
    if (TextAt(file, kIdOffset, "1ram"))
        SwapHeaderNumbers(file, !program);
    else if (!acceptSwapped || !TextAt(file, kIdOffset, "mar1"))
        return PresetMessage::kInvalidFile;
    vst2::FxFileHeader header;
    if (!vst2::DecodeFxHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &header))
        return PresetMessage::kPresetError;
    *isProgramFile = header.kind == vst2::FxFileKind::Program;
    *chunkOffset = vst2::FxHeaderSize(header.kind);
    *chunkSize = static_cast<size_t>(header.chunkSize);
    return PresetMessage::kNone;
}

} // namespace OSVEL
