#pragma once
// Named shared-memory objects (POSIX shm_open) in place of Win32 named file mappings.
//
// POSIX differs from Win32 in three ways the callers must know about:
// - an object lives until its name is unlinked, not until the last handle closes, so a
//   name can come to denote a new object while an old one is still mapped here
//   (SharedMemory::StillNames tells);
// - the namespace is shared by every user of the machine, so names are made per user
//   (UserSharedMemoryName) and Open refuses an object another user owns;
// - an object's size is whatever its creator set; views always cover the whole object as
//   it was when mapped, and readers must check what they read against ViewSize().
//
// Not thread-safe: one SharedMemory is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

namespace os
{

// Makes a valid POSIX shared-memory name private to the calling user from a Win32-style
// name: its namespace prefix (everything up to the last '\') is dropped, characters other than
// letters, digits, '.', '_' and '-' become '_', and "-<user id>" is appended
// ("Local\KestruneTransmitter" -> "/KestruneTransmitter-1000").
// False (out set to "" when size > 0) for an empty name or one that does not fit size or
// the system's name length.
bool UserSharedMemoryName(const char* name, char* out, size_t size);

class SharedMemory
{
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Opens an existing object; never creates one. Refuses (EACCES) an object owned by
    // another user. error, when given, receives errno or 0. Closes what was held before.
    bool Open(const char* name, bool writable, int* error = nullptr);
    // Creates a new object of size bytes, readable and writable by its owner only; fails
    // with EEXIST when the name exists. The object is open for writing afterwards.
    bool Create(const char* name, uint64_t size, int* error = nullptr);
    // Maps the whole object as large as it is now, with the access it was opened with,
    // replacing an earlier view. An empty object cannot be mapped (EINVAL).
    bool Map(int* error = nullptr);
    void Unmap();
    // Unmaps and closes.
    void Close();

    bool IsOpen() const { return handle_ >= 0; }
    void* View() const { return view_; }
    size_t ViewSize() const { return viewSize_; }

    // True while name opens and denotes the object held here, still of the size the
    // view was made with (false when nothing is mapped).
    bool StillNames(const char* name) const;

    static bool Unlink(const char* name, int* error = nullptr);

private:
    void Adopt(int handle, bool writable, const struct stat& info);

    int handle_ = -1;
    bool writable_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    void* view_ = nullptr;
    size_t viewSize_ = 0;
};

} // namespace os
