// Reading the thumbnail block of a project file: which block wins, what
// counts as no thumbnail, what as a damaged one, and that nothing but the
// container's tables and the thumbnail block is read.
#include "document/kes_file.h"
#include "thumbnail/thumbnail_reader.h"
#include "thumbnail/thumbnail_square.h"
#include "thumbnail_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace vialtro;
using namespace vialtro::testing;
using TKind = TThumbnailPicture::TKind;

namespace {

// The mean colour of a picture, to tell two pictures apart after JPEG.
std::array<int, 3> MeanColour(const TRgbImage& image)
{
    std::array<int64_t, 3> sum{};
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        sum[i % 3] += image.Pixels[i];
    const int64_t n = std::max<int64_t>(1, int64_t(image.Width) * image.Height);
    return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

}  // namespace

TEST(ThumbnailReader, JpegBlockWinsOverTheOlderBitmapBlockAndEitherAloneIsRead)
{
    TTempFolder folder;
    const TRgbImage red = SolidPicture(64, 48, 200, 20, 20);
    const TRgbImage blue = SolidPicture(40, 30, 20, 20, 200);
    // The older block first in the file: the order of the blocks does not decide.
    WriteContainer(folder / "both.qzw", {{OldThumbnailBlockName, BmpFile(blue)},
                                         {ThumbnailBlockName, JpegThumbnailBlock(red)}});
    WriteContainer(folder / "bmp.qzw", {{"Other", "x"}, {OldThumbnailBlockName, BmpFile(blue)}});
    WriteContainer(folder / "jpeg.qzw", {{ThumbnailBlockName, JpegThumbnailBlock(red)}});

    const TThumbnailPicture both = LoadThumbnailFromFile(folder / "both.qzw");
    ASSERT_EQ(both.Kind, TKind::Picture);
    EXPECT_EQ(both.Picture.Width, 64);
    EXPECT_EQ(both.Picture.Height, 48);
    EXPECT_NEAR(MeanColour(both.Picture)[0], 200, 3);

    const TThumbnailPicture bmp = LoadThumbnailFromFile(folder / "bmp.qzw");
    ASSERT_EQ(bmp.Kind, TKind::Picture);
    EXPECT_EQ(bmp.Picture, blue);  // a bitmap is exact

    const TThumbnailPicture jpeg = LoadThumbnailFromFile(folder / "jpeg.qzw");
    ASSERT_EQ(jpeg.Kind, TKind::Picture);
    EXPECT_EQ(jpeg.Picture.Width, 64);
}

TEST(ThumbnailReader, NoFileNotAContainerFolderAndNoBlockGiveNoThumbnail)
{
    TTempFolder folder;
    WriteFileBytes(folder / "text.qzw", "This is not a project file at all, only some text.\n");
    WriteFileBytes(folder / "empty.qzw", "");
    WriteContainer(folder / "none.qzw", {{"Επιλογές", "prefs"}, {"Thumbnail", "a name that is close"}});
    std::filesystem::create_directory(folder / "folder.qzw");
    for (const char* name : {"missing.qzw", "text.qzw", "empty.qzw", "none.qzw", "folder.qzw"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadThumbnailFromFile(folder / name).Kind, TKind::None);
    }
    EXPECT_EQ(LoadThumbnailFromFile("").Kind, TKind::None);
}

TEST(ThumbnailReader, FileHeldByAWriterGivesNoThumbnailAndIsLeftAlone)
{
    TTempFolder folder;
    const auto file = folder / "held.qzw";
    WriteContainer(file, {{ThumbnailBlockName, JpegThumbnailBlock(GradientPicture(32, 24))}});
    const std::string before = ReadFileBytes(file);
    {
        // A container opened for writing in place is held exclusively.
        auto writer = TKesFile::Create(file);
        EXPECT_EQ(LoadThumbnailFromFile(file).Kind, TKind::None);
        writer->Close();
    }
    {
        // So is a project open in the program: a write lock on the whole file.
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        EXPECT_EQ(LoadThumbnailFromFile(file).Kind, TKind::None);
        ::close(fd);
    }
    EXPECT_EQ(ReadFileBytes(file), before);
    // Once the writer is gone the thumbnail is there again.
    EXPECT_EQ(LoadThumbnailFromFile(file).Kind, TKind::Picture);
}

TEST(ThumbnailReader, ReadingDoesNotStopTheProgramFromSavingOverTheFile)
{
    // The program saves into a new file and renames it over the old one; a
    // thumbnail being read at that moment keeps reading the old file whole.
    TTempFolder folder;
    const auto file = folder / "p.qzw";
    WriteContainer(file, {{ThumbnailBlockName, JpegThumbnailBlock(SolidPicture(32, 24, 250, 0, 0))}});
    auto reader = TKesFile::CreateRead(file);
    WriteContainer(folder / "p.qzw.tmp", {{ThumbnailBlockName, JpegThumbnailBlock(SolidPicture(32, 24, 0, 0, 250))}});
    std::filesystem::rename(folder / "p.qzw.tmp", file);
    const TThumbnailBlock old = ReadThumbnailBlock(*reader);
    reader.reset();
    ASSERT_EQ(old.Kind, TThumbnailBlock::TKind::Jpeg);
    EXPECT_NEAR(MeanColour(*DecodeJpeg(old.Bytes))[0], 250, 3);
    const TThumbnailPicture now = LoadThumbnailFromFile(file);
    ASSERT_EQ(now.Kind, TKind::Picture);
    EXPECT_NEAR(MeanColour(now.Picture)[2], 250, 3);
}

TEST(ThumbnailReader, DamagedThumbnailBlocksAreUndecodableNotAPicture)
{
    TTempFolder folder;
    const std::string jpeg = EncodeJpeg(GradientPicture(32, 24), 90);
    const std::string bmp = BmpFile(GradientPicture(16, 8));
    const struct {
        const char* Name;
        const char* Block;
        std::string Bytes;
    } cases[] = {
        {"count_zero", ThumbnailBlockName, Le32(0) + jpeg},
        {"count_negative", ThumbnailBlockName, Le32(-5) + jpeg},
        {"count_beyond_block", ThumbnailBlockName, Le32(int32_t(jpeg.size()) + 1) + jpeg},
        {"count_huge", ThumbnailBlockName, Le32(0x7FFFFFF0) + jpeg},
        {"no_count", ThumbnailBlockName, "ab"},
        {"jpeg_cut", ThumbnailBlockName, Le32(int32_t(jpeg.size() / 2)) + jpeg.substr(0, jpeg.size() / 2)},
        {"not_jpeg", ThumbnailBlockName, Le32(100) + std::string(100, 'j')},
        {"bmp_cut", OldThumbnailBlockName, bmp.substr(0, bmp.size() - 10)},
        {"bmp_garbage", OldThumbnailBlockName, std::string(80, 'B')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = folder / (std::string(c.Name) + ".qzw");
        WriteContainer(file, {{c.Block, c.Bytes}});
        EXPECT_EQ(LoadThumbnailFromFile(file).Kind, TKind::Undecodable);
    }
}

TEST(ThumbnailReader, BlockWhoseEntryClaimsMoreThanTheFileHoldsIsReadNoFurtherThanTheFile)
{
    TTempFolder folder;
    const auto file = folder / "claims.qzw";
    WriteContainer(file, {{OldThumbnailBlockName, BmpFile(GradientPicture(16, 8))}});
    // The directory entry of the block (entry 1, cluster 2) claims 2 GB.
    std::string bytes = ReadFileBytes(file);
    const size_t sizeField = 2 * 2048 + 48 + 8;
    const std::string huge = Le32(0x7FFFFF00);
    bytes.replace(sizeField, 4, huge);
    WriteFileBytes(file, bytes);
    EXPECT_EQ(LoadThumbnailFromFile(file).Kind, TKind::Undecodable);
}

TEST(ThumbnailReader, BitmapOfNoPixelsIsAnEmptyPicture)
{
    EXPECT_EQ(DecodeThumbnailBmp(EmptyBmpFile(0, 10)), TRgbImage{});
    EXPECT_EQ(DecodeThumbnailBmp(EmptyBmpFile(10, 0)), TRgbImage{});
    EXPECT_FALSE(DecodeThumbnailBmp(EmptyBmpFile(10, 10)));  // pixels missing
    EXPECT_FALSE(DecodeThumbnailBmp(EmptyBmpFile(0, 10).substr(0, 20)));

    // In a project file it leaves the white square.
    TTempFolder folder;
    WriteContainer(folder / "empty.qzw", {{OldThumbnailBlockName, EmptyBmpFile(0, 384)}});
    const TThumbnailPicture empty = LoadThumbnailFromFile(folder / "empty.qzw");
    EXPECT_EQ(empty.Kind, TKind::Picture);
    const std::optional<TRgbImage> square = RenderThumbnailSquare(folder / "empty.qzw", 40);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Pixels, std::vector<uint8_t>(40 * 40 * 3, 255));
}

TEST(ThumbnailReader, OnlyTheTablesAndTheThumbnailBlockOfALargeProjectAreRead)
{
    // 2,000 blocks of 16 KB each, the thumbnail last: the file is 32 MB.
    TTempFolder folder;
    const auto file = folder / "large.qzw";
    const TRgbImage picture = GradientPicture(512, 384);
    std::vector<std::pair<std::string, std::string>> blocks;
    for (int i = 0; i < 2000; ++i)
        blocks.emplace_back("Block " + std::to_string(i), std::string(16 * 1024, static_cast<char>('a' + i % 26)));
    blocks.emplace_back(ThumbnailBlockName, JpegThumbnailBlock(picture));
    WriteContainer(file, blocks);
    const int64_t fileSize = static_cast<int64_t>(std::filesystem::file_size(file));

    // The container opens the thumbnail block and no other.
    int64_t tableClusters = 0, thumbnailClusters = 0;
    {
        auto archive = TKesFile::CreateRead(file);
        std::vector<std::string> opened;
        archive->OnBlockOpen = [&](TKesFile& a, PBlockHandle h) {
            opened.push_back(a.GetBlockName(h->BlockEntry));
            thumbnailClusters = (h->BlockSize + KesClusterSize - 1) / KesClusterSize;
        };
        const TThumbnailBlock block = ReadThumbnailBlock(*archive);
        EXPECT_EQ(block.Kind, TThumbnailBlock::TKind::Jpeg);
        EXPECT_EQ(opened, std::vector<std::string>{ThumbnailBlockName});
        tableClusters = archive->BATclusters() / KesBATEntriesPerCluster +
                        int64_t(archive->Directory().size()) * KesEntrySize / KesClusterSize;
    }

    // Every read call lands on the header, a table cluster or the thumbnail
    // block: the calls are bounded by those, not by the file.
    const TReadCount idle0 = ReadsByProcess();
    const TReadCount idle1 = ReadsByProcess();
    if (idle0.Calls < 0)
        GTEST_SKIP() << "the system does not count the reads of a process";
    const TReadCount before = ReadsByProcess();
    const TThumbnailPicture thumbnail = LoadThumbnailFromFile(file);
    const TReadCount after = ReadsByProcess();
    ASSERT_EQ(thumbnail.Kind, TKind::Picture);
    const int64_t calls = after.Calls - before.Calls - (idle1.Calls - idle0.Calls);
    const int64_t bytes = after.Bytes - before.Bytes - (idle1.Bytes - idle0.Bytes);
    RecordProperty("read_calls", std::to_string(calls));
    RecordProperty("bytes_read", std::to_string(bytes));
    std::printf("%lld read calls for %lld table and %lld thumbnail clusters; %lld of %lld bytes\n",
                static_cast<long long>(calls), static_cast<long long>(tableClusters),
                static_cast<long long>(thumbnailClusters), static_cast<long long>(bytes),
                static_cast<long long>(fileSize));
    EXPECT_LE(calls, 1 + tableClusters + thumbnailClusters);
}
