// Records read in runs must be the records a reader takes one by one, and
// leave the stream where that reader would be: at the first record the run
// does not hand out (another size, a flag, one the block cuts off or claims
// more bytes than it holds), with the container's count of bytes read as if
// nothing had been read ahead.
#include "document/record_stream.h"

#include "core/memory_stream.h"
#include "document/stream_helpers.h"
#include "document_test_files.h"
#include "platform/kept_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::PutInt32At;
using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

// Bytes that differ from record to record.
std::string Pattern(size_t n, uint32_t seed)
{
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 7;
    for (char& c : s) {
        x = x * 1103515245u + 12345;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// The records' sizes: runs of one size and single records of others.
std::vector<int32_t> Sizes()
{
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < 3000; ++i)
        sizes.push_back(9);
    for (int32_t size : {0, 1, 22, 2044, 2048, 5000, 70000, 3})
        sizes.push_back(size);
    for (int32_t i = 0; i < 20000; ++i)
        sizes.push_back(22 + i % 7);
    return sizes;
}

// A block of lead bytes, the records of sizes (those of 9 bytes through
// the writer's run of records of one size), then a multi-record, and a
// block after it.
void WriteContainer(const std::filesystem::path& path, int32_t lead, const std::vector<int32_t>& sizes)
{
    auto arc = TKesFile::Rewrite(path);
    {
        TRecordStream s = TRecordStream::CreateNew(*arc, "Runs");
        const std::string leadBytes = Pattern(static_cast<size_t>(lead), 1);
        s.WriteBuffer(leadBytes.data(), lead);
        TRecordRunWriter run(*TRecordStream::ForRecordRuns(s));
        for (size_t i = 0; i < sizes.size();) {
            size_t same = i;
            while (same < sizes.size() && sizes[same] == 9)
                ++same;
            if (same > i) {
                run.Records(static_cast<int64_t>(same - i), 9, [&](uint8_t* at, int64_t k) {
                    const std::string b = Pattern(9, static_cast<uint32_t>(i + static_cast<size_t>(k)));
                    std::memcpy(at, b.data(), 9);
                });
                i = same;
                continue;
            }
            const std::string b = Pattern(static_cast<size_t>(sizes[i]), static_cast<uint32_t>(i));
            run.Record(b.data(), b.size());
            ++i;
        }
        run.BeginMulti(2, 4);
        run.Elements("abcdefgh", 2);
        run.Flush();
        s.Close();
        TRecordStream after = TRecordStream::CreateNew(*arc, "After");
        after.WriteBuffer("after", 5);
        after.Close();
    }
    arc->Close();
}

// Count records end to end from at, each its packed size and then its
// bytes, onto out as strings of their bytes; where they end.
const uint8_t* Unpack(const uint8_t* at, int32_t count, std::vector<std::string>& out)
{
    for (int32_t k = 0; k < count; ++k) {
        uint32_t packed;
        std::memcpy(&packed, at, 4);
        const size_t length = packed & 0x0FFFFFFF;
        out.emplace_back(reinterpret_cast<const char*>(at + 4), length);
        at += 4 + length;
    }
    return at;
}

// The records the run hands out from the block's start after lead, up to
// n, as strings of their bytes; the run's sized reading when size >= 0.
std::vector<std::string> ReadRuns(TRecordRunReader& run, int32_t n, int32_t size = -1)
{
    std::vector<std::string> out;
    if (size >= 0) {
        const int32_t read = run.ReadSized(n, size, [&](const uint8_t* at, int32_t count) {
            EXPECT_LE(static_cast<int32_t>(out.size()) + count, n);
            const size_t first = out.size();
            Unpack(at, count, out);
            for (size_t i = first; i < out.size(); ++i)
                EXPECT_EQ(out[i].size(), static_cast<size_t>(size));
        });
        EXPECT_EQ(static_cast<size_t>(read), out.size());
        return out;
    }
    while (static_cast<int32_t>(out.size()) < n) {
        const int32_t want = n - static_cast<int32_t>(out.size());
        const TRecordRunReader::RRecords r = run.Peek(want);
        if (r.Count == 0)
            break;
        EXPECT_LE(r.Count, want);
        EXPECT_EQ(Unpack(r.Bytes, r.Count, out), r.End);
        run.Take(r.End);
    }
    return out;
}

}  // namespace

TEST(RecordRunReader, HandsOutTheRecordsAndLeavesTheStreamAtTheFirstItDoesNot)
{
    const std::vector<int32_t> sizes = Sizes();
    TempFolder dir;
    for (const int32_t lead : {0, 5, 2047}) {
        for (const size_t bufferBytes : {size_t{100}, size_t{4096}, size_t{100000}, TRecordRunReader::DefaultBufferBytes}) {
            SCOPED_TRACE(std::to_string(lead) + " lead bytes, buffer " + std::to_string(bufferBytes));
            WriteContainer(dir / "r.qzw", lead, sizes);
            auto arc = TKesFile::CreateRead(dir / "r.qzw");
            TRecordStream s(*arc, "Runs");
            s.Seek(lead, TSeekOrigin::soBeginning);
            const int64_t readBefore = arc->BytesRead;
            std::vector<std::string> got;
            {
                TRecordRunReader run(s, bufferBytes);
                ASSERT_TRUE(run.Active());
                // The records of 9 bytes end the sized run at the empty one.
                got = ReadRuns(run, 1000000, 9);
                EXPECT_EQ(got.size(), 3000u);
                const std::vector<std::string> rest = ReadRuns(run, static_cast<int32_t>(sizes.size()));
                got.insert(got.end(), rest.begin(), rest.end());
            }
            ASSERT_EQ(got.size(), sizes.size());
            for (size_t i = 0; i < sizes.size(); ++i)
                if (got[i] != Pattern(static_cast<size_t>(sizes[i]), static_cast<uint32_t>(i))) {
                    ADD_FAILURE() << "record " << i << " differs";
                    break;
                }
            // The multi-record is the stream's to read, and every byte was
            // counted once.
            EXPECT_EQ(StreamReadMultiRecord(s), 2);
            int64_t recordsEnd = lead;
            for (int32_t size : sizes)
                recordsEnd += 4 + size;
            EXPECT_EQ(arc->BytesRead - readBefore, recordsEnd + 8 - lead);
            EXPECT_FALSE(arc->Corrupt());
        }
    }
}

TEST(RecordRunReader, AtMostTheRecordsAskedForAreHandedOutAndTheRestStayInTheStream)
{
    TempFolder dir;
    WriteContainer(dir / "r.qzw", 3, Sizes());
    auto arc = TKesFile::CreateRead(dir / "r.qzw");
    TRecordStream s(*arc, "Runs");
    s.Seek(3, TSeekOrigin::soBeginning);
    {
        TRecordRunReader run(s);
        EXPECT_EQ(ReadRuns(run, 0).size(), 0u);
        EXPECT_EQ(ReadRuns(run, 1234, 9).size(), 1234u);
    }
    EXPECT_EQ(s.Position(), 3 + 1234 * 13);
    // The next record read one by one is the 1235th.
    ASSERT_EQ(StreamReadRecord(s), 9);
    std::string next(9, '\0');
    s.Read(next.data(), 9);
    EXPECT_EQ(next, Pattern(9, 1234));
}

TEST(RecordRunReader, ARecordCutOffOrClaimingMoreThanTheBlockHoldsIsLeftToTheStream)
{
    TempFolder dir;
    const std::vector<int32_t> sizes(500, 9);
    WriteContainer(dir / "r.qzw", 0, sizes);
    const std::string file = ReadFile(dir / "r.qzw");
    // The block's data starts at cluster 3.
    const size_t data = 3 * 2048;
    struct RCase {
        const char* Name;
        int32_t Record;         // the record damaged
        uint32_t PackedSize;    // its new packed size, or 0 to cut the block before it ends
    } cases[] = {
        {"a size beyond the block", 200, 0x0FFFFFFF},
        {"a size a little beyond the block", 499, 9 + 16 + 1},
        {"a multi-record's flag", 300, 0x10000004},
        {"the block cut inside the record", 400, 0},
    };
    for (const RCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string damaged = file;
        if (c.PackedSize != 0) {
            PutInt32At(damaged, data + static_cast<size_t>(c.Record) * 13, static_cast<int32_t>(c.PackedSize));
        } else {
            // The block's size in its directory entry (entry 1): 5 bytes
            // into the record.
            PutInt32At(damaged, 2 * 2048 + 48 + 8, c.Record * 13 + 5);
        }
        WriteFile(dir / "d.qzw", damaged);
        auto arc = TKesFile::CreateRead(dir / "d.qzw");
        TRecordStream s(*arc, "Runs");
        const int64_t readBefore = arc->BytesRead;
        {
            TRecordRunReader run(s, 4096);
            EXPECT_EQ(ReadRuns(run, 500, 9).size(), static_cast<size_t>(c.Record));
            EXPECT_EQ(ReadRuns(run, 500).size(), 0u);
        }
        EXPECT_EQ(s.Position(), c.Record * 13);
        EXPECT_EQ(arc->BytesRead - readBefore, c.Record * 13);
    }
}

TEST(RecordRunReader, OnAStreamWithoutBlockRecordsNothingIsHandedOut)
{
    TMemoryStream m;
    m.WriteBuffer("\x01\x00\x00\x00x", 5);
    m.SetPosition(0);
    TRecordRunReader run(m);
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(run.Peek(10).Count, 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(RecordRunReader, AFinishedReaderLeavesItsBufferToTheThreadsNextReader)
{
    // A section's block is read curve by curve, each with a reader of its
    // own: fresh memory for each cost the load a page fault per 4 KB.
    TempFolder dir;
    WriteContainer(dir / "r.qzw", 0, std::vector<int32_t>(2000, 9));
    auto arc = TKesFile::CreateRead(dir / "r.qzw");
    TRecordStream s(*arc, "Runs");
    size_t size = 0;
    while (platform::TakeKeptBuffer(0, size)) {
    }
    {
        TRecordRunReader run(s, 8192);
        EXPECT_EQ(ReadRuns(run, 600, 9).size(), 600u);
    }
    const size_t kept = platform::KeptBufferBytes();
    EXPECT_GE(kept, size_t{8192});
    {
        TRecordRunReader run(s, 8192);
        const std::vector<std::string> got = ReadRuns(run, 600, 9);
        ASSERT_EQ(got.size(), 600u);
        EXPECT_EQ(got.back(), Pattern(9, 1199));
        EXPECT_EQ(platform::KeptBufferBytes(), 0u) << "the second reader took the first one's buffer";
    }
    EXPECT_EQ(platform::KeptBufferBytes(), kept);
    EXPECT_EQ(s.Position(), 1200 * 13);
}
