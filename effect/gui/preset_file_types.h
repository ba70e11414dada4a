#pragma once
// The file types the editor's file dialogs offer: records of six texts of 128 bytes (a
// description, a type code, the extension, and three further texts that stay empty), as the file
// selector's requests carry them. The presets are stored as .fxp files.
//
// Threads: the module-wide records are made on first use (on the GUI thread) and only read.

#include <cstddef>

namespace Tessim
{

struct FileType
{
    static constexpr size_t kFieldSize = 128;

    // Each text copied up to 127 characters and terminated; a null text gives the empty one.
    FileType(const char* description, const char* typeCode, const char* extension);

    char name[kFieldSize];
    char macType[kFieldSize];
    char dosType[kFieldSize];
    char unixType[kFieldSize];
    char mimeType1[kFieldSize];
    char mimeType2[kFieldSize];
};

// "Brusko Preset", "fxp", "fxp".
const FileType& PresetFileType();
// "All Files", "*", "*".
const FileType& AllFilesType();

} // namespace Tessim
