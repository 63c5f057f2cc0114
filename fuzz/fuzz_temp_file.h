#pragma once
// A file of this fuzz process for readers that take a file name: each input
// is written to it before it is read. The file is removed at exit.
//
// The paths removed at exit are kept on the heap and never destroyed: a
// function-local static would be destroyed before an exit handler that was
// registered while it was being made, and the handler would read a dead path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>

namespace vialtro::fuzz {

// Removes `path` and everything under it when the process exits normally.
inline const std::filesystem::path& RemoveAtExit(std::filesystem::path path)
{
    static std::vector<std::filesystem::path>* paths = nullptr;
    if (!paths) {
        paths = new std::vector<std::filesystem::path>;
        std::atexit([] {
            std::error_code ec;
            for (const auto& p : *paths)
                std::filesystem::remove_all(p, ec);
        });
    }
    paths->push_back(std::move(path));
    return paths->back();
}

inline std::filesystem::path TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return std::filesystem::path(dir && *dir ? dir : "/tmp");
}

// One path per name, the same one on every call with that name, so a fuzz
// target may keep several files (input, its save, the save read again).
inline const std::filesystem::path& TempFilePath(const char* name)
{
    static auto* paths = new std::map<std::string, std::filesystem::path>;
    auto it = paths->find(name);
    if (it == paths->end()) {
        std::filesystem::path path =
            TempFolder() / ("vialtro-fuzz-" + std::to_string(::getpid()) + "-" + name);
        RemoveAtExit(path);
        it = paths->emplace(name, std::move(path)).first;
    }
    return it->second;
}

inline const std::filesystem::path& WriteTempFile(const char* name, const uint8_t* data, size_t size)
{
    const auto& path = TempFilePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace vialtro::fuzz
