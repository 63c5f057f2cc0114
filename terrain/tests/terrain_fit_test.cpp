// Elevation fitting between terrains: coinciding points, the last source
// triangle that holds a point, rasters on either side, and the answer of a
// test of every triangle on a random network.
#include "terrain/terrain_fit.h"

#include "geometry/space_helpers.h"
#include "platform/work_pieces.h"
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

struct TPair {
    TTerrain Target{nullptr}, Source{nullptr};
    TPair()
    {
        for (TTerrain* t : {&Target, &Source}) {
            t->Settings.PointNaming = false;
            t->CurrentLayer = t->NewLayer();
        }
    }
};

// A raster of 3 x 3 nodes 10 m apart from (0, 0) at height 50 + x, the
// last node without data.
void Raster(TTerrain& t)
{
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = d.YPosition = 0;
    d.XDistance = d.YDistance = 10;
    d.XCount = d.YCount = 3;
    d.Heights.assign(9, 0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            d.Heights[static_cast<size_t>(j * 3 + i)] = static_cast<float>(50 + 10 * i);
    d.Heights[8] = d.NoDataHeight;
    d.CalcExtents();
}

}  // namespace

TEST(TerrainFit, CoincidingPointsFirstThenTheLastTriangleThatHoldsThePoint)
{
    TPair f;
    AddPoints(f.Source, {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}, {10, 10, 10}, {50, 50, 77}});
    // Two triangles over the same place at heights 10 and 20: the later one
    // answers.
    AddTriangles(f.Source, {{0, 2, 1}, {1, 2, 3}});
    Relink(f.Source);
    TPair g;
    AddPoints(g.Source, {{0, 0, 10}, {10, 0, 20}, {0, 10, 20}, {10, 10, 20}});
    AddTriangles(g.Source, {{0, 2, 1}, {1, 2, 3}, {0, 3, 1}});
    Relink(g.Source);
    AddPoints(f.Target, {{50.0004, 50, 1}, {2, 2, 1}, {8, 8, 1}, {100, 100, 5}, {5, 5, 1}});
    Relink(f.Target);
    EXPECT_EQ(InterpolateHeights(f.Target, f.Source), 4);
    EXPECT_EQ(f.Target.PointList[0].FZ, 77) << "a coinciding point outside every triangle";
    EXPECT_NEAR(f.Target.PointList[1].FZ, 10, 1e-12);
    EXPECT_EQ(f.Target.PointList[3].FZ, 5) << "outside the source: kept";
    // The later of overlapping triangles: (0, 3, 1) from 10 to 20.
    AddPoints(g.Target, {{6, 2, 0}});
    const double expected = InterpolateZInTriangle(6, 2, 0, 0, 10, 10, 10, 20, 10, 0, 20);
    EXPECT_EQ(InterpolateHeights(g.Target, g.Source), 1);
    EXPECT_NEAR(g.Target.PointList[0].FZ, expected, 1e-12);
    EXPECT_NE(g.Target.PointList[0].FZ, 20);
    EXPECT_TRUE(f.Target.ValidExtentsPosition);
}

TEST(TerrainFit, RastersOnEitherSideAndNeverTwoRasters)
{
    TPair f;
    Raster(f.Source);
    AddPoints(f.Target, {{5, 0, 1}, {15, 15, 2}, {30, 30, 3}, {5, 5, 4}});
    EXPECT_EQ(InterpolateHeights(f.Target, f.Source), 2);
    EXPECT_NEAR(f.Target.PointList[0].FZ, 55, 1e-4);
    EXPECT_EQ(f.Target.PointList[1].FZ, 2) << "over a cell without data";
    EXPECT_EQ(f.Target.PointList[2].FZ, 3) << "outside the raster";
    EXPECT_NEAR(f.Target.PointList[3].FZ, 55, 1e-4);
    // A raster target over a network: every node on it takes its height.
    TPair g;
    Raster(g.Target);
    AddPoints(g.Source, {{-1, -1, 7}, {15, -1, 7}, {-1, 15, 7}, {15, 15, 7}});
    AddTriangles(g.Source, {{0, 2, 1}, {1, 2, 3}});
    Relink(g.Source);
    EXPECT_EQ(InterpolateHeights(g.Target, g.Source), 4);
    EXPECT_EQ(g.Target.DEM2.Heights[0], 7);
    EXPECT_EQ(g.Target.DEM2.Heights[4], 7);
    EXPECT_EQ(g.Target.DEM2.Heights[2], 70) << "off the network: kept";
    EXPECT_EQ(g.Target.DEM2.Heights[8], g.Target.DEM2.NoDataHeight);
    TTerrain other(nullptr);
    Raster(other);
    EXPECT_EQ(InterpolateHeights(g.Target, other), -1);
}

TEST(TerrainFit, TheBucketsGiveWhatATestOfEveryTriangleGives)
{
    TPair f;
    std::mt19937_64 rng(118);
    std::uniform_real_distribution<double> u(0, 100), h(0, 50);
    GridNetwork(f.Source, 30, 3.5, [&](double, double) { return h(rng); }, [](int i, int j) { return (i * j) % 7 == 3; });
    for (int k = 0; k < 3000; ++k) {
        TTerrainPoint& p = f.Target.NewPoint();
        p.FX = u(rng);
        p.FY = u(rng);
        p.FZ = -1;
    }
    // A few on the network's vertices and edges.
    for (int k = 0; k < 50; ++k) {
        const TTerrainPoint& a = f.Source.PointList[static_cast<size_t>(k * 7)];
        TTerrainPoint& p = f.Target.NewPoint();
        p.FX = a.FX + (k % 2 ? 1.75 : 0);
        p.FY = a.FY;
        p.FZ = -1;
    }
    std::vector<double> brute;
    for (const TTerrainPoint& p : f.Target.PointList) {
        double z = p.FZ;
        bool coincide = false;
        for (const TTerrainPoint& q : f.Source.PointList)
            if (std::hypot(q.FX - p.FX, q.FY - p.FY) < 0.001) {
                z = q.FZ;
                coincide = true;
                break;
            }
        if (!coincide)
            for (int32_t t = 0; t < f.Source.TriangleCount(); ++t) {
                const auto& v = f.Source.TriangleList[static_cast<size_t>(t)].Points;
                const TTerrainPoint &a = f.Source.PointList[static_cast<size_t>(v[0])],
                                    &b = f.Source.PointList[static_cast<size_t>(v[1])],
                                    &c = f.Source.PointList[static_cast<size_t>(v[2])];
                if (PointInTriangleTol(p.FX, p.FY, a.FX, a.FY, b.FX, b.FY, c.FX, c.FY))
                    z = InterpolateZInTriangle(p.FX, p.FY, a.FX, a.FY, a.FZ, b.FX, b.FY, b.FZ, c.FX, c.FY, c.FZ);
            }
        brute.push_back(z);
    }
    int reports = 0;
    double last = -1;
    InterpolateHeights(f.Target, f.Source, [&](double x) {
        EXPECT_GE(x, last);
        last = x;
        ++reports;
    });
    EXPECT_EQ(last, 1);
    EXPECT_GT(reports, 10);
    for (size_t i = 0; i < brute.size(); ++i)
        ASSERT_EQ(f.Target.PointList[i].FZ, brute[i]) << i;
}

// The target's points are fitted in runs on the work threads: the heights,
// the count and the rising progress must be those of one thread.
TEST(TerrainFit, RunsOnTheWorkThreadsGiveTheHeightsOfOneThread)
{
    const auto fit = [](size_t threads, int64_t& count, std::vector<double>& progress) {
        TPair f;
        std::mt19937_64 rng(175);
        std::uniform_real_distribution<double> u(-5, 105), h(0, 50);
        GridNetwork(f.Source, 30, 3.5, [&](double, double) { return h(rng); },
                    [](int i, int j) { return (i * j) % 7 == 3; });
        for (int k = 0; k < 200000; ++k) {
            TTerrainPoint& p = f.Target.NewPoint();
            p.FX = u(rng);
            p.FY = u(rng);
            p.FZ = -1;
        }
        platform::SetWorkThreadLimit(threads);
        count = InterpolateHeights(f.Target, f.Source, [&](double x) { progress.push_back(x); });
        platform::SetWorkThreadLimit(0);
        std::vector<double> z;
        for (const TTerrainPoint& p : f.Target.PointList)
            z.push_back(p.FZ);
        return z;
    };
    int64_t oneCount = 0;
    std::vector<double> oneProgress;
    const std::vector<double> one = fit(1, oneCount, oneProgress);
    // Points beyond the network keep their height.
    EXPECT_GT(oneCount, 150000);
    EXPECT_LT(oneCount, 200000);
    for (const size_t threads : {size_t{2}, size_t{0}}) {
        SCOPED_TRACE(threads);
        int64_t count = 0;
        std::vector<double> progress;
        const std::vector<double> many = fit(threads, count, progress);
        EXPECT_EQ(count, oneCount);
        EXPECT_TRUE(many == one);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1);
    }
}

// A source large enough that its triangles and points go into the buckets
// in several runs: two layers over one square, the second with other
// heights. The later layer's triangle answers inside, the earlier layer's
// point at a shared corner; buckets filled out of the source's order
// would answer from the other layer.
TEST(TerrainFit, BucketsFilledInRunsKeepTheSourcesOrderOfOverlappingLayers)
{
    constexpr int N = 260;
    const auto fit = [](size_t threads) {
        TPair f;
        for (int layer = 0; layer < 2; ++layer) {
            const int32_t first = f.Source.PointCount();
            for (int j = 0; j <= N; ++j)
                for (int i = 0; i <= N; ++i) {
                    TTerrainPoint& p = f.Source.NewPoint();
                    p.FX = i;
                    p.FY = j;
                    p.FZ = layer == 0 ? 10 : 20 + i;
                }
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) {
                    const int32_t a = first + j * (N + 1) + i, b = a + 1, c = a + N + 1, d = c + 1;
                    f.Source.NewTriangle().Points = {a, d, c};
                    f.Source.NewTriangle().Points = {a, b, d};
                }
        }
        f.Source.CalculateExtents();
        std::mt19937_64 rng(1750);
        std::uniform_real_distribution<double> u(0.5, N - 0.5);
        for (int k = 0; k < 4000; ++k) {
            TTerrainPoint& p = f.Target.NewPoint();
            // Every other point on a corner of the grid.
            p.FX = k % 2 ? std::round(u(rng)) : u(rng);
            p.FY = k % 2 ? std::round(u(rng)) : u(rng);
            p.FZ = -1;
        }
        platform::SetWorkThreadLimit(threads);
        EXPECT_EQ(InterpolateHeights(f.Target, f.Source), 4000);
        platform::SetWorkThreadLimit(0);
        std::vector<double> z;
        for (int k = 0; k < 4000; ++k) {
            const TTerrainPoint& p = f.Target.PointList[static_cast<size_t>(k)];
            z.push_back(p.FZ);
            if (k % 2)
                EXPECT_EQ(p.FZ, 10) << "the first layer's corner at " << p.FX << " " << p.FY;
            else
                EXPECT_NEAR(p.FZ, 20 + p.FX, 1e-9) << "the second layer's triangle at " << p.FX << " " << p.FY;
            if (HasFailure())
                break;
        }
        return z;
    };
    const std::vector<double> one = fit(1);
    EXPECT_TRUE(fit(4) == one);
}
