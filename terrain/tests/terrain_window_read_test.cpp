// A network large enough that its points and triangles are read many records
// at a time, in pieces on several threads: damaged records (points with a
// non-finite coordinate, triangles naming no point) are dropped and logged as
// one by one, in the same order, and the terrain comes out the same whatever
// the number of threads.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "core/log.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "terrain/terrain_record.h"
#include "platform/work_pieces.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Columns = 120, Rows = 80;
constexpr int32_t Far = 9999999;

bool Dropped(int32_t p) { return p == 17 || p == 2500 || p == 2501 || p == 7000; }

// Points in two layers, some named (records of other lengths) or none, a few
// with a non-finite coordinate; two triangles per cell, a few naming a point
// beyond the list.
void Build(TTerrainSet& set, bool named)
{
    TTerrain& t = *set.NewTerrain();
    t.Settings.PointNaming = false;
    TTerrainLayer* second = t.NewLayer();
    for (int32_t j = 0; j < Rows; ++j)
        for (int32_t i = 0; i < Columns; ++i) {
            const int32_t k = j * Columns + i;
            TTerrainPoint& p = t.NewPoint();
            p.FX = i * 5.0 + (k % 7) * 0.1;
            p.FY = j * 5.0 + (k % 5) * 0.1;
            p.FZ = 100 + (k % 13);
            if (named && k % 9 == 0)
                p.FName = "Σ" + std::to_string(k);
            if (k % 4 == 1)
                p.DoSetLayer(second);
            if (Dropped(k))
                (k % 2 == 0 ? p.FX : p.FZ) = k == 7000 ? std::numeric_limits<double>::infinity() : std::nan("");
        }
    for (int32_t j = 0; j + 1 < Rows; ++j)
        for (int32_t i = 0; i + 1 < Columns; ++i) {
            const int32_t a = j * Columns + i, b = a + 1, c = a + Columns, d = c + 1;
            t.NewTriangle().Points = {a, c, d};
            t.NewTriangle().Points = {a, d, (a == 3001 || a == 8500 || a == 8501) ? Far : b};
        }
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log's lines that name a link error or a drop, in order.
std::vector<std::string> DropLines()
{
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(LogFilePath()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Past the line's time stamp.
        for (const char* start : {"Link error", "Terrain points with"})
            if (const size_t at = line.find(start); at != std::string::npos)
                lines.push_back(line.substr(at));
    }
    return lines;
}

struct TOpened {
    std::vector<std::string> Log;
    std::unique_ptr<TTerrainSet> Set;
};

TOpened Open(const std::filesystem::path& path, std::size_t threads)
{
    vialtro::testing::PortableInstallation installation;
    platform::SetWorkThreadLimit(threads);
    TOpened o;
    o.Set = std::make_unique<TTerrainSet>();
    auto arc = TKesFile::CreateRead(path);
    o.Set->Load(*arc);
    platform::SetWorkThreadLimit(0);
    o.Log = DropLines();
    return o;
}

class TerrainWindowRead : public ::testing::TestWithParam<bool> {};

TEST_P(TerrainWindowRead, DamagedRecordsAreDroppedAndLoggedInOrderOnAnyNumberOfThreads)
{
    // A folder of its own: the cases may run at once in separate processes.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     (std::string("terrain_window_read_") + (GetParam() ? "named" : "unnamed"));
    std::filesystem::create_directories(dir);
    const auto path = dir / "large.qzw";
    TTerrainSet built;
    Build(built, GetParam());
    {
        auto arc = TKesFile::Rewrite(path);
        built.Save(*arc);
        arc->Close();
    }
    const TTerrain& source = *built.GetTerrain(0);

    // What reading one by one gives: the points kept in order, the
    // triangles of kept points renumbered, the others logged in order.
    std::vector<int32_t> remap;
    int32_t kept = 0;
    for (int32_t k = 0; k < source.PointCount(); ++k)
        remap.push_back(Dropped(k) ? -1 : kept++);
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::string> expectedLog{"Terrain points with a non-finite coordinate dropped: 4"};
    for (const TTerrainTriangle& x : source.TriangleList) {
        bool ok = true;
        for (int32_t v : x.Points)
            ok = ok && v < source.PointCount() && remap[static_cast<size_t>(v)] >= 0;
        if (ok)
            triangles.push_back({remap[static_cast<size_t>(x.Points[0])], remap[static_cast<size_t>(x.Points[1])],
                                 remap[static_cast<size_t>(x.Points[2])]});
        else
            expectedLog.push_back("Link error, points " + std::to_string(x.Points[0]) + " " +
                                  std::to_string(x.Points[1]) + " " + std::to_string(x.Points[2]));
    }
    ASSERT_GT(expectedLog.size(), 20u);

    const TOpened one = Open(path, 1), many = Open(path, 4);
    EXPECT_EQ(one.Log, expectedLog);
    EXPECT_EQ(many.Log, expectedLog);
    const TTerrain& a = *one.Set->GetTerrain(0);
    const TTerrain& b = *many.Set->GetTerrain(0);
    ASSERT_EQ(a.PointCount(), kept);
    ASSERT_EQ(b.PointCount(), kept);
    for (int32_t k = 0; k < source.PointCount(); ++k) {
        const int32_t at = remap[static_cast<size_t>(k)];
        if (at < 0)
            continue;
        const TTerrainPoint& s = source.PointList[static_cast<size_t>(k)];
        for (const TTerrain* t : {&a, &b}) {
            const TTerrainPoint& p = t->PointList[static_cast<size_t>(at)];
            ASSERT_EQ(p.Index, at);
            ASSERT_EQ(p.FX, s.FX);
            ASSERT_EQ(p.FZ, s.FZ);
            ASSERT_EQ(p.FName.View(), s.FName.View()) << k;
            ASSERT_EQ(t->LayerIndex(p.FLayer), source.LayerIndex(s.FLayer)) << k;
            ASSERT_EQ(p.GetTriangle(*t), b.PointList[static_cast<size_t>(at)].GetTriangle(b)) << k;
        }
    }
    // Each layer counts its points.
    std::vector<int32_t> perLayer(source.Layers.size(), 0);
    for (int32_t k = 0; k < source.PointCount(); ++k)
        if (!Dropped(k))
            ++perLayer[static_cast<size_t>(source.LayerIndex(source.PointList[static_cast<size_t>(k)].FLayer))];
    for (const TTerrain* t : {&a, &b}) {
        ASSERT_EQ(t->Layers.size(), perLayer.size());
        for (size_t l = 0; l < perLayer.size(); ++l)
            EXPECT_EQ(t->Layers[l]->PointCount, perLayer[l]) << "layer " << l;
    }
    ASSERT_EQ(a.TriangleCount(), static_cast<int32_t>(triangles.size()));
    ASSERT_EQ(b.TriangleCount(), static_cast<int32_t>(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) {
        const TTerrainTriangle& x = a.TriangleList[i];
        const TTerrainTriangle& y = b.TriangleList[i];
        ASSERT_EQ(x.Index, static_cast<int32_t>(i));
        ASSERT_EQ(y.Index, static_cast<int32_t>(i));
        // Ordered clockwise: the first and last corner may have changed places.
        ASSERT_EQ(x.Points[1], triangles[i][1]) << i;
        ASSERT_EQ(std::min(x.Points[0], x.Points[2]), std::min(triangles[i][0], triangles[i][2])) << i;
        ASSERT_EQ(x.Points, y.Points) << i;
        ASSERT_LT(x.Normal.Z, 0) << "triangle " << i << " ordered, its normal down";
        ASSERT_EQ(x.Normal.Z, y.Normal.Z) << i;
        ASSERT_EQ(x.Slope, y.Slope) << i;
    }
    // Each point's triangle is the last one that has it.
    std::vector<int32_t> last(static_cast<size_t>(kept), -1);
    for (const TTerrainTriangle& x : a.TriangleList)
        for (int32_t v : x.Points)
            last[static_cast<size_t>(v)] = x.Index;
    for (int32_t k = 0; k < kept; ++k)
        ASSERT_EQ(a.PointList[static_cast<size_t>(k)].GetTriangle(a), last[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(a.MinimumSlope, b.MinimumSlope);
    EXPECT_EQ(a.MaximumSlope, b.MaximumSlope);
    EXPECT_EQ(a.MinimumX, b.MinimumX);
    EXPECT_EQ(a.MaximumZ, b.MaximumZ);
    std::filesystem::remove_all(dir);
}

// Records of other lengths among many of one length: a point record cut
// after X (the rest as a new point has it), one with bytes beyond its
// fields, a triangle record of two corners (the third is none) and one of
// four (the fourth is ignored), each read as one by one would.
TEST(TerrainWindowReadRecords, RecordsOfOtherLengthsAmongManyReadAsOneByOne)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "terrain_window_lengths";
    std::filesystem::create_directories(dir);
    const auto path = dir / "lengths.qzw";
    constexpr int32_t side = 60, points = side * side, triangles = 2 * (side - 1) * (side - 1);
    constexpr int32_t shortPoint = 2100, longPoint = 2200, shortTriangle = 3000, longTriangle = 3100;
    std::string shortLog;
    {
        auto arc = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNewMulti(*arc, TerrainBlockName, 0);
        TTerrainRecordOut out;
        terrain_test::WriteTerrainHeader(s, out, points, triangles);
        for (int32_t k = 0; k < points; ++k) {
            out.Text("");
            out.Double((k % side) * 2.0);
            if (k != shortPoint) {
                out.Double((k / side) * 2.0);
                out.Double(50 + k % 11);
                out.Byte(k % 3 == 0 ? 0 : 1);
                out.Int32(0);
                out.UInt32(0x102030u + static_cast<uint32_t>(k));
            }
            if (k == longPoint)
                out.Int32(77);
            out.WriteRecord(s);
        }
        int32_t n = 0;
        for (int32_t j = 0; j + 1 < side; ++j)
            for (int32_t i = 0; i + 1 < side; ++i) {
                const int32_t a = j * side + i, b = a + 1, c = a + side, d = c + 1;
                for (const std::array<int32_t, 3>& x : {std::array{a, c, d}, std::array{a, d, b}}) {
                    out.Int32(x[0]);
                    out.Int32(x[1]);
                    if (n != shortTriangle)
                        out.Int32(x[2]);
                    else
                        shortLog = "Link error, points " + std::to_string(x[0]) + " " + std::to_string(x[1]) + " -1";
                    if (n == longTriangle)
                        out.Int32(5);
                    out.WriteRecord(s);
                    ++n;
                }
            }
        s.Close();
        arc->Close();
    }
    const TOpened one = Open(path, 1), many = Open(path, 4);
    const TTerrain& a = *one.Set->GetTerrain(0);
    const TTerrain& b = *many.Set->GetTerrain(0);
    ASSERT_EQ(a.PointCount(), points);
    ASSERT_EQ(b.PointCount(), points);
    EXPECT_EQ(a.PointList[shortPoint].FX, (shortPoint % side) * 2.0);
    EXPECT_EQ(a.PointList[shortPoint].FY, 0.0) << "a field the record lacks keeps a new point's value";
    EXPECT_EQ(a.PointList[shortPoint].FColor, 0xFFFFFFu);
    EXPECT_EQ(a.PointList[longPoint].FColor, 0x102030u + longPoint);
    EXPECT_FALSE(a.PointList[3].GetEnabled());
    for (size_t k = 0; k < static_cast<size_t>(points); ++k) {
        const TTerrainPoint &p = a.PointList[k], &q = b.PointList[k];
        ASSERT_EQ(p.FY, q.FY) << k;
        ASSERT_EQ(p.FColor, q.FColor) << k;
        ASSERT_EQ(p.GetEnabled(), q.GetEnabled()) << k;
        ASSERT_EQ(p.GetTriangle(a), q.GetTriangle(b)) << k;
    }
    // The triangle of two corners is dropped and logged; the one of four is kept.
    const std::vector<std::string> expectedLog{shortLog};
    EXPECT_EQ(one.Log, expectedLog);
    EXPECT_EQ(many.Log, expectedLog);
    ASSERT_EQ(a.TriangleCount(), triangles - 1);
    ASSERT_EQ(b.TriangleCount(), triangles - 1);
    for (int32_t i = 0; i < a.TriangleCount(); ++i) {
        ASSERT_EQ(a.TriangleList[static_cast<size_t>(i)].Points, b.TriangleList[static_cast<size_t>(i)].Points) << i;
        ASSERT_LT(a.TriangleList[static_cast<size_t>(i)].Normal.Z, 0) << i;
        ASSERT_EQ(a.TriangleList[static_cast<size_t>(i)].Slope, b.TriangleList[static_cast<size_t>(i)].Slope) << i;
    }
    EXPECT_EQ(a.MaximumSlope, b.MaximumSlope);
    std::filesystem::remove_all(dir);
}

// Points that the triangles of many pieces share, read whole (nothing
// dropped, so no relinking afterwards) in several windows: a hub that every
// triangle of a fan has, and a second hub in every other triangle. Each
// point keeps the last triangle that has it however the pieces linking at
// once interleave.
TEST(TerrainWindowReadRecords, PointsSharedByManyPiecesKeepTheirLastTriangle)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "terrain_window_hubs";
    std::filesystem::create_directories(dir);
    const auto path = dir / "hubs.qzw";
    constexpr int32_t ring = 300000;
    {
        TTerrainSet built;
        TTerrain& t = *built.NewTerrain();
        t.Settings.PointNaming = false;
        for (int32_t k = 0; k < ring + 2; ++k) {
            TTerrainPoint& p = t.NewPoint();
            const double a = k < 2 ? 0 : 2 * M_PI * (k - 2) / ring, r = k == 0 ? 0 : k == 1 ? 1 : 1000;
            p.FX = r * std::cos(a);
            p.FY = r * std::sin(a) + (k == 1 ? 0.5 : 0);
            p.FZ = 100 + (k % 17);
        }
        for (int32_t k = 0; k < ring; ++k)
            t.NewTriangle().Points = {k % 2 == 0 ? 0 : 1, 2 + k, 2 + (k + 1) % ring};
        auto arc = TKesFile::Rewrite(path);
        built.Save(*arc);
        arc->Close();
    }
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}, std::size_t{8}})
        for (int round = 0; round < 2; ++round) {
            const TOpened o = Open(path, threads);
            const TTerrain& t = *o.Set->GetTerrain(0);
            ASSERT_EQ(t.TriangleCount(), ring);
            std::vector<int32_t> last(static_cast<size_t>(t.PointCount()), -1);
            for (const TTerrainTriangle& x : t.TriangleList)
                for (int32_t v : x.Points)
                    last[static_cast<size_t>(v)] = x.Index;
            EXPECT_EQ(last[0], ring - 2);
            EXPECT_EQ(last[1], ring - 1);
            for (int32_t k = 0; k < t.PointCount(); ++k)
                ASSERT_EQ(t.PointList[static_cast<size_t>(k)].GetTriangle(t), last[static_cast<size_t>(k)])
                    << "point " << k << ", " << threads << " threads";
        }
    std::filesystem::remove_all(dir);
}

// A block cut off inside its points, or inside its triangles, of a large
// network: the header counts far more than the block holds. What it holds
// is read, and nothing more: no point or triangle beyond the last record.
TEST(TerrainWindowReadRecords, BlockCutOffAmongManyRecordsKeepsOnlyWhatItHolds)
{
    constexpr int32_t side = 300, points = side * side, triangles = 2 * (side - 1) * (side - 1);
    struct TCase {
        const char* Name;
        int32_t PointsHeld, TrianglesHeld;
    };
    for (const TCase& c : {TCase{"cut among the points", 70001, 0}, TCase{"cut among the triangles", points, 150001}}) {
        SCOPED_TRACE(c.Name);
        const auto dir = std::filesystem::path(::testing::TempDir()) / "terrain_window_cut";
        std::filesystem::create_directories(dir);
        const auto path = dir / "cut.qzw";
        {
            auto arc = TKesFile::Rewrite(path);
            TRecordStream s = TRecordStream::CreateNewMulti(*arc, TerrainBlockName, 0);
            TTerrainRecordOut out;
            terrain_test::WriteTerrainHeader(s, out, points, triangles);
            for (int32_t k = 0; k < c.PointsHeld; ++k) {
                out.Text("");
                out.Double((k % side) * 2.0);
                out.Double((k / side) * 2.0);
                out.Double(50 + k % 11);
                out.Byte(1);
                out.Int32(0);
                out.UInt32(0);
                out.WriteRecord(s);
            }
            int32_t n = 0;
            for (int32_t j = 0; j + 1 < side; ++j)
                for (int32_t i = 0; i + 1 < side; ++i) {
                    const int32_t a = j * side + i, b = a + 1, d = a + side + 1;
                    for (const std::array<int32_t, 3>& x : {std::array{a, a + side, d}, std::array{a, d, b}}) {
                        if (n++ >= c.TrianglesHeld)
                            continue;
                        for (int32_t v : x)
                            out.Int32(v);
                        out.WriteRecord(s);
                    }
                }
            s.Close();
            arc->Close();
        }
        for (const std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
            const TOpened o = Open(path, threads);
            const TTerrain& t = *o.Set->GetTerrain(0);
            ASSERT_EQ(t.PointCount(), c.PointsHeld) << threads << " threads";
            ASSERT_EQ(t.TriangleCount(), c.TrianglesHeld) << threads << " threads";
            EXPECT_EQ(t.PointList.back().Index, c.PointsHeld - 1);
            EXPECT_EQ(t.PointList.back().FX, ((c.PointsHeld - 1) % side) * 2.0);
            if (c.TrianglesHeld > 0) {
                EXPECT_EQ(t.TriangleList.back().Index, c.TrianglesHeld - 1);
                EXPECT_LT(t.TriangleList.back().Normal.Z, 0) << "the last triangle read is ordered";
            }
        }
        std::filesystem::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TerrainWindowRead, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Named" : "Unnamed"; });

}  // namespace
