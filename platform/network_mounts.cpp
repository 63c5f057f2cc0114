/*
 * Decides whether a path lies on a network file system by walking a mount table line by line and
 * keeping the type of the deepest mount point that contains the path. The overload without a table
 * reads the process's own and passes it on.
 */
#include "platform/network_mounts.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vialtro::platform {

namespace {

// The mount table writes blanks, tabs, new lines and backslashes of a mount
// point as three octal digits after a backslash.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view d = text.substr(i + 1, 3);
            if (d.size() == 3 && d[0] >= '0' && d[0] <= '3' && d[1] >= '0' && d[1] <= '7' && d[2] >= '0' &&
                d[2] <= '7') {
                // Example: \040 gives 0*64 + 4*8 + 0 = 32, a blank. A first digit of at most 3
                // keeps the value within a byte (\377 is 255); anything else is copied as it
                // stands.
                out += static_cast<char>((d[0] - '0') * 64 + (d[1] - '0') * 8 + (d[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool Within(const std::string& path, const std::string& mountPoint)
{
    // The general test below would look for a second slash right after the root's own and so
    // reject "/home".
    if (mountPoint == "/")
        return !path.empty() && path[0] == '/';
    // The character after the prefix must be a slash, so "/mnt/nas" holds "/mnt/nas/a" but not
    // "/mnt/nas2".
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

bool IsNetworkFileSystemType(std::string_view type)
{
    for (std::string_view kind : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs"})
        if (type == kind)
            return true;
    return false;
}

bool IsOnNetworkMount(const std::filesystem::path& path, std::string_view mountTable)
{
    // Normalised as text only: symbolic links are not followed, and a relative path matches no
    // mount point.
    const std::string p = path.lexically_normal().string();
    size_t best = 0;
    bool network = false;
    std::istringstream lines{std::string(mountTable)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        // Unescaped only after the line is split, since a decoded blank would break the fields
        // apart.
        const std::string mount = Unescape(point);
        if (!Within(p, mount) || mount.size() < best)
            continue;
        // A later mount on the same point hides the earlier one.
        best = mount.size();
        // Overwritten, not accumulated, so a local disk mounted below a network folder gives
        // false.
        network = IsNetworkFileSystemType(type);
    }
    return network;
}

bool IsOnNetworkMount(const std::filesystem::path& path)
{
    std::ifstream in("/proc/self/mounts");
    if (!in)
        return false;
    std::stringstream table;
    table << in.rdbuf();
    return IsOnNetworkMount(path, table.str());
}

}  // namespace vialtro::platform
