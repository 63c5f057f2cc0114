#include "terrain/clipping/terrain_clip.h"

#include "terrain/clipping/tests/clip_test_support.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using clip_test::Lattice;
using terrain_test::GridNetwork;
using terrain_test::LinksConsistent;
using terrain_test::SignedArea2;

double Z(double x, double y) { return clip_test::PlaneZ(x, y); }

polyra::vcTVector3 V(double x, double y, double z = 0)
{
    polyra::vcTVector3 v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    return v;
}

void Polygon(const std::vector<std::pair<double, double>>& pts, int32_t orientation, bool planeHeights = true)
{
    ClearClipPolygon();
    for (const auto& [x, y] : pts) AddClipPolygonVertex(V(x, y, planeHeights ? Z(x, y) : 0), 0);
    CloseClipPolygon(orientation);
}

double PlanArea(const TTerrain& t)
{
    double a = 0;
    for (int32_t i = 0; i < t.TriangleCount(); ++i) a += std::abs(SignedArea2(t, i)) / 2;
    return a;
}

std::unique_ptr<TTerrain> Clip(TTerrain& source, std::vector<int32_t>* steps = nullptr, int32_t* anomalies = nullptr)
{
    auto target = std::make_unique<TTerrain>(nullptr);
    target->CurrentLayer = target->NewLayer();
    TProgressCallback cb;
    if (steps)
        cb = [steps](int32_t i, int32_t n) {
            EXPECT_EQ(n, 21);
            steps->push_back(i);
        };
    const int32_t a = ClipTerrainAgainstPolygon(source, *target, cb);
    if (anomalies) *anomalies = a;
    return target;
}

// Its corners lie on no triangle edge.
const std::vector<std::pair<double, double>> Square = {{2.5, 2.25}, {7.5, 2.25}, {7.5, 7.25}, {2.5, 7.25}};

TEST(TerrainClip, OrientationOneMakesThePolygonCounterClockwiseAndMinusOneClockwise)
{
    // Given clockwise, with a repeated closing vertex (twice) that is dropped.
    Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 1e-8}, {0, 0}}, 1);
    ASSERT_EQ(ClipPolygonVertexCount(), 4);
    double a = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const auto p = ClipPolygonVertex(i), q = ClipPolygonVertex((i + 1) % 4);
        a += p.X * q.Y - q.X * p.Y;
    }
    EXPECT_GT(a, 0);
    Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1);
    a = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const auto p = ClipPolygonVertex(i), q = ClipPolygonVertex((i + 1) % 4);
        a += p.X * q.Y - q.X * p.Y;
    }
    EXPECT_LT(a, 0);
    // Any other orientation keeps the order.
    Polygon({{0, 0}, {1, 0}, {1, 1}}, 0);
    EXPECT_EQ(ClipPolygonVertex(1).X, 1);
    EXPECT_EQ(ClipPolygonVertex(1).Y, 0);
    ClearClipPolygon();
}

TEST(TerrainClip, OrientationOneKeepsTheOutsideAndMinusOneTheInsideWithExactAreas)
{
    auto src = Lattice();
    for (int32_t orientation : {1, -1}) {
        SCOPED_TRACE(orientation);
        Polygon(Square, orientation);
        int32_t anomalies = -1;
        auto out = Clip(*src, nullptr, &anomalies);
        EXPECT_EQ(anomalies, 0);
        EXPECT_NEAR(PlanArea(*out), orientation == 1 ? 75.0 : 25.0, 1e-9);
        EXPECT_TRUE(LinksConsistent(*out));
        for (int32_t i = 0; i < out->TriangleCount(); ++i) EXPECT_LT(SignedArea2(*out, i), 0) << "clockwise " << i;
        for (const TTerrainPoint& p : out->PointList) {
            EXPECT_NEAR(p.FZ, Z(p.FX, p.FY), 1e-9) << p.FName;
            const bool inside = p.FX > 2.5 + 1e-9 && p.FX < 7.5 - 1e-9 && p.FY > 2.25 + 1e-9 && p.FY < 7.25 - 1e-9;
            const bool outside = p.FX < 2.5 - 1e-9 || p.FX > 7.5 + 1e-9 || p.FY < 2.25 - 1e-9 || p.FY > 7.25 + 1e-9;
            EXPECT_FALSE(orientation == 1 ? inside : outside) << p.FName << " " << p.FX << " " << p.FY;
        }
    }
}

TEST(TerrainClip, AManyVertexPolygonLosesNoCrossingInTheEdgeIndex)
{
    // A 500-gon in the middle: the kept area is the square less the polygon.
    auto src = Lattice();
    std::vector<std::pair<double, double>> ring;
    double area = 0;
    const int32_t n = 500;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n + 0.001;
        ring.emplace_back(5.03 + 3.3 * std::cos(a), 4.97 + 2.9 * std::sin(a));
    }
    for (int32_t i = 0; i < n; ++i) {
        const auto& p = ring[static_cast<size_t>(i)];
        const auto& q = ring[static_cast<size_t>((i + 1) % n)];
        area += (p.first * q.second - q.first * p.second) / 2;
    }
    for (int32_t orientation : {1, -1}) {
        Polygon(ring, orientation);
        int32_t anomalies = -1;
        auto out = Clip(*src, nullptr, &anomalies);
        EXPECT_EQ(anomalies, 0);
        EXPECT_NEAR(PlanArea(*out), orientation == 1 ? 100 - area : area, 1e-9);
        EXPECT_TRUE(LinksConsistent(*out));
    }
}

TEST(TerrainClip, UncrossedTrianglesAreCopiedOrDroppedWhole)
{
    // The polygon runs along no triangle: a hole of cells 3..6 whose
    // triangles lie wholly inside disappear, those outside stay unchanged.
    auto src = Lattice();
    Polygon({{3.5, 3.25}, {6.5, 3.25}, {6.5, 6.25}, {3.5, 6.25}}, 1);
    auto out = Clip(*src);
        std::set<std::array<std::string, 3>> kept;
    for (const TTerrainTriangle& t : out->TriangleList) {
        std::array<std::string, 3> n;
        bool plain = true;
        for (int k = 0; k < 3; ++k) {
            n[static_cast<size_t>(k)] = out->PointList[static_cast<size_t>(t.Points[static_cast<size_t>(k)])].FName;
            if (n[static_cast<size_t>(k)].starts_with("(")) plain = false;
        }
        if (plain) kept.insert(n);
    }
    // Cells wholly outside [3, 7]^2 keep both triangles (100 - 16 cells),
    // and the upper-left triangle of cell (3, 6) lies above the polygon.
    EXPECT_EQ(kept.size(), 2u * (100 - 16) + 1);
    EXPECT_NEAR(PlanArea(*out), 100 - 9, 1e-9);
}

TEST(TerrainClip, ProgressRunsBeforeEachStageOfThePlainRunAndNeverTwelve)
{
    auto src = Lattice();
    Polygon(Square, 1);
    std::vector<int32_t> steps;
    Clip(*src, &steps);
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 7, 15, 16, 18, 19, 20}));
    // An unassigned callback reports nothing and the run still works.
    Polygon(Square, 1);
    EXPECT_GT(Clip(*src)->TriangleCount(), 0);
}

TEST(TerrainClip, NewPointsAreNamedByKindAndWorkingIndex)
{
    auto src = Lattice();
    src->GetPoint(0).FName = "A0";
    // A triangle polygon with one vertex inside a cell.
    Polygon({{2.5, 2.25}, {7.5, 2.25}, {5.2, 7.3}}, -1);
    auto out = Clip(*src);
    // Working vertices: 121 terrain points, the 3 clip vertices (121..123),
    // then the crossings from 124 on.
    std::set<std::string> names;
    for (const TTerrainPoint& p : out->PointList) names.insert(p.FName);
    EXPECT_TRUE(names.count("(C121)") && names.count("(C122)") && names.count("(C123)"));
    EXPECT_TRUE(names.count("(I124)"));
    for (const std::string& n : names)
        if (n.starts_with("(I")) {
            EXPECT_GE(std::stoi(n.substr(2)), 124) << n;
        }
    EXPECT_FALSE(names.count("A0"));  // point 0 lies outside the kept inside
}

TEST(TerrainClip, AnUnusedSourcePointIsCopiedAndAClipVertexOnlyAsATriangleCorner)
{
    auto src = Lattice();
    TTerrainPoint& lone = src->NewPoint();  // no triangle uses it
    lone.FX = 20;
    lone.FY = 20;
    lone.FName = "lone";
    lone.SetEnabled(false);
    // A polygon with a vertex outside the terrain: that vertex is no corner.
    Polygon({{2.5, 2.25}, {7.5, 2.25}, {30, 5}, {7.5, 7.25}, {2.5, 7.25}}, 1);
    auto out = Clip(*src);
    bool found = false;
    for (const TTerrainPoint& p : out->PointList) {
        if (p.FName == "lone") {
            found = true;
            EXPECT_FALSE(p.GetEnabled());
        }
        EXPECT_NE(p.FName, "(C124)");  // the far vertex (working 121 + 2 + 1)
    }
    EXPECT_TRUE(found);
}

TEST(TerrainClip, LinesKeepTheirKindOutsideAndBecomeBreaklinesWhenCut)
{
    auto src = Lattice();
    // A perimeter far from the polygon, an oasis that it cuts, and a
    // breakline along lattice row y = 5 that it crosses on triangle edges.
    TTerrainLine& per = src->NewLine(pobPerimeter);
    for (int32_t p : {0, 10, 120, 110}) per.POBPointList.push_back(p);
    TTerrainLine& oasis = src->NewLine(pobOasis);
    for (int32_t p : {12, 18, 84, 78}) oasis.POBPointList.push_back(p);  // (1,1) (7,1) (7,7) (1,7)
    TTerrainLine& brk = src->NewLine(pobBreakline);
    for (int32_t p : {55, 60, 65}) brk.POBPointList.push_back(p);  // (0,5) (5,5) (10,5)
    Polygon(Square, 1);
    auto out = Clip(*src);
    ASSERT_GE(out->POBCount(), 4);
    const TTerrainLine& p0 = out->GetLine(0);
    EXPECT_EQ(p0.FPOBType, pobPerimeter);
    ASSERT_EQ(p0.Count(), 4);
    for (int k = 0; k < 4; ++k) {
        const TTerrainPoint& q = out->GetPoint(p0.POBPointList[static_cast<size_t>(k)]);
        const double ex[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        EXPECT_EQ(q.FX, ex[k][0]);
        EXPECT_EQ(q.FY, ex[k][1]);
    }
    int breaklines = 0;
    for (int32_t i = 1; i < out->POBCount(); ++i) {
        const TTerrainLine& l = out->GetLine(i);
        EXPECT_EQ(l.FPOBType, pobBreakline);
        ++breaklines;
        // Every cut run begins or ends on the polygon.
        const TTerrainPoint& a = out->GetPoint(l.POBPointList.front());
        const TTerrainPoint& b = out->GetPoint(l.POBPointList.back());
        auto onSquare = [](const TTerrainPoint& q) {
            return (std::abs(q.FX - 2.5) < 1e-9 || std::abs(q.FX - 7.5) < 1e-9 || std::abs(q.FY - 2.25) < 1e-9 ||
                    std::abs(q.FY - 7.25) < 1e-9);
        };
        EXPECT_TRUE(onSquare(a) || onSquare(b)) << i;
    }
    // The oasis, opened where it first enters the square, leaves two runs
    // (one either side of its start), and the breakline two.
    EXPECT_EQ(breaklines, 4);
    // The breakline's crossings lie on triangle edges (x = 2.5 on row 5):
    // it shares the crossing point of the TIN, so no "(P" point exists there.
    for (const TTerrainPoint& q : out->PointList)
        if (std::abs(q.FY - 5) < 1e-12 && (std::abs(q.FX - 2.5) < 1e-12 || std::abs(q.FX - 7.5) < 1e-12)) {
            EXPECT_TRUE(q.FName.starts_with("(I")) << q.FName;
        }
}

TEST(TerrainClip, ClipAgainstLineKeepsTheChosenSideWithTerrainHeights)
{
    auto src = Lattice();
    TDrawingLine line(nullptr);
    line.AddPoint(-1, 2.5, 2.25, 99, false);
    line.AddPoint(-1, 12.0, 2.25, 99, false);  // outside the TIN: height 0
    line.AddPoint(-1, 12.0, 7.25, 99, false);
    line.AddPoint(-1, 2.5, 7.25, 99, false);
    line.SetClosed(true);
    int32_t anomalies = -1;
    auto out = ClipAgainstLine(*src, line, -1, anomalies);
    ASSERT_TRUE(out);
    EXPECT_EQ(anomalies, 0);
    EXPECT_TRUE(out->CurrentLayer != nullptr);
    EXPECT_NEAR(PlanArea(*out), 7.5 * 5, 1e-9);
    for (const TTerrainPoint& p : out->PointList) {
        if (p.FName == "(C121)" || p.FName == "(C124)") {
            EXPECT_NEAR(p.FZ, Z(p.FX, p.FY), 1e-9);
        }
        if (p.FName == "(C122)" || p.FName == "(C123)") {
            ADD_FAILURE() << "a vertex outside the TIN is no corner";
        }
        // The crossings take the ground height, whatever the clip height.
        if (p.FName.starts_with("(I")) {
            EXPECT_NEAR(p.FZ, Z(p.FX, p.FY), 1e-9);
        }
    }
    // Mode 1 removes the inside.
    auto rest = ClipAgainstLine(*src, line, 1, anomalies);
    EXPECT_EQ(anomalies, 0);
    EXPECT_NEAR(PlanArea(*rest), 100 - 7.5 * 5, 1e-9);
}


TEST(TerrainClip, APolygonThroughTerrainPointsAndAlongTriangleEdgesLosesNoArea)
{
    struct TCase {
        std::vector<std::pair<double, double>> Pts;
        double Inside;
    };
    // Corners on lattice points, sides along triangle edges, corners on
    // edges between two points.
    const std::vector<TCase> cases = {
        {{{2, 2}, {7, 2}, {7, 7}, {2, 7}}, 25},
        {{{2, 2.5}, {7, 2.5}, {7, 7}, {2, 7}}, 22.5},
        {{{2.5, 2}, {7, 2}, {7, 7.5}, {2.5, 7.5}}, 24.75},
        {{{1, 1}, {9, 9}, {1, 9}}, 32},
    };
    auto src = Lattice();
    for (const TCase& c : cases)
        for (int32_t orientation : {-1, 1}) {
            SCOPED_TRACE(::testing::Message() << c.Pts[0].first << "," << c.Pts[0].second << " o " << orientation);
            Polygon(c.Pts, orientation);
            int32_t anomalies = -1;
            auto out = Clip(*src, nullptr, &anomalies);
            EXPECT_EQ(anomalies, 0);
            EXPECT_NEAR(PlanArea(*out), orientation == -1 ? c.Inside : 100 - c.Inside, 1e-9);
            EXPECT_TRUE(LinksConsistent(*out));
            // The outline runs through the terrain's points, and a corner
            // on an edge cuts the triangle across it: no point beside
            // another, nothing Terrain Check finds.
            const clip_test::TOverlaps o = clip_test::Overlaps(*out, 0, 0);
            EXPECT_EQ(o.Triangles, 0);
            EXPECT_EQ(o.NearPoints, 0);
            EXPECT_EQ(clip_test::TerrainCheckFindings(*out), 0);
        }
}

// Degenerate outlines through the lattice's points: laid back onto the
// points they pass through, none leaves triangles over one another, a point
// beside another or anything for Terrain Check, and each keeps its area or
// counts the ground it lost.
TEST(TerrainClip, DegenerateOutlinesThroughThePointsLeaveAValidTerrain)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<double, double>> Pts;
        double Inside;
    };
    const std::vector<TCase> cases = {
        {"collinear", {{1, 1}, {5, 5}, {9, 9}}, 0},
        {"doubled back", {{1, 1}, {5, 5}, {1, 1}, {5, 5}}, 0},
        {"a repeated corner on a point", {{2, 2}, {8, 2}, {5, 5}, {5, 5}, {5, 8}}, 13.5},
        {"a spike to a point of a side", {{2, 2}, {8, 2}, {8, 8}, {5, 2}, {2, 8}}, 18},
        {"far beyond the terrain", {{2, 2}, {1e9, 2}, {2, 1e9}}, 64},
        {"inside one cell, on its edges", {{2, 2}, {2.5, 2}, {2.5, 2.5}, {2, 2.5}}, 0.25},
        {"a diamond on the diagonals", {{2, 2}, {3, 3}, {2, 4}, {1, 3}}, 2},
    };
    auto src = Lattice();
    for (const TCase& c : cases)
        for (int32_t orientation : {-1, 1}) {
            SCOPED_TRACE(::testing::Message() << c.Name << " o " << orientation);
            Polygon(c.Pts, orientation);
            int32_t anomalies = -1;
            auto out = Clip(*src, nullptr, &anomalies);
            const clip_test::TOverlaps o = clip_test::Overlaps(*out, 0, 0);
            EXPECT_EQ(o.Triangles, 0);
            EXPECT_EQ(o.NearPoints, 0);
            EXPECT_EQ(clip_test::TerrainCheckFindings(*out), 0);
            EXPECT_TRUE(LinksConsistent(*out));
            const double want = orientation == -1 ? c.Inside : 100 - c.Inside;
            EXPECT_TRUE(std::fabs(PlanArea(*out) - want) < 1e-9 || anomalies > 0) << PlanArea(*out) << " for " << want;
        }
}

}  // namespace
}  // namespace vialtro
