/*
 * Checks how values are sorted into the zones of a colour scale, how plan areas are summed by
 * slope zone, and how points are picked by a box. Each zone starts at its stop's value and runs up
 * to the next stop. The last test goes through view settings, which decide by layer which points
 * may be picked.
 */
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "terrain_test_support.h"

#include "document/color_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

TColorScale Zones(std::initializer_list<double> values)
{
    TColorScale s;
    for (double v : values)
        s.Stops.push_back(TColorScaleStop{v, 0, 0, 0});
    return s;
}

}  // namespace

TEST(TerrainSlopeAreas, ZoneIndexIsTheLastNotAboveTheValue)
{
    const TColorScale s = Zones({0, 5, 10});
    // A value below the first stop still falls in zone 0.
    EXPECT_EQ(ColorScaleIndexFromValue(s, -3), 0);
    EXPECT_EQ(ColorScaleIndexFromValue(s, 4.99), 0);
    EXPECT_EQ(ColorScaleIndexFromValue(s, 5), 1);
    EXPECT_EQ(ColorScaleIndexFromValue(s, 50), 2);
    EXPECT_EQ(ColorScaleIndexFromValue(Zones({0}), 50), 0);
}

TEST(TerrainSlopeAreas, PlanAreaFallsInTheTrianglesSlopeZone)
{
    TTerrain t(nullptr);
    // Two flat triangles (area 50 each) and two at 20 % (area 50 each).
    AddPoints(t, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {20, 0, 2}, {20, 10, 2}});
    AddTriangles(t, {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
    Relink(t);
    // Wrong in size and content on purpose: the call must resize the list to three zones and clear
    // the old sums.
    std::vector<double> areas{99, 99, 99, 99, 99};
    t.CalculateSlopeAreas(Zones({0, 10, 30}), areas);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 100, 1e-9);
    EXPECT_NEAR(areas[1], 100, 1e-9);
    EXPECT_EQ(areas[2], 0);
}

TEST(TerrainSlopeAreas, BoxTakesOnlyVisibleSelectablePointsInside)
{
    TTerrain t(nullptr);
    TTerrainLayer* a = t.NewLayer();
    TTerrainLayer* b = t.NewLayer();
    TTerrainViewSettings vs;
    vs.InsertLayer(a);
    // Point 3 at (2, 2) is inside the box but on this layer, so it must be left out.
    vs.InsertLayer(b).Selectable = false;
    std::vector<int32_t> list;
    t.AddPointsInBox(0, 0, 10, 10, list, vs);
    EXPECT_TRUE(list.empty());
    t.CurrentLayer = a;
    AddPoints(t, {{1, 1}, {10, 10}, {11, 5}});
    t.CurrentLayer = b;
    AddPoints(t, {{2, 2}});
    t.AddPointsInBox(0, 0, 10, 10, list, vs);
    // Sorted first, so the test does not depend on the order in which points are found.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1}));
}
