// The point records of a terrain block are taken at fixed places while a
// run hands them out whole; every point must read as the field by field
// reader reads it record by record: the same names, coordinates, flags,
// layers and colours, the same points dropped, and afterwards the same
// stream position, count of bytes read and damage mark, whatever shape the
// records have and wherever they lie in the block.
#include "terrain/terrain.h"

#include "terrain/terrain_record.h"
#include "terrain_test_support.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::terrain_test::TOneByOneStream;

namespace {

// A point record's bytes: the name's count and bytes, X, Y, Z, the enabled
// byte, the layer and the colour, cut to keep bytes (-1: all of them) and
// followed by extra bytes.
std::vector<uint8_t> PointRecord(int32_t nameCount, const std::string& nameBytes, double x, double y, double z,
                                 uint8_t enabled, int32_t layer, uint32_t color, int64_t keep = -1, size_t extra = 0)
{
    std::vector<uint8_t> b;
    auto put = [&](const void* v, size_t n) {
        const auto* p = static_cast<const uint8_t*>(v);
        b.insert(b.end(), p, p + n);
    };
    put(&nameCount, 4);
    put(nameBytes.data(), nameBytes.size());
    put(&x, 8);
    put(&y, 8);
    put(&z, 8);
    put(&enabled, 1);
    put(&layer, 4);
    put(&color, 4);
    if (keep >= 0 && static_cast<size_t>(keep) < b.size())
        b.resize(static_cast<size_t>(keep));
    for (size_t k = 0; k < extra; ++k)
        b.push_back(static_cast<uint8_t>(k * 13));
    return b;
}

std::vector<uint8_t> PlainPoint(int32_t i, int32_t layer = 0)
{
    return PointRecord(0, "", 476000.0 + i * 0.75, 4205000.0 - i * 0.5, 100.0 + (i % 17) * 0.125,
                       static_cast<uint8_t>(i % 3), layer, 0x010203u * static_cast<uint32_t>(i));
}

struct RBlock {
    // The count the header claims; -1: the records written.
    int32_t ClaimedPoints = -1;
    std::vector<std::vector<uint8_t>> Points;
    // Bytes after the last point record, outside any record.
    std::vector<uint8_t> Tail;
    int32_t BlockVersion = 1;
};

void WriteRecord(TStream& s, const std::vector<uint8_t>& bytes)
{
    StreamBeginRecord(s);
    if (!bytes.empty())
        s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    StreamEndRecord(s);
}

// Each run writes into a folder of its own, so two runs on one machine never
// share the file.
std::filesystem::path WriteBlock(const char* file, const RBlock& block)
{
    static const vialtro::testing::TempFolder folder;
    const auto path = folder.Path / file;
    auto arc = TKesFile::Rewrite(path);
    {
        TRecordStream s = TRecordStream::CreateNew(*arc, "Terrain");
        TTerrainRecordOut h;
        h.Int32(block.ClaimedPoints >= 0 ? block.ClaimedPoints : static_cast<int32_t>(block.Points.size()));
        for (int k = 0; k < 3; ++k)
            h.Int32(0);  // triangles, lines, contours
        for (int k = 0; k < 6; ++k)
            h.UInt32(0);
        h.Int32(1);
        h.Text("Έδαφος");
        h.Int32(0);
        h.WriteRecord(s);
        WriteRecord(s, {});
        WriteRecord(s, {});
        for (const auto& p : block.Points)
            WriteRecord(s, p);
        if (!block.Tail.empty())
            s.Write(block.Tail.data(), static_cast<int32_t>(block.Tail.size()));
        s.Close();
    }
    // Sizes below 2^24 with the flag 0 pack alike in both encodings.
    if (block.BlockVersion != 1)
        arc->SetBlockVersions(arc->FindEntry("Terrain"), KesFileVersion, block.BlockVersion);
    arc->Close();
    return path;
}

struct RPoint {
    std::string Name;
    double X, Y, Z;
    bool Enabled;
    uint32_t Color;
    int32_t Index;
    bool operator==(const RPoint& o) const
    {
        // Bit for bit, so that NaNs never stand in for each other.
        return Name == o.Name && std::memcmp(&X, &o.X, 8) == 0 && std::memcmp(&Y, &o.Y, 8) == 0 &&
               std::memcmp(&Z, &o.Z, 8) == 0 && Enabled == o.Enabled && Color == o.Color && Index == o.Index;
    }
};

struct ROutcome {
    bool Whole = false;
    std::vector<RPoint> Points;
    std::vector<int32_t> Layers;
    int64_t Position = 0;
    int64_t BytesRead = 0;
    bool Corrupt = false;
};

ROutcome Read(const std::filesystem::path& path, bool oneByOne)
{
    ROutcome out;
    auto arc = TKesFile::CreateRead(path);
    TRecordStream s(*arc, "Terrain");
    TOneByOneStream wrapped(s);
    TTerrain t(nullptr);
    out.Whole = t.ReadTerrainRecord(oneByOne ? static_cast<TStream&>(wrapped) : s);
    for (const TTerrainPoint& p : t.PointList)
        out.Points.push_back({std::string(p.FName.View()), p.FX, p.FY, p.FZ, p.GetEnabled(), p.FColor, p.Index});
    out.Layers = t.LoadedLayerIndexes;
    out.Position = s.Position();
    out.BytesRead = arc->BytesRead;
    out.Corrupt = arc->Corrupt();
    return out;
}

struct RCase {
    const char* Name;
    std::function<RBlock()> Make;
    // The points the reading must keep, as a check that the case reads.
    int32_t ExpectedPoints;
};

RBlock PlainPoints(int32_t n)
{
    RBlock b;
    for (int32_t i = 0; i < n; ++i)
        b.Points.push_back(PlainPoint(i));
    return b;
}

const std::vector<RCase>& Cases()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    static const std::vector<RCase> cases = {
        {"no points", [] { return PlainPoints(0); }, 0},
        {"a few plain points", [] { return PlainPoints(5); }, 5},
        // 41 bytes a record: they straddle every cluster end and, past
        // half a megabyte, the ends of the run's buffer.
        {"plain points over several runs", [] { return PlainPoints(40000); }, 40000},
        {"names of every length and kind",
         [] {
             RBlock b = PlainPoints(3);
             for (const std::string& name : {std::string("A"), std::string("12345678"), std::string("123456789"),
                                             std::string("\xD3\xE7\xEC\xE5\xDF\xEF 7"), std::string(3000, 'x')})
                 b.Points.push_back(PointRecord(static_cast<int32_t>(name.size()), name, 1, 2, 3, 1, 0, 7));
             b.Points.push_back(PlainPoint(9));
             return b;
         },
         9},
        {"a negative name count",
         [] {
             RBlock b = PlainPoints(2);
             b.Points.push_back(PointRecord(-5, "", 1, 2, 3, 1, 0, 7));
             b.Points.push_back(PointRecord(INT32_MIN, "", 4, 5, 6, 0, 0, 8));
             return b;
         },
         4},
        {"a name count past the record",
         [] {
             RBlock b = PlainPoints(2);
             b.Points.push_back(PointRecord(1000, "abc", 1, 2, 3, 1, 0, 7));
             b.Points.push_back(PointRecord(34, "", 1, 2, 3, 1, 0, 7));  // one byte short of the fields
             b.Points.push_back(PlainPoint(5));
             return b;
         },
         5},
        {"records cut at every length",
         [] {
             RBlock b;
             for (int64_t keep = 0; keep <= 37; ++keep) {
                 b.Points.push_back(PointRecord(0, "", 10.5 + keep, 20.5, 30.5, 0, 3, 0xABCDEFu, keep));
                 b.Points.push_back(PointRecord(2, "Ab", 10.5 + keep, 20.5, 30.5, 0, 3, 0xABCDEFu, keep + 2));
             }
             return b;
         },
         -1},
        {"records longer than their fields",
         [] {
             RBlock b = PlainPoints(3);
             b.Points.push_back(PointRecord(0, "", 1, 2, 3, 1, 2, 7, -1, 1));
             b.Points.push_back(PointRecord(4, "abcd", 1, 2, 3, 0, 2, 7, -1, 60));
             b.Points.push_back(PlainPoint(4));
             return b;
         },
         6},
        {"points in other layers from the middle on",
         [] {
             RBlock b = PlainPoints(100);
             for (int32_t i = 0; i < 100; ++i)
                 b.Points.push_back(PlainPoint(100 + i, i % 4));
             return b;
         },
         200},
        {"coordinates that are not finite",
         [nan, inf] {
             RBlock b = PlainPoints(4);
             b.Points.push_back(PointRecord(0, "", nan, 2, 3, 1, 0, 7));
             b.Points.push_back(PointRecord(0, "", 1, -inf, 3, 1, 0, 7));
             b.Points.push_back(PointRecord(0, "", 1, 2, inf, 1, 1, 7));
             b.Points.push_back(PlainPoint(8, 2));
             return b;
         },
         5},
        {"a record larger than the run's buffer among plain ones",
         [] {
             RBlock b = PlainPoints(20000);
             const std::string name(600000, 'n');
             b.Points.push_back(PointRecord(static_cast<int32_t>(name.size()), name, 1, 2, 3, 1, 0, 7));
             for (int32_t i = 0; i < 20000; ++i)
                 b.Points.push_back(PlainPoint(i));
             return b;
         },
         40001},
        {"more points claimed than the block holds",
         [] {
             RBlock b = PlainPoints(30000);
             b.ClaimedPoints = 30010;
             return b;
         },
         30000},
        {"a record cut off at the block's end",
         [] {
             RBlock b = PlainPoints(30000);
             b.ClaimedPoints = 30001;
             // A header that claims 37 bytes, and 20 of them.
             b.Tail = {37, 0, 0, 0};
             for (int k = 0; k < 20; ++k)
                 b.Tail.push_back(0);
             return b;
         },
         -1},
        {"a multi-record among the points",
         [] {
             RBlock b = PlainPoints(1000);
             b.ClaimedPoints = 1005;
             // Packed size 37 with the flag 1, a count of 2 and the bytes.
             b.Tail = {37, 0, 0, 0x10, 2, 0, 0, 0};
             const auto p = PlainPoint(3);
             for (int k = 0; k < 2; ++k)
                 b.Tail.insert(b.Tail.end(), p.begin() + 0, p.end());
             return b;
         },
         1000},
        {"a block of the older encoding",
         [] {
             RBlock b = PlainPoints(30000);
             b.Points.push_back(PointRecord(3, "old", 1, 2, 3, 1, 1, 7));
             b.BlockVersion = 0;
             return b;
         },
         30001},
    };
    return cases;
}

}  // namespace

TEST(TerrainPointRecords, PointsTakenFromRunsReadAsFieldByFieldWhateverTheRecordsShape)
{
    for (const RCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const auto path = WriteBlock("terrain_point_records.qzw", c.Make());
        const ROutcome one = Read(path, true);
        const ROutcome runs = Read(path, false);
        if (c.ExpectedPoints >= 0) {
            EXPECT_EQ(static_cast<int32_t>(one.Points.size()), c.ExpectedPoints);
        }
        EXPECT_EQ(runs.Whole, one.Whole);
        ASSERT_EQ(runs.Points.size(), one.Points.size());
        for (size_t i = 0; i < one.Points.size(); ++i)
            ASSERT_TRUE(runs.Points[i] == one.Points[i]) << "point " << i << " '" << one.Points[i].Name << "'";
        EXPECT_EQ(runs.Layers, one.Layers);
        EXPECT_EQ(runs.Position, one.Position);
        EXPECT_EQ(runs.BytesRead, one.BytesRead);
        EXPECT_EQ(runs.Corrupt, one.Corrupt);
        std::filesystem::remove(path);
    }
}
