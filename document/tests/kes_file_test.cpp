/*
 * Checks the TKesFile container from both sides: blocks are written and read back through the
 * class, and the closed file is also examined as raw bytes. The layout counts in clusters: cluster
 * 0 holds the header, cluster 1 the first part of the allocation table (BAT) and cluster 2 the
 * start of the directory (DIR), whose entries take 48 bytes. The Make functions build containers
 * that tests compare with golden copies or change further. A container is closed before its raw
 * bytes are examined, since closing writes the tables and trims the file. The damage tests patch a
 * good file's bytes and reopen it.
 */
#include "document/kes_file.h"

#include "core/codepage.h"
#include "document/block_stream.h"
#include "document/cached_file_stream.h"
#include "document_test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace vialtro;
using vialtro::testing::Golden;
using vialtro::testing::Int32At;
using vialtro::testing::PutInt32At;
using vialtro::testing::ReadFile;
using vialtro::testing::SameBytes;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

constexpr size_t Cluster = 2048;

// The stream closes its block when it goes out of scope, so the block is complete on return. A
// failing ASSERT leaves this helper alone, and the calling test runs on.
void WriteNamedBlock(TKesFile& arc, const std::string& name, const std::string& data)
{
    TBlockStream s = TBlockStream::CreateNew(arc, name);
    ASSERT_TRUE(s.HasBlock()) << name;
    s.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
}

std::string ReadNamedBlock(TKesFile& arc, const std::string& name, int32_t index = -1)
{
    // A negative index stands for a single block; 0 and up pick a part of a multi-block, such as
    // the three parts of "Images".
    TBlockStream s = index < 0 ? TBlockStream(arc, name) : TBlockStream(arc, name, index);
    if (!s.HasBlock())
        return "<missing>";
    std::string data(static_cast<size_t>(s.Size()), '\0');
    // The result is cut to the bytes really read, so a chain that ends early shows as a shorter
    // string. A negative count becomes 0 first; as a size_t it would be a huge length.
    data.resize(static_cast<size_t>(std::max(s.Read(data.data(), static_cast<int32_t>(data.size())), 0)));
    return data;
}

std::string Pattern(size_t n, int seed)
{
    std::string s(n, '\0');
    // The term i / 2048 makes neighbouring clusters differ. Since 13 * 2048 is a multiple of 256,
    // the rest of the formula repeats from cluster to cluster, and a swapped cluster would go
    // unnoticed. With seed 1 the first byte of cluster 0 is 101 and that of cluster 1 is 102.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 13 + seed * 101 + i / 2048) & 0xFF);
    return s;
}

// The directory entry e of a closed container file, read along the DIR chain.
std::string EntryBytes(const std::string& file, int e)
{
    // The chain's clusters are joined before the entry is cut out, because an entry can cross a
    // cluster boundary: entry 42 starts at byte 2016 and ends at 2064.
    std::string dir;
    int32_t c = 2;
    // The value -1 at the end of the chain stops the loop; the limit of 1000 steps stops it for a
    // chain that runs in a circle.
    for (int steps = 0; c > 0 && steps < 1000; ++steps) {
        dir += file.substr(c * Cluster, Cluster);
        c = Int32At(file, Cluster + static_cast<size_t>(c) * 4);  // first BAT cluster only
    }
    return dir.substr(static_cast<size_t>(e) * 48, 48);
}

// Entry 0 describes the directory itself, so the first DIR cluster has room for 41 blocks: 42 * 48
// = 2016 of its 2048 bytes. Block 42 is the first that makes the directory grow.
std::string MakeBlocks42(const std::filesystem::path& path)
{
    auto arc = TKesFile::Rewrite(path);
    for (int i = 1; i <= 42; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Block %02d", i);
        WriteNamedBlock(*arc, name, std::string("data of ") + name);
    }
    arc->Close();
    return ReadFile(path);
}

// The big block takes 509 clusters, 3 + 509 - 1 = 511, with the last one 100 bytes short of full.
// One BAT cluster describes clusters 0 to 510, as its 512th number is the link to the next BAT
// cluster.
std::string MakeCluster511(const std::filesystem::path& path)
{
    auto arc = TKesFile::Rewrite(path);
    // Clusters 3 to 511: the last one needs a second BAT cluster.
    WriteNamedBlock(*arc, "Terrain (2009-01-01)", Pattern(509 * Cluster - 100, 1));
    WriteNamedBlock(*arc, "After", "past the second BAT cluster");
    arc->Close();
    return ReadFile(path);
}

// An entry holds 20 bytes of a name. The lengths test the limits: 20 just fits, 21 needs one
// continuation entry and 45 needs two (20 + 20 + 5).
const std::string Name20 = "ABCDEFGHIJKLMNOPQRST";
const std::string Name21 = "ABCDEFGHIJKLMNOPQRSTU";
const std::string Name45 = "Road set 1 (2010-04-12) cross sections part A";
const std::string GreekName = "Έδαφος και οδοί (2009-01-01)";

// Besides the long names, the container gets two names that differ in case alone and a multi-block
// whose middle part is inserted last.
std::string MakeNames(const std::filesystem::path& path)
{
    auto arc = TKesFile::Rewrite(path);
    WriteNamedBlock(*arc, Name20, "twenty");
    WriteNamedBlock(*arc, Name21, "twenty-one");
    WriteNamedBlock(*arc, Name45, "forty-five");
    WriteNamedBlock(*arc, GreekName, "Greek");
    WriteNamedBlock(*arc, "Plan", "upper");
    WriteNamedBlock(*arc, "plan", "lower");
    for (const char* part : {"image 0", "image 2"}) {
        TBlockStream s = TBlockStream::CreateNewMulti(*arc, "Images");
        s.WriteBuffer(part, static_cast<int32_t>(std::strlen(part)));
    }
    // Part 1 goes in between the two parts already there, so "image 2" moves from index 1 to index
    // 2.
    TBlockStream inserted = TBlockStream::CreateNewMulti(*arc, "Images", 1);
    inserted.WriteBuffer("image 1", 7);
    // Closed by hand because this stream's scope lasts beyond arc->Close(), unlike those of the
    // loop above.
    inserted.Close();
    arc->Close();
    return ReadFile(path);
}

}  // namespace

TEST(KesFile, NewContainerHasTheExactLayout)
{
    TempFolder dir;
    TKesFile::Rewrite(dir / "new.qzw")->Close();
    const std::string file = ReadFile(dir / "new.qzw");
    // Three clusters: header, BAT and DIR.
    ASSERT_EQ(file.size(), 6144u);
    // The explicit length of 40 makes the string constructor take exactly the signature's bytes;
    // the two doubles follow directly after them.
    EXPECT_EQ(file.substr(0, 40), std::string("QZW\x0D" "Kestomar Software" "                  " "\x1A", 40));
    double prog = 0, version = 0;
    std::memcpy(&prog, file.data() + 40, 8);
    std::memcpy(&version, file.data() + 48, 8);
    EXPECT_EQ(prog, 3.91);
    EXPECT_EQ(version, 1.02);
    EXPECT_EQ(Int32At(file, 56), 2048);
    // The search finds the first byte that is not zero. It must be the start of cluster 1, where
    // the BAT begins with -2, stored with 0xFE as its lowest byte.
    EXPECT_EQ(file.find_first_not_of('\0', 60), Cluster);  // rest of cluster 0 zero
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Int32At(file, Cluster + 4 * i), -2);
    // Cluster 3 is the first one free for data, and 0 marks a free cluster.
    EXPECT_EQ(Int32At(file, Cluster + 12), 0);
    EXPECT_EQ(Int32At(file, 2 * Cluster - 4), 0);  // the link of a new file
    // The fields of entry 0 in file order. The first five are Status, LongNext, Size (one whole
    // cluster), Index (-1, not a part of a multi-block) and FirstCluster (2, the directory
    // itself).
    const int32_t entry0[] = {2, 0, 2048, -1, 2, 102, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Int32At(file, 2 * Cluster + 4 * i), entry0[i]) << i;
    // Nothing but zeros follows entry 0's numbers: its name is empty and the other entries are
    // unused.
    EXPECT_EQ(file.find_first_not_of('\0', 2 * Cluster + 28), std::string::npos);
    // The checks above still count when the golden file is being rewritten, as this comparison
    // then matches whatever was produced.
    EXPECT_TRUE(SameBytes(file, Golden("empty.qzw", file)));
}

TEST(KesFile, FortySecondBlockExtendsTheDirectoryWithAStraddlingEntry)
{
    TempFolder dir;
    const std::string file = MakeBlocks42(dir / "b.qzw");
    // Blocks 1-41 took clusters 3-43; the DIR's second cluster is 44.
    EXPECT_EQ(Int32At(file, Cluster + 2 * 4), 44);
    // Cluster 44 ends the DIR chain, which is now 2 -> 44.
    EXPECT_EQ(Int32At(file, Cluster + 44 * 4), -1);
    // Two clusters hold 4096 / 48 = 85 whole entries, so the recorded size is 4080 and leaves out
    // the last 16 bytes.
    EXPECT_EQ(Int32At(file, 2 * Cluster + 8), 85 * 48);  // entry 0 records the entries in use
    // Entry 42: 32 bytes at the end of cluster 2, 16 at the start of cluster 44.
    const std::string entry = file.substr(3 * Cluster - 32, 32) + file.substr(44 * Cluster, 16);
    EXPECT_EQ(entry, EntryBytes(file, 42));
    EXPECT_EQ(Int32At(entry, 0), 1);
    EXPECT_EQ(entry.substr(28, 8), "Block 42");
    // The directory took cluster 44 before the block's data was written, so the data lies in 45.
    EXPECT_EQ(Int32At(entry, 16), 45);
    EXPECT_TRUE(SameBytes(file, Golden("blocks42.qzw", file)));

    auto arc = TKesFile::CreateRead(dir / "b.qzw");
    EXPECT_FALSE(arc->Corrupt());
    EXPECT_EQ(arc->FileCount(), 42);
    EXPECT_EQ(arc->DirEntries(), 85);
    EXPECT_EQ(ReadNamedBlock(*arc, "Block 42"), "data of Block 42");
    // FileName counts blocks from 0 and leaves out the directory's own entry: index 41 is entry 42
    // here.
    EXPECT_EQ(arc->FileName(41), "Block 42");
}

TEST(KesFile, Cluster511TakesASecondBATClusterLinkedFromTheFirst)
{
    TempFolder dir;
    const std::string file = MakeCluster511(dir / "c.qzw");
    // Clusters 0 to 513: the big block ends at 511, the second BAT cluster is 512 and "After" lies
    // in 513.
    ASSERT_EQ(file.size(), 514 * Cluster);
    EXPECT_EQ(Int32At(file, 2 * Cluster - 4), 512);       // link of cluster 1
    // Each BAT cluster describes 511 clusters, so cluster c is found at place c % 511 of table c /
    // 511. Cluster 511 is therefore place 0 of the second table.
    EXPECT_EQ(Int32At(file, 512 * Cluster + 0), -1);      // entry of 511: the block's last cluster
    EXPECT_EQ(Int32At(file, 512 * Cluster + 4), -2);      // entry of 512: a BAT cluster
    EXPECT_EQ(Int32At(file, 512 * Cluster + 8), -1);      // entry of 513: the second block
    EXPECT_EQ(Int32At(file, 513 * Cluster - 4), -1);      // link of the last BAT cluster
    // Cluster 510 is the last one described by the first table, so this step of the chain crosses
    // from one table to the other.
    EXPECT_EQ(Int32At(file, Cluster + 510 * 4), 511);     // the chain runs on into 511
    EXPECT_TRUE(SameBytes(file, Golden("bat_cluster_511.qzw", file)));

    auto arc = TKesFile::CreateRead(dir / "c.qzw");
    EXPECT_FALSE(arc->Corrupt());
    // Two BAT clusters of 511 entries each; the links are not counted.
    EXPECT_EQ(arc->BATclusters(), 1022);
    EXPECT_EQ(ReadNamedBlock(*arc, "Terrain (2009-01-01)"), Pattern(509 * Cluster - 100, 1));
    EXPECT_EQ(ReadNamedBlock(*arc, "After"), "past the second BAT cluster");
}

TEST(KesFile, LongGreekAndCaseDifferentNamesReadBackWhole)
{
    TempFolder dir;
    const std::string file = MakeNames(dir / "n.qzw");
    EXPECT_TRUE(SameBytes(file, Golden("names.qzw", file)));

    auto arc = TKesFile::CreateRead(dir / "n.qzw");
    const auto& d = arc->Directory();
    const int32_t e20 = arc->FindEntry(Name20);
    EXPECT_EQ(d[e20].LongNext, 0);  // exactly 20 bytes: no terminator, no continuation
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d[e20].Name.data()), 20), Name20);
    const int32_t e21 = arc->FindEntry(Name21);
    ASSERT_GT(d[e21].LongNext, 0);
    // Status 3 marks a continuation entry, while an entry that starts a block has 1.
    EXPECT_EQ(d[d[e21].LongNext].Status, 3);
    EXPECT_EQ(d[d[e21].LongNext].Name[0], 'U');
    // A name part shorter than 20 bytes ends with a zero byte.
    EXPECT_EQ(d[d[e21].LongNext].Name[1], 0);
    const int32_t e45 = arc->FindEntry(Name45);
    ASSERT_GT(d[e45].LongNext, 0);
    EXPECT_GT(d[d[e45].LongNext].LongNext, 0);  // two continuation entries
    for (const std::string& name : {Name20, Name21, Name45, GreekName})
        EXPECT_EQ(arc->GetBlockName(arc->FindEntry(name)), name);
    // The Greek name is stored in Windows-1253, compared byte for byte.
    const std::string greek = Utf8ToCp1253(GreekName);
    const int32_t eg = arc->FindEntry(GreekName);
    // In Windows-1253 a Greek letter takes one byte, so the first entry holds 20 characters of the
    // name. In UTF-8 the same 20 bytes would end much earlier in the name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d[eg].Name.data()), 20), greek.substr(0, 20));
    // The same name in capitals is a different name, just as "Plan" and "plan" are.
    EXPECT_EQ(arc->FindEntry("ΈΔΑΦΟΣ ΚΑΙ ΟΔΟΊ (2009-01-01)"), -1);
    EXPECT_EQ(ReadNamedBlock(*arc, "Plan"), "upper");
    EXPECT_EQ(ReadNamedBlock(*arc, "plan"), "lower");
    EXPECT_EQ(ReadNamedBlock(*arc, Name21), "twenty-one");
    EXPECT_EQ(ReadNamedBlock(*arc, Name45), "forty-five");
    EXPECT_EQ(arc->FileCount("Images"), 3);
    // Part 1 was written after the others, so reading the parts in order shows that the index
    // decides and not the order of writing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadNamedBlock(*arc, "Images", i), "image " + std::to_string(i));
}

TEST(KesFile, MultiBlockPartsShiftOnInsertAndDelete)
{
    TempFolder dir;
    MakeNames(dir / "n.qzw");
    auto arc = TKesFile::Create(dir / "n.qzw");
    // With part 0 gone the remaining parts move down by one: "image 1" becomes index 0 and "image
    // 2" index 1.
    EXPECT_TRUE(arc->DeleteBlock(arc->FindEntry("Images", 0)));
    EXPECT_EQ(arc->FileCount("Images"), 2);
    EXPECT_EQ(ReadNamedBlock(*arc, "Images", 0), "image 1");
    EXPECT_EQ(ReadNamedBlock(*arc, "Images", 1), "image 2");
    // A single block refuses a second of its name.
    EXPECT_GE(arc->AllocSingleEntry("Single"), 0);
    EXPECT_EQ(arc->AllocSingleEntry("Single"), -1);
    // Index -1 tells a single block from the parts of a multi-block, which count from 0.
    EXPECT_EQ(arc->Directory()[arc->FindEntry("Single")].Index, -1);
    EXPECT_FALSE(arc->DeleteBlock("no such block"));
    // Deleting a long name frees its continuation entries too.
    const int32_t e45 = arc->FindEntry(Name45);
    // The continuation's number is kept before the block is deleted, so that its entry can still
    // be looked up afterwards.
    const int32_t c1 = arc->Directory()[e45].LongNext;
    EXPECT_TRUE(arc->DeleteBlock(Name45));
    EXPECT_EQ(arc->Directory()[c1].Status, 0);
    arc->Close();
    // Opened again to see that the shifted indexes and the deleted name reached the file, not just
    // the directory in memory.
    auto again = TKesFile::CreateRead(dir / "n.qzw");
    EXPECT_EQ(ReadNamedBlock(*again, Name45), "<missing>");
    EXPECT_EQ(ReadNamedBlock(*again, "Images", 1), "image 2");
}

TEST(KesFile, ReadsStopAtTheBlockEnd)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "r.qzw");
    WriteNamedBlock(*arc, "B", "12345");
    auto h = arc->OpenBlock("B");
    char buffer[8] = {};
    arc->SeekBlock(h.get(), 2);
    // Position 2 of a block of 5 bytes leaves 3 to read, though 4 were asked for; the next read,
    // at the end, gives 0.
    EXPECT_EQ(arc->ReadBlock(h.get(), buffer, 4), 3);
    EXPECT_EQ(arc->ReadBlock(h.get(), buffer, 4), 0);
    EXPECT_EQ(arc->ReadBlock(nullptr, buffer, 4), 0);
    arc->CloseBlock(h);
    // CloseBlock also empties the caller's handle, so a closed handle cannot be used again by
    // mistake.
    EXPECT_EQ(h, nullptr);
}

TEST(KesFile, FirstClusterIsRecordedAtTheFirstWriteAndSizeAtClose)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "w.qzw");
    auto h = arc->NewBlock("Block");
    // The entry's number is noted while the handle exists, because CloseBlock empties the handle.
    const int32_t e = h->BlockEntry;
    // A new block has no cluster yet. One that is never written keeps -1 here.
    EXPECT_EQ(arc->Directory()[e].FirstCluster, -1);
    arc->WriteBlock(h.get(), "abc", 3);
    EXPECT_EQ(arc->Directory()[e].FirstCluster, 3);
    EXPECT_TRUE(h->BlockDIRchanged);
    arc->WriteBlock(h.get(), std::string(3000, 'x').data(), 3000);
    // The directory in memory already has the new size, 3 + 3000. The copy in the file is checked
    // below, after the block and the container are closed.
    EXPECT_EQ(arc->Directory()[e].Size, 3003);
    arc->CloseBlock(h);
    arc->Close();
    const std::string entry = EntryBytes(ReadFile(dir / "w.qzw"), e);
    EXPECT_EQ(Int32At(entry, 16), 3);
    EXPECT_EQ(Int32At(entry, 8), 3003);
}

TEST(KesFile, TruncateAndRewriteFreeClustersAndClosingTrimsTheFile)
{
    TempFolder dir;
    {
        auto arc = TKesFile::Rewrite(dir / "t.qzw");
        WriteNamedBlock(*arc, "Keep", "keep");
        // "Keep" takes cluster 3 and "Big" 4 to 8, which gives the 9 clusters checked below.
        WriteNamedBlock(*arc, "Big", Pattern(5 * Cluster, 2));
        arc->Close();
    }
    EXPECT_EQ(ReadFile(dir / "t.qzw").size(), 9 * Cluster);
    {
        auto arc = TKesFile::Create(dir / "t.qzw");
        TBlockStream s(*arc, "Big");
        // 2058 bytes need two clusters, 4 and 5. Clusters 6 to 8 become free at the end of the
        // file, so closing cuts it to 6 clusters.
        s.SetSize(Cluster + 10);  // keeps two clusters
        s.Close();
        EXPECT_EQ(ReadNamedBlock(*arc, "Big"), Pattern(Cluster + 10, 2));
        arc->Close();
    }
    EXPECT_EQ(ReadFile(dir / "t.qzw").size(), 6 * Cluster);
    {
        auto arc = TKesFile::Create(dir / "t.qzw");
        EXPECT_TRUE(arc->DeleteBlock("Big"));
        // The clusters of both blocks are now free up to the end of the file, and closing can cut
        // them all off.
        EXPECT_TRUE(arc->DeleteBlock("Keep"));
        arc->Close();
    }
    EXPECT_EQ(ReadFile(dir / "t.qzw").size(), 6144u);  // never below the first three clusters
    {
        auto arc = TKesFile::Create(dir / "t.qzw");
        WriteNamedBlock(*arc, "Again", "reuses cluster 3");
        EXPECT_EQ(arc->Directory()[arc->FindEntry("Again")].FirstCluster, 3);
        // Rewriting keeps the block's entry but empties it: no first cluster and size 0, as for a
        // new block.
        auto h = arc->RewriteBlock("Again");
        EXPECT_EQ(arc->Directory()[h->BlockEntry].FirstCluster, -1);
        EXPECT_EQ(arc->Directory()[h->BlockEntry].Size, 0);
        arc->CloseBlock(h);
        arc->Close();
    }
}

TEST(KesFile, TheDirectoryReadAsABlockShowsItsLatestEntries)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "d.qzw");
    WriteNamedBlock(*arc, "First", "1");
    WriteNamedBlock(*arc, "Second", "22");
    // Entry 0 is the directory, so opening it reads the directory as if it were an ordinary block.
    // The container is still open, so the entries must be up to date without a close.
    auto h = arc->OpenBlock(0);
    ASSERT_NE(h, nullptr);
    std::string bytes(static_cast<size_t>(h->BlockSize), '\0');
    ASSERT_EQ(arc->ReadBlock(h.get(), bytes.data(), h->BlockSize), h->BlockSize);
    arc->CloseBlock(h);
    // "First" has entry 1 at byte 48, with its name 28 bytes in; "Second" has entry 2 at byte 96,
    // with its size 8 bytes in.
    EXPECT_EQ(bytes.substr(48 + 28, 5), "First");
    EXPECT_EQ(Int32At(bytes, 2 * 48 + 8), 2);  // Size of "Second"
}

TEST(KesFile, ReusingAContinuationEntryRenamesTheBlockThatStillLinksIt)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "r.qzw");
    const std::string longName = "A name of twenty-four b";
    WriteNamedBlock(*arc, longName, "long");
    const int32_t entry = arc->FindEntry(longName);
    const int32_t continuation = arc->Directory()[entry].LongNext;
    // The block's first entry keeps its link to the freed one. Whatever takes that entry next
    // supplies the end of the long name.
    arc->DeleteEntry(continuation);  // only the continuation
    WriteNamedBlock(*arc, "X", "x");  // takes the freed entry
    EXPECT_EQ(arc->FindEntry("X"), continuation);
    EXPECT_EQ(arc->FindEntry(longName), -1);
    // The name is now the block's own first 20 bytes followed by the new entry's "X". Lookup by
    // name must agree with GetBlockName on this.
    EXPECT_EQ(arc->FindEntry(longName.substr(0, 20) + "X"), entry);
    EXPECT_EQ(arc->GetBlockName(entry), longName.substr(0, 20) + "X");
}

TEST(KesFile, SeekAndWriteBeyondTheEndFillsTheGapWithZeros)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "g.qzw");
    {
        TBlockStream s = TBlockStream::CreateNew(*arc, "Gap");
        s.WriteBuffer("ab", 2);
        // Seeking past the end is allowed and gives the position asked for; the gap is filled by
        // the write that follows.
        EXPECT_EQ(s.Seek(5000, TSeekOrigin::soBeginning), 5000);
        s.WriteBuffer("cd", 2);
        EXPECT_EQ(s.Seek(0, TSeekOrigin::soBeginning), 0);  // back again
        // The size is the furthest byte written, 5000 + 2, and seeking back to 0 does not lower
        // it.
        EXPECT_EQ(s.Size(), 5002);
    }
    std::string expected = "ab" + std::string(4998, '\0') + "cd";
    EXPECT_EQ(ReadNamedBlock(*arc, "Gap"), expected);
    EXPECT_FALSE(arc->Corrupt());
}

TEST(KesFile, OpenErrorsAndSignatures)
{
    TempFolder dir;
    // Too short for a header.
    WriteFile(dir / "short.qzw", std::string(40, 'Q'));
    // Caught by hand, since EXPECT_THROW checks the type but not the text of the message.
    try {
        TKesFile::CreateRead(dir / "short.qzw");
        FAIL();
    } catch (const EOldQZWOpenError& e) {
        EXPECT_STREQ(e.what(), "Not a valid Kestomar Vialtro data file");
    }
    EXPECT_THROW(TKesFile::CreateRead(dir / "missing.qzw"), EOldQZWOpenError);
    EXPECT_THROW(TKesFile::Create(dir / "short.qzw"), EOldQZWOpenError);
    // Create also makes new containers, so a refused file must not be overwritten or cut on the
    // way.
    EXPECT_EQ(ReadFile(dir / "short.qzw"), std::string(40, 'Q'));  // left as it was

    // A file one byte longer than whole clusters opens, marked corrupt.
    TKesFile::Rewrite(dir / "odd.qzw")->Close();
    // 6145 bytes: three whole clusters and one byte more.
    WriteFile(dir / "odd.qzw", ReadFile(dir / "odd.qzw") + "x");
    EXPECT_TRUE(TKesFile::CreateRead(dir / "odd.qzw")->Corrupt());

    // The older signature in another letter case: CreateRead only.
    TKesFile::Rewrite(dir / "old.qzw")->Close();
    std::string old = ReadFile(dir / "old.qzw");
    // Converted to Windows-1253 the text is 40 bytes long, the length of the signature. In UTF-8
    // the Greek word would take 8 bytes more and push the rest of the file out of place.
    const std::string older = Utf8ToCp1253("KESTOMAR software 2001 Βερμάντα FOR win!");
    old.replace(0, 40, older);
    WriteFile(dir / "old.qzw", old);
    EXPECT_FALSE(TKesFile::CreateRead(dir / "old.qzw")->Corrupt());
    // Reading accepts the signature in any mix of Latin upper and lower case; opening for update
    // demands the exact text.
    EXPECT_THROW(TKesFile::Create(dir / "old.qzw"), EOldQZWOpenError);
    // The older signature exactly: both.
    old.replace(0, 40, Utf8ToCp1253("Kestomar Software 2001 Βερμάντα for Win!"));
    WriteFile(dir / "old.qzw", old);
    EXPECT_NO_THROW(TKesFile::Create(dir / "old.qzw")->Close());
    // Greek letters are compared exactly.
    old.replace(0, 40, Utf8ToCp1253("Kestomar Software 2001 ΒΕΡΜΆΝΤΑ for Win!"));
    WriteFile(dir / "old.qzw", old);
    EXPECT_THROW(TKesFile::CreateRead(dir / "old.qzw"), EOldQZWOpenError);

    // Create on a missing file makes a new container.
    TKesFile::Create(dir / "fresh.qzw")->Close();
    EXPECT_TRUE(SameBytes(ReadFile(dir / "fresh.qzw"), vialtro::testing::ReadFile(vialtro::testing::GoldenPath("empty.qzw"))));
    // Rewrite passes the stream's error on.
    EXPECT_THROW(TKesFile::Rewrite(dir / "no folder" / "x.qzw"), EStreamError);
}

TEST(KesFile, AProjectHeldForWritingIsRefusedWithSharingViolation)
{
    TempFolder dir;
    // The writer stays open during the loop, so the refusals are between two opens of the same
    // process. A lock that belongs to the process as a whole would not stop them.
    auto writer = TKesFile::Rewrite(dir / "p.qzw");
    for (int kind = 0; kind < 3; ++kind) {
        try {
            if (kind == 0)
                TKesFile::CreateRead(dir / "p.qzw");
            else if (kind == 1)
                TKesFile::Create(dir / "p.qzw");
            else
                TKesFile::Rewrite(dir / "p.qzw");
            FAIL() << kind;
        } catch (const EOldQZWOpenError_Locked& e) {
            // CreateRead and Create report the held file as EOldQZWOpenError_Locked. Rewrite
            // passes on the stream's own error, so kind 2 must not arrive here.
            EXPECT_NE(kind, 2);
            EXPECT_STREQ(e.what(), "Sharing violation error");
        } catch (const EStreamError& e) {
            EXPECT_EQ(kind, 2);
            EXPECT_TRUE(e.SharingViolation());
        }
    }
    // The writer has to let go first, or the readers below would be refused too.
    writer->Close();
    auto reader1 = TKesFile::CreateRead(dir / "p.qzw");
    auto reader2 = TKesFile::CreateRead(dir / "p.qzw");  // readers share
    EXPECT_THROW(TKesFile::Create(dir / "p.qzw"), EOldQZWOpenError_Locked);
}

TEST(KesFile, APassingReaderNeverMakesTheProgramsLockFail)
{
    TempFolder dir;
    TKesFile::Rewrite(dir / "p.qzw")->Close();
    {
        // A probing reader takes no lock: a writer can still take the file.
        auto probe = TKesFile::CreateRead(dir / "p.qzw", TReadLock::ProbeOnly);
        // Taken while probe is still open, which would fail if the probe held even a shared lock.
        auto writer = TKesFile::Create(dir / "p.qzw");
        writer->Close();
    }
    {
        // It is refused all the same while a writer holds the file.
        auto writer = TKesFile::Create(dir / "p.qzw");
        // Taking no lock does not mean ignoring one: the probe still notices the writer.
        EXPECT_THROW(TKesFile::CreateRead(dir / "p.qzw", TReadLock::ProbeOnly), EOldQZWOpenError_Locked);
        writer->Close();
    }
    // A shared reader keeps writers out for as long as it reads.
    auto shared = TKesFile::CreateRead(dir / "p.qzw");
    EXPECT_THROW(TKesFile::Create(dir / "p.qzw"), EOldQZWOpenError_Locked);
}

namespace {

// Runs open in a child process and gives its exit code: 0 when it was refused
// with "Sharing violation error", 1 when it opened, 2 for any other outcome.
template <typename Open>
int OpenInOtherProcess(Open open)
{
    // A real second process is needed here, as locks can behave differently within one process and
    // between two. The child's answer comes back as its exit code.
    const pid_t child = ::fork();
    // The child leaves through _exit in all cases. Returning would run the rest of the tests a
    // second time and let the copied TempFolder delete the parent's folder.
    if (child == 0) {
        int code = 2;
        try {
            open();
            code = 1;
        } catch (const EOldQZWOpenError_Locked& e) {
            // Both the type and the text must match. Any other exception, or another text, leaves
            // the code at 2.
            code = std::string(e.what()) == "Sharing violation error" ? 0 : 2;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    // A failed fork or a child ended by a signal gives -1, which matches neither 0 nor 1 and so
    // fails the calling check.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(KesFile, AnotherProcessIsRefusedWhileAProjectIsHeldForWriting)
{
    TempFolder dir;
    const auto path = dir / "p.qzw";
    {
        auto writer = TKesFile::Rewrite(path);
        EXPECT_EQ(OpenInOtherProcess([&] { TKesFile::CreateRead(path); }), 0);
        EXPECT_EQ(OpenInOtherProcess([&] { TKesFile::Create(path); }), 0);
        writer->Close();
    }
    // A reader lets other processes read but not write.
    auto reader = TKesFile::CreateRead(path);
    // The container opened in the child is destroyed at once, so nothing stays held by it.
    EXPECT_EQ(OpenInOtherProcess([&] { TKesFile::CreateRead(path); }), 1);
    EXPECT_EQ(OpenInOtherProcess([&] { TKesFile::Create(path); }), 0);
    // Dropping the object is enough to release the file, without a call to Close; the next open
    // for writing shows it.
    reader.reset();
    EXPECT_EQ(OpenInOtherProcess([&] { TKesFile::Create(path)->Close(); }), 1);
}

TEST(KesFile, WithoutWriteAccessEveryChangeDoesNothing)
{
    TempFolder dir;
    MakeNames(dir / "n.qzw");
    // Some of the calls below give no result, such as TruncateBlock. Comparing the file before and
    // after is what shows that they did nothing.
    const std::string before = ReadFile(dir / "n.qzw");
    {
        auto arc = TKesFile::CreateRead(dir / "n.qzw");
        EXPECT_EQ(arc->AllocEntry("X", -1), -1);
        EXPECT_EQ(arc->NewBlock("X"), nullptr);
        EXPECT_EQ(arc->RewriteBlock("Plan"), nullptr);
        auto h = arc->OpenBlock("Plan");
        EXPECT_EQ(arc->WriteBlock(h.get(), "zz", 2), 0);
        arc->TruncateBlock(h.get());
        arc->CloseBlock(h);
        EXPECT_FALSE(arc->DeleteBlock("Plan"));
        TBlockStream s(*arc, "plan");
        // The stream reports the refusal as an exception, where WriteBlock just returns 0.
        EXPECT_THROW(s.Write("x", 1), EWriteError);
    }
    // Compared after the scope has ended, so that whatever the container does when it is destroyed
    // is covered as well.
    EXPECT_EQ(ReadFile(dir / "n.qzw"), before);
}

TEST(KesFile, EventsFireOnOpenCloseReadAndWrite)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "e.qzw");
    int opened = 0, closed = 0;
    int64_t written = 0, read = 0, total = 0;
    // Counts an opening only when the event comes with a real handle.
    arc->OnBlockOpen = [&](TKesFile&, PBlockHandle h) { opened += h != nullptr; };
    arc->OnBlockClose = [&](TKesFile&, PBlockHandle) { ++closed; };
    arc->OnWrite = [&](TKesFile&, int64_t n) { written = n; };
    arc->OnRead = [&](TKesFile&, int64_t n, int64_t size) { read = n, total = size; };
    WriteNamedBlock(*arc, "A", "hello");
    EXPECT_EQ(written, 5);
    EXPECT_EQ(ReadNamedBlock(*arc, "A"), "hello");
    EXPECT_EQ(read, 5);
    EXPECT_EQ(total, arc->FileSize());
    // One opening for the new block and one for reading it back.
    EXPECT_EQ(opened, 2);
    EXPECT_GE(closed, 2);
    TBlockHandlePtr none;
    const int before = closed;
    // The close event fires even when there is no block to close, so a handler must not count on a
    // handle.
    arc->CloseBlock(none);  // also for an empty handle
    EXPECT_EQ(closed, before + 1);
}

// ---------------------------------------------------------------------------
// Damaged files

class DamagedKesFile : public ::testing::Test {
protected:
    // Builds the undamaged file that the tests patch. The directory is entry 0, "One" entry 1 and
    // the long name entry 2 with one continuation entry.
    void SetUp() override
    {
        auto arc = TKesFile::Rewrite(Dir / "d.qzw");
        WriteNamedBlock(*arc, "One", Pattern(3 * Cluster, 3));  // clusters 3, 4, 5
        WriteNamedBlock(*arc, "Long name of more than twenty bytes", "two");
        arc->Close();
        File = ReadFile(Dir / "d.qzw");
    }
    // Replaces the file with the given bytes before opening it. With update it opens for writing,
    // which throws EKesFileDamaged for a damaged container; otherwise it opens for reading and
    // lets the test look at Corrupt().
    std::unique_ptr<TKesFile> Reopen(const std::string& bytes, bool update = false)
    {
        WriteFile(Dir / "d.qzw", bytes);
        return update ? TKesFile::Create(Dir / "d.qzw") : TKesFile::CreateRead(Dir / "d.qzw");
    }
    TempFolder Dir;
    std::string File;
};

TEST_F(DamagedKesFile, BATLinkLoopOrBeyondTheFileSetsCorrupt)
{
    // Link 1 points the BAT at itself, 500 lies beyond the few clusters of this file, and the last
    // value, 2147483640, overflows 32 bits when multiplied by the cluster size.
    for (int32_t link : {1, 500, -7 + 0x7FFFFFFF}) {
        std::string bytes = File;
        PutInt32At(bytes, 2 * Cluster - 4, link);
        auto arc = Reopen(bytes);
        EXPECT_TRUE(arc->Corrupt()) << link;
        // The first BAT cluster describes all clusters of this small file, so a bad link to a
        // second one costs no data.
        EXPECT_EQ(ReadNamedBlock(*arc, "One"), Pattern(3 * Cluster, 3)) << link;
    }
}

TEST_F(DamagedKesFile, ChainLoopAndChainEndingEarlyAreBounded)
{
    std::string bytes = File;
    // Changes the BAT entry of cluster 4, which led to 5.
    PutInt32At(bytes, Cluster + 4 * 4, 3);  // 3 -> 4 -> 3 -> ...
    {
        auto arc = Reopen(bytes);
        const std::string data = ReadNamedBlock(*arc, "One");
        // The read ends after three clusters, the block's recorded size, though the chain itself
        // has no end.
        EXPECT_EQ(data.size(), 3 * Cluster);  // bounded by the block's size
    }
    PutInt32At(bytes, Cluster + 4 * 4, -1);  // the chain ends after two clusters
    auto arc = Reopen(bytes);
    // The directory still says three clusters, but the read stops where the chain does and returns
    // the two it could reach.
    EXPECT_EQ(ReadNamedBlock(*arc, "One"), Pattern(2 * Cluster, 3));
    EXPECT_TRUE(arc->Corrupt());
}

TEST_F(DamagedKesFile, DirectoryChainLoopAndNameLoopAreBounded)
{
    std::string bytes = File;
    PutInt32At(bytes, Cluster + 2 * 4, 2);  // the DIR chain links to itself
    {
        auto arc = Reopen(bytes);
        EXPECT_TRUE(arc->Corrupt());
    }
    bytes = File;
    // The long name's continuation points back at its first entry.
    const int32_t first = 2;
    // LongNext lies 4 bytes into an entry. For entry 2 that is 2 * 2048 + 2 * 48 + 4 = 4196 in the
    // file.
    const int32_t continuation = Int32At(bytes, 2 * Cluster + first * 48 + 4);
    ASSERT_GT(continuation, 0);
    PutInt32At(bytes, 2 * Cluster + continuation * 48 + 4, first);
    // A damaged container is refused for writing before anything in it changes, which the next
    // line confirms.
    EXPECT_THROW(Reopen(bytes, true), EKesFileDamaged);
    EXPECT_TRUE(SameBytes(ReadFile(Dir / "d.qzw"), bytes));
    auto arc = TKesFile::CreateRead(Dir / "d.qzw");
    EXPECT_TRUE(arc->Corrupt());
    // The name comes back whole, 20 bytes from its first entry and 15 from the continuation,
    // without starting over.
    EXPECT_EQ(arc->GetBlockName(first), "Long name of more than twenty bytes");  // the ring is cut
    EXPECT_EQ(arc->FindEntry("no such"), -1);
}

TEST_F(DamagedKesFile, DirectorySizeBeyondItsChainIsClamped)
{
    std::string bytes = File;
    // Sets the Size of entry 0, from which the number of directory entries follows.
    PutInt32At(bytes, 2 * Cluster + 8, 0x7FFFFFF0);
    auto arc = Reopen(bytes);
    EXPECT_TRUE(arc->Corrupt());
    // The DIR chain has one cluster, so the count falls back to 2048 / 48 = 42, whatever the
    // recorded size says.
    EXPECT_EQ(arc->DirEntries(), 42);
    EXPECT_EQ(ReadNamedBlock(*arc, "One"), Pattern(3 * Cluster, 3));
}

TEST_F(DamagedKesFile, UpdatingADamagedFileNeverFreesTheTable)
{
    std::string bytes = File;
    PutInt32At(bytes, Cluster + 5 * 4, 1);  // the block's chain runs into the BAT cluster
    // The update is refused and the file left as it was.
    EXPECT_THROW(Reopen(bytes, true), EKesFileDamaged);
    EXPECT_TRUE(SameBytes(ReadFile(Dir / "d.qzw"), bytes));
    auto arc = TKesFile::CreateRead(Dir / "d.qzw");
    EXPECT_TRUE(arc->Corrupt());
    // The BAT cluster keeps its mark of -2. If it were taken for a part of the block, deleting the
    // block would free the table itself.
    EXPECT_EQ(arc->BATEntry(1), -2);
    EXPECT_EQ(ReadNamedBlock(*arc, "One").substr(0, 2 * Cluster), Pattern(2 * Cluster, 3));
}

TEST_F(DamagedKesFile, ADamagedContainerOpenedForUpdateIsNeverTrimmed)
{
    // A zeroed allocation table calls every data cluster free: trimming at
    // the close would cut the file to its first three clusters.
    auto arc = TKesFile::Rewrite(Dir / "z.qzw");
    WriteNamedBlock(*arc, "Data", Pattern(10 * Cluster, 5));
    arc->Close();
    std::string bytes = ReadFile(Dir / "z.qzw");
    ASSERT_EQ(bytes.size(), 13 * Cluster);
    // Clears cluster 1, the whole BAT, and leaves the directory and the data as they were.
    std::fill(bytes.begin() + Cluster, bytes.begin() + 2 * Cluster, '\0');
    WriteFile(Dir / "z.qzw", bytes);
    EXPECT_THROW(TKesFile::Create(Dir / "z.qzw"), EKesFileDamaged);
    EXPECT_TRUE(SameBytes(ReadFile(Dir / "z.qzw"), bytes));
    auto read = TKesFile::CreateRead(Dir / "z.qzw");
    EXPECT_TRUE(read->Corrupt());
    read->Close();
    EXPECT_EQ(ReadFile(Dir / "z.qzw").size(), bytes.size());

    // Damage found only after opening: the close writes the tables but
    // does not trim.
    auto open = TKesFile::Create(Dir / "d.qzw");
    open->SetCorrupt();
    open->Close();
    EXPECT_EQ(ReadFile(Dir / "d.qzw").size(), File.size());
}

TEST_F(DamagedKesFile, ARingOfNameLinksIsCorruptAndReadInLinearWork)
{
    // n blocks of long names; then every continuation is linked to the next
    // block's continuation, and the last back to the first: one ring through
    // the whole directory.
    auto build = [&](int n, bool ring) {
        // The numbered names are 26 to 28 bytes long, so each block has one entry and one
        // continuation.
        auto arc = TKesFile::Rewrite(Dir / "ring.qzw");
        for (int i = 0; i < n; ++i)
            WriteNamedBlock(*arc, "A long block name number " + std::to_string(i), "x");
        arc->Close();
        if (ring) {
            auto update = TKesFile::Create(Dir / "ring.qzw");
            std::vector<int32_t> continuations;
            for (int i = 0; i < n; ++i)
                continuations.push_back(update->Directory()[update->FileEntry(i)].LongNext);
            // Written through the directory's own chain, past the container's
            // copy of it.
            TBlockHandlePtr dir = update->OpenBlockByCluster(2);
            for (int i = 0; i < n; ++i) {
                // The remainder brings the last block's link back to the first continuation: with
                // n = 300, i = 299 links to number 0.
                const int32_t link = continuations[(i + 1) % n];
                // The position counts within the directory, not the file, so the write finds
                // entries in later DIR clusters too. The 4 added bytes skip Status and reach
                // LongNext.
                update->SeekBlock(dir.get(), continuations[i] * 48 + 4);
                update->WriteBlock(dir.get(), &link, 4);
            }
            update->CloseBlock(dir);
            update->Close();
        }
        // Opened afresh, so that the damage is met at opening and the steps counted are those of
        // this reader alone.
        auto arc2 = TKesFile::CreateRead(Dir / "ring.qzw");
        // Asking for each name, and then for one that does not exist, walks the name links as much
        // as a user of the container would.
        for (int i = 0; i < n; ++i)
            (void)arc2->FileName(i);
        (void)arc2->FindEntry("no such name");
        return std::make_pair(arc2->Corrupt(), arc2->ChainSteps());
    };
    const auto [goodCorrupt, goodSteps] = build(300, false);
    EXPECT_FALSE(goodCorrupt);
    const auto [oneCorrupt, oneSteps] = build(300, true);
    const auto [twoCorrupt, twoSteps] = build(600, true);
    EXPECT_TRUE(oneCorrupt);
    EXPECT_TRUE(twoCorrupt);
    // Twice the blocks may cost about twice the steps. Walking the whole ring again for each name
    // would cost about four times as many.
    EXPECT_LE(static_cast<double>(twoSteps), 2.1 * static_cast<double>(oneSteps));
    // The ring itself may cost at most four times what the same number of undamaged blocks does.
    EXPECT_LE(oneSteps, 4 * goodSteps);
}

// The bytes of a block of a container in memory, where they lie, are the
// bytes written to it, also when its clusters are scattered among another
// block's (two blocks written a cluster at a time in turn), when a block
// was cut and grown again, when a deleted block's clusters went to another,
// and for a block whose last cluster still sits in the container's buffer;
// an empty block has none, and a container on disk gives none.
TEST(KesFile, BytesOfABlockInMemoryAreTheBytesWrittenWhereverItsClustersLie)
{
    auto arc = TKesFile::CreateInMemory();
    // The blocks need 8 and 6 clusters, both with a last cluster partly filled, so one runs on
    // after the other has ended.
    const std::string first = Pattern(7 * Cluster + 300, 3), second = Pattern(5 * Cluster + 17, 4);
    {
        auto a = arc->NewBlock("Interleaved A");
        auto b = arc->NewBlock("Interleaved B");
        // Writing in turn gives A clusters 3, 5, 7 and so on and B those between. Once B has
        // ended, A's last two clusters follow each other.
        for (size_t at = 0; at < std::max(first.size(), second.size()); at += Cluster) {
            if (at < first.size())
                arc->WriteBlock(a.get(), first.data() + at, static_cast<int32_t>(std::min(Cluster, first.size() - at)));
            if (at < second.size())
                arc->WriteBlock(b.get(), second.data() + at,
                                static_cast<int32_t>(std::min(Cluster, second.size() - at)));
        }
        arc->CloseBlock(a);
        arc->CloseBlock(b);
    }
    WriteNamedBlock(*arc, "Gone", Pattern(3 * Cluster, 5));
    WriteNamedBlock(*arc, "Cut", Pattern(4 * Cluster, 6));
    {
        TBlockStream s(*arc, "Cut");
        // Cuts the block inside its second cluster, so the bytes added next start in the middle of
        // a cluster and not at its beginning.
        s.SetSize(Cluster + 5);
        s.Seek(0, TSeekOrigin::soEnd);
        const std::string more = Pattern(2 * Cluster, 7);
        s.WriteBuffer(more.data(), static_cast<int32_t>(more.size()));
    }
    ASSERT_TRUE(arc->DeleteBlock("Gone"));
    // One byte more than the three freed clusters hold, so a fourth has to come from the end of
    // the container.
    WriteNamedBlock(*arc, "In the freed clusters", Pattern(3 * Cluster + 1, 8));
    WriteNamedBlock(*arc, "Empty", "");
    WriteNamedBlock(*arc, "Buffered", "a few bytes in the last cluster");
    const std::map<std::string, std::string> expected = {
        {"Interleaved A", first},
        {"Interleaved B", second},
        {"Cut", Pattern(4 * Cluster, 6).substr(0, Cluster + 5) + Pattern(2 * Cluster, 7)},
        {"In the freed clusters", Pattern(3 * Cluster + 1, 8)},
        {"Empty", ""},
        {"Buffered", "a few bytes in the last cluster"},
    };
    for (const auto& [name, bytes] : expected) {
        SCOPED_TRACE(name);
        std::string held;
        // The pieces are joined in the order given, which must be the order of the block's chain.
        for (const auto& piece : arc->BlockBytesInMemory(arc->FindEntry(name)))
            held.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not thousands of
        // binary bytes.
        EXPECT_TRUE(held == bytes) << held.size() << " bytes of " << bytes.size();
        EXPECT_TRUE(ReadNamedBlock(*arc, name) == bytes);
    }
    // Clusters that follow each other come in one piece: the first block's
    // six clusters among the second's, then its last two in a row; the
    // freed three, then one more at the end.
    EXPECT_EQ(arc->BlockBytesInMemory(arc->FindEntry("Interleaved A")).size(), 7u);
    EXPECT_EQ(arc->BlockBytesInMemory(arc->FindEntry("In the freed clusters")).size(), 2u);
    // A name that is not found gives entry -1, and that entry gives no pieces.
    EXPECT_TRUE(arc->BlockBytesInMemory(arc->FindEntry("No such block")).empty());
    EXPECT_FALSE(arc->Corrupt());

    TempFolder dir;
    auto disk = TKesFile::Rewrite(dir / "d.qzw");
    WriteNamedBlock(*disk, "On disk", "bytes");
    // The block exists and has data, so the empty result comes from the container being on disk.
    EXPECT_TRUE(disk->BlockBytesInMemory(disk->FindEntry("On disk")).empty());
}
