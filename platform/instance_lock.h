#pragma once
// A lock that at most one process of a user holds at a time: an flock on a
// file in the user's runtime folder. The system releases it when the process
// ends, however it ends, so a crash leaves no stale lock behind.
#include <filesystem>

namespace vialtro::platform {

class TInstanceLock {
public:
    // Opens (creating when missing) the lock file and tries to take the lock
    // without waiting. Held() tells whether it was taken.
    explicit TInstanceLock(const std::filesystem::path& lockFile);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    bool Held() const { return FHeld; }
    // True when the file could be opened but another process holds the lock.
    bool HeldByOther() const { return FHeldByOther; }

private:
    int FFd = -1;
    bool FHeld = false;
    bool FHeldByOther = false;
};

}  // namespace vialtro::platform
