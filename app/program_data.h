#pragma once
// Where the program's own read-only files are. A build tree keeps them
// beside the executable; an installed copy reads them from share/vialtro/
// of its prefix (found from the executable, then from $XDG_DATA_DIRS) and
// writes only into the user's folders. The folder found is core's
// ProgramDataFolder, and the user's copy of a resource comes before the
// installed one (CommonResourceFile).
#include "core/resource_files.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vialtro {

// The installed data folder: "<exe>/../share/vialtro/", else the first
// "vialtro/" below a folder of xdgDataDirs (":"-separated; empty for the
// default "/usr/local/share:/usr/share") that holds the translation table.
std::optional<std::filesystem::path> FindProgramDataFolder(const std::filesystem::path& executable,
                                                           const std::string& xdgDataDirs);

}  // namespace vialtro
