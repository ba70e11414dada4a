#include "os/files.h"

#include "os/folders.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os
{
namespace
{

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t written = write(fd, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool CreateFolder(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    if (mkdir(path.c_str(), mode) == 0)
        return true;
    return IsFolder(path);
}

bool CreateFolders(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        CreateFolder(path.substr(0, slash), mode);
    return CreateFolder(path, mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsReadableFile(const std::string& path)
{
    if (path.empty())
        return false;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    bool readable = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    return readable;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && unlink(path.c_str()) == 0;
}

bool RemoveFolder(const std::string& path)
{
    return !path.empty() && rmdir(path.c_str()) == 0;
}

FileRead ReadWholeFile(const std::string& path, std::string& data, size_t maxSize)
{
    data.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    FileRead result = FileRead::Failed;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxSize)
    {
        result = FileRead::Ok;
        char block[4096];
        for (;;)
        {
            ssize_t got = read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || data.size() + static_cast<size_t>(got) > maxSize)
            {
                result = FileRead::Failed;
                break;
            }
            if (got == 0)
                break;
            data.append(block, static_cast<size_t>(got));
        }
    }
    close(fd);
    if (result != FileRead::Ok)
        data.clear();
    return result;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, data, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the data is already safe, so a failure here is no failure.
    int folder = open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        fsync(folder);
        close(folder);
    }
    return true;
}

DirectoryScan::~DirectoryScan()
{
    Close();
}

bool DirectoryScan::Open(const std::string& folder)
{
    Close();
    folder_ = folder.empty() ? nullptr : opendir(folder.c_str());
    return folder_ != nullptr;
}

bool DirectoryScan::Next(DirectoryEntry& entry)
{
    DIR* folder = static_cast<DIR*>(folder_);
    if (folder == nullptr)
        return false;
    dirent* found;
    do
    {
        errno = 0;
        found = readdir(folder);
    } while (found == nullptr && errno == EINTR);
    if (found == nullptr)
        return false;

    entry.name = found->d_name;
    entry.hidden = found->d_name[0] == '.' && entry.name != "." && entry.name != "..";
    unsigned char type = found->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK)
    {
        // Follow links: an entry counts as what it leads to.
        struct stat info;
        if (fstatat(dirfd(folder), found->d_name, &info, 0) != 0)
            type = DT_UNKNOWN;
        else if (S_ISDIR(info.st_mode))
            type = DT_DIR;
        else if (S_ISREG(info.st_mode))
            type = DT_REG;
        else
            type = DT_UNKNOWN;
    }
    entry.kind = type == DT_DIR ? EntryKind::Folder : type == DT_REG ? EntryKind::File : EntryKind::Other;
    return true;
}

void DirectoryScan::Close()
{
    if (folder_ != nullptr)
        closedir(static_cast<DIR*>(folder_));
    folder_ = nullptr;
}

} // namespace os
