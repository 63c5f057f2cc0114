/*
 * Checks the cached file streams against files in a temporary folder, mostly by reading the file
 * on the disk while a stream is still open, which tells bytes written from bytes still cached.
 * Pattern supplies contents in which a misplaced block shows. The reading tests follow the cache
 * bounds and the view window, and the writing tests follow when cached bytes reach the file and
 * what size is reported. The last argument of the write stream, when true, rewrites the file;
 * without it an existing file keeps its bytes. Larger tables compare direct transfers with small
 * or computed ones.
 */
#include "document/cached_file_stream.h"
#include "core/file_error_text.h"

#include "document_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

// The step of 7 gives 256 different bytes in a row, and i / 256 shifts each following block: index
// 0 holds 0, index 256 holds 1. Data misplaced by 256 bytes, or by a cache length such as 4096,
// therefore differs. The pattern repeats after 65536 bytes.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

}  // namespace

TEST(CachedFileStream, NewReadStreamShowsWholeFileWithEmptyCache)
{
    TempFolder dir;
    WriteFile(dir / "f", Pattern(5000));
    TReadOnlyCachedFileStream s(dir / "f", 0);
    EXPECT_EQ(s.CacheSize(), 16384);  // 0 or less gives the default
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.Size(), 5000);
    // Equal bounds mean an empty cache: opening the file reads nothing ahead.
    EXPECT_EQ(s.CacheStart(), 0);
    EXPECT_EQ(s.CacheEnd(), 0);
    TReadOnlyCachedFileStream negative(dir / "f", -5);
    EXPECT_EQ(negative.CacheSize(), 16384);
}

TEST(CachedFileStream, ReadAtEndDeliversNothingAndRecordsEndOfFile)
{
    TempFolder dir;
    WriteFile(dir / "f", Pattern(5000));
    TReadOnlyCachedFileStream s(dir / "f");
    std::string buffer(6000, '\0');
    // Asking for more than the file holds is no exception; the count returned says how much came.
    EXPECT_EQ(s.Read(buffer.data(), 6000), 5000);
    EXPECT_EQ(buffer.substr(0, 5000), Pattern(5000));
    EXPECT_EQ(s.Read(buffer.data(), 10), 0);
    EXPECT_EQ(s.LastError(), TBaseCachedFileStream::ErrorHandleEof);
}

TEST(CachedFileStream, AlignedCacheFillsFromTheCacheBoundary)
{
    TempFolder dir;
    WriteFile(dir / "f", Pattern(40000));
    TReadOnlyCachedFileStream s(dir / "f");
    s.SetUseAlignedCache(true);
    // 20000 lies in the second block of 16384 bytes, so the cache is filled from 16384 to 32768
    // and not from the place sought. The file is long enough to fill that block.
    s.Seek(20000, TSeekOrigin::soBeginning);
    std::array<char, 8> b{};
    ASSERT_EQ(s.Read(b.data(), 8), 8);
    EXPECT_EQ(s.CacheStart(), 16384);
    EXPECT_EQ(s.CacheEnd(), 32768);
    EXPECT_EQ(std::string(b.data(), 8), Pattern(40000).substr(20000, 8));
}

TEST(CachedFileStream, ViewWindowShiftsOffsetsAndRejectsWindowsOutsideTheFile)
{
    TempFolder dir;
    WriteFile(dir / "f", Pattern(3000));
    TReadOnlyCachedFileStream s(dir / "f");
    // Position 0 now stands for byte 1000 of the file, and Size gives the window's length.
    s.SetViewWindow(1000, 500);
    EXPECT_EQ(s.Size(), 500);
    std::array<char, 4> b{};
    ASSERT_EQ(s.Read(b.data(), 4), 4);
    EXPECT_EQ(std::string(b.data(), 4), Pattern(3000).substr(1000, 4));
    // Reads are not clipped to the window's length.
    s.Seek(499, TSeekOrigin::soBeginning);
    // Position 499 is byte 1499, the last in the window; the read goes on to byte 1502.
    EXPECT_EQ(s.Read(b.data(), 4), 4);
    // Each window misses by one: a start before 0, 2990 + 11 = 3001, and a length of 3001, in a
    // file of 3000 bytes.
    for (auto [start, length] : {std::pair{-1, 10}, {2990, 11}, {0, 3001}})
        EXPECT_THROW(s.SetViewWindow(start, length), EAssertionFailed);
}

TEST(CachedFileStream, CacheBypassReadsStraightFromTheFile)
{
    TempFolder dir;
    WriteFile(dir / "f", Pattern(100));
    TReadOnlyCachedFileStream s(dir / "f");
    s.DisableStreamReadCache();
    std::array<char, 10> b{};
    EXPECT_EQ(s.Read(b.data(), 10), 10);
    // The ten bytes arrived without the cache being filled.
    EXPECT_EQ(s.CacheEnd(), 0);
    s.EnableStreamReadCache();
    EXPECT_EQ(s.Read(b.data(), 10), 10);
    // The position moved on during the bypass, so the cached read continues at byte 10.
    EXPECT_EQ(std::string(b.data(), 10), Pattern(100).substr(10, 10));
    EXPECT_GT(s.CacheEnd(), 0);
}

TEST(CachedFileStream, WriteElsewhereFlushesTheCachedRunFirst)
{
    TempFolder dir;
    TWriteCachedFileStream s(dir / "f", 0, 0, false, true);
    s.Write("0123456789", 10);
    EXPECT_EQ(ReadFile(dir / "f"), "");  // still cached
    // The next write does not join the ten bytes cached at 0, so those must go to the file before
    // the cache can hold a run at 100.
    s.Seek(100, TSeekOrigin::soBeginning);
    s.Write("abcdefghij", 10);
    // Only the first run is on the disk; the second waits for Flush.
    EXPECT_EQ(ReadFile(dir / "f"), "0123456789");
    s.Flush();
    const std::string bytes = ReadFile(dir / "f");
    // 100 + 10: the gap between the two runs counts in the file's length.
    ASSERT_EQ(bytes.size(), 110u);
    EXPECT_EQ(bytes.substr(100), "abcdefghij");
}

// A write of the cache's size or more goes to the file on its own: mixed
// with small writes, writes over bytes still cached, writes past the end and
// reads between them, the file ends up as the same writes made in small
// pieces leave it, and a read sees what was written last.
TEST(CachedFileStream, WritesLargerThanTheCacheLeaveTheBytesOfTheSameWritesInPieces)
{
    struct RWrite {
        int64_t At;
        size_t Bytes;
    };
    struct RScript {
        std::vector<RWrite> Writes;
        bool Reads;  // reads the place before and after each write
    };
    // In the first script each write starts where the last ended, 100 + 9000 = 9100 and so on. The
    // writes of 9000 and 4096 bytes reach the cache's size and take the direct way; the others are
    // cached. The last script repeats the third with reads and one more overlapping write.
    const std::vector<RScript> scripts = {
        {{{0, 100}, {100, 9000}, {9100, 50}, {9150, 4096}, {13246, 3}}, false},  // one after the other
        {{{0, 3000}, {1000, 8192}, {500, 10}, {9000, 4100}}, false},             // over bytes still cached
        {{{0, 10}, {20000, 5000}, {100, 4096}, {30000, 7}}, false},              // gaps and back
        {{{0, 10}, {20000, 5000}, {100, 4096}, {30000, 7}, {19000, 6000}}, true},
    };
    const int32_t cache = 4096;
    for (size_t k = 0; k < scripts.size(); ++k) {
        SCOPED_TRACE(k);
        TempFolder dir;
        TWriteCachedFileStream whole(dir / "whole", cache, 0, false, true);
        TWriteCachedFileStream pieces(dir / "pieces", cache, 0, false, true);
        std::string back(64, '\0');
        size_t salt = 0;
        for (const RWrite& w : scripts[k].Writes) {
            ++salt;
            // A different start in the pattern for each write, so that where writes overlap the
            // bytes tell which came last.
            const std::string data = Pattern(w.Bytes + salt).substr(salt);
            whole.Seek(w.At, TSeekOrigin::soBeginning);
            // What the read stream caches of the place is written over.
            if (scripts[k].Reads && whole.Read(back.data(), 16) > 0)
                whole.Seek(w.At, TSeekOrigin::soBeginning);
            whole.Write(data.data(), static_cast<int32_t>(data.size()));
            EXPECT_EQ(whole.Position(), w.At + static_cast<int64_t>(w.Bytes));
            // Pieces of at most 1000 bytes stay below the cache of 4096, so this stream never
            // writes directly: 4096 bytes become four pieces of 1000 and one of 96.
            for (size_t at = 0; at < data.size(); at += 1000) {
                pieces.Seek(w.At + static_cast<int64_t>(at), TSeekOrigin::soBeginning);
                pieces.Write(data.data() + at, static_cast<int32_t>(std::min<size_t>(1000, data.size() - at)));
            }
            EXPECT_EQ(whole.Size(), pieces.Size());
            if (!scripts[k].Reads)
                continue;
            // A write may be shorter than 16 bytes, and what lies beyond it is not part of data.
            const size_t n = std::min<size_t>(16, w.Bytes);
            whole.Seek(w.At, TSeekOrigin::soBeginning);
            ASSERT_EQ(whole.Read(back.data(), static_cast<int32_t>(n)), static_cast<int32_t>(n));
            EXPECT_EQ(back.substr(0, n), data.substr(0, n));
        }
        // Both streams are closed before the comparison, as either may still hold bytes in its
        // cache.
        whole.Close();
        pieces.Close();
        // Compared as a bool, so a mismatch does not print both files.
        EXPECT_TRUE(ReadFile(dir / "whole") == ReadFile(dir / "pieces"));
    }
}

TEST(CachedFileStream, SizeInRewriteModeCountsCachedBytesButUpdateModeDoesNot)
{
    TempFolder dir;
    {
        TWriteCachedFileStream s(dir / "f", 0, 0, false, true);
        s.Write("12345", 5);
        EXPECT_EQ(s.Size(), 5);
    }
    EXPECT_EQ(ReadFile(dir / "f"), "12345");  // written on destruction
    // Opened without the rewrite, so the five bytes stay and the seek to the end lands after them.
    TWriteCachedFileStream s(dir / "f");
    s.Seek(0, TSeekOrigin::soEnd);
    s.Write("678", 3);
    // The three new bytes are cached past the end of the file and not yet counted; after Flush the
    // size is 5 + 3.
    EXPECT_EQ(s.Size(), 5);
    s.Flush();
    EXPECT_EQ(s.Size(), 8);
}

// A rewrite empties the file it is given once it holds it, so that no byte
// of the file before is left past the new ones; a file already empty (a new
// one) has nothing to empty.
TEST(CachedFileStream, ARewriteLeavesNoByteOfTheFileBeforeWhetherItHadAnyOrNot)
{
    TempFolder dir;
    WriteFile(dir / "long", "0123456789");
    WriteFile(dir / "empty", "");
    // "new" was not created above, so the stream has to make the file itself.
    for (const char* name : {"long", "empty", "new"}) {
        {
            // The inner block destroys the stream, which writes its cached bytes before the file
            // is read.
            TWriteCachedFileStream s(dir / name, 0, 0, false, true);
            s.Write("ab", 2);
        }
        EXPECT_EQ(ReadFile(dir / name), "ab") << name;
    }
}

TEST(CachedFileStream, WriteStreamReadsWhatItWroteThroughItsReadStream)
{
    TempFolder dir;
    TWriteCachedFileStream s(dir / "f", 0, 0, false, true);
    const std::string data = Pattern(50000);
    s.Write(data.data(), static_cast<int32_t>(data.size()));
    s.Seek(30000, TSeekOrigin::soBeginning);
    std::string back(100, '\0');
    EXPECT_EQ(s.Read(back.data(), 100), 100);
    EXPECT_EQ(back, data.substr(30000, 100));
    EXPECT_EQ(s.Position(), 30100);
    // Overwrite inside the file, then read it back.
    s.Seek(30000, TSeekOrigin::soBeginning);
    s.Write("XY", 2);
    s.Seek(30000, TSeekOrigin::soBeginning);
    // Three bytes for the two overwritten: the first two must be the new ones, although this place
    // was read before, and the third the old one.
    EXPECT_EQ(s.Read(back.data(), 3), 3);
    EXPECT_EQ(back.substr(0, 3), "XY" + data.substr(30002, 1));
}

TEST(CachedFileStream, SetSizeEndsTheFileAndTheReportedSize)
{
    TempFolder dir;
    TWriteCachedFileStream s(dir / "f", 0, 0, false, true);
    const std::string data = Pattern(9000);
    s.Write(data.data(), 9000);
    // The stream stands at 9000 and is brought back to the new end. The file is checked without a
    // Flush, so SetSize must also have put the kept bytes on the disk.
    s.SetSize(4000);
    EXPECT_EQ(s.Size(), 4000);
    EXPECT_EQ(s.Position(), 4000);
    EXPECT_EQ(ReadFile(dir / "f"), data.substr(0, 4000));
    // A read after shrinking sees the shorter file (no "Invalid view window").
    s.Seek(3990, TSeekOrigin::soBeginning);
    std::array<char, 20> b{};
    // From 3990 only 10 of the 20 bytes lie before the new end at 4000.
    EXPECT_EQ(s.Read(b.data(), 20), 10);
}

TEST(CachedFileStream, ErrorTextsCarryTheFileNameAndTheSystemText)
{
    TempFolder dir;
    try {
        TReadOnlyCachedFileStream s(dir / "missing.qzw");
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(std::string(e.what()), FileErrorText(TFileStep::OpenFile, (dir / "missing.qzw").string(), ENOENT));
        EXPECT_FALSE(e.SharingViolation());
    }
    try {
        // A missing file would be created, but not its missing folder, so the error speaks of
        // creating and not of opening.
        TWriteCachedFileStream s(dir / "no folder" / "x.qzw");
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(std::string(e.what()),
                  FileErrorText(TFileStep::CreateFile, (dir / "no folder" / "x.qzw").string(), ENOENT));
    }
    WriteFile(dir / "f", "abc");
    TReadOnlyCachedFileStream s(dir / "f");
    try {
        // Writing to a read stream raises EAssertionFailed, not the EStreamError of a failed file
        // operation.
        s.Write("x", 1);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Cannot write to this stream");
    }
}

TEST(CachedFileStream, WriterHoldsTheFileExclusivelyAndReadersShareIt)
{
    TempFolder dir;
    WriteFile(dir / "f", "content");
    {
        // The inner block releases both readers at its end; otherwise the writer opened after it
        // would be refused as well.
        TReadOnlyCachedFileStream first(dir / "f");
        TReadOnlyCachedFileStream second(dir / "f");  // readers share
        try {
            TWriteCachedFileStream writer(dir / "f", 0, 0, false, true);
            FAIL();
        } catch (const EStreamError& e) {
            EXPECT_TRUE(e.SharingViolation());
        }
        // The refused rewrite did not empty the file.
        EXPECT_EQ(ReadFile(dir / "f"), "content");
    }
    TWriteCachedFileStream writer(dir / "f");
    // First a reader, then a second writer is refused. All the streams are in one process, so the
    // exclusion must hold between open streams and not just between processes.
    for (int kind = 0; kind < 2; ++kind) {
        try {
            if (kind == 0)
                TReadOnlyCachedFileStream reader(dir / "f");
            else
                TWriteCachedFileStream other(dir / "f");
            FAIL();
        } catch (const EStreamError& e) {
            EXPECT_TRUE(e.SharingViolation());
        }
    }
}

TEST(CachedFileStream, ReadsOfACachesWorthOrMoreGoStraightToTheCallerAndDeliverWhatCachedReadsWould)
{
    struct RStep {
        int64_t Seek;  // -1: from where the last read ended
        int32_t Count;
    };
    struct RCase {
        const char* Name;
        int64_t ViewStart;
        std::vector<RStep> Steps;
    };
    constexpr int32_t cache = 4096;
    constexpr int64_t fileSize = 50000;
    // The counts lie around the cache's 4096 bytes: 4095 still goes through the cache, 4096 does
    // not. Other steps begin inside cached bytes, return to them after a direct read, or cross the
    // end of the file.
    const std::vector<RCase> cases = {
        {"a cache's worth from an empty cache", 0, {{0, cache}, {-1, cache}, {-1, 100}}},
        {"one byte short of a cache's worth", 0, {{10, cache - 1}, {-1, cache - 1}}},
        {"what is cached first, then the rest straight", 0, {{0, 100}, {-1, 10000}, {-1, 50}, {200, 9000}}},
        {"back into what stayed cached", 0, {{20000, 10}, {0, 12000}, {20005, 3000}}},
        {"up to and past the end of the file", 0, {{45000, 8000}, {-1, 5000}, {49990, 10}, {49990, 4096}}},
        {"a view window", 1000, {{0, 8000}, {-1, 16}, {-1, 40000}, {48000, 4096}}},
    };
    const std::string file = Pattern(static_cast<size_t>(fileSize));
    TempFolder dir;
    WriteFile(dir / "f", file);
    for (const RCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReadOnlyCachedFileStream s(dir / "f", cache);
        s.SetViewWindow(c.ViewStart, fileSize - c.ViewStart);
        int64_t at = 0;
        for (size_t k = 0; k < c.Steps.size(); ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            const RStep& step = c.Steps[k];
            // With -1 nothing is sought, so the step also checks that the read before left the
            // stream at the right place.
            if (step.Seek >= 0)
                at = s.Seek(step.Seek, TSeekOrigin::soBeginning);
            // Taken before the read, to tell afterwards whether it changed the cache.
            const int64_t cacheStart = s.CacheStart(), cacheEnd = s.CacheEnd();
            const bool cached = at >= cacheStart && at < cacheEnd;
            std::string got(static_cast<size_t>(step.Count), '\0');
            const int32_t n = s.Read(got.data(), step.Count);
            // The bytes left in the file, between 0 and the count asked for. In the window case
            // the last step starts at 1000 + 48000 = 49000, so 1000 of 4096 bytes come.
            const int64_t want = std::clamp<int64_t>(fileSize - (c.ViewStart + at), 0, step.Count);
            ASSERT_EQ(n, want);
            EXPECT_EQ(got.substr(0, static_cast<size_t>(n)), file.substr(static_cast<size_t>(c.ViewStart + at), n));
            at += n;
            EXPECT_EQ(s.Position(), at);
            // A full read must also clear an earlier end of file: the ten bytes at 49990 end
            // exactly at 50000 and leave the error at 0 after a step that had set it.
            if (n < step.Count)
                EXPECT_EQ(s.LastError(), TBaseCachedFileStream::ErrorHandleEof);
            else
                EXPECT_EQ(s.LastError(), 0u);
            // Straight from the file, the cache keeps what it holds.
            if (!cached && step.Count >= cache) {
                EXPECT_EQ(s.CacheStart(), cacheStart);
                EXPECT_EQ(s.CacheEnd(), cacheEnd);
            }
        }
    }
}
