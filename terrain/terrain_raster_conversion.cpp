/*
 * Converts terrain heights between a triangulated network and a regular grid, in both directions.
 * Going to a grid, the size is settled first, then each node's height is read from the network,
 * and the network is dropped only after the grid is complete. Going back, grid cells are thinned
 * into points before the grid is emptied. Both conversions change the terrain in place and finish
 * by switching its mode.
 */
#include "terrain/terrain_raster_conversion.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vialtro {

namespace {

// The nodes D apart from one side of an extent on, the first on that side,
// that lie within it: the far side gets its node when the extent is a
// whole number of steps (rounding of the division forgiven). A node beyond
// the far side would lie outside the network and hold no height.
double NodesOver(double Extent, double D)
{
    const double steps = Extent / D;
    // The tolerance grows with the step count: 0.3 / 0.1 comes out just under 3, yet still gives 4
    // nodes. An extent of 25 at step 10 gives 3, at 0, 10 and 20.
    return std::floor(steps + 1e-9 * std::max(1.0, steps)) + 1;
}

}  // namespace

bool RasterSizeOfTerrain(const TTerrain& Terrain, double D, int32_t& XCount, int32_t& YCount)
{
    if (!(D > 0) || !std::isfinite(D))
        return false;
    const double nx = NodesOver(Terrain.MaximumX - Terrain.MinimumX, D);
    const double ny = NodesOver(Terrain.MaximumY - Terrain.MinimumY, D);
    // Checked while still doubles, since casting an out-of-range value to an integer is undefined.
    // An inverted extent can end here with a count below 1.
    if (!std::isfinite(nx) || !std::isfinite(ny) || nx < 1 || ny < 1 || nx > double(INT32_MAX) ||
        ny > double(INT32_MAX))
        return false;
    if (static_cast<int64_t>(nx) * static_cast<int64_t>(ny) > MostRasterCells)
        return false;
    XCount = static_cast<int32_t>(nx);
    YCount = static_cast<int32_t>(ny);
    return true;
}

bool SampleTerrainRaster(TTerrain& Terrain, double D, const std::function<void(double)>& Progress,
                         TTerrainDEM2& Raster)
{
    int32_t nx = 0, ny = 0;
    if (!RasterSizeOfTerrain(Terrain, D, nx, ny))
        return false;
    // Filled apart from Raster, which may be Terrain.DEM2 itself, and moved there only when
    // complete.
    TTerrainDEM2 r;
    r.XPosition = Terrain.MinimumX;
    r.YPosition = Terrain.MaximumY;
    r.XDistance = D;
    r.YDistance = -D;
    r.XCount = nx;
    r.YCount = ny;
    r.NoDataHeight = -98765.0f;
    r.Heights.assign(static_cast<size_t>(int64_t(nx) * ny), r.NoDataHeight);
    const double x0 = Terrain.MinimumX, y0 = Terrain.MaximumY;
    for (int32_t i = 0; i < ny; ++i) {
        if (Progress)
            Progress(double(i) / ny);
        for (int32_t j = 0; j < nx; ++j) {
            double z = 0;
            // A node where no height is found keeps the no-data value assigned above.
            if (Terrain.GetZFromXY(x0 + j * D, y0 - i * D, z))
                r.Heights[static_cast<size_t>(int64_t(i) * nx + j)] = static_cast<float>(z);
        }
    }
    r.CalcExtents();
    Raster = std::move(r);
    return true;
}

bool ConvertTerrainToRaster(TTerrain& Terrain, double D, const std::function<void(double)>& Progress)
{
    if (!SampleTerrainRaster(Terrain, D, Progress, Terrain.DEM2))
        return false;
    Terrain.DeleteAllPoints();
    Terrain.SetTerrainMode(1);
    return true;
}

int32_t ProposedRasterThinning(int64_t Cells)
{
    if (Cells <= 5000000)
        return 1;
    // 12500000 cells give 2.5 and so 2; 17500000 give 3.5 and so 4.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(Cells) / 5000000.0));
}

int32_t ConvertRasterToPoints(TTerrain& Terrain, int32_t K, const std::function<void(double)>& Progress)
{
    if (K < 1)
        return -1;
    const TTerrainDEM2& r = Terrain.DEM2;
    int32_t added = 0;
    // A raster with too few heights for its counts adds no points, but is still emptied below.
    if (r.XCount > 0 && r.YCount > 0 && r.Heights.size() >= size_t(int64_t(r.XCount) * r.YCount)) {
        for (int32_t i = 0; i < r.YCount; ++i) {
            // With K = 3, seven columns yield columns 0, 3 and 6.
            if (i % K == 0)
                for (int32_t j = 0; j < r.XCount; j += K) {
                    const float z = r.Heights[static_cast<size_t>(int64_t(i) * r.XCount + j)];
                    if (z == r.NoDataHeight)
                        continue;
                    TTerrainPoint& p = Terrain.NewPoint();
                    p.FX = r.XPosition + j * r.XDistance;
                    p.FY = r.YPosition + i * r.YDistance;
                    p.FZ = z;
                    ++added;
                }
            if (Progress)
                Progress(double(i) / r.YCount);
        }
    }
    // r refers to this raster, so it can be emptied only after the loop.
    Terrain.EmptyDEM();
    Terrain.SetTerrainMode(0);
    return added;
}

}  // namespace vialtro
