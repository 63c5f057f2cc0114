#include "terrain/clipping/terrain_from_line_slope.h"

#include "terrain/terrain.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_line.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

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

// ---- raster grounds ----

// A raster of n x n nodes 1 m apart from (x0, y0), rows running south when
// yStep is negative, heights z(x, y), the nodes hole(i, j) without data.
template <class FZ, class FHole>
std::unique_ptr<TTerrain> RasterGround(int n, double x0, double y0, double yStep, FZ z, FHole hole)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->TerrainMode = 1;
    TTerrainDEM2& d = t->DEM2;
    d.XPosition = x0;
    d.YPosition = y0;
    d.XDistance = 1;
    d.YDistance = yStep;
    d.XCount = d.YCount = n;
    d.Heights.resize(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            d.Heights[static_cast<size_t>(j) * n + i] =
                hole(i, j) ? d.NoDataHeight : static_cast<float>(z(x0 + i, y0 + j * yStep));
    return t;
}

// The nearest hit over every valid cell, as the raster's two triangles per cell.
bool NearestHitOfEveryCell(const TTerrainDEM2& d, const polyra::vcTVector3& A, const polyra::vcTVector3& B,
                           polyra::vcTVector3& Hit)
{
    double best = std::numeric_limits<double>::infinity();
    auto node = [&](int j, int i) {
        polyra::vcTVector3 v;
        v.X = d.XPosition + j * d.XDistance;
        v.Y = d.YPosition + i * d.YDistance;
        v.Z = d.Height(j, i);
        return v;
    };
    auto valid = [&](int j, int i) { return d.Height(j, i) != d.NoDataHeight; };
    for (int i = 0; i + 1 < d.YCount; ++i)
        for (int j = 0; j + 1 < d.XCount; ++j) {
            if (!valid(j, i) || !valid(j + 1, i) || !valid(j, i + 1) || !valid(j + 1, i + 1)) continue;
            for (const auto& tri : {std::array{node(j, i), node(j + 1, i), node(j, i + 1)},
                                    std::array{node(j + 1, i), node(j + 1, i + 1), node(j, i + 1)}}) {
                polyra::vcTVector3 h;
                double r = 0;
                if (TSlopeTerrainBuilder::RayHitsTriangle(tri[0], tri[1], tri[2], A, B, h, r) == 1 && r > 0 &&
                    r < best) {
                    best = r;
                    Hit = h;
                }
            }
        }
    return std::isfinite(best);
}

TEST(TerrainFromLineSlope, WalkingTheRasterAlongTheRayFindsTheNearestHitOfEveryCell)
{
    auto z = [](double x, double y) { return 5 * std::sin(x / 17) + 3 * std::cos(y / 11) + 0.01 * x; };
    auto hole = [](int i, int j) { return (i - 150) * (i - 150) + (j - 120) * (j - 120) < 400 || (i + j) % 97 == 0; };
    for (double yStep : {1.0, -1.0}) {
        auto ground = RasterGround(300, -100, yStep > 0 ? -100 : 199, yStep, z, hole);
        TSlopeTerrainBuilder b;
        b.Ground = ground.get();
        b.LodStep = 1;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(-150, 250), angle(0, 2 * 3.141592653589793), up(-15, 15);
        int hits = 0;
        for (int k = 0; k < 120; ++k) {
            polyra::vcTVector3 a, c, walked, every;
            a.X = at(random);
            a.Y = at(random);
            a.Z = up(random);
            const double w = angle(random);
            c.X = a.X + 5 * std::cos(w);
            c.Y = a.Y + 5 * std::sin(w);
            c.Z = a.Z + (k % 2 ? -1 : 1) * 0.1 * up(random);
            const bool found = NearestHitOfEveryCell(ground->DEM2, a, c, every);
            ASSERT_EQ(b.RayHitsTerrain(a, c, walked), found) << k;
            if (!found) continue;
            ++hits;
            EXPECT_NEAR(walked.X, every.X, 1e-9) << k;
            EXPECT_NEAR(walked.Y, every.Y, 1e-9) << k;
            EXPECT_NEAR(walked.Z, every.Z, 1e-9) << k;
        }
        EXPECT_GT(hits, 30);
    }
}

TEST(TerrainFromLineSlope, TheToeOnARasterGroundIsTheToeOnTheTinOfTheSameSurface)
{
    auto z = [](double x, double y) { return 0.3 * std::sin(x / 3) + 0.2 * std::cos(y / 4) + 0.02 * x; };
    const int n = 61;
    // Off the line's grid, so that no ray runs along a cell border, where
    // the triangle test may take an edge hit to neither side.
    const double x0 = -25.3, y0 = -25.7;
    auto raster = RasterGround(n, x0, y0, 1, z, [](int, int) { return false; });
    // The TIN of the raster's own triangles.
    auto tin = std::make_unique<TTerrain>(nullptr);
    tin->CurrentLayer = tin->NewLayer();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TTerrainPoint& p = tin->NewPoint();
            p.FX = x0 + j;
            p.FY = y0 + i;
            p.FZ = raster->DEM2.Height(j, i);
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int32_t a = i * n + j, b = a + 1, c = a + n, d = c + 1;
            tin->NewTriangle().Points = {a, b, c};
            tin->NewTriangle().Points = {b, d, c};
        }
    terrain_test::Relink(*tin);
    std::vector<std::vector<TSlopeToePoint>> toes;
    for (TTerrain* ground : {raster.get(), tin.get()}) {
        TSlopeTerrainBuilder b = Square(*ground, 4, false);
        b.LodStep = ground == raster.get() ? 1 : -1;
        b.Orient();
        ASSERT_TRUE(b.CastRays()) << (ground == raster.get());
        toes.push_back(b.Toe);
    }
    ASSERT_EQ(toes[0].size(), toes[1].size());
    ASSERT_GT(toes[0].size(), 40u);
    for (size_t k = 0; k < toes[0].size(); ++k) {
        EXPECT_NEAR(toes[0][k].v.X, toes[1][k].v.X, 1e-6) << k;
        EXPECT_NEAR(toes[0][k].v.Y, toes[1][k].v.Y, 1e-6) << k;
        EXPECT_NEAR(toes[0][k].v.Z, toes[1][k].v.Z, 1e-6) << k;
        EXPECT_EQ(toes[0][k].TopIndex, toes[1][k].TopIndex) << k;
    }
}

}  // namespace
}  // namespace vialtro
