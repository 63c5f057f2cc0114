#include "document/backups.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "platform/atomic_file.h"
#include "platform/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

std::string Numbered(const std::string& base, int rank)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.3d", rank);
    return base + BackupSuffix + digits;
}

// A rename that never replaces a file already there.
bool RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (const int error = platform::InjectedFileFault(platform::TFileOperation::Rename, from)) {
        errno = error;
        return false;
    }
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0)
        return true;
    if (errno != ENOSYS && errno != EINVAL)
        return false;
#endif
    // Without the system's no-replace rename: a second name, then the first
    // one removed; the link refuses an existing target.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

// Copies a file to target through a temporary file and a rename.
bool CopyFileSafely(const fs::path& source, const fs::path& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    platform::TAtomicFileWriter writer(target);
    if (writer.Error())
        return false;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize n = in.gcount();
        if (n > 0 && !writer.Write(buffer, static_cast<size_t>(n)))
            return false;
    }
    if (in.bad())
        return false;
    return !writer.Commit();
}

// The newest backup: a second name of the project file where the file
// system allows it, else a copy. Never replaces a file already there.
bool MakeNewestBackup(const fs::path& fileName, const fs::path& backup)
{
    if (::linkat(AT_FDCWD, fileName.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    std::error_code ec;
    if (fs::exists(backup, ec))
        return false;
    const fs::path temp = backup.parent_path() / ("." + backup.filename().string() + ".copy");
    if (!CopyFileSafely(fileName, temp))
        return false;
    if (!RenameNoReplace(temp, backup)) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

fs::path BackupFolder(const fs::path& fileName, bool withFile)
{
    if (withFile) {
        const fs::path folder = fileName.parent_path();
        return folder.empty() ? fs::path(".") : folder;
    }
    return DocumentsFolder / "Projects" / "Backup";
}

void ListBackupFiles(const fs::path& folder, std::string_view baseName, std::string_view ext,
                     std::vector<std::unique_ptr<TQZWBackupFileRec>>& list)
{
    list.clear();
    const std::u16string prefix = FoldCase16(std::string(baseName) + BackupSuffix);
    for (const fs::path& file : ListFiles(folder, "*" + std::string(ext))) {
        const std::string stem = ChangeExtensionSafe(file.filename().string(), "");
        const std::u16string folded = FoldCase16(stem);
        if (folded.size() != prefix.size() + 3 || folded.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = Utf16ToUtf8(Utf8ToUtf16(stem).substr(prefix.size()));
        double value = 0;
        // Three characters can also spell "9e9": such a number is no backup.
        if (!TryTextToReal(number, value) || std::fabs(value) > 999)
            continue;
        auto rec = std::make_unique<TQZWBackupFileRec>();
        rec->Name = stem;
        rec->Path = folder;
        rec->Rank = static_cast<int>(std::trunc(value));
        list.push_back(std::move(rec));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Rank < b->Rank; });
}

bool MakeNumberedBackup(const fs::path& fileName, int maxCount, bool withFile, const fs::path& source)
{
    const fs::path folder = BackupFolder(fileName, withFile);
    const std::string ext = fileName.extension().string();
    const std::string base = fileName.stem().string();
    std::vector<std::unique_ptr<TQZWBackupFileRec>> list;
    ListBackupFiles(folder, base, ext, list);

    // Every step up to the new 001 is a rename that can be undone: the
    // backup beyond the count moves to a hidden name, the others one number
    // up, highest first. A failed step undoes the renames done, so the
    // backups are as before; the hidden one is deleted once 001 is there.
    struct TMove {
        fs::path From, To;
    };
    std::vector<TMove> done;
    auto undo = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            if (!RenameNoReplace(it->To, it->From))
                LogLine("Backup not restored: " + it->From.string());
    };
    auto move = [&](const fs::path& from, const fs::path& to) {
        if (!RenameNoReplace(from, to)) {
            LogLine("Backup not renamed: " + from.string());
            undo();
            return false;
        }
        done.push_back({from, to});
        return true;
    };
    fs::path dropped;
    if (!list.empty() && static_cast<int>(list.size()) >= maxCount) {
        const fs::path oldest = folder / (list.back()->Name + ext);
        dropped = folder / ("." + list.back()->Name + ext + ".dropped");
        std::error_code ec;
        fs::remove(dropped, ec);  // left by a save that broke off
        if (!move(oldest, dropped))
            return false;
        list.pop_back();
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!move(folder / ((*it)->Name + ext), folder / (Numbered(base, (*it)->Rank + 1) + ext)))
            return false;
    const fs::path newest = folder / (Numbered(base, 1) + ext);
    if (!MakeNewestBackup(source.empty() ? fileName : source, newest)) {
        LogLine("Backup not made: " + newest.string());
        undo();
        return false;
    }
    if (!dropped.empty() && ::unlink(dropped.c_str()) != 0)
        LogLine("Backup not deleted: " + dropped.string());
    return true;
}

fs::path AutoSaveFileName(const fs::path& projectFileName)
{
    const std::string name = projectFileName.empty() ? std::string("NoName") : projectFileName.filename().string();
    return DocumentsFolder / "Projects" / "Backup" / (name + " AutoSave.qzw");
}

fs::path LastOpenedFileName() { return DocumentsFolder / "Projects" / "Backup" / "LastOpened Backup.qzw"; }

bool CopyToLastOpened(const fs::path& fileName)
{
    const fs::path target = LastOpenedFileName();
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return CopyFileSafely(fileName, target);
}

}  // namespace vialtro
