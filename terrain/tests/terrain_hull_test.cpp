/*
 * Checks the convex hull of terrain points by the exact order of the point indices it yields, and
 * the perimeter line built from it. One test runs coordinate lists through a helper; the other
 * drives the hull object directly to cover the enabled and selected filters. Both calculate the
 * hull only after collecting points has succeeded.
 */
#include "terrain/terrain_hull.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// The numbers returned are positions in Points; an empty result means the collection was refused.
std::vector<int32_t> HullOf(const std::vector<std::pair<double, double>>& Points)
{
    TTerrain t(nullptr);
    for (auto [x, y] : Points) {
        TTerrainPoint& q = t.NewPoint();
        q.FX = x;
        q.FY = y;
    }
    TTerrainHull hull;
    if (!hull.CollectHullPoints(t, false))
        return {};
    hull.CalculateConvexHull();
    return hull.Hull();
}

TEST(TerrainHull, TheHullRunsCounterClockwiseFromTheLowestLeftPointWithItsSidesNearestFirst)
{
    struct TCase {
        std::string Name;
        std::vector<std::pair<double, double>> Points;
        std::vector<int32_t> Hull;
    };
    // In the square, 4, 3, 1, 2 walks (0, 0), (1, 0), (1, 1), (0, 1), and the centre, point 0,
    // drops out.
    const std::vector<TCase> cases{
        {"square and centre", {{0.5, 0.5}, {1, 1}, {0, 1}, {1, 0}, {0, 0}}, {4, 3, 1, 2}},
        // Three points a side: the corners and the middles, each side's
        // points nearest first.
        {"outline", {{1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}, {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}},
         {4, 5, 6, 7, 0, 1, 2, 3}},
        {"one horizontal line", {{3, 0}, {1, 0}, {2, 0}, {0, 0}}, {3, 1, 2, 0}},
        {"two lowest, the left one starts", {{2, 0}, {1, 0}, {1.5, 1}}, {1, 0, 2}},
        // A point twice: the copy is passed over.
        {"a repeated corner", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, {0, 1, 3}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HullOf(c.Points), c.Hull) << c.Name;
}

TEST(TerrainHull, FewerThanThreeUsablePointsMakeNoHullAndTheLineTakesTheHullsPoints)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}});
    // Disabled and unselected points do not count.
    t.GetPoint(2).SetEnabled(false);
    // Point 2 is selected although disabled, so the selected-only collection finds just points 0
    // and 1.
    t.GetPoint(0).SetSelected(true);
    t.GetPoint(1).SetSelected(true);
    t.GetPoint(2).SetSelected(true);
    TTerrainHull hull;
    EXPECT_FALSE(hull.CollectHullPoints(t, true)) << "two enabled selected points";
    // With the selection ignored, points 0, 1, 3 and 4 remain.
    ASSERT_TRUE(hull.CollectHullPoints(t, false));
    hull.CalculateConvexHull();
    TTerrainLine& line = hull.CreateHullBoundaryLine();
    EXPECT_EQ(line.FPOBType, pobPerimeter);
    // (2, 2) lies on the side from (4, 0) to (0, 4) once (4, 4) is off.
    EXPECT_EQ(line.POBPointList, (std::vector<int32_t>{0, 1, 4, 3})) << "the start is not repeated";
    EXPECT_EQ(t.POBCount(), 1);
    EXPECT_TRUE(hull.Hull().empty()) << "the lists go with the line";
}

}  // namespace
