#pragma once
// Program (fxp) and bank (fxb) files of a plug-in whose programs are chunks, written and read
// as hosts do it: the standard header (big-endian words, sdk/vst2) around the chunk the plug-in
// gives for its current program or its bank, and back through effSetChunk.
//
// Threads: the host's main thread, as the chunk calls.

#include "tests/host/vst2/vst2_plugin.h"

#include <string>

namespace testhost
{

// Writes the current program's chunk (program) or the bank's into a file at path.
bool SavePresetFile(Vst2Plugin& plugin, const std::string& path, bool program, std::string* error);

// Reads an fxp or fxb with the plug-in's id and hands its chunk to the plug-in (a program file's
// as the current program's). *program tells which it was, *answer what effSetChunk answered.
bool LoadPresetFile(Vst2Plugin& plugin, const std::string& path, bool* program, VstIntPtr* answer,
                    std::string* error);

} // namespace testhost
