#include "document/safe_save.h"

#include "core/file_error_text.h"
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

// The user is told of the file chosen, never of the save's own hidden
// names beside it.
[[noreturn]] void Fail(const fs::path& target, int error)
{
    throw EStreamError(FileErrorText(TFileStep::WriteFile, target.string(), error), error);
}

void SyncPath(const fs::path& path, const fs::path& target, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        Fail(target, errno);
    const int rc = platform::SysSync(fd, path);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        Fail(target, error);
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
        Fail(target, errno);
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
        Fail(target, chmodError);

    // A failure of the writing names the file chosen, with the reason.
    try {
        write(temp.Path);
    } catch (const EStreamError& e) {
        if (e.SystemError() == 0)
            throw;
        throw EStreamError(FileErrorText(TFileStep::WriteFile, target.string(), e.SystemError()), e.SystemError(),
                           e.SharingViolation());
    }
    SyncPath(temp.Path, target, O_RDONLY);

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
        Fail(target, errno);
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
        Fail(target, syncError);
    return result;
}

}  // namespace vialtro
