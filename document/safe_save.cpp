#include "document/safe_save.h"

#include "core/stream.h"
#include "platform/file_faults.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error)
{
    throw EStreamError(what + " " + path.string() + ": " + std::strerror(error), error);
}

void SyncPath(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot open", path, errno);
    const int rc = platform::SysSync(fd, path);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        Fail("Cannot flush", path, error);
}

// A file of the save's own (the temporary file, the second name of the
// earlier bytes), removed at the end unless kept.
struct TOwnFile {
    fs::path Path;
    bool Keep = false;
    ~TOwnFile()
    {
        if (!Path.empty() && !Keep)
            ::unlink(Path.c_str());
    }
};

// A new, unique name in folder for file; "" when none could be made.
std::string UniqueName(const fs::path& folder, const fs::path& file, const char* kind)
{
    std::string pattern = (folder / ("." + file.filename().string() + kind + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    ::unlink(pattern.c_str());
    return pattern;
}

}  // namespace

TSafeSaveResult SaveFileSafely(const fs::path& target, const std::function<void(const fs::path& temp)>& write,
                               const TSafeSaveBackup& backup)
{
    const fs::path file = platform::ResolveLinks(target);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;

    TOwnFile temp;
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot create", pattern, errno);
    temp.Path = pattern;
    mode_t mode;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const int chmodRc = ::fchmod(fd, mode);
    const int chmodError = errno;
    ::close(fd);
    if (chmodRc != 0)
        Fail("Cannot set the mode of", temp.Path, chmodError);

    write(temp.Path);
    SyncPath(temp.Path, O_RDONLY);

    // The earlier bytes keep a second name until the backups are made from
    // them, so the backups change only after the new file is in place.
    TOwnFile earlier;
    TSafeSaveResult result;
    const bool backingUp = existed && backup;
    bool backupFirst = false;
    if (backingUp) {
        const std::string name = UniqueName(folder, file, ".old.");
        if (!name.empty() && ::link(file.c_str(), name.c_str()) == 0)
            earlier.Path = name;
        else
            backupFirst = true;  // no second name here: the backup from the file itself
    }
    if (backupFirst) {
        result.BackupMade = backup(file);
        result.BackupFailed = !result.BackupMade;
    }
    if (platform::SysRename(temp.Path, file) != 0)
        Fail("Cannot replace", file, errno);
    temp.Keep = true;
    // The rename made durable. When the folder cannot be flushed, the new
    // bytes are in place but may not survive a power cut: the save fails.
    const bool synced = platform::SysSyncFolder(folder) == 0;
    const int syncError = errno;
    if (backingUp && !backupFirst) {
        result.BackupMade = backup(earlier.Path);
        result.BackupFailed = !result.BackupMade;
    }
    if (!synced)
        Fail("Cannot flush", folder, syncError);
    return result;
}

}  // namespace vialtro
