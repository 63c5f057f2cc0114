/*
 * Takes an exclusive flock in the constructor without waiting and keeps it until the destructor
 * closes the descriptor.
 */
#include "platform/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vialtro::platform {

TInstanceLock::TInstanceLock(const std::filesystem::path& lockFile)
{
    // O_NOFOLLOW makes open fail when the file is a symbolic link; both flags then stay false.
    FFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0)
        return;
    if (::flock(FFd, LOCK_EX | LOCK_NB) == 0)
        FHeld = true;
    else if (errno == EWOULDBLOCK)
        FHeldByOther = true;
}

TInstanceLock::~TInstanceLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

}  // namespace vialtro::platform
