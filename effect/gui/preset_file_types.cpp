#include "effect/gui/preset_file_types.h"

#include "os/bounded_copy.h"

namespace Tessim
{

FileType::FileType(const char* description, const char* typeCode, const char* extension)
{
    os::CopyBounded(name, kFieldSize, description);
    os::CopyBounded(macType, kFieldSize, typeCode);
    os::CopyBounded(dosType, kFieldSize, extension);
    os::CopyBounded(unixType, kFieldSize, nullptr);
    os::CopyBounded(mimeType1, kFieldSize, nullptr);
    os::CopyBounded(mimeType2, kFieldSize, nullptr);
}

const FileType& PresetFileType()
{
    static const FileType type("Brusko Preset", "fxp", "fxp");
    return type;
}

const FileType& AllFilesType()
{
    static const FileType type("All Files", "*", "*");
    return type;
}

} // namespace Tessim
