/*
 * Answers questions about the process from /proc, the user database, the scheduler and the
 * environment. The folder functions share Home and XdgFolder, which accept only absolute paths
 * from variables; the runtime folder must also pass IsPrivateFolder before it is returned.
 */
#include "platform/process_info.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vialtro::platform {

namespace fs = std::filesystem;

fs::path ExecutablePath()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return p;
}

std::string LoginName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 for "no fixed limit"; 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found still null means that the user has no entry. pw_name points into
    // buffer, so it is copied into the result before buffer goes away.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

std::optional<std::string> GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    if (!v)
        return std::nullopt;
    return std::string(v);
}

namespace {

std::optional<fs::path> Home()
{
    auto home = GetEnv("HOME");
    if (!home || home->empty() || (*home)[0] != '/')
        return std::nullopt;
    return fs::path(*home);
}

std::optional<fs::path> XdgFolder(const char* variable, const char* fallback)
{
    if (auto v = GetEnv(variable); v && !v->empty() && (*v)[0] == '/')
        return fs::path(*v);
    if (auto home = Home())
        return *home / fallback;
    return std::nullopt;
}

// A folder that is ours alone: a real folder (not a link), owned by this user
// and with no rights for group or others.
bool IsPrivateFolder(const fs::path& folder)
{
    struct stat st {};
    // lstat looks at the entry itself, so a link to a private folder is refused. The mask 077
    // covers the rights of group and others: 0700 leaves 0, 0750 leaves 050 and fails.
    if (lstat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        n = CPU_COUNT(&set);
    // Reached when the affinity call fails, for instance because the kernel's CPU mask is larger
    // than cpu_set_t. hardware_concurrency may return 0, hence the lower bound of 1.
    if (n <= 0)
        n = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(n, 1);
}

std::optional<fs::path> XdgDataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::optional<fs::path> XdgConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::optional<fs::path> XdgCacheHome() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

std::optional<fs::path> UserDocumentsDir()
{
    auto home = Home();
    if (!home)
        return std::nullopt;
    if (auto config = XdgConfigHome()) {
        std::ifstream in(*config / "user-dirs.dirs");
        std::string line;
        // The first matching line with an absolute value wins; others are passed over. A missing
        // file simply yields no lines.
        while (std::getline(in, line)) {
            const std::string key = "XDG_DOCUMENTS_DIR=";
            if (line.rfind(key, 0) != 0)
                continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // Only a leading $HOME is expanded: with /home/u, "$HOME/Docs" becomes /home/u/Docs.
            if (value.rfind("$HOME", 0) == 0)
                value = home->string() + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return fs::path(value);
        }
    }
    return *home / "Documents";
}

std::optional<fs::path> UserRuntimeDir()
{
    if (auto v = GetEnv("XDG_RUNTIME_DIR"); v && !v->empty() && (*v)[0] == '/') {
        fs::path dir(*v);
        if (IsPrivateFolder(dir))
            return dir;
    }
    fs::path dir = fs::path("/tmp") / ("vialtro-" + std::to_string(getuid()));
    // EEXIST is accepted because an earlier run may have made the folder. But /tmp is open to
    // other users, so the check that follows decides whether the entry found there can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(dir))
        return std::nullopt;
    return dir;
}

}  // namespace vialtro::platform
