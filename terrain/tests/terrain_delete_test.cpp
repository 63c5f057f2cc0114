/*
 * Checks that deleting points, layers and triangles leaves a terrain whose indexes, links, lines
 * and trees still agree. Deletion of points works in two steps: DeleteItem marks a point, and
 * PerformDelete then removes the marked points with their triangles and renumbers what is left.
 * Because indexes change, the tests compare triangles and lines by position, with the expected
 * result collected before PerformDelete runs. Further cases cover single line operations and the
 * validation of boundaries.
 */
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// n x n points 1 apart, two triangles per cell.
void Grid(TTerrain& t, int n)
{
    GridNetwork(t, n, 1.0, [](double, double) { return 0.0; }, [](int, int) { return false; });
}

using TCorners = std::multiset<std::pair<double, double>>;

// The triangles as sets of corner positions, independent of indexes.
std::multiset<TCorners> Shapes(const TTerrain& t)
{
    std::multiset<TCorners> s;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        TCorners c;
        for (int32_t v : tri.Points)
            c.insert({t.PointList[static_cast<size_t>(v)].FX, t.PointList[static_cast<size_t>(v)].FY});
        s.insert(c);
    }
    return s;
}

// Keeps the order of the line's points, so the result shows its course independently of the
// renumbering.
std::vector<std::pair<double, double>> LinePositions(const TTerrain& t, const TTerrainLine& l)
{
    std::vector<std::pair<double, double>> v;
    for (int32_t p : l.POBPointList)
        v.push_back({t.PointList[static_cast<size_t>(p)].FX, t.PointList[static_cast<size_t>(p)].FY});
    return v;
}

}  // namespace

TEST(TerrainLine, PositionsFromTheEndAndOutOfRange)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {2, 0}});
    TTerrainLine& l = t.NewLine(pobBreakline);
    for (int32_t p : {0, 1, 2})
        l.NewPoint(t, p);
    // Negative positions count from the end, so -1 is the last point. They do not reach the first
    // one: in a line of three points, -3 is already out of range.
    EXPECT_EQ(l.GetPoint(-1), 2);
    EXPECT_EQ(l.GetPoint(-2), 1);
    EXPECT_EQ(l.GetPoint(0), 0);
    try {
        l.GetPoint(3);
        // Reached only if nothing was thrown, in which case the test must fail here.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TTerrainLine.GetPointIndex: Index 3 outside range");
    }
    EXPECT_THROW(l.GetPoint(-3), std::exception);
    EXPECT_EQ(l.FColor, 0xFF0000u);
    EXPECT_EQ(t.NewLine(pobPerimeter).FColor, 0x00FF00u);
}

TEST(TerrainLine, DeletePointMarksBreaklinesAndShortensClosedLines)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TTerrainLine& b = t.NewLine(pobBreakline);
    b.POBPointList = {0, 1, 2};
    TTerrainLine& p = t.NewLine(pobPerimeter);
    p.POBPointList = {0, 1, 2, 3};
    // The lists were filled directly rather than through NewPoint, so the points do not yet know
    // their lines. Without this call the later check that point 3 has left its line would prove
    // nothing.
    t.LinkPointsToLines();
    t.POBList[0].DeletePoint(t, 1);
    // An open line keeps a marker in place of the point, so the gap stays visible and 0 and 2 do
    // not become neighbours. A closed line simply joins up across the missing point.
    EXPECT_EQ(t.POBList[0].POBPointList, (std::vector<int32_t>{0, TerrainLineSplitMarker, 2}));
    t.POBList[1].DeletePoint(t, 3);
    EXPECT_EQ(t.POBList[1].POBPointList, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(t.PointList[3].GetPOBLine(t), -1) << "the removed point leaves the line";
}

TEST(TerrainLine, ClosedLinesNeverSharePoints)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 6}});
    TTerrainLine& per = t.NewLine(pobPerimeter);
    for (int32_t p : {0, 1, 2})
        per.NewPoint(t, p);
    TTerrainLine& brk = t.NewLine(pobBreakline);
    for (int32_t p : {3, 4})
        brk.NewPoint(t, p);
    const TTerrainLine& oasis = t.NewLine(pobOasis);
    EXPECT_FALSE(oasis.ValidatePoint(t, 0)) << "on a perimeter";
    EXPECT_FALSE(t.POBList[0].ValidatePoint(t, 1)) << "not even with itself";
    EXPECT_TRUE(oasis.ValidatePoint(t, 3)) << "on a breakline only";
    t.PointList[4].SetEnabled(false);
    EXPECT_FALSE(t.POBList[1].ValidatePoint(t, 4)) << "a breakline takes enabled points";
    // The ban on sharing applies between closed lines; a breakline may run through a point of a
    // perimeter.
    EXPECT_TRUE(t.POBList[1].ValidatePoint(t, 0));
}

TEST(TerrainDeletion, OnePointTakesItsTrianglesAndOrphanedEdges)
{
    TTerrain t(nullptr);
    Grid(t, 4);
    TCorners gone;
    // Collected while the network is whole: the triangles without a corner at (1, 1) are exactly
    // those that must survive.
    std::multiset<TCorners> expected;
    for (const TCorners& c : Shapes(t))
        if (!c.count({1, 1}))
            expected.insert(c);
    t.PointList[5].DeleteItem();  // (1, 1)
    t.PerformDelete();
    EXPECT_EQ(t.PointCount(), 15);
    EXPECT_EQ(Shapes(t), expected);
    EXPECT_TRUE(LinksConsistent(t));
    for (const TTerrainTriangleEdge& e : t.TriangleEdges())
        EXPECT_FALSE(e.Triangles[0] < 0 && e.Triangles[1] < 0);
    for (const TTerrainPoint& p : t.PointList)
        EXPECT_FALSE(p.FX == 1 && p.FY == 1);
}

TEST(TerrainDeletion, BreaklinesSplitAtDeletedPoints)
{
    struct Case {
        int n;
        std::vector<int> deleted;  // positions along the line
        std::vector<std::vector<double>> pieces;  // x of the remaining pieces' points
    } cases[] = {
        {6, {2}, {{0, 1}, {3, 4, 5}}},
        {6, {3}, {{0, 1, 2}, {4, 5}}},
        {3, {1}, {}},                  // both pieces keep one point
        {4, {0}, {{1, 2, 3}}},         // the first point
        {5, {4}, {{0, 1, 2, 3}}},      // the last point
        {7, {2, 4}, {{0, 1}, {5, 6}}}, // a one-point middle piece disappears
    };
    for (const Case& c : cases) {
        TTerrain t(nullptr);
        for (int i = 0; i < c.n; ++i) {
            TTerrainPoint& p = t.NewPoint();
            // The x coordinate equals the original index, which lets the pieces be recognised
            // after renumbering.
            p.FX = i;
        }
        TTerrainLine& l = t.NewLine(pobBreakline);
        for (int i = 0; i < c.n; ++i)
            l.NewPoint(t, i);
        // Type and colour are set to values other than the defaults, so the piece that stays in
        // the original line can be told from a newly made one.
        l.FLType = 5;
        l.FColor = 0x123456;
        for (int k : c.deleted)
            t.PointList[static_cast<size_t>(k)].DeleteItem();
        t.PerformDelete();
        std::vector<std::vector<double>> got;
        for (const TTerrainLine& line : t.POBList) {
            std::vector<double> xs;
            for (const auto& [x, y] : LinePositions(t, line))
                xs.push_back(x);
            got.push_back(xs);
            EXPECT_EQ(line.FPOBType, pobBreakline);
        }
        // The order in which the pieces stand in the line list is not part of the rule, so both
        // sides are sorted before comparing.
        std::sort(got.begin(), got.end());
        auto want = c.pieces;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.n << " points, first deleted " << c.deleted[0];
        for (const TTerrainLine& line : t.POBList) {
            const bool original = line.FLType == 5;
            if (!original) {
                EXPECT_EQ(line.FLType, 1) << "a new piece has the default line type";
                EXPECT_EQ(line.FColor, 0xFF0000u) << "and the default colour";
            }
        }
        // Splitting adds lines and short pieces are removed, yet the stored index must match each
        // line's place in the list.
        for (int32_t i = 0; i < t.POBCount(); ++i)
            EXPECT_EQ(t.POBList[static_cast<size_t>(i)].Index, i);
    }
}

TEST(TerrainDeletion, PerimeterBelowThreePointsGoes)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TTerrainLine& p = t.NewLine(pobPerimeter);
    p.POBPointList = {0, 1, 2, 3};
    t.LinkPointsToLines();
    t.PointList[3].DeleteItem();
    t.PerformDelete();
    ASSERT_EQ(t.POBCount(), 1);
    EXPECT_EQ(t.POBList[0].Count(), 3);
    // Three points remain and the perimeter uses each of them, so removing any one leaves two, too
    // few to enclose an area.
    t.PointList[0].DeleteItem();
    t.PerformDelete();
    EXPECT_EQ(t.POBCount(), 0);
}

TEST(TerrainDeletion, LayersKeepTheirPointCounts)
{
    TTerrain t(nullptr);
    TTerrainLayer* a = t.NewLayer();
    TTerrainLayer* b = t.NewLayer();
    t.CurrentLayer = a;
    Grid(t, 5);
    // Nine points move to b and 16 stay in a. The next loop deletes seven, of which 0, 12 and 24
    // are in b, so 12 remain in a and 6 in b.
    for (int i = 0; i < 25; i += 3)
        t.PointList[static_cast<size_t>(i)].DoSetLayer(b);
    for (int i = 0; i < 25; i += 4)
        t.PointList[static_cast<size_t>(i)].DeleteItem();
    t.PerformDelete();
    // The points are counted afresh by their layer, independently of the counters kept in the
    // layers.
    int ca = 0, cb = 0;
    for (const TTerrainPoint& p : t.PointList)
        (p.FLayer == a ? ca : cb)++;
    EXPECT_EQ(a->PointCount, ca);
    EXPECT_EQ(b->PointCount, cb);
    EXPECT_EQ(ca + cb, t.PointCount());
    // Deleting a layer takes its points; the only layer stays.
    EXPECT_TRUE(t.DeleteLayer(b));
    EXPECT_EQ(t.PointCount(), ca);
    EXPECT_FALSE(t.DeleteLayer(a));
    EXPECT_TRUE(LinksConsistent(t));
}

// Random deletions keep every link: the surviving triangles are the ones
// without a deleted corner, lines and trees follow.
TEST(TerrainDeletion, RandomMarksLeaveAConsistentNetwork)
{
    // One generator runs through the five rounds, so each round marks different points, yet a run
    // can be repeated exactly.
    std::mt19937 rng(11);
    for (int round = 0; round < 5; ++round) {
        TTerrain t(nullptr);
        Grid(t, 12);
        TTerrainLine& l = t.NewLine(pobBreakline);
        // The breakline follows the row y = 5, so a surviving piece that holds a point from
        // another row has a wrong index.
        for (int i = 0; i < 12; ++i)
            l.NewPoint(t, 5 * 12 + i);
        // The trees are built before the deletion, so they hold the old indexes when the points
        // and triangles are renumbered.
        t.UpdatePointTree();
        t.UpdateTriangleTree();
        std::set<std::pair<double, double>> deleted;
        for (TTerrainPoint& p : t.PointList)
            if (rng() % 7 == 0) {
                p.DeleteItem();
                deleted.insert({p.FX, p.FY});
            }
        std::multiset<TCorners> expected;
        // Marking alone leaves the triangles in place, so the full list can still be read and
        // filtered here.
        for (const TCorners& c : Shapes(t)) {
            bool keep = true;
            for (const auto& corner : c)
                keep = keep && !deleted.count(corner);
            if (keep)
                expected.insert(c);
        }
        t.PerformDelete();
        EXPECT_EQ(Shapes(t), expected) << round;
        EXPECT_TRUE(LinksConsistent(t)) << round;
        EXPECT_EQ(t.PointCount(), 144 - static_cast<int32_t>(deleted.size()));
        for (const TTerrainPoint& p : t.PointList) {
            EXPECT_FALSE(p.Flags.GetDeleted());
            const int32_t rec = p.GetTriangle(t);
            // A negative value means that the point belongs to no triangle, which happens when all
            // its neighbouring triangles have gone. Otherwise the triangle on record must really
            // have the point as a corner.
            if (rec >= 0) {
                const auto& v = t.TriangleList[static_cast<size_t>(rec)].Points;
                EXPECT_NE(std::find(v.begin(), v.end(), p.Index), v.end());
            }
        }
        for (const TTerrainLine& line : t.POBList)
            for (const auto& [x, y] : LinePositions(t, line)) {
                EXPECT_EQ(y, 5);
                EXPECT_FALSE(deleted.count({x, y}));
            }
        t.UpdatePointTree();
        EXPECT_EQ(t.PointTree->Count(), t.PointCount());
        // Equal counts could hide a stale entry, so each current index must also be found in the
        // tree and removed from it.
        for (int32_t i = 0; i < t.PointCount(); ++i)
            EXPECT_TRUE(t.PointTree->Remove(i));
        t.UpdateTriangleTree();
        EXPECT_EQ(t.TriangleTree->Count(), t.TriangleCount());
    }
}

TEST(TerrainDeletion, TrianglesInsideOrOutsideABoundary)
{
    TTerrain t(nullptr);
    Grid(t, 5);
    TTerrainLine& all = t.NewLine(pobPerimeter);
    all.POBPointList = {0, 4, 24, 20};
    // Marks are set on two triangles beforehand to show that the call clears them even when it
    // deletes nothing.
    t.TriangleList[3].Flags.SetVisited(true);
    t.TriangleList[4].Flags.SetExcluded(true);
    t.DeleteTriangles(t.POBList[0], false);
    EXPECT_EQ(t.TriangleCount(), 32) << "every centroid is inside: nothing goes";
    for (const TTerrainTriangle& tri : t.TriangleList)
        EXPECT_TRUE(tri.Flags.None()) << "but the marks are cleared";
    TTerrainLine& inner = t.NewLine(pobPerimeter);
    inner.POBPointList = {6, 8, 18, 16};
    // The flag picks the side: false removes the triangles outside the boundary, true those
    // inside. The inner square runs from (1, 1) to (3, 3) and covers four cells, so 8 of the 32
    // triangles go and 24 remain.
    t.DeleteTriangles(t.POBList[1], true);
    EXPECT_EQ(t.TriangleCount(), 24);
    EXPECT_TRUE(LinksConsistent(t));
}

TEST(TerrainDeletion, BoundaryValidation)
{
    TTerrain t(nullptr);
    Grid(t, 3);
    AddPoints(t, {{0.5, -1}, {0.5, 3}, {-1, 0.5}});
    TTerrainLine& cut = t.NewLine(pobPerimeter);
    // The added points have the indexes 9 to 11, after the nine of the grid. Points 9 and 10 lie
    // below and above it at x = 0.5, so the segment between them cuts through a column of cells.
    cut.POBPointList = {9, 10, 11};  // its first segment crosses the network
    EXPECT_EQ(t.ValidateBoundary(t.POBList[0]), 1);
    TTerrainLine& closing = t.NewLine(pobPerimeter);
    closing.POBPointList = {10, 11, 9};  // the crossing segment is the closing one
    EXPECT_EQ(t.ValidateBoundary(t.POBList[1]), 0);
    TTerrainLine& along = t.NewLine(pobPerimeter);
    along.POBPointList = {0, 1, 2, 5, 8, 7, 6, 3};  // along edges, sharing their ends
    EXPECT_EQ(t.ValidateBoundary(t.POBList[2]), 0);
    TTerrain b(nullptr);
    AddPoints(b, {{0, 0}, {2, 0}, {1, -1}, {1, 1}});
    TTerrainLine& brk = b.NewLine(pobBreakline);
    brk.POBPointList = {2, 3};
    TTerrainLine& per = b.NewLine(pobPerimeter);
    per.POBPointList = {0, 1};
    // The perimeter's segment and the breakline cross at (1, 0). This terrain has no triangles, so
    // the answer 2 stands for crossing a breakline, as distinct from 1 for crossing the network.
    EXPECT_EQ(b.ValidateBoundary(b.POBList[1]), 2);
}
