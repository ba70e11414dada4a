#include "synth/plugin/preset_chunk.h"

#include "os/bounded_copy.h"
#include "os/byte_order.h"
#include "synth/plugin/legacy_archive.h"

#include <cstring>

namespace OSVEL
{

namespace
{

// Versions 2000 to 2019 stored 242 values ("zEQ Mode" came with 2020); 2000 had no
// current-program word in its header.
constexpr uint32_t kFirstVersionWithEqMode = 2020;
constexpr uint32_t kVersionWithoutCurrentWord = 2000;
constexpr int32_t kOldParameterCount = kParameterCount - 1;

void ReadName(const uint8_t* field, ProgramImage& out)
{
    std::memset(out.name, 0, sizeof out.name);
    char raw[kMaxProgramNameChars + 1];
    std::memcpy(raw, field, kMaxProgramNameChars);
    raw[kMaxProgramNameChars] = '\0';
    os::CopyBounded(out.name, kMaxProgramNameChars + 1, raw);
}

// One stored record of valueCount values and a name field into out; the values it lacks are 0.
// An older record's delay filters move to the curves of today's, and every value is clamped.
void ReadRecord(const uint8_t* at, int32_t valueCount, ProgramImage& out)
{
    for (int32_t i = 0; i < kParameterCount; ++i)
        out.values[i] = i < valueCount ? os::LoadFloatLE(at + 4 * i) : 0.0f;
    ReadName(at + 4 * static_cast<size_t>(valueCount), out);
    if (valueCount < kParameterCount)
        ConvertOldDelayFilters(out);
    ClampValues(out);
}

} // namespace

const char* PresetMessageText(PresetMessage message)
{
    switch (message)
    {
    case PresetMessage::kUnableToOpen:
        return "Unable to open file";
    case PresetMessage::kInvalidFile:
        return "Invalid preset file";
    case PresetMessage::kNewVersion:
        return "Can't read new preset version";
    case PresetMessage::kBankError:
        return "Error reading bank file";
    case PresetMessage::kPresetError:
        return "Error reading preset file";
    case PresetMessage::kWriteError:
        return "Error writing preset file";
    case PresetMessage::kNone:
        break;
    }
    return "";
}

void ClampValues(ProgramImage& program)
{
    for (float& v : program.values)
        v = ClampUnit(v);
}

void WriteChunkHeader(uint8_t* out, int32_t programCount, int32_t currentProgram)
{
    os::StoreU32LE(out, kChunkTag);
    os::StoreI32LE(out + 4, kBankFormatVersion);
    os::StoreI32LE(out + 8, programCount);
    os::StoreI32LE(out + 12, kParameterCount);
    os::StoreI32LE(out + 16, currentProgram);
}

void WriteProgramRecord(const ProgramImage& program, uint8_t* out)
{
    for (int32_t i = 0; i < kParameterCount; ++i)
        os::StoreFloatLE(out + 4 * i, program.values[i]);
    std::memcpy(out + 4 * kParameterCount, program.name, kProgramNameField);
}

PresetMessage ParsePresetChunk(const uint8_t* data, size_t size, bool isPreset, int32_t currentProgram,
                               ProgramImage* records, ChunkContents* contents)
{
    if (data == nullptr || records == nullptr || contents == nullptr ||
        !ProgramBank::IsProgram(currentProgram))
        return PresetMessage::kPresetError;
    if (size < 4 || os::LoadU32LE(data) != kChunkTag)
    {
        ChunkContents read;
        read.first = isPreset ? currentProgram : 0;
        const PresetMessage message = ParseLegacyArchive(data, size, read.first, records, &read.count);
        if (message == PresetMessage::kNone)
            *contents = read;
        return message;
    }

    // The smallest header there ever was holds the tag, version, program and parameter counts.
    if (size < 16)
        return PresetMessage::kPresetError;
    const uint32_t version = os::LoadU32LE(data + 4);
    if (version > static_cast<uint32_t>(kBankFormatVersion))
        return PresetMessage::kNewVersion;
    const bool bank = os::LoadU32LE(data + 8) != 1;
    const size_t headerSize = version == kVersionWithoutCurrentWord ? 16 : kChunkHeaderSize;
    const int32_t valueCount = version < kFirstVersionWithEqMode ? kOldParameterCount : kParameterCount;
    const size_t recordSize = 4 * static_cast<size_t>(valueCount) + kProgramNameField;
    const PresetMessage sizeError = bank ? PresetMessage::kBankError : PresetMessage::kPresetError;
    if (size != headerSize + (bank ? kProgramCount : 1) * recordSize)
        return sizeError;

    ChunkContents read;
    if (bank)
    {
        // The word names a program of this bank, or the chunk is not one of ours.
        if (headerSize == kChunkHeaderSize && version > kVersionWithoutCurrentWord)
        {
            const uint32_t current = os::LoadU32LE(data + 16);
            if (current >= static_cast<uint32_t>(kProgramCount))
                return PresetMessage::kBankError;
            read.current = static_cast<int32_t>(current);
        }
        read.first = 0;
        read.count = kProgramCount;
    }
    else
    {
        read.first = currentProgram;
        read.count = 1;
    }
    for (int32_t p = 0; p < read.count; ++p)
        ReadRecord(data + headerSize + static_cast<size_t>(p) * recordSize, valueCount, records[p]);
    *contents = read;
    return PresetMessage::kNone;
}

} // namespace OSVEL
