#include "platform/atomic_file.h"

#include "platform/file_faults.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro::platform {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(const std::filesystem::path& target) : FTarget(ResolveLinks(target))
{
    // A name that is a folder ("a/b/", or a folder that is there) takes no
    // file: said now, as the folder it is, before a temporary file is left
    // inside it and the rename over the folder fails with another word.
    struct stat existing {};
    if (::stat(FTarget.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        FError = std::make_error_code(std::errc::is_a_directory);
        return;
    }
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
    if (FFd >= 0)
        ::close(FFd);
    if ((FFd >= 0 || FFinished) && !FRenamed)
        ::unlink(FTempPath.c_str());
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

std::error_code TAtomicFileWriter::Finish()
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
    FFinished = true;
    if (::close(fd) != 0) {
        FError = LastError();
        return FError;
    }
    return {};
}

std::error_code TAtomicFileWriter::Rename()
{
    if (FError)
        return FError;
    if (!FFinished || FRenamed)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (SysRename(FTempPath, FTarget) != 0) {
        FError = LastError();
        return FError;
    }
    FRenamed = true;
    // Make the rename itself durable; the new bytes are in place either way.
    if (SysSyncFolder(FTarget.parent_path()) != 0)
        FError = LastError();
    return FError;
}

std::error_code TAtomicFileWriter::Commit()
{
    if (const std::error_code ec = Finish())
        return ec;
    return Rename();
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

std::error_code WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                                     size_t* Failed)
{
    const auto fail = [Failed](size_t index, std::error_code ec) {
        if (Failed)
            *Failed = index;
        return ec;
    };
    std::vector<std::unique_ptr<TAtomicFileWriter>> writers;
    writers.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        auto& w = *writers.emplace_back(std::make_unique<TAtomicFileWriter>(files[i].first));
        if (w.Error())
            return fail(i, w.Error());
        if (!w.Write(files[i].second.data(), files[i].second.size()))
            return fail(i, w.Error());
        if (const std::error_code ec = w.Finish())
            return fail(i, ec);
    }
    // The old bytes of every target that is there, under a second name in
    // its folder, until all renames went through.
    std::vector<std::filesystem::path> kept(files.size());
    const auto dropKept = [&kept] {
        for (const auto& k : kept)
            if (!k.empty())
                ::unlink(k.c_str());
    };
    for (size_t i = 0; i < writers.size(); ++i) {
        const std::filesystem::path& target = writers[i]->Target();
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            continue;
        const std::filesystem::path name = writers[i]->TempPath().string() + ".old";
        if (::link(target.c_str(), name.c_str()) != 0) {
            // A file system without hard links: a copy keeps the bytes.
            std::error_code ec;
            std::filesystem::copy_file(target, name, ec);
            if (ec) {
                dropKept();
                return fail(i, ec);
            }
        }
        kept[i] = name;
    }
    for (size_t i = 0; i < writers.size(); ++i) {
        const std::error_code ec = writers[i]->Rename();
        if (!ec)
            continue;
        // The files renamed so far go back, the failing one too when only
        // the flush of its folder failed.
        for (size_t j = 0; j < i + (writers[i]->Renamed() ? 1 : 0); ++j) {
            const std::filesystem::path& target = writers[j]->Target();
            if (!kept[j].empty()) {
                if (::rename(kept[j].c_str(), target.c_str()) == 0)
                    kept[j].clear();
            } else {
                ::unlink(target.c_str());
            }
        }
        dropKept();
        return fail(i, ec);
    }
    dropKept();
    return {};
}

}  // namespace vialtro::platform
