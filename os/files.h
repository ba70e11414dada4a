#pragma once
// Files and folders. Paths are Linux paths with '/' as the only separator; a '\' is an
// ordinary character of a name here and is never turned into a separator.
//
// Every function may be called from any thread; a DirectoryScan belongs to one thread.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace os
{

// Creates one folder; true when it exists as a folder afterwards (also when it already did).
bool CreateFolder(const std::string& path, mode_t mode = 0777);
// Creates every missing folder of path, the last component included.
bool CreateFolders(const std::string& path, mode_t mode = 0777);
bool IsFolder(const std::string& path);
// True when path names something that is not a folder and can be opened for reading.
// Never blocks (a named pipe is opened without waiting for a writer).
bool IsReadableFile(const std::string& path);
bool RemoveFile(const std::string& path);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);

enum class FileRead
{
    Ok,
    Missing,
    Failed, // unreadable, not a regular file, or larger than allowed
};
// Reads the whole regular file at path into data (replacing it); at most maxSize bytes.
FileRead ReadWholeFile(const std::string& path, std::string& data, size_t maxSize);

// Replaces the file at path as a whole: the bytes go into a new file in the same folder,
// which is flushed to disk and then renamed over path. A reader sees the old or the new
// contents, never a mixture; after a failure the old file is untouched.
// The new file is readable and writable by the owner only.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

enum class EntryKind
{
    File,
    Folder,
    Other, // devices, pipes, sockets, links that lead nowhere: nothing to open as a file
};

struct DirectoryEntry
{
    std::string name;
    EntryKind kind = EntryKind::Other;
    // Dot files ("." and ".." are not hidden: they are the folder and its parent).
    bool hidden = false;
};

// The entries of one folder, in the order the file system gives them, "." and ".." included.
class DirectoryScan
{
public:
    DirectoryScan() = default;
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    // Closes a scan still open and starts one of folder; false when it cannot be read.
    bool Open(const std::string& folder);
    // The next entry; false at the end or when no scan is open.
    bool Next(DirectoryEntry& entry);
    void Close();
    bool IsOpen() const { return folder_ != nullptr; }

private:
    void* folder_ = nullptr; // DIR*
};

} // namespace os
