/*
 * Finds the cache file of a project by hashing a key made of its path, size and modification time,
 * and trims the cache folder by age and then by total size. The name is computed afresh from the
 * file's state at each call, so nothing is remembered between calls. The clean-up works on
 * whatever regular files the folder holds, without relating them to projects.
 */
#include "core/thumbnail_cache.h"

#include "core/folders.h"
#include "core/text_helpers.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace vialtro {

namespace fs = std::filesystem;

std::string Md5Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The extension is changed before the file is examined, so "Road.bak" is keyed by the size and
// time of "Road.qzw" beside it. When that file cannot be examined the key ends in "|-1|", with no
// time.
std::string ThumbnailCacheKey(const fs::path& projectFile)
{
    const std::string p = ChangeExtensionSafe(projectFile.string(), ".qzw");
    long long size = -1;
    std::string stamp;
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) {
        size = static_cast<long long>(st.st_size);
        // The modification time to the nanosecond, in local time, so that the
        // key changes with every change of the file and is stable otherwise.
        struct tm t {};
        const time_t seconds = st.st_mtim.tv_sec;
        localtime_r(&seconds, &t);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%09ld", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<long>(st.st_mtim.tv_nsec));
        stamp = buffer;
    }
    return p + "|" + std::to_string(size) + "|" + stamp;
}

fs::path ThumbnailCacheFileName(const fs::path& projectFile, const fs::path& cacheFolder)
{
    return cacheFolder / (Md5Hex(ThumbnailCacheKey(projectFile)) + ".jpg");
}

fs::path ThumbnailCacheFileName(const fs::path& projectFile)
{
    // Without the program's folders there is no cache.
    const fs::path folder = ThumbnailCacheFolder();
    return folder.empty() ? fs::path() : ThumbnailCacheFileName(projectFile, folder);
}

void CleanupThumbnailCache(const fs::path& folder, double days, int64_t budget)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    const auto cutoff = fs::file_time_type::clock::now() -
                        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(
                            days * 24 * 3600));
    std::vector<TCacheFileInfo> kept;
    int64_t total = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error, so that an entry whose type cannot be read is skipped without ending
        // the walk, which stops on ec.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        TCacheFileInfo info;
        info.FileName = it->path();
        info.Size = static_cast<int64_t>(it->file_size());
        info.Stamp = it->last_write_time();
        if (info.Stamp < cutoff) {
            fs::remove(info.FileName);
            continue;
        }
        total += info.Size;
        kept.push_back(std::move(info));
    }
    std::sort(kept.begin(), kept.end(), [](const TCacheFileInfo& a, const TCacheFileInfo& b) { return a.Stamp < b.Stamp; });
    // With sizes 40, 30 and 50 from oldest to newest and a budget of 90, the total of 120 falls to
    // 80 after the first file, and the other two stay.
    for (size_t i = 0; i < kept.size() && total > budget; ++i) {
        if (fs::exists(kept[i].FileName))
            fs::remove(kept[i].FileName);
        // Taken off even when the file had already vanished, so that no newer file is deleted in
        // its place.
        total -= kept[i].Size;
    }
}

}  // namespace vialtro
