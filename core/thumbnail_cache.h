#pragma once
// The thumbnail cache: the JPEG thumbnails of project files kept as separate
// files, so that file lists and the project load find a file's thumbnail
// without opening the project. A cache file is named by the MD5 digest of the
// project file's path, size and modification time, so a changed file gets a
// new entry and the old one ages out. The cache has no other state than its
// files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vialtro {

struct TCacheFileInfo {
    std::filesystem::path FileName;
    int64_t Size = 0;
    std::filesystem::file_time_type Stamp;
};

// 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes.
std::string Md5Hex(std::string_view bytes);

// The key of a project file: the path with the document extension ".qzw"
// (also for a backup of another extension), "|", its size in bytes (-1 when
// it does not exist), "|", its modification time.
std::string ThumbnailCacheKey(const std::filesystem::path& projectFile);
// The cache file of a project file: the MD5 of its key and ".jpg" in the
// thumbnail cache folder (or the given folder); empty when the program's
// folders are not known.
std::filesystem::path ThumbnailCacheFileName(const std::filesystem::path& projectFile);
std::filesystem::path ThumbnailCacheFileName(const std::filesystem::path& projectFile,
                                             const std::filesystem::path& cacheFolder);

// Deletes the files of the folder older than the given number of days, then
// the oldest of the others until their total size is within the budget. A
// missing folder is left alone; a file that cannot be deleted raises
// std::filesystem::filesystem_error and ends the clean-up there.
void CleanupThumbnailCache(const std::filesystem::path& folder, double days, int64_t budget);

}  // namespace vialtro
