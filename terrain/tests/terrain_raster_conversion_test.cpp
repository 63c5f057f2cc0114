// A network sampled into the terrain's raster and a raster turned back into
// points: the raster's placement and size, the refused steps, the thinning
// proposed and the cells without data.
#include "terrain/terrain_raster_conversion.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vialtro {
namespace {

// Two triangles over [0, 105] x [0, 105] on the plane z = x + 2y.
void Square105(TTerrain& T)
{
    terrain_test::GridNetwork(T, 2, 105.0, [](double x, double y) { return x + 2 * y; }, [](int, int) { return false; });
    T.CalculateExtents();
}

// The nodes run from the north-west corner over the whole extent: a side a
// whole number of steps away gets its column or row (the east column and
// the south row were left out), a side in between none beyond it.
TEST(TerrainRasterConversion, ANetworkBecomesARasterFromItsNorthWestCornerOverItsWholeExtent)
{
    const struct {
        double Side;
        int32_t Nodes;
    } cases[] = {{105, 11}, {100, 11}, {3.6, 37}};
    for (const auto& c : cases) {
        const double d = c.Side > 10 ? 10 : 0.1;
        TTerrain t(nullptr);
        terrain_test::GridNetwork(t, 2, c.Side, [](double x, double y) { return x + 2 * y; },
                                  [](int, int) { return false; });
        t.CalculateExtents();
        std::vector<double> shares;
        ASSERT_TRUE(ConvertTerrainToRaster(t, d, [&](double s) { shares.push_back(s); })) << c.Side;
        const TTerrainDEM2& r = t.DEM2;
        EXPECT_EQ(r.XCount, c.Nodes) << c.Side;
        EXPECT_EQ(r.YCount, c.Nodes) << c.Side;
        EXPECT_EQ(r.XPosition, 0);
        EXPECT_EQ(r.YPosition, c.Side);
        EXPECT_EQ(r.XDistance, d);
        EXPECT_EQ(r.YDistance, -d);
        ASSERT_EQ(r.Heights.size(), size_t(c.Nodes * c.Nodes));
        // Every node, the last column and row too, on the plane.
        for (int32_t i = 0; i < r.YCount; ++i)
            for (int32_t j = 0; j < r.XCount; ++j)
                EXPECT_NEAR(r.Heights[size_t(i * r.XCount + j)], d * j + 2 * (c.Side - d * i), 1e-3)
                    << c.Side << ": " << i << " " << j;
        EXPECT_EQ(t.PointCount(), 0);
        EXPECT_EQ(t.TriangleCount(), 0);
        EXPECT_EQ(t.TerrainMode, 1);
        ASSERT_EQ(shares.size(), size_t(c.Nodes));
        EXPECT_EQ(shares.front(), 0);
    }
}

// Sampled for an export, the network stays as it was.
TEST(TerrainRasterConversion, ASampledRasterLeavesTheNetwork)
{
    TTerrain t(nullptr);
    Square105(t);
    TTerrainDEM2 r;
    ASSERT_TRUE(SampleTerrainRaster(t, 10, nullptr, r));
    EXPECT_EQ(r.XCount, 11);
    EXPECT_EQ(r.YCount, 11);
    EXPECT_NEAR(r.Heights[size_t(10 * 11 + 10)], 100 + 2 * 5, 1e-3);
    EXPECT_EQ(t.PointCount(), 4);
    EXPECT_EQ(t.TriangleCount(), 2);
    EXPECT_EQ(t.TerrainMode, 0);
    EXPECT_TRUE(t.DEM2.Heights.empty());
}

TEST(TerrainRasterConversion, CellsOutsideTheNetworkHoldNoData)
{
    TTerrain t(nullptr);
    // Only the south-west triangle of the square: the cells north-east of
    // its diagonal have no height.
    terrain_test::AddPoints(t, {{0, 0, 1}, {0, 105, 1}, {105, 0, 1}});
    terrain_test::AddTriangles(t, {{0, 1, 2}});
    terrain_test::Relink(t);
    t.CalculateExtents();
    ASSERT_TRUE(ConvertTerrainToRaster(t, 10, nullptr));
    const TTerrainDEM2& r = t.DEM2;
    EXPECT_EQ(r.Heights[size_t(10 * r.XCount + 0)], 1.0f);        // (0, 5)
    EXPECT_EQ(r.Heights[size_t(0 * r.XCount + 9)], -98765.0f);     // (90, 105)
}

TEST(TerrainRasterConversion, StepsThatAreNoPositiveNumbersOrTooFineAreRefusedAndChangeNothing)
{
    for (double d : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     1e-6}) {
        TTerrain t(nullptr);
        Square105(t);
        int32_t nx = 0, ny = 0;
        EXPECT_FALSE(RasterSizeOfTerrain(t, d, nx, ny)) << d;
        EXPECT_FALSE(ConvertTerrainToRaster(t, d, nullptr)) << d;
        EXPECT_EQ(t.PointCount(), 4) << d;
        EXPECT_EQ(t.TriangleCount(), 2) << d;
        EXPECT_EQ(t.TerrainMode, 0) << d;
        EXPECT_TRUE(t.DEM2.Heights.empty()) << d;
    }
}

TEST(TerrainRasterConversion, ThinningIsProposedAboveFiveMillionCellsHalvesToEven)
{
    const struct {
        int64_t Cells;
        int32_t K;
    } cases[] = {{0, 1},          {5000000, 1},  {5000001, 1},  {7500000, 2},
                 {12500000, 2},   {17500000, 4}, {int64_t(1) << 40, 219902}};
    for (const auto& c : cases) EXPECT_EQ(ProposedRasterThinning(c.Cells), c.K) << c.Cells;
}

TEST(TerrainRasterConversion, EveryKthCellWithDataBecomesAPointAndTheRasterGoes)
{
    auto raster = [](TTerrain& t) {
        TTerrainDEM2& r = t.DEM2;
        r.XPosition = 100;
        r.YPosition = 200;
        r.XDistance = 5;
        r.YDistance = -5;
        r.XCount = 3;
        r.YCount = 3;
        r.NoDataHeight = -98765.0f;
        r.Heights = {1, 2, 3, 4, -98765, 6, -98765, 8, 9};
        t.TerrainMode = 1;
    };
    {
        TTerrain t(nullptr);
        raster(t);
        EXPECT_EQ(ConvertRasterToPoints(t, 1, nullptr), 7);
        EXPECT_EQ(t.TerrainMode, 0);
        EXPECT_TRUE(t.DEM2.Heights.empty());
        ASSERT_EQ(t.PointCount(), 7);
        EXPECT_EQ(t.PointList[4].FX, 110);  // row 1, column 2
        EXPECT_EQ(t.PointList[4].FY, 195);
        EXPECT_EQ(t.PointList[4].FZ, 6);
        EXPECT_EQ(t.TriangleCount(), 0);
    }
    {
        TTerrain t(nullptr);
        raster(t);
        // Rows 0 and 2, columns 0 and 2: the cell (2, 0) has no data.
        EXPECT_EQ(ConvertRasterToPoints(t, 2, nullptr), 3);
    }
    {
        TTerrain t(nullptr);
        raster(t);
        EXPECT_EQ(ConvertRasterToPoints(t, 0, nullptr), -1);
        EXPECT_EQ(t.TerrainMode, 1);
        EXPECT_EQ(t.DEM2.Heights.size(), 9u);
        EXPECT_EQ(t.PointCount(), 0);
    }
}

}  // namespace
}  // namespace vialtro
