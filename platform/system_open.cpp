/*
 * Hands files and folders to desktop programs: xdg-open for opening a target, and a D-Bus call to
 * the file manager for showing an item, with the folder itself as the fallback. Both first ask
 * OutsideProgramRefused, which can turn the request down and report it instead. Programs start
 * through Spawn without a shell, and a detached thread waits for each one, so callers do not block
 * on them.
 */
#include "platform/system_open.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace vialtro::platform {

namespace {

// Starts the program with its arguments, its output thrown away when
// Quiet; -1 when it could not be started.
pid_t Spawn(std::vector<std::string> args, bool Quiet = false)
{
    // The pointers lead into the strings of args, which must not change until the program has been
    // started. posix_spawn wants the list closed by a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (Quiet) {
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int res = ::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return res == 0 ? pid : -1;
}

std::function<void(const std::string&)>& Reporter()
{
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

int Wait(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0)
        return -1;
    // A program ended by a signal has no exit code and counts as -1, so callers see it as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void RefuseOutsidePrograms(std::function<void(const std::string& target)> reporter)
{
    ::setenv(NoOutsideProgramsVariable, "1", 1);
    // The reporter lives in this process only, while the variable set above is inherited by
    // programs started later.
    Reporter() = std::move(reporter);
}

bool OutsideProgramRefused(const std::string& target)
{
    // Being set is enough: an empty value or "0" refuses as well.
    if (!std::getenv(NoOutsideProgramsVariable))
        return false;
    if (Reporter())
        Reporter()(target);
    return true;
}

bool SystemOpen(const std::string& target)
{
    if (OutsideProgramRefused(target))
        return false;
    // A leading "-" would read as an option of xdg-open.
    const pid_t pid = Spawn({"xdg-open", (!target.empty() && target[0] == '-') ? "./" + target : target});
    if (pid < 0)
        return false;
    // Reaped in the background, so that no zombie stays behind.
    std::thread([pid] { Wait(pid); }).detach();
    // True says that xdg-open was started, not that it managed to open the target.
    return true;
}

std::string FileUri(const std::filesystem::path& file)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Taken as unsigned, since a negative char would give a negative index into hex. Bytes are
    // encoded one by one: a UTF-8 "é" (C3 A9) becomes %C3%A9. A comma becomes %2C, which matters
    // to dbus-send, where commas separate array elements.
    for (unsigned char c : file.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool ShowItemInFileManager(const std::filesystem::path& file)
{
    const std::filesystem::path absolute = file.is_absolute() ? file : std::filesystem::absolute(file);
    if (OutsideProgramRefused(absolute.string()))
        return false;
    const std::string folder = absolute.parent_path().string();
    // With --print-reply dbus-send waits for the answer and exits with an error if the call fails,
    // which the thread below relies on. The printed reply is of no use, hence Quiet.
    const pid_t pid = Spawn({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                             "--type=method_call", "/org/freedesktop/FileManager1",
                             "org.freedesktop.FileManager1.ShowItems", "array:string:" + FileUri(absolute),
                             "string:"},
                            true);
    if (pid < 0)
        return SystemOpen(folder);
    // No file manager on the bus: the folder itself.
    std::thread([pid, folder] {
        if (Wait(pid) != 0)
            SystemOpen(folder);
    }).detach();
    // Returned before the outcome of the call is known; a fallback from the thread is not reported
    // to the caller.
    return true;
}

}  // namespace vialtro::platform
