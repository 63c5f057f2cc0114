#pragma once
// A folder of the system's temporary folder, made afresh, with the program's
// folders built under it as beside a development build, and the folder of
// the projects' backups: for benchmarks that save projects.
#include "core/folders.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vialtro::bench {

// The folder made; Prefix begins its name.
inline std::filesystem::path MakeProgramFolders(const std::string& Prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "Development");
    TFolderSources sources;
    sources.ExecutablePath = root / "vialtro";
    BuildProgramFolders(sources);
    std::filesystem::create_directories(DocumentsFolder / "Projects" / "Backup");
    return root;
}

}  // namespace vialtro::bench
