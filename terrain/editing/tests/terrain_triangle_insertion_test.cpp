#include "terrain/editing/terrain_triangle_insertion.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/tests/terrain_plan_draw_support.h"
#include "terrain/tests/terrain_test_support.h"

#include "core/program_globals.h"
#include "drawing_test_support.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <memory>

namespace vialtro {
namespace {

using terrain_test::GridNetwork;
using terrain_test::LinksConsistent;
using terrain_test::TTerrainTestView;

int32_t At(int i, int j) { return j * 6 + i; }

// A 6 x 6 lattice 1 apart whose triangles cover x 0 .. 3 only: the right
// half has points and no triangles, and the edges along x 3 one triangle.
class TerrainTriangleInsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        T = std::make_unique<TTerrain>(nullptr);
        T->CurrentLayer = T->NewLayer();
        GridNetwork(*T, 6, 1.0, [](double x, double y) { return x - y; }, [](int i, int) { return i >= 3; });
        I = std::make_unique<TTerrainTriangleInsertion>(*T);
    }
    int32_t Point(double x, double y)
    {
        TTerrainPoint& p = T->NewPoint();
        p.FX = x;
        p.FY = y;
        return p.Index;
    }
    // A pick as the plan window makes it: the pointer's point validated,
    // then taken when valid.
    bool Pick(int32_t P)
    {
        I->TrianglePickPoint = P;
        I->ValidateTriangleInsertion();
        if (I->ItemValid)
            I->InsertTrianglePoint();
        return I->ItemValid;
    }
    // Every triangle clockwise, seen from above.
    bool AllClockwise() const
    {
        for (const TTerrainTriangle& t : T->TriangleList) {
            const TTerrainPoint &a = T->PointList[size_t(t.Points[0])], &b = T->PointList[size_t(t.Points[1])],
                                &c = T->PointList[size_t(t.Points[2])];
            if ((b.FX - a.FX) * (c.FY - a.FY) - (c.FX - a.FX) * (b.FY - a.FY) >= 0) return false;
        }
        return true;
    }
    std::unique_ptr<TTerrain> T;
    std::unique_ptr<TTerrainTriangleInsertion> I;
};

// Refusals: a point picked twice, a side along an edge that already has two
// triangles, a triangle that is there (in any order of its corners), and a
// side across the network, which records only its first crossing.
TEST_F(TerrainTriangleInsertionTest, RepeatedPointsClosedEdgesDuplicatesAndCrossingsAreRefused)
{
    I->Start(0);
    // Nothing picked: always valid.
    EXPECT_TRUE(Pick(At(1, 0)));
    EXPECT_FALSE(Pick(At(1, 0)));
    EXPECT_EQ(I->ClosedPoint, At(1, 0));
    EXPECT_EQ(I->TrianglePointCount, 1);
    // (1, 0)-(1, 1) borders the triangles of cells (0, 0) and (1, 0).
    EXPECT_FALSE(Pick(At(1, 1)));
    EXPECT_EQ(T->ClosedEdgeCount, 1);
    EXPECT_EQ(T->ClosedEdges[0], T->GetEdge(At(1, 0), At(1, 1)));
    EXPECT_EQ(I->ClosedPoint, -1);
    // The lattice's own triangle (0, 0) (1, 1) (1, 0), picked in another order.
    const int32_t triangles = T->TriangleCount();
    I->Start(0);
    EXPECT_TRUE(Pick(At(1, 0)));
    EXPECT_TRUE(Pick(At(0, 0)));
    EXPECT_FALSE(Pick(At(1, 1)));
    EXPECT_EQ(I->ClosedTriangle, T->GetTriangleFromVertices(At(0, 0), At(1, 1), At(1, 0)));
    EXPECT_GE(I->ClosedTriangle, 0);
    EXPECT_EQ(T->TriangleCount(), triangles);
    // A side from off the network to the left, over three cells: one crossing.
    const int32_t w = Point(-1, 0.5), e = Point(2.5, 0.45);
    I->Start(0);
    EXPECT_TRUE(Pick(w));
    EXPECT_FALSE(Pick(e));
    ASSERT_EQ(T->IntersectionCount, 1);
    EXPECT_NEAR(T->Intersections[0].Y, 0.5 - 0.05 * (T->Intersections[0].X + 1) / 3.5, 1e-9);
    // Each validation starts afresh: the next side is free.
    EXPECT_TRUE(Pick(w) == false && I->ClosedPoint == w);
    EXPECT_EQ(T->IntersectionCount, 0);
}

// A triangle beside the network takes the free side of the edge it runs
// along, gets new edges for its other sides, turns clockwise whatever the
// order of the picks, and is recorded on its points.
TEST_F(TerrainTriangleInsertionTest, ATriangleAlongAFreeSideIsLinkedIntoTheNetwork)
{
    const int32_t triangles = T->TriangleCount(), edges = T->TriangleLineCount();
    const int32_t shared = T->GetEdge(At(3, 0), At(3, 1));
    ASSERT_GE(shared, 0);
    ASSERT_EQ(T->TriangleEdges()[size_t(shared)].Triangles[1], -1);
    I->Start(0);
    // Counter-clockwise picks.
    EXPECT_TRUE(Pick(At(3, 0)));
    EXPECT_TRUE(Pick(At(4, 0)));
    EXPECT_TRUE(Pick(At(3, 1)));
    ASSERT_EQ(T->TriangleCount(), triangles + 1);
    EXPECT_EQ(I->TrianglePointCount, 0);
    const int32_t n = triangles;
    EXPECT_EQ(T->TriangleLineCount(), edges + 2);
    EXPECT_EQ(T->TriangleEdges()[size_t(shared)].Triangles[1], n);
    EXPECT_TRUE(LinksConsistent(*T));
    EXPECT_TRUE(AllClockwise());
    for (int32_t p : T->TriangleList[size_t(n)].Points) EXPECT_EQ(T->PointList[size_t(p)].GetTriangle(*T), n);
    EXPECT_EQ(T->TriangleList[size_t(n)].Normal.Z < 0, T->TriangleList[0].Normal.Z < 0);
    EXPECT_NE(T->TriangleList[size_t(n)].Normal.Z, 0);
    // Now that edge has two triangles: a third is refused.
    I->Start(0);
    EXPECT_TRUE(Pick(At(3, 0)));
    EXPECT_FALSE(Pick(At(3, 1)));
    EXPECT_EQ(T->ClosedEdgeCount, 1);
}

// Mode 1 starts each triangle at the last point of the one before; mode 2
// makes one triangle per pick after the first, on the edge the window chose
// or, without one, on the first two points.
TEST_F(TerrainTriangleInsertionTest, RepeatModeCarriesTheLastPointAndEdgeModeInsertsAtEveryPick)
{
    const int32_t triangles = T->TriangleCount();
    I->Start(1);
    for (int32_t p : {At(4, 0), At(5, 0), At(5, 1)}) EXPECT_TRUE(Pick(p));
    ASSERT_EQ(T->TriangleCount(), triangles + 1);
    EXPECT_EQ(I->TrianglePointCount, 1);
    EXPECT_EQ(I->TrianglePoints[0], At(5, 1));
    EXPECT_TRUE(Pick(At(4, 1)));
    EXPECT_TRUE(Pick(At(4, 0)));
    ASSERT_EQ(T->TriangleCount(), triangles + 2);
    EXPECT_GE(T->GetTriangleFromVertices(At(5, 1), At(4, 1), At(4, 0)), 0);

    I->Start(2);
    EXPECT_EQ(I->TrianglePrevious, -1);
    for (int32_t p : {At(4, 2), At(5, 2), At(5, 3)}) EXPECT_TRUE(Pick(p));
    ASSERT_EQ(T->TriangleCount(), triangles + 3);
    EXPECT_EQ(I->TrianglePrevious, triangles + 2);
    EXPECT_EQ(I->TrianglePointCount, 2);
    // The window's edge: (4, 2)-(5, 3) of the last triangle; one pick, one triangle.
    I->TriangleEdge = T->GetEdge(At(4, 2), At(5, 3));
    ASSERT_GE(I->TriangleEdge, 0);
    EXPECT_TRUE(Pick(At(4, 3)));
    ASSERT_EQ(T->TriangleCount(), triangles + 4);
    EXPECT_GE(T->GetTriangleFromVertices(At(4, 2), At(5, 3), At(4, 3)), 0);
    // The same edge again to the same point: that triangle is there.
    EXPECT_FALSE(Pick(At(4, 3)));
    EXPECT_GE(I->ClosedTriangle, 0);
    // No edge chosen: the first two points and the pick.
    I->TriangleEdge = -1;
    EXPECT_TRUE(Pick(At(4, 1)));
    ASSERT_EQ(T->TriangleCount(), triangles + 5);
    EXPECT_GE(T->GetTriangleFromVertices(At(4, 2), At(5, 2), At(4, 1)), 0);
    EXPECT_TRUE(LinksConsistent(*T));
    EXPECT_TRUE(AllClockwise());
}

// The preview of a refused triangle: red, filled faintly, its two crossings
// circled.
TEST_F(TerrainTriangleInsertionTest, ThePreviewOfARefusedTriangleIsRedWithItsCrossingsCircled)
{
    BuildGammaTable();
    TProject project;
    auto v = std::make_unique<TTerrainTestView>(&project);
    TTerrainTestView* view = v.get();
    project.ListOfGrx.push_back(std::move(v));
    T->Owner = &project;
    view->Show(*T).Points = true;
    const int32_t a = Point(0.5, 0.4), b = Point(4.5, 0.6), c = Point(4.5, 2.5);
    // Two points taken (the side between them crosses the network too) and
    // the pointer on the third.
    I->Start(0);
    I->TrianglePoints = {a, b, -1};
    I->TrianglePointCount = 2;
    I->TrianglePickPoint = c;
    I->ValidateTriangleInsertion();
    EXPECT_FALSE(I->ItemValid);
    EXPECT_EQ(T->IntersectionCount, 2);
    polyra::vcTOffScreen off(320, 240);
    view->Render(off, 2.5, 2.5, 40);
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcLoadIdentity();
    polyra::vcTranslate(-view->ViewX, -view->ViewY);
    polyra::vcScaleAbout(view->ViewScaleX, view->ViewScaleY, view->ViewX, view->ViewY);
    I->DrawTriangleInsertion();
    polyra::vcPopState();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "triangle_insertion_preview"));
    T->Owner = nullptr;
}

}  // namespace
}  // namespace vialtro
