/*
 * Builds small triangle networks by hand and checks that points, triangles and shared edges still
 * name one another after linking, flips, exchanges and deletions. Relink sets up these links, one
 * operation then changes them, and LinksConsistent together with direct lookups compares both
 * directions. Indices are positions in the terrain's lists and -1 stands for an open side, so an
 * operation that moves a record has to rename it wherever it is named. Visit marks and the gItem
 * list belong to the terrain and last from one walk to the next until they are cleared.
 */
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include "core/message_box.h"
#include "engine/vector_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace vialtro;
using namespace vialtro::terrain_test;
using polyra::vcTVector3;

namespace {

// The unit square split by (0, 0)-(1, 1): points 0 (0, 0), 1 (1, 0), 2 (1, 1), 3 (0, 1).
void Square(TTerrain& t)
{
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Both run clockwise, and the shared pair is 0-2 in the first but 2-0 in the second. These
    // opposite directions are what lets the two share one edge.
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
    Relink(t);
}

const vcTVector3 Down{{{0, 0, -1}}};

int32_t EdgeBetween(const TTerrain& t, int32_t a, int32_t b) { return t.GetEdge(a, b); }

}  // namespace

TEST(TerrainLinks, NeighboursShareOneEdgeWithBothSides)
{
    TTerrain t(nullptr);
    Square(t);
    EXPECT_EQ(t.TriangleLineCount(), 5);
    const int32_t d = EdgeBetween(t, 0, 2);
    ASSERT_GE(d, 0);
    EXPECT_EQ(t.TriangleEdges()[static_cast<size_t>(d)].Triangles, (std::array<int32_t, 2>{0, 1}));
    for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
        if (e.Index != d) {
            EXPECT_EQ(e.Triangles[1], -1) << "outer edges are open on their second side";
        }
    }
    EXPECT_TRUE(LinksConsistent(t));
    int32_t E, B, S;
    t.GetEdge(0, 2, 1, E, B, S);
    EXPECT_EQ(E, d);
    EXPECT_EQ(S, 1);
    EXPECT_EQ(B, 0);
    EXPECT_THROW(t.GetEdge(1, 3, 0, E, B, S), ETerrainStructureInvalid);
    // The call is repeated to read the text, as EXPECT_THROW looks at the type alone. This block
    // by itself would pass if nothing were thrown.
    try {
        t.GetEdge(1, 3, 0, E, B, S);
    } catch (const ETerrainStructureInvalid& e) {
        EXPECT_STREQ(e.what(), "Λάθος στην δομή του εδάφους");
    }
}

TEST(TerrainLinks, ReversedTriangleIsTurnedAndThenLinked)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    AddTriangles(t, {{0, 2, 1}, {0, 2, 3}});  // the second runs counter-clockwise
    // As listed, both triangles run from 0 to 2 in the same direction, which would give that pair
    // two edges and the network six. Relink turns the second before linking, which leaves five.
    Relink(t);
    EXPECT_LT(SignedArea2(t, 1), 0);
    EXPECT_EQ(t.TriangleLineCount(), 5);
    EXPECT_TRUE(LinksConsistent(t));
}

TEST(TerrainLinks, TriangleNamingAMissingPointIsLoggedAndSkipped)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {1, 1}});
    // Valid indices are 0 to 2, so 7 is too high and -1 too low. The two bad triangles keep their
    // slots but get no edges, which leaves the three sides of the first.
    AddTriangles(t, {{0, 2, 1}, {0, 1, 7}, {-1, 0, 1}});
    Relink(t);  // never reads outside the point list
    EXPECT_EQ(t.TriangleList[1].Points, (std::array<int32_t, 3>{0, 1, 7}));
    EXPECT_EQ(t.LinesOf(1), (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(t.TriangleLineCount(), 3);
}

TEST(TerrainTriangle, VertexOrderSlopeAreaAndLight)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 2, 2}, {0, 1, 0}, {1, 0, 1}});
    AddTriangles(t, {{0, 1, 2}});
    TTerrainTriangle& ccw = t.TriangleList[0];
    // Edge k runs from corner k to the next: 10 is 0-1, 11 is 1-2 and 12 is 2-0. With the corners
    // reversed to 2, 1, 0 the sides come as 2-1, 1-0, 0-2, hence 11, 10, 12.
    t.LinesOf(ccw) = {10, 11, 12};
    ccw.SetVertexOrder(t);
    EXPECT_EQ(ccw.Points, (std::array<int32_t, 3>{2, 1, 0})) << "(0,1), (1,0), (0,0)";
    EXPECT_EQ(t.LinesOf(ccw), (std::array<int32_t, 3>{11, 10, 12}));
    ccw.SetVertexOrder(t);
    EXPECT_EQ(ccw.Points, (std::array<int32_t, 3>{2, 1, 0})) << "a clockwise triangle stays";
    EXPECT_EQ(ccw.Slope, 0.0f);
    EXPECT_EQ(ccw.GetSlope(), 0.0);
    EXPECT_LT(ccw.Normal.Z, 0);

    AddTriangles(t, {{0, 5, 6}});  // rises 1 in 1 along x
    t.TriangleList[1].SetVertexOrder(t);
    // The slope is a percentage: a rise of 1 over a run of 1 gives 100.
    EXPECT_NEAR(t.TriangleList[1].GetSlope(), 100.0, 1e-4);

    AddTriangles(t, {{0, 3, 4}});
    const TTerrainTriangle& big = t.TriangleList[2];
    // GetArea measures in plan, 2 * 2 / 2 = 2. GetSurface measures on the slope: the cross product
    // of the two sides is (0, -4, 4), and half its length is 2 * sqrt(2).
    EXPECT_DOUBLE_EQ(big.GetArea(t), 2);
    EXPECT_DOUBLE_EQ(big.GetSurface(t), 2 * std::sqrt(2.0));

    // Lighting: facing away gives exactly the ambient level.
    TTerrainTriangle& level = t.TriangleList[0];  // the list grew since
    EXPECT_EQ(level.CalculateLighting(vcTVector3{{{0, 0, 1}}}, 0.3), 0.3f);
    EXPECT_FLOAT_EQ(level.CalculateLighting(Down, 0.3), 1.0f);
}

TEST(TerrainTriangle, ClosestEdgeTieBetweenFirstTwoAnswersTheThird)
{
    TTerrain t(nullptr);
    // The apex is (1, 2). From (1, 2.5) edges 0 and 1 are both 0.5 away and the base, edge 2, is
    // 2.5 away.
    AddPoints(t, {{0, 0}, {1, 2}, {2, 0}});
    AddTriangles(t, {{0, 1, 2}});
    TTerrainTriangle& tri = t.TriangleList[0];
    t.LinesOf(tri) = {20, 21, 22};
    // Beyond the apex edges 0 and 1 are equally near (both end there), edge 2 farther.
    EXPECT_EQ(tri.GetClosestEdge(t, 1, 2.5), 22);
    EXPECT_EQ(tri.GetClosestEdge(t, 0.4, 1), 20);
    EXPECT_EQ(tri.GetClosestEdge(t, 1.6, 1), 21);
    EXPECT_EQ(tri.GetClosestEdge(t, 1, 0.1), 22);
    EXPECT_EQ(tri.DistFromItem(t, 1, 0.5), 0.0);
    EXPECT_EQ(tri.DistFromItem(t, 0, 0), 0.0) << "a vertex is inside";
    EXPECT_EQ(tri.DistFromItem(t, 3, 3), 1.7976931348623157e308);
}

TEST(TerrainEdge, FlipOfTheSquareDiagonal)
{
    TTerrain t(nullptr);
    Square(t);
    const int32_t d = EdgeBetween(t, 0, 2);
    TTerrainTriangleEdge& diag = t.TriangleEdges()[static_cast<size_t>(d)];
    EXPECT_EQ(diag.GetFlipStatus(t), 0);
    diag.Flip(t, Down, 0.25);
    const TTerrainTriangleEdge& after = t.TriangleEdges()[static_cast<size_t>(d)];
    EXPECT_TRUE(after.SameVertices(1, 3)) << "the diagonal runs (1, 0)-(0, 1)";
    EXPECT_EQ(after.GetOriented(t, after.Triangles[0]), 1);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_LT(SignedArea2(t, i), 0) << "triangle " << i << " is clockwise";
        EXPECT_FLOAT_EQ(t.IntensityOf(static_cast<size_t>(i)), 1.0f);
    }
    EXPECT_TRUE(LinksConsistent(t)) << "every outer edge names the triangle now on its inner side";
    // Open sides are passed over; a named triangle must hold both ends of the edge. Edges 0-1 and
    // 1-2 both belonged to triangle 0 and lie in different triangles after the flip, so at least
    // one of them had to be renamed.
    for (const TTerrainTriangleEdge& e : t.TriangleEdges())
        for (int32_t s : e.Triangles)
            if (s >= 0) {
                const auto& p = t.TriangleList[static_cast<size_t>(s)].Points;
                EXPECT_NE(std::find(p.begin(), p.end(), e.Points[0]), p.end());
                EXPECT_NE(std::find(p.begin(), p.end(), e.Points[1]), p.end());
            }
    // Every point's recorded triangle still holds it.
    for (const TTerrainPoint& p : t.PointList) {
        // Points 0 and 2 lay in both triangles before the flip and lie in one each after it, so a
        // record left alone could name a triangle without the point.
        const auto& v = t.TriangleList[static_cast<size_t>(p.GetTriangle(t))].Points;
        EXPECT_NE(std::find(v.begin(), v.end(), p.Index), v.end()) << p.Index;
    }
    // Twice: the first diagonal returns with its ends the other way round.
    t.TriangleEdges()[static_cast<size_t>(d)].Flip(t, Down, 0.25);
    EXPECT_EQ(t.TriangleEdges()[static_cast<size_t>(d)].Points, (std::array<int32_t, 2>{2, 0}));
    EXPECT_TRUE(LinksConsistent(t));
}

TEST(TerrainEdge, FlipStatusOfBoundaryDartAndCollinearQuadrilaterals)
{
    struct Case {
        const char* name;
        std::initializer_list<XYZ> points;
        // Expected for the diagonal: 0 where it can be flipped, 2 where the corners form no
        // strictly convex quadrilateral. An edge with a triangle on one side only answers 1.
        int32_t status;
    };
    // Triangles (0, 2, 1) and (0, 3, 2) with the diagonal 0-2.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
        {"dart", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}, 2},
        {"three collinear corners", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 2},
        {"four collinear corners", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2},
    };
    // The dart's other diagonal runs along x + y = 4 with points 0 and 2 on the same side of it,
    // so the flipped triangles would overlap. In the collinear cases point 1 lies on the diagonal
    // and triangle 0 has no area.
    for (const Case& c : cases) {
        TTerrain t(nullptr);
        AddPoints(t, c.points);
        AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
        Relink(t);
        int32_t d = EdgeBetween(t, 0, 2);
        ASSERT_GE(d, 0) << c.name;
        EXPECT_EQ(t.TriangleEdges()[static_cast<size_t>(d)].GetFlipStatus(t), c.status) << c.name;
        const int32_t outer = EdgeBetween(t, 0, 1);
        EXPECT_EQ(t.TriangleEdges()[static_cast<size_t>(outer)].GetFlipStatus(t), 1) << c.name;
    }
}

TEST(TerrainEdge, FlipOverABrokenSecondTriangleReportsAndChangesNothing)
{
    TTerrain t(nullptr);
    Square(t);
    const int32_t d = EdgeBetween(t, 0, 2);
    // The second triangle no longer names the diagonal.
    TTerrainTriangle& t1 = t.TriangleList[1];
    // The edge still names triangle 1 while triangle 1 no longer names the edge. Flip has to
    // notice this before it writes anything, or triangle 0 would be left half changed.
    for (int32_t& l : t.LinesOf(t1))
        if (l == d)
            l = -1;
    std::string shown;
    // Takes the place of the dialog and keeps its text. The handler refers to the local variable
    // shown, so the old handler must be put back before the function returns.
    auto old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown = r.Text;
        return ButtonResult(TMsgButton::OK);
    });
    const auto before = t.TriangleList[0].Points;
    t.TriangleEdges()[static_cast<size_t>(d)].Flip(t, Down, 0.25);
    SetMessageBoxHandler(old);
    EXPECT_EQ(shown, "Υπάρχει κάποιο πρόβλημα στην δομή του εδάφους.");
    EXPECT_EQ(t.TriangleList[0].Points, before);
    EXPECT_TRUE(t.TriangleEdges()[static_cast<size_t>(d)].SameVertices(0, 2));
}

TEST(TerrainEdge, FlipRequeuesBothTrianglesInTheTree)
{
    TTerrain t(nullptr);
    Square(t);
    t.UpdateTriangleTree();
    ASSERT_EQ(t.TriangleTree->Count(), 2);
    // The flip changes the ground both triangles cover, so it takes their entries out of the tree
    // and notes them in TriangleTreeInvalid. The next update puts them back: the count goes 2, 0,
    // 2.
    t.TriangleEdges()[static_cast<size_t>(EdgeBetween(t, 0, 2))].Flip(t, Down, 0.25);
    EXPECT_EQ(t.TriangleTree->Count(), 0);
    ASSERT_TRUE(t.TriangleTreeInvalid);
    EXPECT_EQ(t.TriangleTreeInvalid->size(), 2u);
    t.UpdateTriangleTree();
    EXPECT_EQ(t.TriangleTree->Count(), 2);
}

TEST(TerrainEdge, ExchangingTwoEdgesOfOneTriangle)
{
    TTerrain t(nullptr);
    Square(t);
    const TTerrainTriangle before = t.TriangleList[0];
    const int32_t a = t.LinesOf(before)[0], b = t.LinesOf(before)[2];
    // One triangle names both edges, so renaming a to b and afterwards b to a would leave it with
    // a twice. Edge a is the diagonal, so triangle 1 has to follow the exchange as well.
    t.TriangleEdges()[static_cast<size_t>(a)].SwapWith(t, b);
    const TTerrainTriangle& after = t.TriangleList[0];
    EXPECT_EQ(t.LinesOf(after)[0], b);
    EXPECT_EQ(t.LinesOf(after)[2], a);
    EXPECT_TRUE(LinksConsistent(t));
}

TEST(TerrainTriangle, ExchangingNeighboursKeepsTheSharedEdgeNamingBoth)
{
    TTerrain t(nullptr);
    Square(t);
    const int32_t d = EdgeBetween(t, 0, 2);
    t.UpdateTriangleTree();
    // The shared edge has the sides {0, 1}. Replacing 0 by 1 and then 1 by 0 would end in {0, 0},
    // so both sides must be exchanged in one step.
    t.TriangleList[0].SwapWith(t, 1);
    const auto& sides = t.TriangleEdges()[static_cast<size_t>(d)].Triangles;
    EXPECT_EQ(std::set<int32_t>(sides.begin(), sides.end()), (std::set<int32_t>{0, 1}));
    EXPECT_EQ(sides, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(t.TriangleList[0].Points, (std::array<int32_t, 3>{0, 3, 2}));
    EXPECT_TRUE(LinksConsistent(t));
    for (const TTerrainPoint& p : t.PointList) {
        const auto& v = t.TriangleList[static_cast<size_t>(p.GetTriangle(t))].Points;
        EXPECT_NE(std::find(v.begin(), v.end(), p.Index), v.end()) << p.Index;
    }
    EXPECT_EQ(t.TriangleTree->Count(), 2);
    EXPECT_TRUE(t.TriangleTree->Remove(0));
    EXPECT_TRUE(t.TriangleTree->Remove(1));
}

// A strip of four triangles over points 0..5 along two rows.
static void Strip(TTerrain& t)
{
    AddPoints(t, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}});
    // Four triangles have twelve sides; 0-4, 1-4 and 1-5 are shared, which leaves nine edges.
    AddTriangles(t, {{0, 3, 4}, {0, 4, 1}, {1, 4, 5}, {1, 5, 2}});
    Relink(t);
}

TEST(TerrainDeletion, DeletingAnInnerTriangleMovesTheLastIntoItsSlot)
{
    TTerrain t(nullptr);
    Strip(t);
    const auto lastPoints = t.TriangleList[3].Points;
    // Triangle 3 fills the gap, so its Index and the sides of its edges must change to 1.
    // Afterwards 3 is past the end of the list.
    t.DeleteTriangle(1);
    ASSERT_EQ(t.TriangleCount(), 3);
    EXPECT_EQ(t.TriangleList[1].Points, lastPoints);
    EXPECT_EQ(t.TriangleList[1].Index, 1);
    EXPECT_TRUE(LinksConsistent(t)) << "every edge that named the last triangle names its new slot";
    for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
        EXPECT_NE(e.Triangles[0], 3);
        EXPECT_NE(e.Triangles[1], 3);
        EXPECT_FALSE(e.Triangles[0] == -1 && e.Triangles[1] == -1) << "rogue edges are gone";
    }
    EXPECT_EQ(t.TriangleLineCount(), 8) << "the open edge 0-1 went with its triangle";
}

TEST(TerrainDeletion, DeletingTheLastTriangleLeavesTheOthers)
{
    TTerrain t(nullptr);
    Strip(t);
    const auto before = t.TriangleList;
    t.DeleteTriangle(3);
    ASSERT_EQ(t.TriangleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.TriangleList[static_cast<size_t>(i)].Points, before[static_cast<size_t>(i)].Points);
        EXPECT_EQ(t.TriangleList[static_cast<size_t>(i)].Index, i);
    }
    EXPECT_TRUE(LinksConsistent(t));

    TTerrain q(nullptr);
    Strip(q);
    const auto lines = q.LinesOf(3);
    TTerrainTriangle::QuickDelete(q, 3);
    EXPECT_EQ(q.TriangleCount(), 3);
    for (int32_t e : lines) {
        EXPECT_NE(q.TriangleEdges()[static_cast<size_t>(e)].Triangles[0], 3);
        EXPECT_NE(q.TriangleEdges()[static_cast<size_t>(e)].Triangles[1], 3);
    }
}

TEST(TerrainDeletion, RogueEdgesAreRemovedWithoutSkipping)
{
    TTerrain t(nullptr);
    Strip(t);
    // No triangle of the strip joins 0 and 5, so these edges are unused. They stand in a row
    // because a loop that removes one and then steps on would miss its neighbour.
    for (int i = 0; i < 3; ++i) {
        TTerrainTriangleEdge& e = t.NewTriangleEdge();
        e.Points = {0, 5};
    }
    t.DeleteRogueEdges();
    EXPECT_EQ(t.TriangleLineCount(), 9);
    EXPECT_TRUE(LinksConsistent(t));
}

TEST(TerrainPoint, SwappingTwoVerticesOfOneTriangleExchangesThem)
{
    TTerrain t(nullptr);
    Square(t);
    TTerrainLine& line = t.NewLine(pobBreakline);
    line.POBPointList = {0, 1, 2};
    t.LinkPointsToLines();
    t.UpdatePointTree();
    auto positions = [&](int32_t tri) {
        std::multiset<std::pair<double, double>> s;
        for (int32_t v : t.TriangleList[static_cast<size_t>(tri)].Points)
            s.insert({t.PointList[static_cast<size_t>(v)].FX, t.PointList[static_cast<size_t>(v)].FY});
        return s;
    };
    const auto p0 = positions(0), p1 = positions(1);
    // Both points are corners of both triangles. Renaming 0 to 2 and then 2 to 0 would turn {0, 2,
    // 1} into {0, 0, 1}. The positions change slots and the names follow, so the ground stays the
    // same, and Index remains that of the slot.
    t.PointList[0].SwapWith(t, 2);
    EXPECT_EQ(t.TriangleList[0].Points, (std::array<int32_t, 3>{2, 0, 1})) << "exchanged, not duplicated";
    EXPECT_EQ(positions(0), p0);
    EXPECT_EQ(positions(1), p1);
    EXPECT_EQ(t.PointList[0].Index, 0);
    EXPECT_EQ(t.PointList[2].Index, 2);
    EXPECT_EQ(t.PointList[0].FX, 1);
    EXPECT_EQ(t.POBList[0].POBPointList, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_TRUE(LinksConsistent(t));
    for (const TTerrainPoint& p : t.PointList) {
        const auto& v = t.TriangleList[static_cast<size_t>(p.GetTriangle(t))].Points;
        EXPECT_EQ(std::count(v.begin(), v.end(), p.Index), 1) << p.Index;
    }
    for (const TTerrainTriangle& tri : t.TriangleList)
        EXPECT_FALSE(tri.Flags.GetVisited()) << "the walk's marks are cleared";
    EXPECT_EQ(t.PointTree->Count(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(t.PointTree->Remove(i)) << "tree entries follow the exchange";
}

TEST(TerrainPoint, TriangleListCollectsBothFansOfABowtie)
{
    TTerrain t(nullptr);
    // Centre 0; fan one over points 1, 2, 3 and fan two over 4, 5, 6 touch only at 0.
    AddPoints(t, {{0, 0}, {2, 0}, {2, 1}, {1, 2}, {-2, 0}, {-2, -1}, {-1, -2}});
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}, {0, 5, 4}, {0, 6, 5}});
    Relink(t);
    // The fans have no edge in common, so a walk across edges reaches just two triangles. The
    // other fan must be found whichever of the four the point has recorded.
    for (int32_t start = 0; start < 4; ++start) {
        t.PointList[0].SetTriangle(t, start);
        // GetTriangleList appends to gItem, where the first gItemCount entries count, and leaves
        // the triangles it took marked. Both the list and the marks therefore have to be reset
        // between rounds.
        t.ClearList();
        t.PointList[0].GetTriangleList(t);
        std::set<int32_t> got(t.gItem.begin(), t.gItem.begin() + t.gItemCount);
        EXPECT_EQ(got, (std::set<int32_t>{0, 1, 2, 3})) << start;
        EXPECT_EQ(t.gItemCount, 4);
        for (TTerrainTriangle& tri : t.TriangleList)
            tri.Flags.Unmark();
    }
    // A free point collects nothing.
    AddPoints(t, {{9, 9}});
    t.LinkPointsToTriangles();
    t.ClearList();
    t.PointList[7].GetTriangleList(t);
    EXPECT_EQ(t.gItemCount, 0);
}

TEST(TerrainPoint, TriangleListAroundAnInnerPointClosesItsFan)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}});
    Relink(t);
    t.ClearList();
    t.PointList[0].GetTriangleList(t);
    EXPECT_EQ(t.gItemCount, 4);
    t.ClearList();
    // Point 1 lies in triangles 0 and 3, which the walk around point 0 left marked, so they are
    // passed over. Once unmarked, the same call finds both.
    t.PointList[1].GetTriangleList(t);
    EXPECT_EQ(t.gItemCount, 0) << "the marks of the first walk are the caller's to clear";
    for (TTerrainTriangle& tri : t.TriangleList)
        tri.Flags.Unmark();
    t.PointList[1].GetTriangleList(t);
    EXPECT_EQ(t.gItemCount, 2);
    for (TTerrainTriangle& tri : t.TriangleList)
        tri.Flags.Unmark();
    // The recorded triangle moves to a neighbour around the point.
    const int32_t before = t.PointList[0].GetTriangle(t);
    t.PointList[0].GetNextTriangle(t);
    const int32_t after = t.PointList[0].GetTriangle(t);
    EXPECT_NE(after, before);
    EXPECT_GE(after, 0);
}

// The edge table keeps the pair order of the network: same-direction
// neighbours get separate edges, a third triangle overwrites the second side,
// and a newer edge of a pair is the one later triangles find.
TEST(TerrainLinks, EdgesOfNonManifoldAndSameDirectionTriangles)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {0, 1}, {0, -1}, {1, 1}, {2, 2}, {3, 3}});
    // Sides of the pair 0-1 as the triangles come in: triangle 0 makes an edge with {0, -1},
    // triangle 1 runs the other way and gives {0, 1}, triangle 2 replaces it to give {0, 2}.
    // Triangle 3 runs as triangle 0 does and makes a new edge, which triangle 4 then finds and
    // completes to {3, 4}.
    AddTriangles(t, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}, {0, 1, 5}, {1, 0, 6}});
    // Called directly because Relink also turns counter-clockwise triangles, which would change
    // the very directions under test.
    t.LinkTriangles();
    const auto& tl = t.TriangleList;
    const auto& el = t.TriangleEdges();
    const int32_t first = t.LinesOf(tl[0])[0];
    EXPECT_EQ(t.LinesOf(tl[1])[0], first);
    EXPECT_EQ(t.LinesOf(tl[2])[0], first);
    EXPECT_EQ(el[static_cast<size_t>(first)].Triangles, (std::array<int32_t, 2>{0, 2})) << "the third overwrites";
    const int32_t second = t.LinesOf(tl[3])[0];
    EXPECT_NE(second, first) << "the same direction makes a new edge";
    EXPECT_EQ(t.LinesOf(tl[4])[0], second);
    EXPECT_EQ(el[static_cast<size_t>(second)].Triangles, (std::array<int32_t, 2>{3, 4}));
    for (size_t e = 0; e < el.size(); ++e)
        EXPECT_EQ(el[e].Index, static_cast<int32_t>(e));
    // Edges are made in triangle order, slots 0, 1, 2.
    EXPECT_EQ(t.LinesOf(tl[0]), (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(el[1].Points, (std::array<int32_t, 2>{1, 2}));
}
