// A road model converted into a terrain.
#include "view3d/road/road_model_terrain.h"

#include "terrain/terrain.h"
#include "terrain/terrain_triangle.h"
#include "terrain/validation/tests/structural_findings.h"
#include "terrain/validation/validate_terrain.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::testing_road;
using vialtro::testing_validation::StructuralFindings;

TEST(RoadModelTerrain, ConvertedRoadIsAValidTerrainWithBreaklines)
{
    TTestRoad road;
    AddFixtureSections(road, 5, 10, 3);
    road.Catalogue[6] = {6, "asphalt", 0x123456};
    // The conversion's sequence without ground fitting: a stand-alone model.
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    L.AdjustPoints(0.01);
    BuildSurfaceSteps(L, TBreaklineLevel::tmSurfaceBreaklines);
    // A ground triangle naming a unique id no vertex has is left out.
    const int32_t id0 = L.CSectionVertices[0].UniqueId;
    L.NewTerrainTriangle(id0, 1, -99999);
    TTerrain T(nullptr);
    GetAsTerrain(L, T);
    EXPECT_EQ(T.PointList.size(), L.CSectionVertices.size());
    EXPECT_EQ(T.TriangleList.size(), L.CSectionTriangles.size());
    EXPECT_EQ(T.POBList.size(), L.TerrainLines.size());
    EXPECT_GT(T.POBList.size(), 0u);
    EXPECT_TRUE(ValidateTerrain(T, nullptr, false));
    FreeValidationData();
    EXPECT_EQ(PackRoadModelColor(L.GetTaskByTaskId(6).Color), 0x123456u);
}

#include "terrain/clipping/terrain_clip.h"
#include "terrain/tests/terrain_test_support.h"
#include "view3d/road/road_model_clip.h"

#include <algorithm>
#include <set>

// A ground tilted across the road, 2.5 cm a metre up to the right: it
// meets the right carriageway's rising crown at x 1.556 on every section,
// inside the ground line across the end sections, and the left shoulder.
TEST(RoadModelTerrain, AGroundFittedIntoTheRoadMeetsItsEndProfilesAtSharedPointsAndKeepsEveryTriangle)
{
    TTestRoad road;
    AddFixtureSections(road, 5, 10, 99);
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    L.AdjustPoints(0.01);
    TTerrain ground(nullptr);
    ground.CurrentLayer = ground.NewLayer();
    // The lattice over x -39.5 .. 40.5, y -19.5 .. 60.5, 2 m apart, off the
    // road's edge points.
    terrain_test::GridNetwork(ground, 41, 2.0, [](double, double) { return 0.0; }, [](int, int) { return false; });
    for (TTerrainPoint& p : ground.PointList) {
        p.FX -= 39.5;
        p.FY -= 19.5;
        p.FZ = 100 + 0.02 * p.FY + 0.025 * p.FX;
    }
    ground.CalculateExtents();
    const int32_t groundPoints = ground.PointCount();
    TRoadModelClipOutline outline(L);
    const std::unique_ptr<TTerrain> cut = ClipAgainstRoad(ground, outline, true, nullptr);
    EXPECT_EQ(ground.PointCount(), groundPoints);
    // Only at a corner of the road that the cut moved off the lattice may
    // the copy have a sliver less or a triangle split.
    const int32_t corners = 2 * static_cast<int32_t>(L.CSections.size());
    ASSERT_LE(std::abs(static_cast<int32_t>(L.TerrainTriangles.size()) - cut->TriangleCount()), corners);
    // Each end section's ground line meets its profile inside, at points
    // that both rows hold.
    for (TCSection* s : {L.CSections.front().get(), L.CSections.back().get()}) {
        std::set<int32_t> profile;
        for (const TCSectionPoint& p : s->Points[0]) profile.insert(p.Index);
        int32_t shared = 0;
        for (size_t k = 1; k + 1 < s->Points[1].size(); ++k)
            if (profile.count(s->Points[1][k].Index)) {
                ++shared;
                const TCSectionVertex& v = s->Vertices.at(size_t(s->Points[1][k].Index));
                EXPECT_TRUE(v.Shared);
                // On the ground, up to the tenth of a millimetre by which the
                // outline is moved off the lattice's diagonals.
                EXPECT_NEAR(v.Pos.Z, 100 + 0.02 * v.Pos.Y + 0.025 * v.Pos.X, 1e-4);
            }
        EXPECT_GE(shared, 1) << s->Position;
    }
    // The rest of the fitting build, as the conversion into a terrain runs it.
    BuildSurfaceSteps(L, TBreaklineLevel::tmAllBreaklines);
    L.ProjectSidePointsV();
    L.TesselateSides();
    L.ProjectPoints3V();
    L.TesselateCaps();
    {
        // Before the connecting triangles move the road's edge points, the
        // ground copied in at the road's own corners keeps its clockwise
        // turns: no sliver left turned over where the cut had moved a
        // corner off a diagonal.
        TTerrain before(nullptr);
        GetAsTerrain(L, before);
        for (size_t i = L.CSectionTriangles.size(); i < before.TriangleList.size(); ++i) {
            const auto& t = before.TriangleList[i].Points;
            const TTerrainPoint &a = before.PointList[size_t(t[0])], &b = before.PointList[size_t(t[1])],
                                &c = before.PointList[size_t(t[2])];
            const double turn = (b.FX - a.FX) * (c.FY - a.FY) - (c.FX - a.FX) * (b.FY - a.FY);
            EXPECT_LT(turn, -1e-9) << a.FX << " " << a.FY;
        }
    }
    L.DisplacePoints(0.01);
    L.DisplaceSidePoints(0.01);
    TTerrain T(nullptr);
    GetAsTerrain(L, T);
    // Every ground triangle names points the model has: none is left out.
    EXPECT_EQ(T.TriangleList.size(), L.CSectionTriangles.size() + L.TerrainTriangles.size());
    EXPECT_GT(L.TerrainTriangles.size(), 3000u);
    // The ground's points beside the road are points of the terrain made.
    for (const TTerrainPoint& p : cut->PointList) {
        if (!(std::abs(p.FX) > 7 || p.FY < -1 || p.FY > 41))
            continue;
        const bool found = std::any_of(T.PointList.begin(), T.PointList.end(), [&](const TTerrainPoint& q) {
            return std::abs(q.FX - p.FX) < 1e-9 && std::abs(q.FY - p.FY) < 1e-9;
        });
        EXPECT_TRUE(found) << p.FX << " " << p.FY;
        if (!found)
            break;
    }
    // The fitted terrain is a valid network: no side point pushed outward
    // across the thin ground beside a corner the cut had moved off a
    // diagonal.
    EXPECT_TRUE(ValidateTerrain(T, nullptr, false)) << StructuralFindings();
    FreeValidationData();
}

