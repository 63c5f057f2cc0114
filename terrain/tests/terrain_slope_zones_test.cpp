// Slope areas inside a boundary, the boundary taken from a plan line, and
// the text table of the areas.
#include "terrain/terrain_slope_zones.h"

#include "document/color_scale.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Each value is the lower limit of one zone in percent, so three values give three zones and the
// last is open upwards. The other fields of a stop stay zero.
TColorScale Zones(std::initializer_list<double> Values)
{
    TColorScale s;
    s.Name = "Κλίσεις";
    for (double v : Values)
        s.Stops.push_back({v, 0, 0, 0});
    return s;
}

}  // namespace

TEST(TerrainSlopeZones, ABoundaryBeyondTheTerrainCountsOnlyTheTerrainAndAnyDirectionGivesTheSame)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    // 20 x 20, rising 10 % along y.
    GridNetwork(t, 3, 10, [](double, double y) { return 0.1 * y; }, [](int, int) { return false; });
    const TColorScale s = Zones({0, 5, 20});
    TVolumeOutline around{{-5, -5, 0}, {30, -5, 0}, {30, 30, 0}, {-5, 30, 0}};
    // The same corners clockwise: an area summed with the sign of the outline's direction would
    // come out negative here.
    TVolumeOutline reversed(around.rbegin(), around.rend());
    for (const TVolumeOutline* b : {&around, &reversed}) {
        std::vector<double> areas;
        CalculateZoneSlopeAreas(t, *b, s, areas);
        ASSERT_EQ(areas.size(), 3u);
        // The 10 % slope falls in the zone from 5 to 20. Three points 10 apart span 20, so 20 x 20
        // = 400, although the boundary covers 35 x 35.
        EXPECT_NEAR(areas[1], 400, 1e-9);
        EXPECT_EQ(areas[0] + areas[2], 0);
    }
    // A sliver along a triangle edge and a boundary off the terrain: nothing.
    std::vector<double> areas;
    CalculateZoneSlopeAreas(t, {{50, 50, 0}, {60, 50, 0}, {60, 60, 0}}, s, areas);
    // The start value 0.0 keeps the sum in double; an integer 0 would cut off the fraction at each
    // step and hide small areas.
    EXPECT_EQ(std::accumulate(areas.begin(), areas.end(), 0.0), 0);
}

TEST(TerrainSlopeZones, AClosedLinesRepeatedEndIsDroppedAndOtherItemsGiveNoBoundary)
{
    // The last point lies 1e-9 from the first, so the repeated end is found with a tolerance, not
    // by equality.
    TDrawingLine line(nullptr);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 1e-9}})
        line.AddPoint(-1, x, y, 7, false);
    // A point left from before: the size of 3 below shows that the outline is replaced, not
    // appended to.
    TVolumeOutline b{{1, 1, 1}};
    ASSERT_TRUE(OutlineFromItem(line, b));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2].Z, 7);
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    AddPoints(t, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
    const int32_t l = t.NewLine(pobPerimeter).Index;
    for (int32_t p : {0, 1, 2, 0})
        t.GetLine(l).NewPoint(t, p);
    ASSERT_TRUE(OutlineFromItem(t.ElementItem(TTerrainElementKind::teLine, l), b));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].X, 10);
    // Heights come from the terrain points the line refers to: index 2 is (10, 10, 3).
    EXPECT_EQ(b[2].Z, 3);
    // A terrain point is no boundary: the old one stays.
    EXPECT_FALSE(OutlineFromItem(t.ElementItem(TTerrainElementKind::tePoint, 0), b));
    EXPECT_EQ(b.size(), 3u);
}

TEST(TerrainSlopeZones, TheTableWritesEveryZoneWithInfiniteLimitsAsINF)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Four limits but three areas: the zone from 100000 up has no entry and is written as 0.00.
    TColorScale s = Zones({-inf, 0, 12.5, 100000});
    const std::string text = SlopeAreaTableText("10:11:12", "30/12/2026", "Έδαφος 1", s, {1.5, 12345678.125, 0});
    // 12345678.125 is an exact tie in a double and is written to the even digit, 12345678.12.
    const std::string expected = "Πίνακας Εμβαδών ανά Ζώνη (10:11:12, 30/12/2026)\r\n"
                                 "\r\n"
                                 "Έδαφος  : Έδαφος 1\r\n"
                                 "Κλίμακα : Κλίσεις\r\n"
                                 "\r\n"
                                 "Κλίσεις (%)            Εμβαδό (τ.μ.)\r\n"
                                 "------------------------------------\r\n"
                                 "\r\n"
                                 "     -INF -      0.00           1.50\r\n"
                                 "     0.00 -     12.50    12345678.12\r\n"
                                 "    12.50 - 100000.00           0.00\r\n"
                                 "100000.00 -    Άπειρο           0.00\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(FixedWidthTwoDecimals(inf, 9), "      INF");
    EXPECT_EQ(FixedWidthTwoDecimals(-0.004, 6), " -0.00");
    // The width is a minimum: 16 characters come out where 5 were asked.
    EXPECT_EQ(FixedWidthTwoDecimals(1e12, 5), "1000000000000.00");
}
