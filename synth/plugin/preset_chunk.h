#pragma once
// The byte images the host and the preset files keep of programs: the 1008-byte program record
// (243 values, then the 36-byte name field), the bank chunk (a 20-byte header and 512 records,
// 516116 bytes) and the single-program chunk (the header and one record, 1028 bytes), and the
// reading of every chunk the plug-in has ever written, the older archive format included.
//
// Reading never touches a live program: the records are parsed into a caller's temporary set
// and the caller commits them only when the read was whole. Every word is little-endian and read
// field by field after its length is checked; loaded names end at 32 characters and loaded
// values lie in 0 .. 1.
//
// Threads: any; nothing here keeps state.

#include "synth/plugin/program_bank.h"

#include <cstddef>
#include <cstdint>

namespace OSVEL
{

constexpr size_t kProgramRecordSize = kParameterCount * 4 + kProgramNameField;
constexpr size_t kChunkHeaderSize = 20;
constexpr size_t kBankChunkSize = kChunkHeaderSize + kProgramCount * kProgramRecordSize;
constexpr size_t kProgramChunkSize = kChunkHeaderSize + kProgramRecordSize;
static_assert(kProgramRecordSize == 1008 && kBankChunkSize == 516116 && kProgramChunkSize == 1028,
              "the chunk sizes hosts have stored");

// The chunk's first word: the unique id 'mar1' as a number (its little-endian bytes read "1ram").
constexpr uint32_t kChunkTag = 0x6D617231;

// What a failed read or write of a chunk or file shows in the editors.
enum class PresetMessage : int32_t
{
    kNone = 0,
    kUnableToOpen,
    kInvalidFile,
    kNewVersion,
    kBankError,
    kPresetError,
    kWriteError,
};

// The text of a message; the empty text for kNone.
const char* PresetMessageText(PresetMessage message);

// The programs a read gives: records[0 .. count - 1] become programs first .. first + count - 1
// (and their saved copies); current, when 0 or more, becomes the current program.
struct ChunkContents
{
    int32_t first = 0;
    int32_t count = 0;
    int32_t current = -1;
};

// Reads a chunk of any known kind: a current or older bank or program chunk (first word the
// tag), else the older archive format. currentProgram is the program a single program goes to
// (and, with isPreset, the first target of an archive). records has room for kProgramCount
// records. kNone on success; otherwise the message, and contents unchanged.
PresetMessage ParsePresetChunk(const uint8_t* data, size_t size, bool isPreset, int32_t currentProgram,
                               ProgramImage* records, ChunkContents* contents);

// The 20-byte header (tag, version 2202, programCount, 243 parameters, current program) and one
// record, as chunks hold them.
void WriteChunkHeader(uint8_t* out, int32_t programCount, int32_t currentProgram);
void WriteProgramRecord(const ProgramImage& program, uint8_t* out);

// v within 0 .. 1; NaN and anything below 0 become 0.
inline float ClampUnit(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
void ClampValues(ProgramImage& program);

} // namespace OSVEL
