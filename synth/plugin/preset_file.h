#pragma once
// Program files (fxp) and bank files (fxb) of the synthesizer: the standard opaque-chunk header
// (sdk/vst2, big-endian words) around a chunk that keeps its own little-endian words. Files that
// an older release wrote with little-endian header words are read as well: their magics are
// text either way, only the numbers are swapped, and their id bytes read "1ram".
//
// Threads: any; nothing here keeps state.

#include "synth/plugin/preset_chunk.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace OSVEL
{

// No program or bank file the plug-in reads is larger: a whole bank with its header is about
// half a megabyte, the largest older archive well below this.
constexpr size_t kMaxPresetFileSize = 4 * 1024 * 1024;

// The file image of a chunk: a program file (with the program's name, cut to 27 characters)
// or a bank file. False for a chunk whose size a header cannot state.
bool BuildPresetFile(bool isProgram, const char* programName, const uint8_t* chunk, size_t chunkSize,
                     std::string& file);

// Where the chunk of a file image lies. The file must carry the chunk and fx magics of a program
// or bank file and the plug-in's id, stored in the standard order (accepted only with
// acceptSwapped) or in little-endian order (whose header is turned into the standard order in
// place). kInvalidFile for a file that is none of these, kPresetError for one whose chunk does
// not lie inside it; kNone with the chunk's place and whether the file holds a program.
PresetMessage FindPresetChunk(std::string& file, bool acceptSwapped, bool* isProgramFile, size_t* chunkOffset,
                              size_t* chunkSize);

} // namespace OSVEL
