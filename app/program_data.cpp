/*
 * Tests candidate folders in order for the translation table and returns the first that holds it.
 */
#include "app/program_data.h"

#include "core/folders.h"

namespace vialtro {

namespace fs = std::filesystem;

namespace {

bool HoldsTable(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_regular_file(folder / "Resources" / "Common" / "i18n.alf", ec);
}

}  // namespace

std::optional<fs::path> FindProgramDataFolder(const fs::path& executable, const std::string& xdgDataDirs)
{
    const fs::path beside = executable.parent_path().parent_path() / "share" / "vialtro";
    // Joining an empty name leaves a separator at the end of the returned path.
    if (HoldsTable(beside))
        return beside / "";
    const std::string dirs = xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : xdgDataDirs;
    size_t start = 0;
    while (start <= dirs.size()) {
        // The last entry has no colon, so npos becomes the text's length; start then passes it and
        // the loop ends.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && fs::path(dir).is_absolute() && HoldsTable(fs::path(dir) / "vialtro"))
            return fs::path(dir) / "vialtro" / "";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace vialtro
