#include "os/shared_memory.h"

#include "os/locale_text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os
{

namespace
{

void SetError(int* error, int value)
{
    if (error != nullptr)
        *error = value;
}

bool NameCharacterKept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

} // namespace

bool UserSharedMemoryName(const char* name, char* out, size_t size)
{
    if (size > 0)
        out[0] = '\0';
    if (name == nullptr || out == nullptr)
        return false;
    const char* base = std::strrchr(name, '\\');
    base = base != nullptr ? base + 1 : name;
    if (*base == '\0')
        return false;

    char suffix[32];
    const int suffixLength =
        FormatText(suffix, sizeof(suffix), "-%lu", static_cast<unsigned long>(geteuid()));
    const size_t baseLength = std::strlen(base);
    // The name without its leading '/' must fit a file name.
    const size_t length = 1 + baseLength + static_cast<size_t>(suffixLength);
    if (suffixLength <= 0 || length - 1 > NAME_MAX || length >= size)
        return false;

    out[0] = '/';
    for (size_t i = 0; i < baseLength; ++i)
        out[1 + i] = NameCharacterKept(base[i]) ? base[i] : '_';
    std::memcpy(out + 1 + baseLength, suffix, static_cast<size_t>(suffixLength) + 1);
    return true;
}

SharedMemory::~SharedMemory()
{
    Close();
}

void SharedMemory::Adopt(int handle, bool writable, const struct stat& info)
{
    handle_ = handle;
    writable_ = writable;
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

bool SharedMemory::Open(const char* name, bool writable, int* error)
{
    Close();
    const int handle = shm_open(name, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (handle < 0)
    {
        SetError(error, errno);
        return false;
    }
    struct stat info;
    if (fstat(handle, &info) != 0)
    {
        SetError(error, errno);
        close(handle);
        return false;
    }
    // The namespace is machine-wide: another user could have placed an object under our name.
    if (info.st_uid != geteuid())
    {
        SetError(error, EACCES);
        close(handle);
        return false;
    }
    Adopt(handle, writable, info);
    SetError(error, 0);
    return true;
}

bool SharedMemory::Create(const char* name, uint64_t size, int* error)
{
    Close();
    if (size > static_cast<uint64_t>(INT64_MAX))
    {
        SetError(error, EINVAL);
        return false;
    }
    const int handle = shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (handle < 0)
    {
        SetError(error, errno);
        return false;
    }
    struct stat info;
    if (ftruncate(handle, static_cast<off_t>(size)) != 0 || fstat(handle, &info) != 0)
    {
        SetError(error, errno);
        close(handle);
        shm_unlink(name);
        return false;
    }
    Adopt(handle, true, info);
    SetError(error, 0);
    return true;
}

bool SharedMemory::Map(int* error)
{
    Unmap();
    if (handle_ < 0)
    {
        SetError(error, EBADF);
        return false;
    }
    struct stat info;
    if (fstat(handle_, &info) != 0)
    {
        SetError(error, errno);
        return false;
    }
    if (info.st_size <= 0)
    {
        SetError(error, EINVAL);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* view = mmap(nullptr, size, PROT_READ | (writable_ ? PROT_WRITE : 0), MAP_SHARED, handle_, 0);
    if (view == MAP_FAILED)
    {
        SetError(error, errno);
        return false;
    }
    view_ = view;
    viewSize_ = size;
    SetError(error, 0);
    return true;
}

void SharedMemory::Unmap()
{
    if (view_ != nullptr)
        munmap(view_, viewSize_);
    view_ = nullptr;
    viewSize_ = 0;
}

void SharedMemory::Close()
{
    Unmap();
    if (handle_ >= 0)
        close(handle_);
    handle_ = -1;
    writable_ = false;
    device_ = 0;
    inode_ = 0;
}

bool SharedMemory::StillNames(const char* name) const
{
    if (view_ == nullptr)
        return false;
    const int handle = shm_open(name, O_RDONLY | O_CLOEXEC, 0);
    if (handle < 0)
        return false;
    struct stat info;
    const bool same = fstat(handle, &info) == 0 && info.st_dev == device_ && info.st_ino == inode_ &&
                      info.st_size >= 0 && static_cast<uint64_t>(info.st_size) == viewSize_;
    close(handle);
    return same;
}

bool SharedMemory::Unlink(const char* name, int* error)
{
    if (shm_unlink(name) != 0)
    {
        SetError(error, errno);
        return false;
    }
    SetError(error, 0);
    return true;
}

} // namespace os
