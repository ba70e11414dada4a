#include "os/volumes.h"

#include "os/files.h"
#include "os/folders.h"
#include "os/locale_text.h"
#include "os/split_text.h"

#include <climits>
#include <cstdlib>
#include <sys/statvfs.h>

namespace os
{
namespace
{

constexpr size_t kMountTableMaxSize = 4 * 1024 * 1024;
constexpr size_t kSmallFileMaxSize = 64;

// Fields of the mount table escape blanks, tabs, new lines and '\' as \ooo (octal).
// The links of /dev/disk/by-label escape their names as \xhh (hexadecimal).
std::string DecodeEscapes(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 3 < text.size())
        {
            const std::string digits = text.substr(i + 1, 3);
            if (digits[0] == 'x' &&
                digits.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            {
                out += static_cast<char>(ParseLong(digits.c_str() + 1, nullptr, 16));
                i += 3;
                continue;
            }
            if (digits.find_first_not_of("01234567") == std::string::npos)
            {
                out += static_cast<char>(ParseLong(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> list)
{
    for (const char* entry : list)
        if (text == entry)
            return true;
    return false;
}

bool IsNetworkType(const std::string& type)
{
    return IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "davfs", "fuse.sshfs",
                          "glusterfs", "ceph"});
}

std::string RealPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string result = resolved;
    free(resolved);
    return result;
}

// "removable" of the block device or, for a partition, of the disk that holds it.
bool IsRemovableDevice(const std::string& device)
{
    std::string node = RealPath(device);
    size_t slash = node.find_last_of('/');
    if (node.compare(0, 5, "/dev/") != 0 || slash == std::string::npos)
        return false;
    std::string sysfs = RealPath("/sys/class/block/" + node.substr(slash + 1));
    for (int level = 0; level < 2 && !sysfs.empty(); ++level)
    {
        std::string flag;
        if (ReadWholeFile(sysfs + "/removable", flag, kSmallFileMaxSize) == FileRead::Ok)
            return !flag.empty() && flag[0] == '1';
        sysfs = sysfs.substr(0, sysfs.find_last_of('/'));
    }
    return false;
}

std::string LabelOf(const std::string& device)
{
    std::string node = RealPath(device);
    if (node.empty())
        return std::string();
    const std::string folder = "/dev/disk/by-label";
    DirectoryScan scan;
    if (!scan.Open(folder))
        return std::string();
    DirectoryEntry entry;
    while (scan.Next(entry))
        if (entry.name != "." && entry.name != ".." && RealPath(JoinPath(folder, entry.name)) == node)
            return DecodeEscapes(entry.name);
    return std::string();
}

bool UnderFolder(const std::string& path, const char* folder)
{
    std::string prefix = std::string(folder) + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::vector<Volume> ListVolumes()
{
    std::vector<Volume> volumes;
    std::string table;
    if (ReadWholeFile("/proc/self/mounts", table, kMountTableMaxSize) != FileRead::Ok)
        return volumes;
    for (const std::string& line : SplitText(table, '\n'))
    {
        std::vector<std::string> fields = SplitText(line, ' ');
        if (fields.size() < 3)
            continue;
        Volume volume;
        volume.device = DecodeEscapes(fields[0]);
        volume.mountPoint = DecodeEscapes(fields[1]);
        volume.type = fields[2];

        bool onDevice = volume.device.compare(0, 5, "/dev/") == 0 && volume.type != "squashfs";
        bool network = IsNetworkType(volume.type);
        if (!onDevice && !network && volume.mountPoint != "/")
            continue;
        if (volume.mountPoint.empty() || volume.mountPoint[0] != '/' || !IsFolder(volume.mountPoint))
            continue;
        if (network)
            volume.kind = VolumeKind::Network;
        else if (IsOneOf(volume.type, {"iso9660", "udf"}))
            volume.kind = VolumeKind::Optical;
        else if (onDevice &&
                 (UnderFolder(volume.mountPoint, "/media") || UnderFolder(volume.mountPoint, "/run/media") ||
                  IsRemovableDevice(volume.device)))
            volume.kind = VolumeKind::Removable;
        else if (onDevice)
            volume.kind = VolumeKind::Fixed;
        if (onDevice)
            volume.label = LabelOf(volume.device);

        bool known = false;
        for (Volume& earlier : volumes)
            if (earlier.mountPoint == volume.mountPoint)
            {
                earlier = volume; // the later mount hides the earlier one
                known = true;
            }
        if (!known)
            volumes.push_back(volume);
    }
    return volumes;
}

bool VolumeSpace(const std::string& path, int64_t& freeBytes, int64_t& totalBytes)
{
    struct statvfs info;
    if (path.empty() || statvfs(path.c_str(), &info) != 0)
        return false;
    const unsigned long long unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (unit == 0)
        return false;
    const unsigned long long limit = static_cast<unsigned long long>(INT64_MAX);
    auto bytes = [&](unsigned long long blocks)
    { return static_cast<int64_t>(blocks > limit / unit ? limit : blocks * unit); };
    freeBytes = bytes(info.f_bavail);
    totalBytes = bytes(info.f_blocks);
    return true;
}

} // namespace os
