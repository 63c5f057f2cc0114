#include "terrain/clipping/terrain_from_line_slope.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vialtro {
namespace {

// A flat ground at height 0 over [-50, 150]^2.
std::unique_ptr<TTerrain> FlatGround()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::AddPoints(*t, {{-50, -50, 0}, {-50, 150, 0}, {150, 150, 0}, {150, -50, 0}});
    terrain_test::AddTriangles(*t, {{0, 1, 2}, {0, 2, 3}});
    terrain_test::Relink(*t);
    return t;
}

TSlopeTerrainBuilder Square(TTerrain& ground, double z, bool clockwise)
{
    TSlopeTerrainBuilder b;
    b.Ground = &ground;
    b.Line = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
    if (clockwise) std::reverse(b.Line.begin(), b.Line.end());
    b.CutSlope = b.FillSlope = 0.5;
    return b;
}

TEST(TerrainFromLineSlope, SlopeTextsAndTheRasterStep)
{
    double v = 0;
    EXPECT_TRUE(SlopeFromText(" 2/3 ", v));
    EXPECT_NEAR(v, 0.6667, 5e-5);
    EXPECT_TRUE(SlopeFromText("1.5", v));
    EXPECT_EQ(v, 1.5);
    for (const char* bad : {"", "2/0", "0", "-1", "a", "1/2/3", "nan", "2/"}) EXPECT_FALSE(SlopeFromText(bad, v)) << bad;
    EXPECT_EQ(SlopeLodStep(0), 1);
    EXPECT_EQ(SlopeLodStep(39999999), 1);
    EXPECT_EQ(SlopeLodStep(40000000), 2);
    EXPECT_EQ(SlopeLodStep(59999999), 2);
}

TEST(TerrainFromLineSlope, AClockwiseLineIsReversedAndItsSlopesGoOutward)
{
    auto ground = FlatGround();
    auto b = Square(*ground, 2, true);
    EXPECT_TRUE(b.Orient());
    EXPECT_FALSE(b.Orient());  // now counter-clockwise
    ASSERT_TRUE(b.CastRays());
    // An embankment 2 high with a fill slope of 1/2 reaches the ground 4 out.
    for (const TSlopeToePoint& t : b.Toe) {
        const double dx = std::max({-t.v.X, t.v.X - 10, 0.0}), dy = std::max({-t.v.Y, t.v.Y - 10, 0.0});
        EXPECT_NEAR(std::hypot(dx, dy), 4, 1e-9) << t.v.X << " " << t.v.Y;
        EXPECT_NEAR(t.v.Z, 0, 1e-9);
    }
}

TEST(TerrainFromLineSlope, AConvexCornerOfTwentyTwoDegreesCastsTenFanRaysAndTiesTheTenth)
{
    auto ground = FlatGround();
    TSlopeTerrainBuilder b;
    b.Ground = ground.get();
    b.FillSlope = 1;
    // A triangle whose corner at (0, 0) turns by 22 degrees only at vertex 1.
    const double a = 22 * M_PI / 180;
    b.Line = {{0, 0, 1}, {20, 0, 1}, {20 + 20 * std::cos(a), 20 * std::sin(a), 1}, {0, 30, 1}};
    ASSERT_FALSE(b.Orient());
    ASSERT_TRUE(b.CastRays());
    // Vertex 1 (at (20, 0)): the samples of segment 0 end there, then the fan.
    int32_t tied = 0;
    for (const TSlopeToePoint& t : b.Toe)
        if (t.TopIndex == 1) ++tied;
    EXPECT_EQ(tied, 1);
    // Toe order: the 61 samples of the 30-long segment into vertex 0, its
    // 44 fan rays (a 90 degree turn), the 41 samples of segment 0, then the
    // fan of vertex 1: its tenth ray is the one tied.
    size_t k = 0;
    for (; k < b.Toe.size(); ++k)
        if (b.Toe[k].TopIndex == 1) break;
    EXPECT_EQ(k, 61u + 44 + 41 + 9);
    // The ten fan hits lie 1 from the corner (fill slope 1, height 1).
    for (size_t j = k - 9; j <= k; ++j) EXPECT_NEAR(std::hypot(b.Toe[j].v.X - 20, b.Toe[j].v.Y), 1, 1e-9) << j;
}

TEST(TerrainFromLineSlope, TheNearestHitIsTakenAndAMissIsReported)
{
    // A ground that rises to a ridge far out: the ray down from the line
    // meets the near flat part first, though the ridge triangle comes first.
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::AddPoints(*t, {{30, -50, 100}, {30, 150, 100}, {40, 150, -100}, {40, -50, -100},
                                 {-50, -50, 0}, {-50, 150, 0}, {30, 150, 0}, {30, -50, 0}});
    terrain_test::AddTriangles(*t, {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}});
    TSlopeTerrainBuilder b;
    b.Ground = t.get();
    b.FillSlope = 1;
    polyra::vcTVector3 a, c, hit;
    a.X = 10; a.Y = 5; a.Z = 2;
    c.X = 15; c.Y = 5; c.Z = -3;
    ASSERT_TRUE(b.RayHitsTerrain(a, c, hit));
    EXPECT_NEAR(hit.X, 12, 1e-9);
    // A ground that ends before the toe: no crossing, reported at the sample.
    auto small = std::make_unique<TTerrain>(nullptr);
    terrain_test::AddPoints(*small, {{-1, -1, 0}, {-1, 11, 0}, {11, 11, 0}, {11, -1, 0}});
    terrain_test::AddTriangles(*small, {{0, 1, 2}, {0, 2, 3}});
    auto s = Square(*small, 3, false);
    EXPECT_FALSE(s.CastRays());
    EXPECT_FALSE(s.Miss.TooShort);
    EXPECT_EQ(s.Miss.From.Z, 3);
}

TEST(TerrainFromLineSlope, ThinningKeepsTiedPointsAndTheTerrainHoldsLineToeAndTies)
{
    auto ground = FlatGround();
    TSlopeTerrainBuilder b;
    b.Ground = ground.get();
    for (int i = 0; i <= 10; ++i) {
        TSlopeToePoint p;
        p.v.X = i;
        p.v.Y = 0;
        p.v.Z = 0;
        p.TopIndex = i == 4 ? 0 : -1;
        b.Toe.push_back(p);
    }
    b.ThinToe(0.005);
    // The walk stops where the point before is tied: that point becomes the
    // anchor, so 0, 4 (tied) and the last remain.
    ASSERT_EQ(b.Toe.size(), 3u);
    EXPECT_EQ(b.Toe[1].v.X, 4);
    EXPECT_EQ(b.Toe[1].TopIndex, 0);
    EXPECT_EQ(b.Toe[2].v.X, 10);
    b.Line = {{0, 0, 1}, {5, 0, 1}, {5, 5, 1}};
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    b.BuildTerrain(t);
    EXPECT_FALSE(t.Settings.MaximumEdgeLengthCheck);
    ASSERT_EQ(t.POBCount(), 3);
    EXPECT_EQ(t.GetLine(0).FPOBType, pobBreakline);
    EXPECT_EQ(t.GetLine(0).POBPointList, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(t.GetLine(1).FPOBType, pobPerimeter);
    EXPECT_EQ(t.GetLine(1).Count(), 3);
    EXPECT_EQ(t.GetLine(2).POBPointList, (std::vector<int32_t>{4, 0}));  // the tied toe point and vertex 0
}

}  // namespace
}  // namespace vialtro
