#include "platform/atomic_file.h"

#include "platform/file_faults.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro::platform {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const std::filesystem::path& target) : FTarget(ResolveLinks(target))
{
    std::filesystem::path folder = FTarget.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + FTarget.filename().string() + ".XXXXXX")).string();
    FFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (FFd < 0) {
        FError = LastError();
        return;
    }
    FTempPath = pattern;
    // Keep the permissions of the file being replaced; a new file gets the
    // usual rights under the process's umask.
    struct stat st {};
    if (::stat(FTarget.c_str(), &st) == 0) {
        ::fchmod(FFd, st.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(FFd, 0666 & ~mask);
    }
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (FFd >= 0) {
        ::close(FFd);
        ::unlink(FTempPath.c_str());
    }
}

bool TAtomicFileWriter::Write(const void* data, size_t size)
{
    if (FError)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = SysWrite(FFd, p, size, FTempPath);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FError = LastError();
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::error_code TAtomicFileWriter::Commit()
{
    if (FError)
        return FError;
    if (FFd < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (SysSync(FFd, FTempPath) != 0) {
        FError = LastError();
        return FError;
    }
    int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) {
        FError = LastError();
        ::unlink(FTempPath.c_str());
        return FError;
    }
    if (SysRename(FTempPath, FTarget) != 0) {
        FError = LastError();
        ::unlink(FTempPath.c_str());
        return FError;
    }
    // Make the rename itself durable; the new bytes are in place either way.
    if (SysSyncFolder(FTarget.parent_path()) != 0)
        FError = LastError();
    return FError;
}

std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view data)
{
    TAtomicFileWriter writer(target);
    if (writer.Error())
        return writer.Error();
    if (!writer.Write(data.data(), data.size()))
        return writer.Error();
    return writer.Commit();
}

}  // namespace vialtro::platform
