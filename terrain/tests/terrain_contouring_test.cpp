/*
 * Runs small terrains with known heights through the contouring stages and checks the lines that
 * come out. Preparing settles the levels, computing crossings collects the segments, and building
 * chains them into the terrain's contour list. The stages share state inside one
 * TTerrainContouring object, so they must run in that order, and the tests read levels and
 * segments before the build. Band contours take the same path but get their levels from a list of
 * limits. A slow reference chaining defines the expected order of lines and vertices, and further
 * cases cover thinning, progress, view boundaries and damaged input.
 */
#include "terrain/terrain_contouring.h"

#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/terrain_view_settings.h"
#include "terrain_plan_draw_support.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Crossings are recorded by edge number, so the network's triangle edges must be up to date before
// this is called. The contouring object ends with the call; the result stays in t.ContourList.
void ContourTin(TTerrain& t)
{
    TTerrainContouring c;
    c.PrepareTinContouring(t);
    c.ComputeTinContourCrossings();
    c.BuildContours();
}

// Step is the sampling interval of the nodes: 1 takes each node, 2 every second one. The height
// between contours still comes from t.Settings.ContourStep.
void ContourDem(TTerrain& t, int32_t Step)
{
    TTerrainContouring c;
    c.PrepareDemContouring(t, false, Step);
    c.ComputeDemContourCrossings();
    c.BuildContours();
}

// The list's own order is kept, so comparing with {11, 12} also catches levels that are swapped or
// built twice.
std::vector<double> Elevations(const TTerrain& t)
{
    std::vector<double> z;
    for (const auto& c : t.ContourList)
        z.push_back(c->Z);
    return z;
}

// A raster terrain of nx x ny nodes one unit apart with heights z(i, j).
template <class FZ>
void Raster(TTerrain& t, int nx, int ny, FZ z)
{
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = 100, d.YPosition = 200, d.XDistance = 1, d.YDistance = 1;
    d.XCount = nx, d.YCount = ny;
    d.Heights.resize(static_cast<size_t>(nx) * ny);
    // Rows are stored one after another with i running fastest. With nx = 6, node (2, 1) is entry
    // 1 * 6 + 2 = 8 and lies at (102, 201), given the origin (100, 200) and the unit spacing.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            d.Heights[static_cast<size_t>(j) * nx + i] = static_cast<float>(z(i, j));
    t.CalculateExtentsPosition();
}

TEST(TerrainContouring, LevelsAreTheMultiplesOfTheStepWithinTheHeightsOfThePointsInUse)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    // Point 3 belongs to no triangle: its height must not widen the range.
    AddPoints(t, {{0, 0, 10.2}, {10, 0, 12.7}, {0, 10, 11.5}, {50, 50, 30}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    TTerrainContouring c;
    c.PrepareTinContouring(t);
    c.ComputeTinContourCrossings();
    // The triangle spans 10.2 to 12.7, which leaves 11 and 12. If the loose point at 30 counted,
    // the levels would run from 11 to 30 and there would be 20 of them.
    ASSERT_EQ(c.LevelCount(), 2);
    EXPECT_EQ(c.Level(0), 11);
    EXPECT_EQ(c.Level(1), 12);
    c.BuildContours();
    EXPECT_EQ(Elevations(t), (std::vector<double>{11, 12}));
    // A level that passes between the corners of a single triangle crosses two of its edges, hence
    // two vertices for each line.
    for (const auto& k : t.ContourList)
        EXPECT_EQ(k->Count(), 2);
}

TEST(TerrainContouring, TheSegmentRuleJoinsOnLevelVerticesAndCrossedEdgesInTheOrderFound)
{
    // Segments is what the crossing stage finds, Contours and Vertices what the build makes of it.
    // Za, Zb and Zc are the heights of the triangle's corners in the order 0, 1, 2.
    struct TCase {
        std::string Name;
        double Za, Zb, Zc;
        int Segments;
        int Contours, Vertices;
    };
    // Level 10 only (step 10, range within 5 .. 15).
    const TCase cases[] = {
        {"vertex on the level, opposite edge crossed", 10, 5, 15, 1, 1, 2},
        {"vertex touching the level alone", 10, 11, 12, 0, 0, 0},
        {"two crossed edges", 5, 15, 14, 1, 1, 2},
        {"flat triangle on the level", 10, 10, 10, 0, 0, 0},
        {"an edge on the level", 10, 10, 15, 1, 1, 2},
    };
    for (const TCase& k : cases) {
        TTerrain t(nullptr);
        t.Settings.ContourStep = 10;
        AddPoints(t, {{0, 0, k.Za}, {10, 0, k.Zb}, {0, 10, k.Zc}});
        AddTriangles(t, {{0, 1, 2}});
        Relink(t);
        TTerrainContouring c;
        c.PrepareTinContouring(t);
        c.ComputeTinContourCrossings();
        EXPECT_EQ(c.SegmentCount(), k.Segments) << k.Name;
        c.BuildContours();
        ASSERT_EQ(t.ContourCount(), k.Contours) << k.Name;
        // Cases that expect no contour leave the list empty, so its first entry may only be read
        // when one is expected.
        if (k.Contours) {
            EXPECT_EQ(t.ContourList[0]->Count(), k.Vertices) << k.Name;
        }
    }
    // The vertex and the crossing of the opposite edge, at its middle.
    TTerrain t(nullptr);
    t.Settings.ContourStep = 10;
    AddPoints(t, {{0, 0, 10}, {10, 0, 5}, {0, 10, 15}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    ContourTin(t);
    ASSERT_EQ(t.ContourCount(), 1);
    const TTerrainContour& k = *t.ContourList[0];
    // The on-level vertex comes first and the crossed edge second. The edge runs from (10, 0) at
    // height 5 to (0, 10) at height 15, so level 10 lies at (10 - 5) / (15 - 5) = 0.5 of the way,
    // which is (5, 5).
    EXPECT_DOUBLE_EQ(k.GetPoint(0).X, 0);
    EXPECT_DOUBLE_EQ(k.GetPoint(0).Y, 0);
    EXPECT_DOUBLE_EQ(k.GetPoint(1).X, 5);
    EXPECT_DOUBLE_EQ(k.GetPoint(1).Y, 5);
}

TEST(TerrainContouring, AnEdgeOnTheLevelSharedByTwoTrianglesGivesOneContourAfterDuplicatesGo)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 10;
    // Edge 0-1 lies on level 10; the triangles fall away on both sides.
    AddPoints(t, {{0, 0, 10}, {10, 0, 10}, {5, 5, 5}, {5, -5, 15}});
    AddTriangles(t, {{0, 1, 2}, {1, 0, 3}});
    Relink(t);
    TTerrainContouring c;
    c.PrepareTinContouring(t);
    c.ComputeTinContourCrossings();
    EXPECT_EQ(c.SegmentCount(), 2);
    c.BuildContours();
    ASSERT_EQ(t.ContourCount(), 1);
    EXPECT_EQ(t.ContourList[0]->Count(), 2);
}

TEST(TerrainContouring, AClosedHillGivesOneClosedContourPerLevelOnTheSurface)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    t.Settings.MajorContourStep = 5;
    // A cone: 20 at the centre, falling one unit per unit of distance.
    GridNetwork(
        t, 41, 1.0, [](double x, double y) { return 20.3 - std::hypot(x - 20, y - 20); },
        [](int, int) { return false; });
    ContourTin(t);
    // Levels 1 .. 20 lie inside the grid as rings (the corners reach -8).
    std::vector<int> perLevel(21, 0);
    for (const auto& k : t.ContourList) {
        // The grid's sides are 20 from the centre. Level 1 has a radius of 19.3 and closes inside
        // them, while level 0 would need 20.3 and is cut into open pieces by the border, so levels
        // below 1 are left out of the ring checks.
        if (k->Z < 1)
            continue;
        // This has to be a fatal check: the level is used as an index into perLevel on the next
        // line, and that holds entries 0 to 20.
        ASSERT_LE(k->Z, 20);
        ++perLevel[static_cast<size_t>(k->Z)];
        const auto& first = k->GetPoint(0);
        const auto& last = k->GetPoint(k->Count() - 1);
        // Exact equality is right here. A ring ends on the very crossing it began with, so both
        // ends come from the same edge and the same arithmetic.
        EXPECT_EQ(first.X, last.X) << k->Z;
        EXPECT_EQ(first.Y, last.Y) << k->Z;
        // Every vertex lies on the cone's level (within the facets' error).
        for (const auto& p : k->PointList)
            EXPECT_NEAR(20.3 - std::hypot(p.X - 20, p.Y - 20), k->Z, 0.08);
        EXPECT_LE(k->GetminX(), k->GetmaxX());
    }
    for (int z = 1; z <= 20; ++z)
        EXPECT_EQ(perLevel[static_cast<size_t>(z)], 1) << z;
}

TEST(TerrainContouring, MajorContoursAreTheMultiplesOfTheMajorStepAndEveryOneWhenItIsZero)
{
    // With a major step of 5, only 10 and 15 of the six levels are major. A step of 0 has no
    // multiples to test against and makes each contour major.
    for (double majorStep : {5.0, 0.0}) {
        TTerrain t(nullptr);
        t.Settings.ContourStep = 1;
        t.Settings.MajorContourStep = majorStep;
        AddPoints(t, {{0, 0, 9.5}, {10, 0, 15.5}, {0, 10, 12}});
        AddTriangles(t, {{0, 1, 2}});
        Relink(t);
        ContourTin(t);
        ASSERT_EQ(Elevations(t), (std::vector<double>{10, 11, 12, 13, 14, 15}));
        for (const auto& k : t.ContourList) {
            const bool major = majorStep == 0 || k->Z == 10 || k->Z == 15;
            EXPECT_EQ(k->Major, major) << k->Z;
            // The colour follows the major flag, so the two have to change together.
            EXPECT_EQ(k->Color, major ? 0xFFFF8000u : 0xFF804000u) << k->Z;
        }
    }
}

TEST(TerrainContouring, ALevelJustBelowAMultipleOfTheMajorStepIsMajor)
{
    // Steps of 0.3 from 0.3: the third level is 0.9 less a rounding error,
    // which the plain remainder would put 0.9 away from the multiple.
    TTerrain t(nullptr);
    t.Settings.ContourStep = 0.3;
    t.Settings.MajorContourStep = 0.9;
    AddPoints(t, {{0, 0, 0.05}, {10, 0, 1.0}, {0, 10, 0.5}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    ContourTin(t);
    ASSERT_EQ(t.ContourCount(), 3);
    // Pins the premise of the test: 3 * 0.3 in doubles falls just short of 0.9. If the levels were
    // computed in a way that hit 0.9 exactly, the check of the third contour would no longer
    // exercise the rounding case.
    EXPECT_LT(t.ContourList[2]->Z, 0.9);
    EXPECT_FALSE(t.ContourList[0]->Major);
    EXPECT_FALSE(t.ContourList[1]->Major);
    EXPECT_TRUE(t.ContourList[2]->Major);
}

TEST(TerrainContouring, EveryBuildClearsTheContoursEvenWhenNoLevelIsFound)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    // No whole number lies between 10.2 and 10.7, so there is a valid triangle and a valid step
    // but no level.
    AddPoints(t, {{0, 0, 10.2}, {10, 0, 10.7}, {0, 10, 10.5}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    // The placeholder contour is what makes the zero count meaningful; without it the list would
    // be empty whether or not the build cleared it. The two cases below add one for the same
    // reason.
    t.NewContour();
    ContourTin(t);
    EXPECT_EQ(t.ContourCount(), 0);
    // A step that is not positive contours nothing.
    t.Settings.ContourStep = 0;
    t.NewContour();
    ContourTin(t);
    EXPECT_EQ(t.ContourCount(), 0);
    // A terrain without triangles.
    TTerrain empty(nullptr);
    AddPoints(empty, {{0, 0, 10}});
    empty.NewContour();
    ContourTin(empty);
    EXPECT_EQ(empty.ContourCount(), 0);
}

TEST(TerrainContouring, BandContoursLieAtTheFiniteLimitsOfTheScaleAndAreNotMajor)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 10;
    // A major step of 0 makes ordinary contours major, so this setting shows that band contours
    // ignore it. They ignore the contour step as well: 10 would give 21 levels between 50 and 250,
    // but just the limits 100 and 200 appear.
    t.Settings.MajorContourStep = 0;
    AddPoints(t, {{0, 0, 50}, {100, 0, 250}, {0, 100, 150}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    const double inf = std::numeric_limits<double>::infinity();
    // The infinite ends mark the outermost bands as open. They are no heights at which a line
    // could be drawn, so four limits give two contours. The same list goes to both the crossing
    // stage and the build.
    const std::vector<double> limits{-inf, 100, 200, inf};
    TTerrainContouring c;
    c.PrepareTinContouring(t);
    c.ComputeTinBandCrossings(limits);
    c.BuildBandContours(limits);
    ASSERT_EQ(Elevations(t), (std::vector<double>{100, 200}));
    for (const auto& k : t.ContourList)
        EXPECT_FALSE(k->Major);
    // The same on a raster of the same plane.
    TTerrain r(nullptr);
    // Heights run from 50 at node (0, 0) to 250 at node (10, 10), the same range as the triangle
    // above.
    Raster(r, 11, 11, [](int i, int j) { return 50 + 10 * i + 10 * j; });
    TTerrainContouring d;
    d.PrepareDemContouring(r, true, 0);
    d.ComputeDemBandCrossings(limits);
    d.BuildBandContours(limits);
    EXPECT_EQ(Elevations(r), (std::vector<double>{100, 200}));
}

// The literal chaining: scan from the start for every step of a chain.
std::vector<std::vector<uint32_t>> ChainLiterally(std::vector<std::array<uint32_t, 2>> segs)
{
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (size_t i = 0; i < segs.size();) {
        // The pair is ordered by size, so a-b and b-a count as the same segment. std::minmax
        // returns references into segs[i] here, so key must not be used once that entry has been
        // overwritten.
        const auto key = std::minmax(segs[i][0], segs[i][1]);
        if (!seen.insert(key).second) {
            // The last segment fills the gap and i stays where it is, so the moved segment is
            // tested too. This alters the order of the segments, and with it the order of the
            // lines, which the build has to reproduce.
            segs[i] = segs.back();
            segs.pop_back();
        } else {
            ++i;
        }
    }
    std::vector<char> taken(segs.size(), 0);
    // Returns the lowest-numbered free segment that touches the end, or -1. Where several lines
    // meet in one vertex, this choice decides which way the chain goes on.
    const auto next = [&](uint32_t end) -> int {
        for (size_t i = 0; i < segs.size(); ++i)
            if (!taken[i] && (segs[i][0] == end || segs[i][1] == end))
                return static_cast<int>(i);
        return -1;
    };
    std::vector<std::vector<uint32_t>> lines;
    for (size_t f = 0; f < segs.size(); ++f) {
        if (taken[f])
            continue;
        taken[f] = 1;
        // The chain grows forward from the segment's second end, then backward from its first. For
        // the segments 1-2, 3-2 and 0-1, fwd becomes 1, 2, 3 and back becomes 0, which joins to 0,
        // 1, 2, 3. A ring comes back to its start in the forward pass and so holds that end twice.
        std::vector<uint32_t> fwd{segs[f][0]}, back;
        uint32_t cur = segs[f][1];
        for (int m; (m = next(cur)) >= 0;) {
            fwd.push_back(cur);
            taken[m] = 1;
            cur = segs[m][0] == cur ? segs[m][1] : segs[m][0];
        }
        fwd.push_back(cur);
        cur = segs[f][0];
        // Here the end is stored after the step, not before it as in the forward pass, because the
        // starting end is already the first entry of fwd.
        for (int m; (m = next(cur)) >= 0;) {
            taken[m] = 1;
            cur = segs[m][0] == cur ? segs[m][1] : segs[m][0];
            back.push_back(cur);
        }
        // The ends in back were found moving away from the start, so they are reversed to lead up
        // to it.
        std::vector<uint32_t> line(back.rbegin(), back.rend());
        line.insert(line.end(), fwd.begin(), fwd.end());
        lines.push_back(line);
    }
    return lines;
}

TEST(TerrainContouring, TheIndexedChainingGivesTheLinesOfTheStepByStepScan)
{
    // Whole-metre heights on a whole-metre step: many vertices on levels,
    // edges on levels, flat triangles and vertices where several lines meet.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> h(0, 4);
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    GridNetwork(t, 30, 1.0, [&](double, double) { return static_cast<double>(h(rng)); },
                [](int i, int j) { return (i * 7 + j * 3) % 11 == 0; });
    TTerrainContouring c;
    c.PrepareTinContouring(t);
    c.ComputeTinContourCrossings();
    // Guards the strength of the test: with few segments there would be hardly any branching
    // vertices for the two chainings to disagree on.
    ASSERT_GT(c.SegmentCount(), 500);
    // The expected lines, level by level, as positions.
    const auto position = [&](uint32_t end, double z) {
        const uint32_t id = end & 0x7FFFFFFFu;
        if (!(end & 0x80000000u))
            return std::array<double, 2>{t.PointList[id].X(), t.PointList[id].Y()};
        const TTerrainTriangleEdge& e = t.TriangleEdges()[id];
        const TTerrainPoint& p0 = t.PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& p1 = t.PointList[static_cast<size_t>(e.Points[1])];
        const double u = (z - p0.Z()) / (p1.Z() - p0.Z());
        return std::array<double, 2>{p0.X() + u * (p1.X() - p0.X()), p0.Y() + u * (p1.Y() - p0.Y())};
    };
    std::vector<std::pair<double, std::vector<std::array<double, 2>>>> expected;
    for (int64_t level = 0; level < c.LevelCount(); ++level) {
        std::vector<std::array<uint32_t, 2>> segs;
        // Segments are taken in the order found, because the reference chaining starts its lines
        // and settles its branches by that order. They are read before the build, with repeats
        // still among them.
        for (const auto& s : c.Segments())
            if (s.Level == level)
                segs.push_back({s.A, s.B});
        for (const auto& line : ChainLiterally(segs)) {
            std::vector<std::array<double, 2>> points;
            for (uint32_t end : line)
                points.push_back(position(end, c.Level(level)));
            expected.emplace_back(c.Level(level), points);
        }
    }
    c.BuildContours();
    // Matching the lists entry by entry requires the contours to come level by level and, within a
    // level, in the order of their starting segments.
    ASSERT_EQ(static_cast<size_t>(t.ContourCount()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TTerrainContour& k = *t.ContourList[i];
        ASSERT_EQ(k.Z, expected[i].first) << i;
        ASSERT_EQ(static_cast<size_t>(k.Count()), expected[i].second.size()) << i;
        for (int32_t v = 0; v < k.Count(); ++v) {
            EXPECT_EQ(k.GetPoint(v).X, expected[i].second[static_cast<size_t>(v)][0]) << i;
            EXPECT_EQ(k.GetPoint(v).Y, expected[i].second[static_cast<size_t>(v)][1]) << i;
        }
    }
}

TEST(TerrainContouring, RasterContoursAreThinnedAlongStraightRuns)
{
    // z = x: level 2.5 runs straight up the raster through the cells'
    // bottom, diagonal and left edges; thinned it keeps its two ends.
    TTerrain t(nullptr);
    t.Settings.ContourStep = 2.5;
    Raster(t, 6, 6, [](int i, int) { return static_cast<double>(i); });
    ContourDem(t, 1);
    ASSERT_EQ(Elevations(t), (std::vector<double>{0, 2.5, 5}));
    // Entry 1 is level 2.5. It meets the bottom or top edges of the cells in six rows and the
    // diagonals in five cells, so it would have 11 vertices without thinning.
    const TTerrainContour& k = *t.ContourList[1];
    ASSERT_EQ(k.Count(), 2);
    EXPECT_DOUBLE_EQ(k.GetPoint(0).X, 102.5);
    // Which end of the line comes first is left open, so the smaller and the larger Y are compared
    // instead.
    EXPECT_DOUBLE_EQ(std::min(k.GetPoint(0).Y, k.GetPoint(1).Y), 200);
    EXPECT_DOUBLE_EQ(std::max(k.GetPoint(0).Y, k.GetPoint(1).Y), 205);
    EXPECT_DOUBLE_EQ(k.GetPoint(1).X, 102.5);
    // A bend within 0.1 is dropped like a straight run, one of 0.2 is kept.
    for (const auto& [bend, vertices] : {std::pair{0.09, 2}, std::pair{0.2, 3}}) {
        TTerrain b(nullptr);
        b.Settings.ContourStep = 2.5;
        // The line x = 102.5 moves to 102.5 + bend on the top row only.
        Raster(b, 6, 6, [bend = bend](int i, int j) { return j == 5 ? i - bend : i; });
        ContourDem(b, 1);
        int found = 0;
        for (const auto& k : b.ContourList)
            if (k->Z == 2.5) {
                ++found;
                EXPECT_EQ(k->Count(), vertices) << bend;
            }
        EXPECT_EQ(found, 1) << bend;
    }
}

TEST(TerrainContouring, ARasterCellWithAMissingCornerKeepsItsOtherTriangleAndSampledNodesAreUsed)
{
    // A 2 x 2 raster (one cell) whose far corner has no height.
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    // The three remaining heights are 0.5, 1.5 and 1.5. Level 1 lies halfway along both edges at
    // node (0, 0), which gives the 100.5 and 200.5 checked below.
    Raster(t, 2, 2, [](int i, int j) { return i == 1 && j == 1 ? -98765.0 : 0.5 + i + j; });
    t.DEM2.CalcExtents();
    t.CalculateExtentsPosition();
    TTerrainContouring c;
    c.PrepareDemContouring(t, false, 1);
    c.ComputeDemContourCrossings();
    // Level 1 crosses the first triangle's bottom and left edges.
    ASSERT_EQ(c.SegmentCount(), 1);
    EXPECT_EQ(c.Segments()[0].A, 0x80000000u | 0u);
    EXPECT_EQ(c.Segments()[0].B, 0x80000000u | 2u);
    c.BuildContours();
    ASSERT_EQ(t.ContourCount(), 1);
    EXPECT_DOUBLE_EQ(t.ContourList[0]->GetPoint(0).X, 100.5);
    EXPECT_DOUBLE_EQ(t.ContourList[0]->GetPoint(1).Y, 200.5);
    // Sampling every second node of z = x: the same straight contours.
    TTerrain s(nullptr);
    s.Settings.ContourStep = 1;
    Raster(s, 9, 9, [](int i, int) { return static_cast<double>(i); });
    // With nodes 0, 2, 4, 6 and 8 in use, the odd levels fall midway between two sampled nodes and
    // must still be found.
    ContourDem(s, 2);
    EXPECT_EQ(Elevations(s), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TerrainContouring, TheAutomaticRasterStepGrowsOnePerFourMillionCellsAndTooManyLevelsGiveNone)
{
    // Only the counts are set and no heights are allocated, so huge rasters cost nothing to test.
    const auto step = [](int nx, int ny) {
        TTerrainDEM2 d;
        d.XCount = nx, d.YCount = ny;
        return TTerrainContouring::AutomaticDemStep(d);
    };
    // 25 million divided by 4 million is 6.25, which gives 6. One million would give 0.25 and an
    // empty raster 0, but the step does not go below 1.
    EXPECT_EQ(step(5000, 5000), 6);
    EXPECT_EQ(step(1000, 1000), 1);
    EXPECT_EQ(step(0, 0), 1);
    TTerrainDEM2 big;
    big.XCount = 27000, big.YCount = 27000;
    // 27000 squared is 729 million and counts as too large, while 20000 squared, 400 million, does
    // not.
    EXPECT_TRUE(TTerrainContouring::DemTooLarge(big));
    big.XCount = 20000, big.YCount = 20000;
    EXPECT_FALSE(TTerrainContouring::DemTooLarge(big));

    TTerrain t(nullptr);
    // Heights from 0 to 400 at this step would mean about 400,000 levels. The build gives up on
    // them but still clears the contour added beforehand.
    t.Settings.ContourStep = 0.001;
    Raster(t, 3, 3, [](int i, int) { return 200.0 * i; });
    t.NewContour();
    ContourDem(t, 1);
    EXPECT_EQ(t.ContourCount(), 0);
}

}  // namespace

namespace {

TEST(TerrainContouring, ElevationBoundariesAreTheContoursAtTheScaleLimitsAndLeaveTheTerrainAsItWas)
{
    const double inf = std::numeric_limits<double>::infinity();
    const TFixedScale scale({-inf, 100, 200, inf}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
    TTerrain t(nullptr);
    t.Settings.ContourStep = 10;
    AddPoints(t, {{0, 0, 50}, {100, 0, 250}, {0, 100, 150}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    TTerrainContour& own = t.NewContour();
    own.Z = 7;
    // Creating the terrain and its contour may leave change flags set, so they are lowered here.
    // Any flag found raised afterwards then comes from the boundary update.
    t.ContoursChanged = false;
    t.UpdateStreams2 = t.UpdateStreamsC = t.UpdateStreamsE = t.UpdateStreamsR = false;
    TTerrainViewSettings vs;
    vs.Terrain = &t;
    vs.UpdateElevationBoundaries(&scale);
    ASSERT_EQ(vs.ElevationBoundaries.size(), 2u);
    EXPECT_EQ(vs.ElevationBoundaries[0].Z, 100);
    EXPECT_EQ(vs.ElevationBoundaries[1].Z, 200);
    EXPECT_EQ(vs.ElevationBoundaries[0].VertexCount, 2);
    ASSERT_EQ(t.ContourCount(), 1);
    // Comparing addresses shows that the terrain's own contour object survived, not merely that
    // some contour is in the list.
    EXPECT_EQ(t.ContourList[0].get(), &own);
    EXPECT_FALSE(t.ContoursChanged || t.UpdateStreams2 || t.UpdateStreamsC || t.UpdateStreamsE || t.UpdateStreamsR);
    // A raster too large to contour keeps the old boundaries.
    TTerrain r(nullptr);
    r.TerrainMode = 1;
    r.DEM2.XCount = r.DEM2.YCount = 27000;
    vs.Terrain = &r;
    vs.UpdateElevationBoundaries(&scale);
    // The two boundaries are left from the previous terrain, as the update returns without
    // touching them.
    EXPECT_EQ(vs.ElevationBoundaries.size(), 2u);
    // A raster of the plane is banded too.
    TTerrain p(nullptr);
    Raster(p, 11, 11, [](int i, int j) { return 50 + 10 * i + 10 * j; });
    vs.Terrain = &p;
    vs.UpdateElevationBoundaries(&scale);
    ASSERT_EQ(vs.ElevationBoundaries.size(), 2u);
    EXPECT_EQ(vs.ElevationBoundaries[1].Z, 200);
    // No scale, no bands.
    vs.UpdateElevationBoundaries(nullptr);
    EXPECT_TRUE(vs.ElevationBoundaries.empty());
}

}  // namespace

namespace {

TEST(TerrainContouring, ARastersPassesReportTheirProgressUnderTheirCaptions)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    Raster(t, 20, 20, [](int i, int j) { return 0.5 * i + 0.25 * j; });
    TTerrainContouring c;
    std::vector<std::pair<std::string, double>> seen;
    // The callback keeps a reference to seen, which has to outlive the calls made through c.
    c.Progress = [&](const std::string& Caption, double Fraction) { seen.emplace_back(Caption, Fraction); };
    c.PrepareDemContouring(t, false, 1);
    c.ComputeDemContourCrossings();
    c.BuildContours();
    ASSERT_FALSE(seen.empty());
    std::vector<std::string> captions;
    double last = -1;
    for (const auto& [caption, fraction] : seen) {
        // Successive reports under one caption count as one pass, and the fraction starts over
        // when the caption changes. The final comparison therefore also fails if the two passes
        // mix their reports or run in the wrong order.
        if (captions.empty() || captions.back() != caption) {
            captions.push_back(caption);
            last = -1;
        }
        EXPECT_GE(fraction, last);
        EXPECT_LE(fraction, 1);
        last = fraction;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Υπολογισμός ισοϋψών.", "Αποθήκευση ισοϋψών."}));
    // A network reports nothing.
    TTerrain n(nullptr);
    n.Settings.ContourStep = 1;
    AddPoints(n, {{0, 0, 0.5}, {10, 0, 3.5}, {0, 10, 2}});
    AddTriangles(n, {{0, 1, 2}});
    Relink(n);
    seen.clear();
    // The same object is used again with its callback still set, so the silence comes from the
    // network path and not from a missing callback. Preparing also has to replace the raster's
    // levels and segments: 1, 2 and 3 are the three levels expected here.
    c.PrepareTinContouring(n);
    c.ComputeTinContourCrossings();
    c.BuildContours();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(n.ContourCount(), 3);
}

}  // namespace

namespace {

TEST(TerrainContouring, TrianglesNamingMissingPointsOrEdgesAndHeightsThatAreNotFiniteAreLeftOut)
{
    TTerrain t(nullptr);
    t.Settings.ContourStep = 1;
    AddPoints(t, {{0, 0, 0.5}, {10, 0, 3.5}, {0, 10, 2}, {10, 10, std::nan("")}});
    AddTriangles(t, {{0, 1, 2}, {1, 3, 2}});
    Relink(t);
    ContourTin(t);
    // The triangle with the height that is not a number gives nothing.
    EXPECT_EQ(t.ContourCount(), 3);
    // Indexes out of range, as a damaged network could hold them.
    t.TriangleList[0].Points[1] = 99;
    t.LinesOf(1)[2] = 1000;
    ContourTin(t);
    EXPECT_EQ(t.ContourCount(), 0);
}

}  // namespace
