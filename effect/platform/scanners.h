#pragma once
// Listing a folder's entries and the machine's drives.
//
// A scanner belongs to the thread that uses it (the user-interface thread).

#include "os/files.h"

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

// Holds any folder the preset code can name (1023 characters), "/" and "*".
constexpr size_t kScanPatternSize = 1026;

// The entries of one folder: open, then next until it answers false, then close.
struct DirectoryScanner
{
    char pattern[kScanPatternSize] = {};
    os::DirectoryScan search; // open from the first next until close
};

// pattern := "*" (the current folder) when folder is null; otherwise folder without one
// trailing '/', then "/*". A folder too long for the pattern leaves it empty: next then
// answers false. A search still open is ended.
void DirectoryScannerOpen(DirectoryScanner* scanner, const char* folder);

// The next entry into name (size bytes): false when the folder cannot be read or has no
// further entry. Otherwise true, with name
// - empty for an entry the caller skips: a hidden one (a dot file), one that is neither a
//   file nor a folder (a device, a pipe, a link that leads nowhere), or one whose name does
//   not fit;
// - "/" and the entry's name for a folder ("." and ".." come back as "/." and "/..");
// - the entry's name for a file.
bool DirectoryScannerNext(DirectoryScanner* scanner, char* name, size_t size);

void DirectoryScannerClose(DirectoryScanner* scanner);

// The drives: bit i of the mask stands for the i-th volume of os::ListVolumes() when the
// scanner was opened (the first 32).
struct DriveScanner
{
    uint32_t mask = 0;
    int32_t nextIndex = 0;
};

void DriveScannerOpen(DriveScanner* scanner);

// The kind of drive ListDrives reports; 0 when there are no more drives.
constexpr int32_t kDriveOther = 1;
constexpr int32_t kDriveRemovable = 2;
constexpr int32_t kDriveFixed = 3;
constexpr int32_t kDriveNetwork = 4;
constexpr int32_t kDriveOptical = 5;

// The next drive: its kind, name := its label (or "Removable Disk", "Local Drive",
// "Network Drive", "CD/DVD Drive" without one) and " (mount point)", e.g. "System (/)";
// info, when given, := "12.0 GB free of 100 GB", or "No media" when its space cannot be read.
// A name or info that does not fit its buffer is left empty.
int32_t ListDrives(DriveScanner* scanner, char* name, size_t nameSize, char* info, size_t infoSize);

} // namespace Tovrik
