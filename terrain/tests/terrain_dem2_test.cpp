/*
 * Checks a height raster on small synthetic grids whose heights follow a formula, so the expected
 * values can be worked out by hand. Raster builds such a grid; the tests then blank nodes, shorten
 * the array or flip the row direction before asking for heights, slopes, indices and extents. The
 * last test puts a raster into a TTerrain and follows it through the extents and a copy.
 */
#include "terrain/terrain_dem2.h"

#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;

namespace {

// A raster of nx by ny nodes at spacing 1 (rows along -y when flipped) with
// the heights of h(x, y).
template <class F>
TTerrainDEM2 Raster(int nx, int ny, double yDistance, F h)
{
    TTerrainDEM2 d;
    d.XPosition = 100;
    d.YPosition = 200;
    d.XDistance = 1;
    d.YDistance = yDistance;
    d.XCount = nx;
    d.YCount = ny;
    d.Heights.resize(static_cast<size_t>(nx * ny));
    // Node (i, j) lies at index j * nx + i, row after row; in a 4 by 4 raster node (1, 1) is entry
    // 5.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            d.Heights[static_cast<size_t>(j * nx + i)] = static_cast<float>(h(i, j));
    return d;
}

}  // namespace

TEST(TerrainDEM2, BilinearHeightsAndNoDataCells)
{
    TTerrainDEM2 d = Raster(4, 4, 1, [](int i, int j) { return i * 2 + j; });
    double z = 0;
    // Offsets 0.5 and 0.25 on the plane 2i + j give 2 * 0.5 + 0.25 = 1.25.
    EXPECT_TRUE(d.GetZFromXY(100.5, 200.25, z));
    EXPECT_DOUBLE_EQ(z, 1.25);
    d.Heights[static_cast<size_t>(1 * 4 + 1)] = d.NoDataHeight;  // node (1, 1)
    // Every cell with (1, 1) as a corner has no height; its neighbours do.
    struct Case {
        double x, y;
        bool has;
    } cases[] = {
        {100.5, 200.5, false}, {101.5, 200.5, false}, {100.5, 201.5, false}, {101.5, 201.5, false},
        {102.5, 200.5, true},  {100.5, 202.5, true},  {102.5, 202.5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.GetZFromXY(c.x, c.y, z), c.has) << c.x << " " << c.y;
        if (!c.has) {
            EXPECT_EQ(z, d.NoDataHeight);
        }
    }
    EXPECT_FALSE(d.GetZFromXY(99.9, 200.5, z));
    EXPECT_EQ(d.GetIndexAt(99.9, 200.5), -1);
    EXPECT_EQ(d.GetIndexAt(102.5, 201.5), 1 * 4 + 2);
}

TEST(TerrainDEM2, LastRowAndColumnAreAnsweredOnTheirLineOnly)
{
    TTerrainDEM2 d = Raster(3, 3, 1, [](int i, int j) { return i * 10 + j; });
    double z = 0;
    EXPECT_TRUE(d.GetZFromXY(100.5, 202.000001, z)) << "within 1e-5 of the last row";
    // The row's own height is 5 + 2 = 7; the tolerance is tighter than the 1e-6 offset, so the
    // value must not be extrapolated past the row.
    EXPECT_NEAR(z, 7, 1e-9);
    EXPECT_FALSE(d.GetZFromXY(100.5, 202.5, z)) << "inside the last row's band, away from the line";
    EXPECT_TRUE(d.GetZFromXY(102.0, 200.5, z));
    EXPECT_NEAR(z, 20.5, 1e-9);
    EXPECT_FALSE(d.GetZFromXY(102.5, 202.0, z)) << "the last node has no neighbour to the right";
}

TEST(TerrainDEM2, SlopeOfATenthPlaneForEitherRowDirection)
{
    for (double yd : {1.0, -1.0}) {
        TTerrainDEM2 d = Raster(5, 5, yd, [](int i, int) { return 0.1 * i; });
        // The slope is rise over run, not an angle: atan(0.1) is about 0.0997 and would miss the
        // tolerance.
        EXPECT_NEAR(d.GetSlopeAt(101.5, 200 + 1.5 * yd), 0.1, 1e-6) << yd;
        EXPECT_EQ(d.GetSlopeAt(50, 50), 0);
        EXPECT_EQ(d.GetSlopeAt(104.0, 200 + 2.5 * yd), 0) << "a cell without far corners reads level";
    }
}

TEST(TerrainDEM2, EmptyRasterAndNaNNodes)
{
    TTerrainDEM2 empty;
    double z = 1;
    EXPECT_FALSE(empty.GetZFromXY(0, 0, z));
    EXPECT_EQ(z, empty.NoDataHeight);
    EXPECT_EQ(empty.GetSlopeAt(0, 0), 0);
    empty.CalcExtents();
    EXPECT_TRUE(empty.ValidXStart.empty());

    TTerrainDEM2 d = Raster(2, 2, 1, [](int, int) { return 1.0; });
    // NaN differs from the no-data mark, so the node passes as valid and the NaN spreads through
    // the interpolation.
    d.Heights[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(d.Valid(0, 0)) << "a NaN node is valid";
    EXPECT_TRUE(std::isnan(d.GetZAt(100.5, 200.5)));

    TTerrainDEM2 shortArray = Raster(3, 3, 1, [](int, int) { return 1.0; });
    // Cell (1, 1) needs entries 4, 5, 7 and 8, while the array now ends at entry 3 although the
    // counts still promise nine.
    shortArray.Heights.resize(4);
    EXPECT_FALSE(shortArray.GetZFromXY(101.5, 201.5, z)) << "never reads beyond the heights";
}

TEST(TerrainDEM2, CoarseHeightsAndValidExtents)
{
    TTerrainDEM2 d = Raster(9, 9, 1, [](int i, int j) { return 2.0 * i + 3.0 * j; });
    EXPECT_NEAR(d.GetZAtWithLod(101.3, 202.6, 4), 2 * 1.3 + 3 * 2.6, 1e-4) << "a plane is exact at any step";
    EXPECT_NEAR(d.GetZAtWithLod(103.7, 203.5, 4), 2 * 3.7 + 3 * 3.5, 1e-4);
    // The last argument is a step in nodes: with 3, offset 7.5 falls in the cell from node 6 to
    // node 9, and the last node is 8.
    EXPECT_EQ(d.GetZAtWithLod(107.5, 207.5, 3), d.NoDataHeight) << "the coarse cell reaches beyond the raster";
    for (int j = 0; j < 9; ++j) {
        d.Heights[static_cast<size_t>(j * 9 + 0)] = d.NoDataHeight;
        d.Heights[static_cast<size_t>(j * 9 + 8)] = d.NoDataHeight;
    }
    d.CalcExtents();
    ASSERT_EQ(d.ValidXStart.size(), 9u);
    EXPECT_EQ(d.ValidXStart[3], 1);
    EXPECT_EQ(d.ValidXEnd[3], 7);
    EXPECT_EQ(d.ValidYStart[0], 0) << "a column without a valid node keeps 0";
    EXPECT_EQ(d.ValidYEnd[0], 0);
    EXPECT_EQ(d.ValidYEnd[4], 8);
}

TEST(TerrainDEM2, RasterTerrainExtentsAndCopy)
{
    TTerrain t(nullptr);
    t.TerrainMode = 1;
    t.DEM2 = Raster(3, 2, -1, [](int i, int) { return i; });
    t.CalculateExtentsPosition();
    EXPECT_TRUE(t.ValidExtentsPosition);
    EXPECT_EQ(t.MinimumX, 100);
    // The extents reach count times distance, one spacing past the last node at 102: 100 + 3 * 1 =
    // 103, and in y 200 + 2 * -1 = 198.
    EXPECT_EQ(t.MaximumX, 103);
    EXPECT_EQ(t.MinimumY, 198) << "a negative row spacing swaps the y extents";
    EXPECT_EQ(t.MaximumY, 200);
    EXPECT_EQ(t.MaximumZ, 2);
    TTerrain c(nullptr);
    c.CopyElementsFrom(t);
    EXPECT_EQ(c.TerrainMode, 1);
    EXPECT_EQ(c.DEM2.Heights, t.DEM2.Heights);
    EXPECT_EQ(c.DEM2.YDistance, -1);
}
