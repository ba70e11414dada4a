#pragma once
// The headers of VST 2 program files (fxp) and bank files (fxb) in their opaque-chunk form, as
// VST 2.4 hosts and plug-ins write them: 32-bit words in big-endian order, then the plug-in's
// own chunk. The two layout records below only fix the offsets; no header is ever written or
// read as a record: EncodeFxHeader and DecodeFxHeader go field by field.
//
// Threads: any; nothing here keeps state.

#include "sdk/vst2/vst2_interface.h"

#include <cstddef>
#include <cstdint>

namespace vst2
{

constexpr size_t kFxProgramNameSize = 28;

// A program file with an opaque chunk ("FPCh").
struct FxProgramLayout
{
    VstInt32 chunkMagic; // "CcnK"
    VstInt32 byteSize;   // the bytes after this field
    VstInt32 fxMagic;    // "FPCh"
    VstInt32 version;    // 1
    VstInt32 fxID;       // the plug-in's unique id
    VstInt32 fxVersion;
    VstInt32 numParams;
    char prgName[kFxProgramNameSize];
    VstInt32 chunkSize;
};

// A bank file with an opaque chunk ("FBCh").
struct FxBankLayout
{
    VstInt32 chunkMagic; // "CcnK"
    VstInt32 byteSize;   // the bytes after this field
    VstInt32 fxMagic;    // "FBCh"
    VstInt32 version;    // 1
    VstInt32 fxID;
    VstInt32 fxVersion;
    VstInt32 numPrograms;
    char future[128];
    VstInt32 chunkSize;
};

static_assert(offsetof(FxProgramLayout, chunkMagic) == 0 && offsetof(FxProgramLayout, byteSize) == 4 &&
                  offsetof(FxProgramLayout, fxMagic) == 8 && offsetof(FxProgramLayout, version) == 12 &&
                  offsetof(FxProgramLayout, fxID) == 16 && offsetof(FxProgramLayout, fxVersion) == 20 &&
                  offsetof(FxProgramLayout, numParams) == 24 && offsetof(FxProgramLayout, prgName) == 28 &&
                  offsetof(FxProgramLayout, chunkSize) == 56 && sizeof(FxProgramLayout) == 60,
              "fxp header layout");
static_assert(offsetof(FxBankLayout, chunkMagic) == 0 && offsetof(FxBankLayout, byteSize) == 4 &&
                  offsetof(FxBankLayout, fxMagic) == 8 && offsetof(FxBankLayout, version) == 12 &&
                  offsetof(FxBankLayout, fxID) == 16 && offsetof(FxBankLayout, fxVersion) == 20 &&
                  offsetof(FxBankLayout, numPrograms) == 24 && offsetof(FxBankLayout, future) == 28 &&
                  offsetof(FxBankLayout, chunkSize) == 156 && sizeof(FxBankLayout) == 160,
              "fxb header layout");

constexpr size_t kFxProgramHeaderSize = sizeof(FxProgramLayout);
constexpr size_t kFxBankHeaderSize = sizeof(FxBankLayout);
constexpr VstInt32 kFxFormatVersion = 1;

enum class FxFileKind
{
    Program, // fxp, "FPCh"
    Bank,    // fxb, "FBCh"
};

// What a header says, whichever kind it is.
struct FxFileHeader
{
    FxFileKind kind = FxFileKind::Program;
    VstInt32 fxId = 0;
    VstInt32 fxVersion = 0;
    // A program file's parameter count, a bank file's program count.
    VstInt32 count = 0;
    // Program files only: at most 27 characters and a terminator; written cut to that.
    char programName[kFxProgramNameSize] = {};
    VstInt32 chunkSize = 0;
};

size_t FxHeaderSize(FxFileKind kind);

// Writes the header of a file whose chunk has header.chunkSize bytes into out, which holds
// FxHeaderSize(header.kind) bytes: the magics, the byte size, format version 1 and the fields
// given; a bank's reserved bytes are zero. False, out untouched, for a negative chunk size or
// one the byte-size field cannot count.
bool EncodeFxHeader(const FxFileHeader& header, uint8_t* out);

// Reads the header at the start of a file of fileSize bytes. False unless the bytes hold a whole
// header that begins with the text "CcnK", names an opaque program ("FPCh") or bank ("FBCh")
// and states a chunk (0 bytes or more) that lies inside the file. The byte size and the format
// version are not checked, as hosts do not check them; the id is the caller's to compare.
bool DecodeFxHeader(const uint8_t* file, size_t fileSize, FxFileHeader* header);

} // namespace vst2
