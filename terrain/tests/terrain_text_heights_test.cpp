// Point heights from the numbers written beside the points.
#include "terrain/terrain_text_heights.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vialtro {
namespace {

TEST(TerrainTextHeights, PointsWithinAThousandthOfAMovedTextTakeItsNumberEachMatchCounted)
{
    TTerrain t(nullptr);
    for (double x : {0.0, 10.0, 20.0}) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = x;
        p.FY = 5;
        p.FZ = 1;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Texts half a metre east and one north of their points.
    const std::vector<TTerrainTextHeight> texts = {{0.5, 6, 100},    {10.5009, 6, 110}, {10.5, 6.0009, 111},
                                                   {20.502, 6, 120}, {nan, 6, 130},     {0.5, 6, nan}};
    EXPECT_EQ(SetHeightsFromTexts(t, texts, 0.5, 1), 3);
    EXPECT_EQ(t.PointList[0].FZ, 100);
    EXPECT_EQ(t.PointList[1].FZ, 111);  // both near texts match; the later wins
    EXPECT_EQ(t.PointList[2].FZ, 1);    // two thousandths off
    EXPECT_EQ(SetHeightsFromTexts(t, texts, nan, 1), 0);
}

}  // namespace
}  // namespace vialtro
