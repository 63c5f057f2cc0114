// Records taken from a block in runs must read exactly as records read one
// by one: the same bytes and failures, and afterwards the same stream
// position, count of bytes read and damage mark, whatever the block holds.
#include "terrain/terrain_record.h"

#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TRead {
    bool Opened = false;
    std::vector<uint8_t> Bytes;
    bool operator==(const TRead&) const = default;
};

struct TOutcome {
    std::vector<TRead> Records;
    int64_t Position = 0;
    int64_t BytesRead = 0;
    bool Corrupt = false;
};

// Opens `count` records of the block, through a run or one by one; a run
// reading ahead does so every few records.
TOutcome ReadBlock(const std::filesystem::path& path, int32_t count, bool inRuns, bool readAhead = false)
{
    TOutcome out;
    auto arc = TKesFile::CreateRead(path);
    TRecordStream s(*arc, "Records");
    {
        TTerrainRecordRun run(s);
        for (int32_t i = 0; i < count; ++i) {
            TRead r;
            auto take = [&](TTerrainRecordIn& in) {
                r.Opened = in.Open();
                uint8_t b = 0;
                while (in.Byte(b))
                    r.Bytes.push_back(b);
            };
            if (inRuns) {
                if (readAhead && i % 50 == 7)
                    run.ReadAhead();
                TTerrainRecordIn in(run);
                take(in);
            } else {
                TTerrainRecordIn in(s, false);
                take(in);
            }
            out.Records.push_back(std::move(r));
        }
    }
    out.Position = s.Position();
    out.BytesRead = arc->BytesRead;
    out.Corrupt = arc->Corrupt();
    return out;
}

void ExpectSameReading(const std::filesystem::path& path, int32_t count)
{
    const TOutcome one = ReadBlock(path, count, false);
    for (bool readAhead : {false, true}) {
        const TOutcome runs = ReadBlock(path, count, true, readAhead);
        ASSERT_EQ(runs.Records.size(), one.Records.size());
        for (size_t i = 0; i < one.Records.size(); ++i)
            ASSERT_EQ(runs.Records[i], one.Records[i]) << "record " << i << (readAhead ? ", reading ahead" : "");
        EXPECT_EQ(runs.Position, one.Position) << readAhead;
        EXPECT_EQ(runs.BytesRead, one.BytesRead) << readAhead;
        EXPECT_EQ(runs.Corrupt, one.Corrupt) << readAhead;
    }
}

// Records of 0 to 300 bytes (so that they straddle every read of a run),
// one larger than a run's buffer, then what the case adds at the end.
template <class F>
std::filesystem::path WriteBlock(const char* name, F addEnd)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    auto arc = TKesFile::Rewrite(path);
    TRecordStream s = TRecordStream::CreateNew(*arc, "Records");
    auto record = [&](size_t size, int seed) {
        std::vector<uint8_t> bytes(size);
        for (size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<uint8_t>(seed * 31 + k);
        StreamBeginRecord(s);
        if (size > 0)
            s.Write(bytes.data(), static_cast<int32_t>(size));
        StreamEndRecord(s);
    };
    for (int i = 0; i < 900; ++i)
        record(static_cast<size_t>(i * 37 % 301), i);
    record(TTerrainRecordRun::BufferBytes + 70000, 7);
    for (int i = 0; i < 300; ++i)
        record(static_cast<size_t>(i % 13), i);
    addEnd(s);
    s.Close();
    arc->Close();
    return path;
}

}  // namespace

TEST(TerrainRecordRun, RecordsTakenInRunsReadAsOneByOneUpToAndPastTheBlocksEnd)
{
    const auto path = WriteBlock("record_run_whole.qzw", [](TRecordStream&) {});
    ExpectSameReading(path, 1201);
    ExpectSameReading(path, 1204);  // past the end: failed opens
    ExpectSameReading(path, 500);   // finished inside the block
    std::filesystem::remove(path);
}

TEST(TerrainRecordRun, ARecordCutOffAtTheBlocksEndReadsAsOneByOneAndMarksTheDamage)
{
    const auto path = WriteBlock("record_run_cut.qzw", [](TRecordStream& s) {
        // A header that claims 1,000 bytes, and 10 of them.
        const uint8_t bytes[14] = {0xE8, 0x03, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        s.Write(bytes, sizeof bytes);
    });
    ExpectSameReading(path, 1202);
    EXPECT_TRUE(ReadBlock(path, 1202, true).Corrupt);
    std::filesystem::remove(path);
}

TEST(TerrainRecordRun, AMultiRecordAmongTheRecordsFailsAsOneByOneAndWhatFollowsToo)
{
    const auto path = WriteBlock("record_run_multi.qzw", [](TRecordStream& s) {
        StreamBeginMultiRecord(s);
        for (int i = 0; i < 3; ++i) {
            StreamBeginRecord(s);
            const int32_t v = i;
            s.Write(&v, 4);
            StreamEndRecord(s);
        }
        StreamEndMultiRecord(s);
        StreamBeginRecord(s);
        const int32_t v = 9;
        s.Write(&v, 4);
        StreamEndRecord(s);
    });
    ExpectSameReading(path, 1205);
    EXPECT_FALSE(ReadBlock(path, 1205, true).Records[1201].Opened);
    std::filesystem::remove(path);
}
