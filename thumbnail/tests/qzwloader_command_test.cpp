// The program as a file manager runs it: qzwloader -s SIZE INPUT OUTPUT.png.
#include "platform/file_faults.h"
#include "thumbnail/png_file.h"
#include "thumbnail/thumbnail_reader.h"
#include "thumbnail_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

int Qzwloader(const std::vector<std::string>& arguments)
{
    return RunProgram(QZWLOADER_PROGRAM, arguments);
}

int Qzwloader(int size, const fs::path& input, const fs::path& output)
{
    return Qzwloader({"-s", std::to_string(size), input.string(), output.string()});
}

bool EveryPixelOpaque(const TRgbaPicture& picture)
{
    for (size_t i = 3; i < picture.Pixels.size(); i += 4)
        if (picture.Pixels[i] != 255)
            return false;
    return !picture.Pixels.empty();
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(QzwloaderCommand, ProjectSavedByTheProgramGivesItsThumbnail)
{
    TTempFolder folder;
    const auto project = folder / "Thumbnail sample.qzw";
    ASSERT_EQ(RunProgram(QZWLOADER_SAMPLE_MAKER, {project.string(), "--thumbnail"}), 0);
    for (const int size : {256, 96}) {
        SCOPED_TRACE(size);
        const auto png = folder / ("out" + std::to_string(size) + ".png");
        ASSERT_EQ(Qzwloader(size, project, png), 0);
        const TRgbaPicture picture = ReadPng(png);
        ASSERT_TRUE(picture.Read);
        EXPECT_EQ(picture.Width, size);
        EXPECT_EQ(picture.Height, size);
        EXPECT_TRUE(EveryPixelOpaque(picture));
        EXPECT_TRUE(MatchesGolden(png, "sample_thumbnail_" + std::to_string(size), 2));
    }
}

TEST(QzwloaderCommand, FileWithoutThumbnailGivesThePlaceholderWithItsName)
{
    TTempFolder folder;
    // The sample without its thumbnail.
    const fs::path bare = folder / "Sample.qzw";
    ASSERT_EQ(RunProgram(QZWLOADER_SAMPLE_MAKER, {bare.string(), "--no-thumbnail"}), 0);
    const struct {
        fs::path Input;
        int Size;
        const char* Golden;
    } cases[] = {
        {bare, 256, "placeholder_256"},
        {folder / "Οδός Αθηνών – Λαμίας, τμήμα 3.qzw", 64, "placeholder_missing_64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        const auto png = folder / (std::string(c.Golden) + ".png");
        ASSERT_EQ(Qzwloader(c.Size, c.Input, png), 0);
        const TRgbaPicture picture = ReadPng(png);
        ASSERT_TRUE(picture.Read);
        EXPECT_TRUE(EveryPixelOpaque(picture));
        EXPECT_TRUE(MatchesGolden(png, c.Golden, 2));
    }
}

TEST(QzwloaderCommand, BadSizeOrUndecodableThumbnailExitsWithOneAndWritesNothing)
{
    TTempFolder folder;
    const auto good = folder / "good.qzw";
    WriteContainer(good, {{ThumbnailBlockName, JpegThumbnailBlock(GradientPicture(64, 48))}});
    const auto bad = folder / "bad.qzw";
    WriteContainer(bad, {{ThumbnailBlockName, std::string("\x10\0\0\0", 4) + std::string(16, 'x')}});
    const auto out = (folder / "out.png").string();
    const std::vector<std::vector<std::string>> calls = {
        {"-s", "0", good.string(), out},
        {"-s", "abc", good.string(), out},
        {"-s", "", good.string(), out},
        {"-s", "12x", good.string(), out},
        {"-s", "-4", good.string(), out},
        {"-s", "+4", good.string(), out},
        {"-s", "4097", good.string(), out},
        {"-s", "99999999999", good.string(), out},
        {"-s", "128", good.string()},
        {"128", good.string(), out},
        {"-s", "128", bad.string(), out},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.size() > 1 ? call[1] : call[0]);
        EXPECT_EQ(Qzwloader(call), 1);
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(Qzwloader({"-s", "4096", good.string(), out}), 0);
}

TEST(QzwloaderCommand, ReadsTheProjectInPlaceAndWritesOnlyTheOutput)
{
    TTempFolder folder;
    const auto project = folder / "p.qzw";
    WriteContainer(project, {{"Επιλογές", "x"}, {ThumbnailBlockName, JpegThumbnailBlock(GradientPicture(64, 48))}});
    const std::string bytes = ReadFileBytes(project);
    const auto stamp = fs::last_write_time(project);
    ASSERT_EQ(Qzwloader(128, project, folder / "t.png"), 0);
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"p.qzw", "t.png"}));
    EXPECT_EQ(ReadFileBytes(project), bytes);
    EXPECT_EQ(fs::last_write_time(project), stamp);
}

TEST(QzwloaderCommand, OutputThatCannotBeWrittenExitsWithOne)
{
    TTempFolder folder;
    EXPECT_EQ(Qzwloader(64, QZWLOADER_SAMPLE, folder / "no such folder" / "t.png"), 1);
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{});
}

// Asked to write its picture over its input (the same name, another name of
// it, a link to it), the program refuses: exit 1, the project as it was,
// no other file made. Before, the PNG replaced the project and the exit
// status was 0.
TEST(QzwloaderCommand, AnOutputThatIsTheInputIsRefusedAndTheProjectKept)
{
    TTempFolder folder;
    const auto project = folder / "a.qzw";
    WriteContainer(project, {{ThumbnailBlockName, JpegThumbnailBlock(GradientPicture(64, 48))}});
    const std::string bytes = ReadFileBytes(project);
    fs::create_hard_link(project, folder / "hard.qzw");
    fs::create_symlink("a.qzw", folder / "link.png");
    fs::create_directories(folder / "sub");
    const std::vector<std::pair<fs::path, fs::path>> calls = {
        {project, project},
        {project, folder.Path() / "sub" / ".." / "a.qzw"},
        {project, folder / "hard.qzw"},
        {project, folder / "link.png"},
        {folder / "link.png", project},
    };
    for (const auto& [input, output] : calls) {
        SCOPED_TRACE(input.string() + " -> " + output.string());
        EXPECT_EQ(Qzwloader(64, input, output), 1);
        EXPECT_EQ(ReadFileBytes(project), bytes);
        EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
        EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"a.qzw", "hard.qzw", "link.png", "sub"}));
    }
    // Another file is written, replacing what was there.
    WriteFileBytes(folder / "t.png", "old");
    ASSERT_EQ(Qzwloader(64, project, folder / "t.png"), 0);
    EXPECT_TRUE(ReadPng(folder / "t.png").Read);
    EXPECT_EQ(ReadFileBytes(project), bytes);
}

// The PNG goes to a temporary file beside the output, flushed and renamed
// over it: a failure of any step leaves the earlier file and no temporary.
TEST(QzwloaderCommand, EveryFailedStepOfTheWriteLeavesTheEarlierOutput)
{
    TTempFolder folder;
    const auto out = folder / "t.png";
    WriteFileBytes(out, "earlier");
    const TRgbImage picture = GradientPicture(16, 16);
    using platform::TFileOperation;
    for (const TFileOperation op : {TFileOperation::Write, TFileOperation::Sync, TFileOperation::Rename}) {
        platform::SetFileFaultSeam([op](TFileOperation o, const fs::path&) { return o == op ? ENOSPC : 0; });
        const bool written = WriteOpaquePng(out, picture);
        platform::SetFileFaultSeam(nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFileBytes(out), "earlier");
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"t.png"});
    }
    ASSERT_TRUE(WriteOpaquePng(out, picture));
    const TRgbaPicture back = ReadPng(out);
    EXPECT_EQ(back.Width, 16);
    EXPECT_TRUE(EveryPixelOpaque(back));
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"t.png"});
}
