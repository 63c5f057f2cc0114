#include "analysis/culverts/texniko_placing.h"

#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "document/project.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"
#include "road/sight/tests/sight_roads.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

// A straight road eastwards along Y = 100 with deck edges 4.5 m either side,
// over the plane z = 0.1 x + 0.2 y + 3 triangulated on a 10 m grid from 0
// to 390 in both directions.
struct TStraightRoadOverPlane {
    TProject project;
    TRoad road{&project};
    TTerrain terrain{nullptr};
    TStraightRoadOverPlane()
    {
        sight::test::PlainOptions(road);
        sight::test::BuildRoad(road, {{0, 100}, {400, 100}});
        terrain_test::PlaneGrid(terrain, 40);
    }
};

TEST(TexnikoPlacing, WithoutSkewTheTopEndsLieOnTheDeckEdgesOnTheNormal)
{
    TStraightRoadOverPlane a;
    TOrzTexnikoData d;
    d.fKmPos = 200;
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    const TOrzTexnikoState& s = d.fState;
    EXPECT_EQ(s.fCalcLevel, 1);
    EXPECT_NEAR(s.fCenter.X, 200, 1e-9);
    EXPECT_NEAR(s.fCenter.Y, 100, 1e-9);
    EXPECT_NEAR(s.fTopL.X, 200, 1e-9);
    EXPECT_NEAR(s.fTopL.Y, 104.5, 1e-9);  // left of an eastward road
    EXPECT_NEAR(s.fTopR.X, 200, 1e-9);
    EXPECT_NEAR(s.fTopR.Y, 95.5, 1e-9);
    EXPECT_TRUE(std::isnan(s.fTopL.Z) && std::isnan(s.fTopR.Z));
    // The provisional rectangle, 2 m wide, front side east of the axis
    // (the culvert runs from north to south).
    EXPECT_NEAR(s.fFront[0].X, 201, 1e-9);
    EXPECT_NEAR(s.fBack[5].X, 199, 1e-9);
    EXPECT_NEAR(s.fBack[5].Y, 95.5, 1e-9);

}

TEST(TexnikoPlacing, ASkewedCulvertsTopEndsStayOnTheDeckEdges)
{
    // The skew turns the culvert's line about the centre clockwise; its top
    // ends are where that line crosses the deck edges, 4.5 m from the axis,
    // i.e. 4.5 / cos(skew) along the culvert.
    TStraightRoadOverPlane a;
    for (double phi : {0.0, 30.0, 45.0}) {
        TOrzTexnikoData d;
        d.fKmPos = 200;
        d.fPhi = phi;
        ASSERT_TRUE(PlaceOnRoad(d, a.road, 2)) << phi;
        const double t = std::tan(phi * M_PI / 180), along = 4.5 / std::cos(phi * M_PI / 180);
        const TOrzTexnikoState& s = d.fState;
        EXPECT_NEAR(s.fTopL.X, 200 + 4.5 * t, 1e-6) << phi;
        EXPECT_NEAR(s.fTopL.Y, 104.5, 1e-6) << phi;
        EXPECT_NEAR(s.fTopR.X, 200 - 4.5 * t, 1e-6) << phi;
        EXPECT_NEAR(s.fTopR.Y, 95.5, 1e-6) << phi;
        EXPECT_NEAR(std::hypot(s.fTopL.X - 200, s.fTopL.Y - 100), along, 1e-6) << phi;
    }
}

TEST(TexnikoPlacing, TheGroundSectionRunsFromLeftToRightLoweredByTheTopsoil)
{
    TStraightRoadOverPlane a;
    TOrzTexnikoData d;
    d.fKmPos = 200;
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    ASSERT_TRUE(CalcGround(d, a.road, &a.terrain));
    ASSERT_GE(d.fGround.size(), 3u);
    EXPECT_NEAR(d.fGround.front().X, -70, 1e-9);
    EXPECT_NEAR(d.fGround.back().X, 70, 1e-9);
    // Along the culvert X = 100 - y at x = 200: z = 23 + 0.2 y.
    for (size_t k = 0; k < d.fGround.size(); ++k) {
        const TTexnikoCurveNode& n = d.fGround[k];
        EXPECT_NEAR(n.Y, 23 + 0.2 * (100 - n.X) - 0.3, 1e-9) << k;
        if (k > 0) {
            EXPECT_GT(n.X, d.fGround[k - 1].X);
        }
    }
    // The centre once.
    int centre = 0;
    for (const TTexnikoCurveNode& n : d.fGround)
        centre += std::fabs(n.X) < 1e-9;
    EXPECT_EQ(centre, 1);
    EXPECT_FALSE(CalcGround(d, a.road, nullptr));
    EXPECT_TRUE(d.fGround.empty());
}

TEST(TexnikoPlacing, StoredInvertEndsGiveTheSlopeAxisLevelAndStations)
{
    TStraightRoadOverPlane a;
    TOrzTexnikoData d;
    d.fKmPos = 200;
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    ASSERT_TRUE(StoreBottom(d, a.road, {-20, 60}, {30, 61}));
    const TOrzTexnikoState& s = d.fState;
    EXPECT_EQ(s.fCalcLevel, 2);
    EXPECT_NEAR(s.fBottomL.X, 200, 1e-9);
    EXPECT_NEAR(s.fBottomL.Y, 120, 1e-9);
    EXPECT_EQ(s.fBottomL.Z, 60);
    EXPECT_NEAR(s.fBottomR.Y, 70, 1e-9);
    EXPECT_NEAR(s.fSlope, 2, 1e-12);
    EXPECT_NEAR(s.fAxisAltitude, 60.4, 1e-12);
    EXPECT_NEAR(s.fLeftKmPos, 200, 1e-6);
    EXPECT_NEAR(s.fRightKmPos, 200, 1e-6);
    TOrzTexnikoData e = d;
    EXPECT_FALSE(StoreBottom(e, a.road, {NAN, NAN}, {30, 61}));
    EXPECT_EQ(e.fState.fCalcLevel, 2);
    EXPECT_EQ(e.fState.fSlope, s.fSlope);
}

}  // namespace
}  // namespace vialtro
