#include "core/thumbnail_cache.h"

#include "test_folders.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vialtro;
namespace fs = std::filesystem;

TEST(ThumbnailCache, NamesFollowTheFilesPathSizeAndTime)
{
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");

    vialtro::testing::TempFolder folder;
    const fs::path project = folder.Path / "Road.qzw";
    std::ofstream(project) << "one";
    const fs::path cache = folder.Path / "cache";
    const fs::path name = ThumbnailCacheFileName(project, cache);
    EXPECT_EQ(name.parent_path(), cache);
    EXPECT_EQ(name.extension(), ".jpg");
    EXPECT_EQ(name.stem().string().size(), 32u);
    EXPECT_EQ(ThumbnailCacheFileName(project, cache), name);
    // A backup of the same name maps to the project document.
    EXPECT_EQ(ThumbnailCacheFileName(folder.Path / "Road.bak", cache), name);
    EXPECT_EQ(ThumbnailCacheKey(project).substr(0, project.string().size() + 3), project.string() + "|3|");

    std::ofstream(project, std::ios::app) << "two";
    EXPECT_NE(ThumbnailCacheFileName(project, cache), name);
    EXPECT_NE(ThumbnailCacheKey(folder.Path / "missing.qzw").find("|-1|"), std::string::npos);
}

TEST(ThumbnailCache, CleanupDropsOldFilesThenTheOldestOverBudget)
{
    vialtro::testing::TempFolder folder;
    const auto now = fs::file_time_type::clock::now();
    auto put = [&](const std::string& name, size_t size, std::chrono::hours age) {
        const fs::path p = folder.Path / name;
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
        fs::last_write_time(p, now - age);
    };
    put("old.jpg", 10, std::chrono::hours(24 * 6));
    put("a.jpg", 400, std::chrono::hours(3));
    put("b.jpg", 400, std::chrono::hours(2));
    put("c.jpg", 400, std::chrono::hours(1));
    put("other.txt", 50, std::chrono::hours(1));  // any file counts
    CleanupThumbnailCache(folder.Path, 5, 900);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(folder.Path))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"b.jpg", "c.jpg", "other.txt"}));

    CleanupThumbnailCache(folder.Path / "missing", 5, 0);  // left alone
}
