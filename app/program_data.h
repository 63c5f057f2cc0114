#pragma once
// Where the program's own read-only files are. A build tree keeps them
// beside the executable; an installed copy reads them from share/vialtro/
// of its prefix (found from the executable, then from $XDG_DATA_DIRS) and
// writes only into the user's folders.
#include <filesystem>
#include <optional>
#include <string>

namespace vialtro {

// The installed data folder: "<exe>/../share/vialtro/", else the first
// "vialtro/" below a folder of xdgDataDirs (":"-separated; empty for the
// default "/usr/local/share:/usr/share") that holds the translation table.
std::optional<std::filesystem::path> FindProgramDataFolder(const std::filesystem::path& executable,
                                                           const std::string& xdgDataDirs);

// A file of the common resources: the user's copy when there is one, else
// the installed one (or the user's path when neither exists).
std::filesystem::path CommonResourceFile(const std::string& name);

// The data folder found at start-up (empty in a build tree).
extern std::filesystem::path ProgramDataFolder;

}  // namespace vialtro
