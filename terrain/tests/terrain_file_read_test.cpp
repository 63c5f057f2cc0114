// Reading a terrain record fills its lists in place and relinks in fewer
// passes than building the same terrain point by point does. A loaded
// terrain must still be exactly what that long way gives: the same points,
// side lists, triangle order and normals, edges, lines and extents, for a
// whole record with holes, broken triangles and dropped points, and for the
// same record cut short anywhere.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "document/kes_file.h"
#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct TSourcePoint {
    double X, Y, Z;
    std::string Name{};
    bool Enabled = true;
    uint32_t Color = 0xFFFFFF;
};

struct TSource {
    std::vector<TSourcePoint> Points;
    std::vector<std::array<int32_t, 3>> Triangles;
    std::vector<std::vector<int32_t>> Lines;
};

// A 6 x 6 grid with a holed cell and a gap along one edge of the grid. In
// the list: a point without a finite X before grid point 10, one without a
// finite Z before grid point 19 (so the later indexes move), and these
// triangles besides the cells': one counter-clockwise, one repeated (its
// edges then name a third triangle), a collinear one, one naming the
// non-finite point and one naming no point. A breakline runs through the
// non-finite point.
TSource HoledNetwork()
{
    TSource s;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<int32_t> at;  // grid point -> list index
    for (int32_t g = 0; g < 36; ++g) {
        if (g == 10)
            s.Points.push_back({nan, 5, 100});
        if (g == 19)
            s.Points.push_back({7, 7, inf});
        const int32_t i = g % 6, j = g / 6;
        TSourcePoint p{476000.0 + i * 10.0 + 0.37 * j, 4205000.0 + j * 10.0 - 0.21 * i, 100.0 + (i * 7 + j * 3) % 11};
        if (g % 5 == 0)
            p.Name = "Σ" + std::to_string(g);
        p.Enabled = g != 8;
        p.Color = 0x102030u + static_cast<uint32_t>(g);
        at.push_back(static_cast<int32_t>(s.Points.size()));
        s.Points.push_back(p);
    }
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 5; ++i) {
            if ((i == 2 && j == 2) || (i == 4 && j == 0))
                continue;
            const int32_t a = at[j * 6 + i], b = at[j * 6 + i + 1], c = at[(j + 1) * 6 + i], d = at[(j + 1) * 6 + i + 1];
            if (i == 1 && j == 3)
                s.Triangles.push_back({a, d, c});  // counter-clockwise
            else
                s.Triangles.push_back({a, c, d});
            s.Triangles.push_back({a, d, b});
            if (i == 3 && j == 1)
                s.Triangles.push_back({a, d, b});  // repeated
        }
    s.Triangles.push_back({at[0], at[1], at[2]});  // collinear
    s.Triangles.push_back({at[0], 10, at[6]});     // the non-finite point
    s.Triangles.push_back({at[0], at[1], 999});    // no such point
    s.Lines.push_back({at[7], 10, at[13], at[14]});
    s.Lines.push_back({at[20], 20, at[26]});
    return s;
}

TTerrainPoint& AddPoint(TTerrain& t, const TSourcePoint& p)
{
    TTerrainPoint& q = t.NewPoint();
    q.FX = p.X;
    q.FY = p.Y;
    q.FZ = p.Z;
    q.FName = p.Name;
    q.SetEnabled(p.Enabled);
    q.FColor = p.Color;
    return q;
}

// The source in a terrain as it stands (nothing relinked): what a save
// writes.
void FillUnlinked(TTerrain& t, const TSource& s)
{
    t.Settings.PointNaming = false;
    for (const TSourcePoint& p : s.Points)
        AddPoint(t, p);
    for (const auto& v : s.Triangles)
        t.NewTriangle().Points = v;
    for (const auto& l : s.Lines)
        t.NewLine(pobBreakline).POBPointList = l;
}

std::unique_ptr<TTerrain> Unlinked(const TSource& s)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    FillUnlinked(*t, s);
    return t;
}

// The terrain the reader must give for the source: the points with finite
// coordinates, added one by one, the triangles and line vertices that name
// them, then every relinking pass of its own.
std::unique_ptr<TTerrain> TheLongWay(const TSource& s)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->Settings.PointNaming = false;
    std::vector<int32_t> index;
    for (const TSourcePoint& p : s.Points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
            index.push_back(-1);
            continue;
        }
        index.push_back(AddPoint(*t, p).Index);
    }
    auto mapped = [&](int32_t v) { return v >= 0 && v < static_cast<int32_t>(index.size()) ? index[static_cast<size_t>(v)] : -1; };
    for (const auto& v : s.Triangles) {
        const int32_t a = mapped(v[0]), b = mapped(v[1]), c = mapped(v[2]);
        if (a >= 0 && b >= 0 && c >= 0)
            t->NewTriangle().Points = {a, b, c};
    }
    for (const auto& l : s.Lines) {
        TTerrainLine& line = t->NewLine(pobBreakline);
        for (int32_t v : l)
            if (mapped(v) >= 0)
                line.POBPointList.push_back(mapped(v));
    }
    t->SetVertexOrder();
    t->LinkTriangles();
    t->LinkPointsToTriangles();
    t->LinkPointsToLines();
    t->CalculateExtents();
    t->GenerateNormals();
    return t;
}

// What a loaded terrain holds, as a source again (its triangles as
// ordered).
TSource SourceOf(const TTerrain& t)
{
    TSource s;
    for (const TTerrainPoint& p : t.PointList)
        s.Points.push_back({p.FX, p.FY, p.FZ, p.FName, p.GetEnabled(), p.FColor});
    for (const TTerrainTriangle& x : t.TriangleList)
        s.Triangles.push_back(x.Points);
    for (const TTerrainLine& l : t.POBList)
        s.Lines.push_back(l.POBPointList);
    return s;
}

// Every triangle's edges k = 0, 1, 2 from Points[k] to Points[k + 1]: the
// reversed pair's edge takes the triangle as its second side, otherwise a
// new edge, which the pair then names.
void ExpectEdgesByTheRule(const TTerrain& t)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> pairs;
    std::vector<TTerrainTriangleEdge> edges;
    for (const TTerrainTriangle& x : t.TriangleList)
        for (size_t k = 0; k < 3; ++k) {
            const int32_t a = x.Points[k], b = x.Points[(k + 1) % 3];
            int32_t e;
            if (auto it = pairs.find({b, a}); it != pairs.end()) {
                e = it->second;
                edges[static_cast<size_t>(e)].Triangles[1] = x.Index;
            } else {
                e = static_cast<int32_t>(edges.size());
                TTerrainTriangleEdge& edge = edges.emplace_back();
                edge.Index = e;
                edge.Points = {a, b};
                edge.Triangles = {x.Index, -1};
                pairs[{a, b}] = e;
            }
            ASSERT_EQ(t.LinesOf(x)[k], e) << "triangle " << x.Index << " side " << k;
        }
    ASSERT_EQ(t.TriangleLineCount(), static_cast<int32_t>(edges.size()));
    for (size_t e = 0; e < edges.size(); ++e) {
        EXPECT_EQ(t.TriangleEdges()[e].Index, edges[e].Index);
        EXPECT_EQ(t.TriangleEdges()[e].Points, edges[e].Points) << "edge " << e;
        EXPECT_EQ(t.TriangleEdges()[e].Triangles, edges[e].Triangles) << "edge " << e;
    }
}

void ExpectSameTerrain(const TTerrain& got, const TTerrain& want)
{
    ASSERT_EQ(got.PointCount(), want.PointCount());
    for (size_t i = 0; i < want.PointList.size(); ++i) {
        const TTerrainPoint &g = got.PointList[i], &w = want.PointList[i];
        EXPECT_EQ(g.Index, w.Index);
        EXPECT_EQ(g.FName, w.FName);
        EXPECT_EQ(g.FX, w.FX);
        EXPECT_EQ(g.FY, w.FY);
        EXPECT_EQ(g.FZ, w.FZ);
        EXPECT_EQ(g.FColor, w.FColor);
        EXPECT_EQ(g.GetEnabled(), w.GetEnabled()) << "point " << i;
    }
    ASSERT_EQ(got.PointPOBData.size(), want.PointPOBData.size());
    for (size_t i = 0; i < want.PointPOBData.size(); ++i) {
        EXPECT_EQ(got.PointPOBData[i].Line, want.PointPOBData[i].Line) << "point " << i;
        EXPECT_EQ(got.PointPOBData[i].Segment, want.PointPOBData[i].Segment) << "point " << i;
    }
    ASSERT_TRUE(got.PointTriangleData && want.PointTriangleData);
    ASSERT_EQ(got.PointTriangleData->Count(), want.PointTriangleData->Count());
    for (int32_t i = 0; i < want.PointCount(); ++i)
        EXPECT_EQ(got.PointTriangleData->Items(i)->Triangle, want.PointTriangleData->Items(i)->Triangle);

    ASSERT_EQ(got.TriangleCount(), want.TriangleCount());
    for (size_t i = 0; i < want.TriangleList.size(); ++i) {
        const TTerrainTriangle &g = got.TriangleList[i], &w = want.TriangleList[i];
        EXPECT_EQ(g.Index, w.Index);
        EXPECT_EQ(g.Points, w.Points) << "triangle " << i;
        EXPECT_EQ(got.LinesOf(g), want.LinesOf(w)) << "triangle " << i;
        EXPECT_EQ(g.Normal.X, w.Normal.X);
        EXPECT_EQ(g.Normal.Y, w.Normal.Y);
        EXPECT_EQ(g.Normal.Z, w.Normal.Z);
        EXPECT_EQ(g.Slope, w.Slope) << "triangle " << i;
    }
    ASSERT_EQ(got.TriangleLineCount(), want.TriangleLineCount());
    for (size_t e = 0; e < want.TriangleEdges().size(); ++e) {
        EXPECT_EQ(got.TriangleEdges()[e].Points, want.TriangleEdges()[e].Points) << "edge " << e;
        EXPECT_EQ(got.TriangleEdges()[e].Triangles, want.TriangleEdges()[e].Triangles) << "edge " << e;
    }
    ASSERT_EQ(got.POBCount(), want.POBCount());
    for (size_t l = 0; l < want.POBList.size(); ++l)
        EXPECT_EQ(got.POBList[l].POBPointList, want.POBList[l].POBPointList);

    EXPECT_EQ(got.ValidExtentsPosition, want.ValidExtentsPosition);
    EXPECT_EQ(got.MinimumX, want.MinimumX);
    EXPECT_EQ(got.MinimumY, want.MinimumY);
    EXPECT_EQ(got.MinimumZ, want.MinimumZ);
    EXPECT_EQ(got.MaximumX, want.MaximumX);
    EXPECT_EQ(got.MaximumY, want.MaximumY);
    EXPECT_EQ(got.MaximumZ, want.MaximumZ);
    EXPECT_EQ(got.ValidExtentsSlope, want.ValidExtentsSlope);
    EXPECT_EQ(got.MinimumSlope, want.MinimumSlope);
    EXPECT_EQ(got.MaximumSlope, want.MaximumSlope);
}

}  // namespace

TEST(TerrainFileRead, AHoledBrokenNetworkLoadsAsBuiltPointByPointAndRelinkedInFull)
{
    const TSource source = HoledNetwork();
    const auto want = TheLongWay(source);
    ASSERT_EQ(want->PointCount(), 36);
    ExpectEdgesByTheRule(*want);

    // The memory form.
    {
        auto saved = Unlinked(source);
        saved->UsingMemoryStream = true;
        TMemoryStream m;
        saved->SaveToStream(m);
        m.SetPosition(0);
        TTerrain got(nullptr);
        got.UsingMemoryStream = true;
        EXPECT_TRUE(got.ReadTerrainRecord(m));
        ExpectSameTerrain(got, *want);
        ExpectEdgesByTheRule(got);
    }
    // The project file.
    {
        const auto path = std::filesystem::path(::testing::TempDir()) / "terrain_file_read_holed.qzw";
        TTerrainSet set;
        FillUnlinked(*set.NewTerrain(), source);
        {
            auto arc = TKesFile::Rewrite(path);
            set.Save(*arc);
            arc->Close();
        }
        TTerrainSet loaded;
        auto arc = TKesFile::CreateRead(path);
        loaded.Load(*arc);
        ExpectSameTerrain(*loaded.GetTerrain(0), *want);
        std::filesystem::remove(path);
    }
}

TEST(TerrainFileRead, ARecordCutShortAnywhereLoadsAsItsPartBuiltTheLongWay)
{
    const TSource source = HoledNetwork();
    auto saved = Unlinked(source);
    saved->UsingMemoryStream = true;
    TMemoryStream whole;
    saved->SaveToStream(whole);
    const int64_t size = whole.Size();
    int32_t withTriangles = 0;
    for (int64_t cut = 0; cut <= size; cut += (cut < 200 || cut > size - 200) ? 1 : 13) {
        TMemoryStream m;
        m.Write(whole.Memory(), static_cast<int32_t>(cut));
        m.SetPosition(0);
        TTerrain got(nullptr);
        got.UsingMemoryStream = true;
        const bool complete = got.ReadTerrainRecord(m);
        if (cut == size) {
            EXPECT_TRUE(complete);
        }
        // Cut inside the header's four counts: no terrain, and not read whole.
        if (cut < 16) {
            EXPECT_FALSE(complete) << "cut at " << cut;
        }
        if (got.TriangleCount() > 0)
            ++withTriangles;
        const auto want = TheLongWay(SourceOf(got));
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(size));
        ExpectSameTerrain(got, *want);
        ExpectEdgesByTheRule(got);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(withTriangles, 10) << "cuts among the triangles and the lines";
}
