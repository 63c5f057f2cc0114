#pragma once
// Opening a file, a folder or an address with the user's preferred program,
// through xdg-open, and showing a file in the file manager. The target is
// handed over as one argument, never through a shell, so no character of it
// can run a command.
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro::platform {

// The environment variable under which no outside program is started for
// the user: set (to anything), SystemOpen, ShowItemInFileManager and the
// desktop's opener start nothing, return false and hand the target to the
// reporter below. The test programs set it for themselves and for every
// program they start, so that no test opens a viewer on the desktop.
inline constexpr const char* NoOutsideProgramsVariable = "VIALTRO_NO_OUTSIDE_PROGRAMS";

// Sets the variable and installs the reporter that each refused target
// reaches (a test program fails the running test with it).
void RefuseOutsidePrograms(std::function<void(const std::string& target)> reporter);
// True, once the target was reported, when outside programs are refused.
bool OutsideProgramRefused(const std::string& target);

// Starts xdg-open on the target and does not wait for it; false when it
// could not be started.
bool SystemOpen(const std::string& target);

// Asks the session's file manager to show the file selected in its folder
// (org.freedesktop.FileManager1.ShowItems over D-Bus, through dbus-send);
// when no file manager answers, the folder is opened with xdg-open. Does
// not wait; false when neither could be started.
bool ShowItemInFileManager(const std::filesystem::path& file);

// The file URI of an absolute path: every byte but the unreserved ones and
// "/" percent-encoded, so that "&", "," and blanks travel safely.
std::string FileUri(const std::filesystem::path& file);

}  // namespace vialtro::platform
