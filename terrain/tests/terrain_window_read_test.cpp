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
#include "platform/work_pieces.h"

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

// Points in two layers, some named, a few with a non-finite coordinate; two
// triangles per cell, a few naming a point beyond the list.
void Build(TTerrainSet& set)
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
            if (k % 9 == 0)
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
        if (line.find("Link error") != std::string::npos || line.find("dropped") != std::string::npos)
            lines.push_back(line.substr(line.find(line.find("Link error") != std::string::npos ? "Link error" : "Terrain")));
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

TEST(TerrainWindowRead, DamagedRecordsAreDroppedAndLoggedInOrderOnAnyNumberOfThreads)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "terrain_window_read";
    std::filesystem::create_directories(dir);
    const auto path = dir / "large.qzw";
    TTerrainSet built;
    Build(built);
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

}  // namespace
