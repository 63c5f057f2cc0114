#pragma once
// A temporary installation for tests: a folder with a fake executable path
// and, for the portable layout, a "Development" folder beside it.
#include "core/folders.h"
#include "core/log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace vialtro::testing {

struct TempFolder {
    std::filesystem::path Path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-core-XXXXXX").string();
        // A full disk or an unwritable temporary folder makes mkdtemp fail:
        // say so instead of building a path from a null pointer.
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
        Path = made;
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
};

#ifdef VIALTRO_BINARY_DIR
// The folder of this test process's own under the build folder, for the
// files a test leaves to be looked at (a drawn picture, a written sheet):
// two copies of the suite run from one build folder never write into one
// file. The folders of processes that have ended go when a new one is made,
// so a failed run's files stay until the next run.
inline const std::filesystem::path& OutputFolder()
{
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        const fs::path base = fs::path(VIALTRO_BINARY_DIR) / "test-output";
        std::error_code ec;
        fs::create_directories(base, ec);
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            char* end = nullptr;
            const long pid = std::strtol(name.c_str(), &end, 10);
            if (pid > 0 && end && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ec);
        }
        const fs::path mine = base / std::to_string(::getpid());
        fs::create_directories(mine);
        return mine;
    }();
    return folder;
}
#endif

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a CR LF text.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A portable installation in a fresh folder, with the log restarted in it.
struct PortableInstallation {
    TempFolder Root;
    PortableInstallation()
    {
        std::filesystem::create_directories(Root.Path / "bin" / "Development");
        TFolderSources s;
        s.ExecutablePath = Root.Path / "bin" / "vialtro";
        log_internal::Restart();
        BuildProgramFolders(s);
    }
    ~PortableInstallation() { log_internal::Restart(); }
    std::vector<std::string> LogLines() const { return Lines(ReadFile(LogFilePath())); }
};

}  // namespace vialtro::testing
