/*
 * Turns a VST file record into a dialog request, runs the dialog and copies the one chosen path
 * back. The record is checked before anything is written to it, and the caller's path buffer is
 * touched only in the last step, once the answer is known to fit.
 */
#include "sdk/vstgui/file_selector.h"

#include "os/dialogs.h"

#include <cstring>
#include <string>

namespace VSTGUI
{

namespace
{

// A fixed text field that may lack its terminator.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

int32_t CFileSelector::run(VstFileSelect* request)
{
    if (request == nullptr || request->returnPath == nullptr || request->sizeReturnPath <= 0)
        return 0;
    // Cleared before the later checks, so every refusal after this point leaves a count of 0.
    request->nbReturnPath = 0;
    os::FileDialogRequest dialog;
    if (request->command == kVstFileLoad)
        dialog.kind = os::FileDialogKind::Open;
    else if (request->command == kVstFileSave)
        dialog.kind = os::FileDialogKind::Save;
    else
        return 0;
    dialog.title = FieldText(request->title, sizeof request->title);
    if (request->initialPath != nullptr)
        dialog.startFolder = request->initialPath;
    if (request->fileTypes != nullptr && request->nbFileTypes > 0)
    {
        const VstFileType& type = request->fileTypes[0];
        std::string extension = FieldText(type.unixType, sizeof type.unixType);
        // unixType wins; dosType is read only when unixType is empty.
        if (extension.empty())
            extension = FieldText(type.dosType, sizeof type.dosType);
        dialog.types.push_back(os::FileType{FieldText(type.name, sizeof type.name), extension});
    }
    const std::vector<std::string> chosen = os::ChooseFiles(dialog);
    // The + 1 counts the terminator: a 10-byte buffer takes at most 9 bytes of path.
    if (chosen.size() != 1 || chosen[0].size() + 1 > static_cast<size_t>(request->sizeReturnPath))
        return 0;
    std::memcpy(request->returnPath, chosen[0].c_str(), chosen[0].size() + 1);
    request->nbReturnPath = 1;
    return 1;
}

} // namespace VSTGUI
