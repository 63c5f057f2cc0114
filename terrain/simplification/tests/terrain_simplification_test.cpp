#include "terrain/simplification/terrain_simplification.h"
#include "terrain/simplification/terrain_simplification2.h"

#include "terrain/terrain.h"
#include "terrain/terrain_exception.h"
#include "terrain/terrain_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro {
namespace {

namespace ts = terrain_simplification;
namespace ts2 = terrain_simplification2;

struct P {
    double X, Y, Z = 0;
};

std::unique_ptr<TTerrain> Points(const std::vector<P>& pts)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    for (const P& p : pts) {
        TTerrainPoint& q = t->NewPoint();
        q.FX = p.X;
        q.FY = p.Y;
        q.FZ = p.Z;
    }
    return t;
}

std::vector<bool> Marks(const ts::TTerrainSimplify& s)
{
    std::vector<bool> m;
    for (const auto& p : s.Points) m.push_back(p.Marked);
    return m;
}

void Square(simplify_core::TTerrainSimplifyBoundary& b, double x0, double y0, double x1, double y1)
{
    b.AddVertex(x0, y0);
    b.AddVertex(x1, y0);
    b.AddVertex(x1, y1);
    b.AddVertex(x0, y1);
}

TEST(TerrainSimplify, DefaultsOfBothVariants)
{
    const ts::TTerrainSimplifyOptions a;
    EXPECT_EQ(a.Shape, ts::ssSphere);
    EXPECT_EQ(a.SphereRadius, 10.0);
    EXPECT_EQ(a.CylinderRadius, 10.0);
    EXPECT_EQ(a.CylinderHeight, 1.0);
    EXPECT_EQ(a.MetricThreshold, 50.0);
    EXPECT_TRUE(a.PreserveLinePoints);
    EXPECT_FALSE(a.UseMetric);
    const ts2::TTerrainSimplifyOptions b;
    EXPECT_EQ(b.SphereRadius, 1.0);
    EXPECT_EQ(b.CylinderRadius, 1.0);
    EXPECT_EQ(b.CylinderHeight, 0.1);
    EXPECT_EQ(b.MetricThreshold, 50.0);
}

TEST(TerrainSimplify, TheLowerIndexSurvivesAndTheSolidsBorderEliminates)
{
    struct TCase {
        const char* Name;
        std::vector<P> Pts;
        simplify_core::TTerrainSimplifyShape Shape;
        std::vector<bool> Marked;
    };
    const std::vector<TCase> cases = {
        {"same place", {{5, 5, 1}, {5, 5, 1}}, ts::ssSphere, {false, true}},
        // 3-4-12 is 13 in space: exactly at radius 13 eliminated, just beyond kept.
        {"sphere border", {{0, 0, 0}, {3, 4, 12}}, ts::ssSphere, {false, true}},
        {"beyond the sphere", {{0, 0, 0}, {3, 4, 12.001}}, ts::ssSphere, {false, false}},
        // Cylinder of radius 10: plan 10 away and exactly 1 higher goes.
        {"cylinder border", {{0, 0, 0}, {10, 0, 1}}, ts::ssCylinder, {false, true}},
        {"cylinder too high", {{0, 0, 0}, {1, 0, 1.0001}}, ts::ssCylinder, {false, false}},
        // An eliminated point is no centre: 0 takes 1, 1 would have taken 2.
        {"marked is no centre", {{0, 0, 0}, {8, 0, 0}, {16, 0, 0}}, ts::ssSphere, {false, true, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto t = Points(c.Pts);
        ts::TTerrainSimplify s;
        s.Initialize(*t);
        s.Options.Shape = c.Shape;
        s.Options.SphereRadius = c.Shape == ts::ssSphere && std::string(c.Name).find("sphere") != std::string::npos ? 13 : 10;
        ASSERT_TRUE(s.Simplify());
        EXPECT_EQ(Marks(s), c.Marked);
        EXPECT_EQ(s.PointsMarked, static_cast<int32_t>(std::count(c.Marked.begin(), c.Marked.end(), true)));
    }
}

TEST(TerrainSimplify, BoundariesLockAndInconsistentLevelsRefuseTheRun)
{
    // Pairs 1 apart: in each pair the second goes when both take part.
    std::vector<P> pts;
    for (double x : {0.0, 20.0, 40.0}) {
        pts.push_back({x, 0, 0});
        pts.push_back({x + 1, 0, 0});
    }
    auto t = Points(pts);
    {
        ts::TTerrainSimplify s;
        s.Initialize(*t);
        Square(s.NewBoundary(false), 15, -5, 25, 5);  // the middle pair locked
        ASSERT_TRUE(s.Simplify());
        EXPECT_TRUE(s.IncludedByDefault);
        EXPECT_EQ(Marks(s), (std::vector<bool>{false, true, false, false, false, true}));
        EXPECT_EQ(s.PointsIncluded, 4);
    }
    {
        ts::TTerrainSimplify s;
        s.Initialize(*t);
        Square(s.NewBoundary(true), -5, -5, 30, 5);   // only the first two pairs take part
        Square(s.NewBoundary(false), 15, -3, 25, 3);  // with a hole over the middle pair
        ASSERT_TRUE(s.Simplify());
        EXPECT_FALSE(s.IncludedByDefault);
        EXPECT_EQ(Marks(s), (std::vector<bool>{false, true, false, false, false, false}));
    }
    {
        ts::TTerrainSimplify s;
        s.Initialize(*t);
        ASSERT_TRUE(s.Simplify());
        Square(s.NewBoundary(true), -5, -5, 10, 5);
        Square(s.NewBoundary(false), 15, -5, 25, 5);  // same level, other inclusion
        const auto before = Marks(s);
        EXPECT_FALSE(s.Simplify());
        EXPECT_EQ(Marks(s), before);  // flags keep their earlier values
    }
}

TEST(TerrainSimplify, LinePointsAndRoadDistanceLockPoints)
{
    auto t = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    TTerrainLine& a = t->NewLine(pobBreakline);
    a.POBPointList = {1, 3};
    TTerrainLine& b = t->NewLine(pobBreakline);
    b.POBPointList = {1, 2};  // point 1 on two lines
    ts::TTerrainSimplify s;
    s.Initialize(*t);
    ASSERT_TRUE(s.Simplify());
    EXPECT_EQ(Marks(s), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(s.PointsIncluded, 1);
    // Without line preservation, the road distance: exactly at the threshold locked.
    s.Options.PreserveLinePoints = false;
    s.Options.UseMetric = true;
    s.Options.MetricThreshold = 50;
    for (int i = 0; i < 4; ++i) s.Points[static_cast<size_t>(i)].Metric = 100;
    s.Points[1].Metric = 50;
    ASSERT_TRUE(s.Simplify());
    EXPECT_EQ(Marks(s), (std::vector<bool>{false, false, true, true}));
    s.Options.UseMetric = false;  // the distances are then ignored
    ASSERT_TRUE(s.Simplify());
    EXPECT_EQ(Marks(s), (std::vector<bool>{false, true, true, true}));
    // The commit deletes the eliminated points.
    s.ExportResults();
    EXPECT_EQ(t->PointCount(), 1);
}

// A points file of this test, removed at its end.
struct TFile {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("vialtro-points-" + std::to_string(::getpid()) + ".txt");
    explicit TFile(const std::string& text) { std::ofstream(Path, std::ios::binary) << text; }
    ~TFile() { std::filesystem::remove(Path); }
};

// A saving run over the file fails at that line, with a message that says
// so, and adds no point.
void ExpectRunFailsAt(const char* Text, int32_t Line, const std::string& Says)
{
    SCOPED_TRACE(Text);
    TFile f(Text);
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    ts2::TTerrainSimplify s;
    s.InitializeFromFile(f.Path.string(), &t);
    try {
        s.Run(true);
        ADD_FAILURE() << "no error";
    } catch (const EPointsFileError& e) {
        EXPECT_EQ(e.Line, Line);
        EXPECT_NE(std::string(e.what()).find(Says), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.PointCount(), 0);
}

TEST(TerrainSimplifyFile, BadLinesAreReportedWithTheirNumberBeforeAnyPointIsSaved)
{
    const struct {
        const char* Text;
        int32_t Line;
    } cases[] = {
        {"1 2 3\n4 5\n", 2},               // short line
        {"1 2 3\n\n4 5 x\n", 3},           // not a number (blank line passed over)
        {"1 2 nan\n", 1},                  // NaN
        {"1  2 3\n", 1},                   // an empty field: delimiters are not merged
        {"1 2 3\r\n4 5 inf\r\n", 2},       // infinity
        {"1 2 3\n4 5 -1e300\n", 2},       // a height no ground has
        {"1 2 100000.01\n", 1},           // just beyond the heights' range
    };
    for (const auto& c : cases)
        ExpectRunFailsAt(c.Text, c.Line, std::to_string(c.Line));
    // A missing file and an empty one.
    TTerrain t(nullptr);
    ts2::TTerrainSimplify s;
    s.InitializeFromFile("/nonexistent/points.txt", &t);
    EXPECT_THROW(s.Run(true), EPointsFileError);
    TFile empty("");
    s.InitializeFromFile(empty.Path.string(), &t);
    s.Run(true);
    EXPECT_EQ(s.PointsTotal, 0);
    EXPECT_EQ(t.PointCount(), 0);
}

// A plan position the grid of the points cannot index (X 2.2e31 made the
// grid raise "Item outside grid" out of the run) is refused at the scan,
// like a bad line: the run fails naming the line, nothing is saved. The
// range's bound itself is a position.
TEST(TerrainSimplifyFile, PositionsOutsideTheProjectRangeAreRefusedWithTheirLine)
{
    const struct {
        const char* Text;
        int32_t Line;
    } cases[] = {
        {"100.0 200.0 10.5\n2.2e31 200.1 10.6\n", 2},
        {"1 2 3\n4 -1e10 5\n", 2},
        {"1000000000.5 0 0\n", 1},
        {"0 -1e300 0\n1 1 1\n", 1},
        {"1 2 3\n4 5 6\n-1.7976931348623157e308 0 0\n", 3},
    };
    for (const auto& c : cases)
        ExpectRunFailsAt(c.Text, c.Line, "1e9");
    TFile bound("1000000000 -1000000000 5\n-1000000000 1000000000 100000\n");
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    ts2::TTerrainSimplify s;
    s.InitializeFromFile(bound.Path.string(), &t);
    s.Run(true);
    EXPECT_EQ(t.PointCount(), 2);
}

// The terrain-driven simplifier meets the same positions in a terrain
// (loaded, or made before the imports refused them): it refuses the
// terrain, naming the point, before it builds anything.
TEST(TerrainSimplify, ATerrainWithAPositionOutsideTheProjectRangeIsRefused)
{
    for (const double x : {2.2e31, -1e9 - 1, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        auto t = Points({{0, 0}, {1, 1}, {x, 2}});
        ts::TTerrainSimplify s;
        try {
            s.Initialize(*t);
            ADD_FAILURE() << "no error";
        } catch (const ETerrainException& e) {
            EXPECT_NE(std::string(e.what()).find('3'), std::string::npos) << e.what();
        }
        EXPECT_EQ(s.Terrain, nullptr);
        EXPECT_EQ(t->PointCount(), 3);
        EXPECT_EQ(t->GetPoint(2).FX, x);
    }
    auto t = Points({{0, 0}, {1e9, -1e9}});
    ts::TTerrainSimplify s;
    s.Initialize(*t);
    EXPECT_TRUE(s.Simplify());
    EXPECT_EQ(s.PointsMarked, 0);
}

TEST(TerrainSimplifyFile, SavingAppendsTheKeptPointsInFileOrder)
{
    TFile f("10,0,5\n10.5,0,5\n20,0,5\n20.2,0,9\n");
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    ts2::TTerrainSimplify s;
    s.Format.Delimiter = ',';
    s.InitializeFromFile(f.Path.string(), &t);
    std::vector<std::string> slices;
    s.SliceStatus = [&](const std::string& v) { slices.push_back(v); };
    s.Run(false);  // a preview saves nothing
    EXPECT_EQ(t.PointCount(), 0);
    EXPECT_EQ(s.PointsTotal, 4);
    EXPECT_EQ(s.PointsMarked, 1);  // 10.5 is within 1 of 10; 20.2 is 4 higher
    s.Run(true);
    ASSERT_EQ(t.PointCount(), 3);
    EXPECT_EQ(t.GetPoint(0).FX, 10);
    EXPECT_EQ(t.GetPoint(1).FX, 20);
    EXPECT_EQ(t.GetPoint(2).FX, 20.2);
    EXPECT_EQ(t.GetPoint(2).FLayer, t.GetLayer(0));
    EXPECT_EQ(slices, (std::vector<std::string>{"1 / 1", "1 / 1"}));
}

TEST(TerrainSimplifyFile, SlicesAreAssignedByIndexAndKeepTheLargestX)
{
    ts2::TScanResult scan;
    scan.Lines = 10000000;  // 3 slices
    scan.MinX = 0;
    scan.MaxX = 10;
    const int32_t slices = 3;
    const double w = 10.0 / 10000000 * PointsPerSlice;  // 4
    EXPECT_EQ(ts2::TTerrainSimplify::SliceOf(0, scan, slices), 0);
    EXPECT_EQ(ts2::TTerrainSimplify::SliceOf(w, scan, slices), 1);  // the upper bound belongs to the next slice
    EXPECT_EQ(ts2::TTerrainSimplify::SliceOf(2 * w - 1e-9, scan, slices), 1);
    EXPECT_EQ(ts2::TTerrainSimplify::SliceOf(10, scan, slices), 2);  // the largest X, in the last slice
    EXPECT_EQ(ts2::TTerrainSimplify::SliceOf(9.9999, scan, 1), 0);
}

}  // namespace
}  // namespace vialtro
