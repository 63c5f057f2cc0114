/*
 * Wraps the write, flush and rename calls so that a test can make them fail. Each wrapper asks
 * Injected first, which calls the installed function only while SeamSet is true; a nonzero answer
 * goes into errno and the wrapper returns -1 without making the system call. ResolveLinks stands
 * apart and asks no seam.
 */
#include "platform/file_faults.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro::platform {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> SeamSet{false};

TFileFaultSeam& Seam()
{
    static TFileFaultSeam seam;
    return seam;
}

// True when the seam fails the operation; errno then holds its error.
bool Injected(TFileOperation operation, const fs::path& path)
{
    if (!SeamSet.load(std::memory_order_acquire)) [[likely]]
        return false;
    if (const int error = Seam()(operation, path)) {
        errno = error;
        return true;
    }
    return false;
}

}  // namespace

void SetFileFaultSeam(TFileFaultSeam seam)
{
    // The flag goes down before the function is replaced and up only after, so a load in Injected
    // that sees true also sees the new function. An empty function leaves it down.
    SeamSet.store(false, std::memory_order_release);
    Seam() = std::move(seam);
    SeamSet.store(static_cast<bool>(Seam()), std::memory_order_release);
}

int InjectedFileFault(TFileOperation operation, const fs::path& path)
{
    return Injected(operation, path) ? errno : 0;
}

ssize_t SysWrite(int fd, const void* data, size_t size, const fs::path& path)
{
    if (Injected(TFileOperation::Write, path))
        return -1;
    return ::write(fd, data, size);
}

ssize_t SysWriteAt(int fd, const void* data, size_t size, int64_t offset, const fs::path& path)
{
    if (Injected(TFileOperation::Write, path))
        return -1;
    return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}

int SysSync(int fd, const fs::path& path)
{
    if (Injected(TFileOperation::Sync, path))
        return -1;
    return ::fsync(fd);
}

int SysRename(const fs::path& from, const fs::path& to)
{
    if (Injected(TFileOperation::Rename, from))
        return -1;
    return ::rename(from.c_str(), to.c_str());
}

int SysSyncFolder(const fs::path& folder)
{
    // open fails on an empty path, which is what parent_path() gives for a bare file name.
    const fs::path f = folder.empty() ? fs::path(".") : folder;
    if (Injected(TFileOperation::SyncFolder, f))
        return -1;
    const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int rc = ::fsync(fd);
    // close may change errno, so the value from fsync is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return rc;
}

fs::path ResolveLinks(const fs::path& path)
{
    fs::path p = path;
    std::error_code ec;
    for (int depth = 0; depth < 40 && fs::is_symlink(p, ec); ++depth) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        // A link /a/b/l to ../c becomes /a/b/../c; the result is not normalized. A dangling link
        // yields its missing target.
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

}  // namespace vialtro::platform
