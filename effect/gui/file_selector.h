#pragma once
// The editor's file dialogs: open one file, open several, save one, or choose a folder, shown by
// the desktop's own tool (os/dialogs.h). The request and its answer travel in a file-select
// record laid out as the VST 2.4 one, whose file types are the library's six-field records
// (preset_file_types.h).
//
// Memory: paths the selector allocates (a return path the caller did not give, the list of
// several paths) belong to it and live until its next run or its end; the caller frees none of
// them. The caller's own return path is written only when the chosen path fits into it.
//
// Threads: the GUI thread, which waits while the dialog is open. The owner window and the
// record are not owned; a record is read and written only during run, so it may go before the
// selector.

#include "effect/gui/preset_file_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessim
{

enum CFileSelectCommand : int32_t
{
    kFileLoad = 0,
    kFileSave = 1,
    kMultipleFilesLoad = 2,
    kDirectorySelect = 3,
};

struct CFileSelect
{
    int32_t command = kFileLoad; // CFileSelectCommand
    int32_t type = 0;
    int32_t macCreator = 0;
    int32_t nbFileTypes = 0;
    const FileType* fileTypes = nullptr;
    char title[1024] = {};
    char* initialPath = nullptr;
    // The caller's buffer of sizeReturnPath bytes, or null for one the selector allocates.
    char* returnPath = nullptr;
    int32_t sizeReturnPath = 0;
    char** returnMultiplePaths = nullptr;
    int32_t nbReturnPath = 0;
    // 1 when the selector allocated returnPath.
    intptr_t reserved = 0;
    char future[116] = {};
};

class CFileSelector
{
public:
    // The plug-in window the dialogs belong to.
    explicit CFileSelector(void* ownerWindow);
    virtual ~CFileSelector();
    CFileSelector(const CFileSelector&) = delete;
    CFileSelector& operator=(const CFileSelector&) = delete;

    // The number of paths chosen: 0 when cancelled, without a record, without a tool or display,
    // for an unknown command, and when the chosen path does not fit into the caller's buffer.
    // One path goes to returnPath, several to returnMultiplePaths.
    int32_t run(CFileSelect* record);

    void* getOwnerWindow() const { return ownerWindow; }

private:
    // Frees what the selector allocated for the last request.
    void release();
    char* keep(const std::string& path);

    void* ownerWindow;
    std::vector<char*> allocatedPaths;
    char** allocatedList = nullptr;
};

} // namespace Tessim
