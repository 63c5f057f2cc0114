/*
 * Probes whether the settings folder can be written, and decides whether this start goes on as the
 * first instance, hands its files to the running one or is refused. The result owns the held lock,
 * so the caller decides how long it lives.
 */
#include "app/startup_checks.h"

#include "core/dde_service.h"
#include "core/folders.h"
#include "core/log.h"
#include "platform/instance_lock.h"

#include <cstdio>

namespace vialtro {

namespace fs = std::filesystem;

bool SettingsFolderWritable(const fs::path& folder)
{
    // A file of this name already in the folder is overwritten and then removed.
    fs::path file = folder / "tmp.tmp";
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f)
        return false;
    static const char line[] = "Write rights check\n";
    bool ok = std::fputs(line, f) >= 0;
    // fclose writes out the buffer, so a full disk may show only here. It stands to the left of
    // &&, so the file is closed after a failed write too.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    fs::remove(file, ec);  // the result does not matter
    return ok;
}

fs::path InstanceLockPath(const fs::path& runtimeFolder) { return runtimeFolder / (ProgramTitle + ".lock"); }

TInstanceCheckResult CheckRunningInstance(const fs::path& runtimeFolder, const std::vector<fs::path>& files)
{
    TInstanceCheckResult result;
    auto lock = std::make_unique<platform::TInstanceLock>(InstanceLockPath(runtimeFolder));
    if (lock->Held()) {
        result.Outcome = TInstanceCheck::First;
        result.Lock = std::move(lock);
        return result;
    }
    if (!lock->HeldByOther()) {
        // No lock file can be made (no runtime folder): nothing tells of
        // another instance, so this one runs without the lock.
        LogLine("Single-instance lock not available");
        result.Outcome = TInstanceCheck::First;
        return result;
    }
    // The outcome starts as Refused, and 2 of 3 files taken leaves it so.
    if (!files.empty() && HandFilesToRunningProgram(runtimeFolder, files) == static_cast<int>(files.size()))
        result.Outcome = TInstanceCheck::HandedOver;
    return result;
}

}  // namespace vialtro
