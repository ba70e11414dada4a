#include "effect/gui/file_selector.h"

#include "os/dialogs.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace Tessim
{

namespace
{

// A text field of the record that may lack its terminator.
std::string FieldText(const char* field, size_t size)
{
    return field != nullptr ? std::string(field, strnlen(field, size)) : std::string();
}

bool DialogKind(int32_t command, os::FileDialogKind& kind)
{
    switch (command)
    {
    case kFileLoad:
        kind = os::FileDialogKind::Open;
        return true;
    case kFileSave:
        kind = os::FileDialogKind::Save;
        return true;
    case kMultipleFilesLoad:
        kind = os::FileDialogKind::OpenSeveral;
        return true;
    case kDirectorySelect:
        kind = os::FileDialogKind::Folder;
        return true;
    default:
        return false;
    }
}

os::FileDialogRequest Request(const CFileSelect& record, os::FileDialogKind kind)
{
    os::FileDialogRequest request;
    request.kind = kind;
    request.title = FieldText(record.title, sizeof(record.title));
    if (record.initialPath != nullptr)
        request.startFolder = record.initialPath;
    // Folders are chosen without filters; a type without extension filters nothing.
    if (kind != os::FileDialogKind::Folder && record.fileTypes != nullptr)
    {
        for (int32_t i = 0; i < record.nbFileTypes; ++i)
        {
            const FileType& type = record.fileTypes[i];
            const std::string extension = FieldText(type.dosType, sizeof(type.dosType));
            if (!extension.empty())
                request.types.push_back({FieldText(type.name, sizeof(type.name)), extension});
        }
    }
    return request;
}

} // namespace

CFileSelector::CFileSelector(void* ownerWindow) : ownerWindow(ownerWindow) {}

CFileSelector::~CFileSelector()
{
    release();
}

void CFileSelector::release()
{
    for (char* path : allocatedPaths)
        delete[] path;
    allocatedPaths.clear();
    delete[] allocatedList;
    allocatedList = nullptr;
}

char* CFileSelector::keep(const std::string& path)
{
    char* copy = new (std::nothrow) char[path.size() + 1];
    if (copy == nullptr)
        return nullptr;
    try
    {
        allocatedPaths.push_back(copy);
    }
    catch (const std::bad_alloc&)
    {
        delete[] copy;
        return nullptr;
    }
    std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

int32_t CFileSelector::run(CFileSelect* record)
{
    if (record == nullptr)
        return 0;
    // A path of ours left in the record from an earlier request is gone with release().
    if (record->reserved == 1)
    {
        record->returnPath = nullptr;
        record->sizeReturnPath = 0;
    }
    release();
    record->reserved = 0;
    record->nbReturnPath = 0;
    record->returnMultiplePaths = nullptr;
    if (record->returnPath != nullptr && record->sizeReturnPath > 0)
        record->returnPath[0] = '\0';

    os::FileDialogKind kind;
    if (!DialogKind(record->command, kind))
        return 0;
    const std::vector<std::string> paths = os::ChooseFiles(Request(*record, kind));
    if (paths.empty())
        return 0;

    if (kind == os::FileDialogKind::OpenSeveral)
    {
        allocatedList = new (std::nothrow) char*[paths.size()];
        if (allocatedList == nullptr)
            return 0;
        for (size_t i = 0; i < paths.size(); ++i)
        {
            allocatedList[i] = keep(paths[i]);
            if (allocatedList[i] == nullptr)
            {
                release();
                return 0;
            }
        }
        record->returnMultiplePaths = allocatedList;
        record->nbReturnPath = static_cast<int32_t>(paths.size());
        return record->nbReturnPath;
    }

    const std::string& path = paths.front();
    if (record->returnPath != nullptr)
    {
        // A path cut to the buffer would name another file.
        if (record->sizeReturnPath <= 0 || path.size() >= static_cast<size_t>(record->sizeReturnPath))
            return 0;
        std::memcpy(record->returnPath, path.c_str(), path.size() + 1);
    }
    else
    {
        record->returnPath = keep(path);
        if (record->returnPath == nullptr)
            return 0;
        record->sizeReturnPath = static_cast<int32_t>(path.size() + 1);
        record->reserved = 1;
    }
    record->nbReturnPath = 1;
    return 1;
}

} // namespace Tessim
