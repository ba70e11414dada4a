#include "effect/platform/scanners.h"

#include "effect/platform/result_text.h"
#include "effect/platform/service_functions.h"
#include "os/volumes.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tovrik
{
namespace
{

constexpr int32_t kMaxDrives = 32;
constexpr size_t kLabelMaxLength = 240;

} // namespace

void DirectoryScannerOpen(DirectoryScanner* scanner, const char* folder)
{
    if (scanner == nullptr)
        return;
    scanner->search.Close();
    if (folder == nullptr)
    {
        StoreResult(scanner->pattern, sizeof scanner->pattern, "*");
        return;
    }
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() == '/')
        pattern.pop_back();
    pattern += "/*";
    StoreResult(scanner->pattern, sizeof scanner->pattern, pattern);
}

bool DirectoryScannerNext(DirectoryScanner* scanner, char* name, size_t size)
{
    RefuseResult(name, size);
    if (scanner == nullptr)
        return false;
    if (!scanner->search.IsOpen())
    {
        // The pattern is "<folder>/*" or "*": the folder is what stands before the '*'.
        size_t length = strlen(scanner->pattern);
        if (length == 0)
            return false;
        std::string folder(scanner->pattern, length - 1);
        if (!scanner->search.Open(folder.empty() ? std::string(".") : folder))
            return false;
    }
    os::DirectoryEntry entry;
    if (!scanner->search.Next(entry))
        return false;
    if (entry.hidden || entry.kind == os::EntryKind::Other)
        return true;
    StoreResult(name, size, entry.kind == os::EntryKind::Folder ? "/" + entry.name : entry.name);
    return true;
}

void DirectoryScannerClose(DirectoryScanner* scanner)
{
    if (scanner != nullptr)
        scanner->search.Close();
}

void DriveScannerOpen(DriveScanner* scanner)
{
    if (scanner == nullptr)
        return;
    size_t count = os::ListVolumes().size();
    int32_t drives = count < static_cast<size_t>(kMaxDrives) ? static_cast<int32_t>(count) : kMaxDrives;
    scanner->mask = drives == kMaxDrives ? 0xFFFFFFFFu : (1u << drives) - 1u;
    scanner->nextIndex = 0;
}

int32_t ListDrives(DriveScanner* scanner, char* name, size_t nameSize, char* info, size_t infoSize)
{
    if (scanner == nullptr)
        return 0;
    std::vector<os::Volume> volumes;
    bool listed = false;
    for (;;)
    {
        if (scanner->mask == 0)
            return 0;
        while (scanner->nextIndex < kMaxDrives && (scanner->mask & (1u << scanner->nextIndex)) == 0)
            ++scanner->nextIndex;
        if (scanner->nextIndex >= kMaxDrives || scanner->nextIndex < 0)
        {
            scanner->mask = 0;
            return 0;
        }
        scanner->mask &= ~(1u << scanner->nextIndex);
        if (!listed)
        {
            volumes = os::ListVolumes();
            listed = true;
        }
        // A volume unmounted since the scanner was opened is passed over.
        if (static_cast<size_t>(scanner->nextIndex) < volumes.size())
            break;
        ++scanner->nextIndex;
    }
    const os::Volume& volume = volumes[static_cast<size_t>(scanner->nextIndex)];
    ++scanner->nextIndex;

    RefuseResult(name, nameSize);
    RefuseResult(info, infoSize);
    int32_t result = kDriveOther;
    std::string text = volume.label.substr(0, kLabelMaxLength);
    const char* defaultName = nullptr;
    switch (volume.kind)
    {
    case os::VolumeKind::Removable:
        result = kDriveRemovable;
        defaultName = "Removable Disk";
        break;
    case os::VolumeKind::Fixed:
        result = kDriveFixed;
        defaultName = "Local Drive";
        break;
    case os::VolumeKind::Network:
        result = kDriveNetwork;
        defaultName = "Network Drive";
        break;
    case os::VolumeKind::Optical:
        result = kDriveOptical;
        defaultName = "CD/DVD Drive";
        break;
    case os::VolumeKind::Other:
        break;
    }
    if (text.empty() && defaultName != nullptr)
        text = defaultName;
    text += " (" + volume.mountPoint + ")";
    StoreResult(name, nameSize, text);

    if (info != nullptr)
    {
        std::string space = "No media";
        int64_t freeBytes = 0;
        int64_t totalBytes = 0;
        char freeText[32];
        char totalText[32];
        if (os::VolumeSpace(volume.mountPoint, freeBytes, totalBytes) &&
            FormatByteSize(freeText, sizeof freeText, freeBytes) &&
            FormatByteSize(totalText, sizeof totalText, totalBytes))
            space = std::string(freeText) + " free of " + totalText;
        StoreResult(info, infoSize, space);
    }
    return result;
}

} // namespace Tovrik
