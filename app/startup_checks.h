#pragma once
// The checks the program body makes before it creates any window.
#include "core/date_time.h"
#include "platform/instance_lock.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro {

// Writes "tmp.tmp" with the line "Write rights check" in the folder, closes
// and deletes it. False when creating, writing or closing fails.
bool SettingsFolderWritable(const std::filesystem::path& folder);

// The single-instance lock, in the user's runtime folder, named after the
// program title.
std::filesystem::path InstanceLockPath(const std::filesystem::path& runtimeFolder);

enum class TInstanceCheck {
    First,        // no other instance runs: the lock is held (or cannot be had at all)
    HandedOver,   // another instance runs and took every file this one was given
    Refused       // another instance runs, and was given no files or did not take them all
};

struct TInstanceCheckResult {
    TInstanceCheck Outcome = TInstanceCheck::Refused;
    std::unique_ptr<platform::TInstanceLock> Lock;  // the held lock, when First
};

// Takes the lock, or, when another instance holds it, hands it the files.
TInstanceCheckResult CheckRunningInstance(const std::filesystem::path& runtimeFolder,
                                          const std::vector<std::filesystem::path>& files);

}  // namespace vialtro
