/*
 * Checks that validated breaklines are forced into a triangle network as edges, and that refusals,
 * previews, cavity lighting and lines made from selected points come out as expected. The network
 * tests share one path: build a lattice, run ValidatePOBPass1 and then ValidatePOBPass2 to get the
 * chain of nodes, and pass that validation with a cavity to ApplyBreakline. They then look at the
 * edges, the counts and the links of the network. The lighting and selection tests need no
 * lattice.
 */
#include "terrain/editing/terrain_breakline_apply.h"

#include "terrain/editing/terrain_line_validation.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {
namespace {

using terrain_test::GridNetwork;
using terrain_test::LinksConsistent;

// A 6 x 6 lattice 1 apart; Hole leaves cells out.
std::unique_ptr<TTerrain> Lattice(bool (*Hole)(int, int) = [](int, int) { return false; })
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    // The height x * y is not a plane, so the triangles do not all share one slope.
    GridNetwork(*t, 6, 1.0, [](double x, double y) { return x * y; }, Hole);
    for (TTerrainPoint& p : t->PointList) p.SetEnabled(true);
    return t;
}

// Points are numbered row by row: At(2, 1) is 1 * 6 + 2 = 8 and At(4, 2) is 16.
int32_t At(int i, int j) { return j * 6 + i; }

TEST(TerrainBreaklineApply, EveryChainSegmentBecomesAnEdgeWithCountsUnchanged)
{
    auto t = Lattice();
    // (0,0) to (4,2) passes through the point (2,1): a chain of three.
    TTerrainLineValidation v(*t);
    v.ValidatePOBPass1(At(0, 0), At(4, 2), true, true);
    v.ValidatePOBPass2(false);
    ASSERT_EQ(v.NodeIndex, (std::vector<int32_t>{At(0, 0), At(2, 1), At(4, 2)}));
    const int32_t triangles = t->TriangleCount(), edges = t->TriangleLineCount();
    TTerrainCavity cavity;
    EXPECT_TRUE(ApplyBreakline(*t, v, cavity, At(0, 0), At(4, 2), CavityApply, nullptr).empty());
    // Swapping edges inside an unchanged outline over the same points cannot change how many
    // triangles or edges there are, so a difference would mean something was lost or left behind.
    EXPECT_EQ(t->TriangleCount(), triangles);
    EXPECT_EQ(t->TriangleLineCount(), edges);
    EXPECT_GE(t->GetEdge(At(0, 0), At(2, 1)), 0);
    EXPECT_GE(t->GetEdge(At(2, 1), At(4, 2)), 0);
    EXPECT_TRUE(LinksConsistent(*t));
}

TEST(TerrainBreaklineApply, StopsAtTheSecondPointAndAPreviewLeavesTheNetwork)
{
    auto t = Lattice();
    TTerrainLineValidation v(*t);
    v.ValidatePOBPass1(At(0, 0), At(4, 2), true, true);
    v.ValidatePOBPass2(false);
    TTerrainCavity cavity;
    EXPECT_TRUE(ApplyBreakline(*t, v, cavity, At(0, 0), At(4, 2), CavityPreview, nullptr).empty());
    // The preview fills the cavity's triangles but the edge is still absent, so the next call can
    // apply the same validation to an untouched network.
    EXPECT_LT(t->GetEdge(At(0, 0), At(2, 1)), 0);
    EXPECT_FALSE(cavity.PreviewTriangles().empty());
    // The chain still runs on to (4, 2), but the second point given here is (2, 1), so only the
    // first of its two segments becomes an edge.
    ApplyBreakline(*t, v, cavity, At(0, 0), At(2, 1), CavityApply, nullptr);
    EXPECT_GE(t->GetEdge(At(0, 0), At(2, 1)), 0);
    EXPECT_LT(t->GetEdge(At(2, 1), At(4, 2)), 0);
}

TEST(TerrainBreaklineApply, ASegmentThatStaysOutOfTheNetworkIsAnswered)
{
    // A hole in the middle: the segment from (1,2) to (4,3) leaves the TIN.
    auto t = Lattice([](int i, int j) { return i == 2 && j == 2; });
    TTerrainLineValidation v(*t);
    v.ValidatePOBPass1(At(1, 2), At(4, 3), true, true);
    v.ValidatePOBPass2(false);
    // The segment climbs 1 over 3 columns, so at x = 2 and x = 3 it is at 2.33 and 2.67: it meets
    // no lattice point between its ends and runs through the missing cell.
    ASSERT_EQ(v.NodeIndex.size(), 2u);
    TTerrainCavity cavity;
    const std::vector<TBreaklineSegmentRefusal> refused =
        ApplyBreakline(*t, v, cavity, At(1, 2), At(4, 3), CavityApply, nullptr);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].P1, At(1, 2));
    EXPECT_EQ(refused[0].P2, At(4, 3));
    EXPECT_EQ(refused[0].Result, CavityNoCrossing);
    EXPECT_TRUE(LinksConsistent(*t));
}

TEST(TerrainBreaklineApply, LightingIsTheFixedAmbientFacingAwayAndGrowsWithTheCosine)
{
    TTerrainSetShading shading;
    shading.Triangles.Lighting.Direction = polyra::vcTVector3{{{0, 0, 1}}};
    // Clockwise from above: (P2 - P1) x (P3 - P1) points down.
    TTerrainCavity::TPreviewTriangle down{{0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    // The corners are (0, 0), (0, 1), (1, 0), whose cross product has z = 0 * 0 - 1 * 1 = -1.
    // Facing away from the light leaves the ambient 0.2 alone.
    EXPECT_DOUBLE_EQ(CalculateCavityTriangleLighting(down, shading), 0.2);
    TTerrainCavity::TPreviewTriangle up{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    EXPECT_DOUBLE_EQ(CalculateCavityTriangleLighting(up, shading), 1.0);
    shading.Triangles.Lighting.Direction = polyra::vcTVector3{{{0, std::sqrt(0.75), 0.5}}};
    // The direction has length 1, as 0.75 + 0.25 = 1, so the cosine with the upward normal is 0.5
    // and the result 0.6.
    EXPECT_NEAR(CalculateCavityTriangleLighting(up, shading), 0.2 + 0.8 * 0.5, 1e-12);
    // A triangle of no area has no normal: d = 0.
    TTerrainCavity::TPreviewTriangle flat{{0, 1, 2}, {0, 1, 2}, {0, 0, 0}};
    EXPECT_DOUBLE_EQ(CalculateCavityTriangleLighting(flat, shading), 0.2);
    TTerrainCavity::TPreviewTriangle bad{{0, NAN, 0}, {0, 0, 1}, {0, 0, 0}};
    // A coordinate that is not a number must end in the ambient value too, not spread into the
    // colour.
    EXPECT_DOUBLE_EQ(CalculateCavityTriangleLighting(bad, shading), 0.2);
}

TEST(TerrainBreaklineApply, SelectedPointsBecomeABreaklineAlongTheirBestFitLine)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<double, double>> Points;
        std::vector<int32_t> Order;  // positions in Points
    };
    const std::vector<TCase> cases = {
        {"diagonal from the smallest X", {{2, 2}, {0, 0}, {1, 1}}, {1, 2, 0}},
        {"scattered along X", {{5, 0.1}, {1, -0.1}, {3, 0.2}, {4, -0.2}}, {1, 2, 3, 0}},
        {"vertical, by Y", {{0, 3}, {0, 1}, {0, 2}}, {1, 2, 0}},
    };
    for (const TCase& c : cases) {
        TTerrain t(nullptr);
        t.CurrentLayer = t.NewLayer();
        std::vector<int32_t> pts;
        for (auto [x, y] : c.Points) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = x;
            p.FY = y;
            pts.push_back(t.PointCount() - 1);
        }
        const int32_t l = CreateLineFromSelectedTerrainPoints(t, pts);
        ASSERT_GE(l, 0) << c.Name;
        const TTerrainLine& line = t.GetLine(l);
        EXPECT_EQ(line.FPOBType, pobBreakline);
        std::vector<int32_t> got(line.POBPointList.begin(), line.POBPointList.end());
        std::vector<int32_t> want;
        for (int32_t k : c.Order) want.push_back(pts[static_cast<size_t>(k)]);
        EXPECT_EQ(got, want) << c.Name;
    }
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    t.NewPoint();
    // One point or none gives no direction to fit, so the answer is -1 and no empty line may stay
    // in the terrain.
    EXPECT_EQ(CreateLineFromSelectedTerrainPoints(t, {0}), -1);
    EXPECT_EQ(CreateLineFromSelectedTerrainPoints(t, {}), -1);
    EXPECT_EQ(t.POBCount(), 0);
}

}  // namespace
}  // namespace vialtro
