#pragma once
// Whether a file lies on a network mount (NFS, SMB/CIFS, SSHFS), from the
// system's table of mounts: the mount point that is the longest leading part
// of the path decides.
#include <filesystem>
#include <string_view>

namespace vialtro::platform {

// The file system type of a mount is one of the network kinds.
bool IsNetworkFileSystemType(std::string_view type);

// The path against a mount table in the format of /proc/self/mounts.
bool IsOnNetworkMount(const std::filesystem::path& path, std::string_view mountTable);
// The path against the process's own mount table.
bool IsOnNetworkMount(const std::filesystem::path& path);

}  // namespace vialtro::platform
