#pragma once
// A temporary installation for tests: a folder with a fake executable path
// and, for the portable layout, a "Development" folder beside it.
#include "core/folders.h"
#include "core/log.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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
