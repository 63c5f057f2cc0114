#include "terrain/terrain.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;

TEST(TerrainLineLimits, NewPointWidensAndRecalculationDoesNotReset)
{
    TTerrain t(nullptr);
    AddPoints(t, {{1, 2}, {5, -1}, {3, 8}});
    TTerrainLine& l = t.NewLine(pobBreakline);
    EXPECT_FALSE(l.IsItemInBox(-1e300, -1e300, 1e300, 1e300) && l.FminX <= l.FmaxX);
    l.NewPoint(t, 0);
    l.NewPoint(t, 1);
    EXPECT_EQ(l.FminX, 1);
    EXPECT_EQ(l.FmaxX, 5);
    EXPECT_EQ(l.FminY, -1);
    EXPECT_EQ(l.FmaxY, 2);
    EXPECT_TRUE(l.IsItemInBox(1, -1, 5, 2));
    EXPECT_FALSE(l.IsItemInBox(1.5, -1, 5, 2));
    // Moving a point away and recalculating keeps the old extent too.
    t.PointList[1].FX = 4;
    l.POBPointList.push_back(2);
    l.POBPointList.push_back(TerrainLineSplitMarker);
    l.ReCalcLimits(t);
    EXPECT_FALSE(l.FLimitsInvalidated);
    EXPECT_EQ(l.FmaxX, 5);
    EXPECT_EQ(l.FmaxY, 8);
    double xc = 0, yc = 0;
    l.GetLimitsCenter(xc, yc);
    EXPECT_EQ(xc, 3);
    EXPECT_EQ(yc, 3.5);
}
