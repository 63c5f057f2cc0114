#pragma once
// A file of this fuzz process for readers that take a file name: each input
// is written to it before it is read. The file is removed at exit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vialtro::fuzz {

inline const std::filesystem::path& TempFilePath(const char* name)
{
    static const std::filesystem::path path = [name] {
        const char* dir = std::getenv("TMPDIR");
        auto p = std::filesystem::path(dir && *dir ? dir : "/tmp") /
                 ("vialtro-fuzz-" + std::to_string(::getpid()) + "-" + name);
        std::atexit([] { std::remove(TempFilePath(nullptr).c_str()); });
        return p;
    }();
    return path;
}

inline const std::filesystem::path& WriteTempFile(const char* name, const uint8_t* data, size_t size)
{
    const auto& path = TempFilePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace vialtro::fuzz
