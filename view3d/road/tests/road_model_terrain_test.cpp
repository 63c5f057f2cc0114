// A road model converted into a terrain.
#include "view3d/road/road_model_terrain.h"

#include "terrain/terrain.h"
#include "terrain/terrain_triangle.h"
#include "terrain/validation/validate_terrain.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::testing_road;

TEST(RoadModelTerrain, ConvertedRoadIsAValidTerrainWithBreaklines)
{
    TTestRoad road;
    AddFixtureSections(road, 5, 10, 3);
    road.Catalogue[6] = {6, "asphalt", 0x123456};
    // The conversion's sequence without ground fitting: a stand-alone model.
    TCSectionList L(&road, nullptr);
    L.GetCrossSections();
    L.AdjustPoints(0.01);
    L.RegisterPoints();
    L.GetPointDistances();
    L.ProjectPoints3H();
    L.NormalizePoints3H();
    L.ProjectSidePointsH();
    L.GetTaskIndices();
    L.GetSegments();
    L.MatchFamilies();
    L.TesselateMain(TBreaklineLevel::tmSurfaceBreaklines);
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
