#pragma once
// The machine's drives: the mounted file systems a user keeps files on (block devices and
// network shares, and the root), from /proc/self/mounts.

#include <cstdint>
#include <string>
#include <vector>

namespace os
{

enum class VolumeKind
{
    Other,
    Removable,
    Fixed,
    Network,
    Optical,
};

struct Volume
{
    std::string mountPoint;
    std::string device;
    std::string type;  // file-system type, e.g. "ext4"
    std::string label; // the file system's label, empty when it has none
    VolumeKind kind = VolumeKind::Other;
};

// The volumes in the order of the mount table; folders only, each mount point once.
std::vector<Volume> ListVolumes();

// The bytes free to the calling user and the total size of the file system at path.
bool VolumeSpace(const std::string& path, int64_t& freeBytes, int64_t& totalBytes);

} // namespace os
