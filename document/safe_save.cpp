#include "document/safe_save.h"

#include "document/stream.h"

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
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        Fail("Cannot flush", path, error);
}

// Removes the temporary file unless the save went through.
struct TTempFile {
    fs::path Path;
    bool Keep = false;
    ~TTempFile()
    {
        if (!Path.empty() && !Keep)
            ::unlink(Path.c_str());
    }
};

}  // namespace

fs::path ResolveLinks(const fs::path& path)
{
    fs::path p = path;
    std::error_code ec;
    for (int depth = 0; depth < 40 && fs::is_symlink(p, ec); ++depth) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

TSafeSaveResult SaveFileSafely(const fs::path& target, const std::function<void(const fs::path& temp)>& write,
                               const std::function<bool()>& backup)
{
    const fs::path file = ResolveLinks(target);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;

    TTempFile temp;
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

    TSafeSaveResult result;
    if (existed && backup) {
        result.BackupMade = backup();
        result.BackupFailed = !result.BackupMade;
    }
    if (::rename(temp.Path.c_str(), file.c_str()) != 0)
        Fail("Cannot replace", file, errno);
    temp.Keep = true;
    // The rename itself made durable; the file is in place either way.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return result;
}

}  // namespace vialtro
