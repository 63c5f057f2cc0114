#include "platform/system_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vialtro::platform {

bool SystemOpen(const std::string& target)
{
    // A leading "-" would read as an option of xdg-open.
    std::string argument = (!target.empty() && target[0] == '-') ? "./" + target : target;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped in the background, so that no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace vialtro::platform
