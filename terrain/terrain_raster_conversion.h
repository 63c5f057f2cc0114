#pragma once
// A triangulated terrain sampled into its own raster, and a raster turned
// back into points. The raster's first cell is its top-left one (first
// column, first row: the terrain's north-west corner); rows run south.
#include <cstdint>
#include <functional>

namespace vialtro {

class TTerrain;
class TTerrainDEM2;

// The most cells a raster made here may have.
inline constexpr int64_t MostRasterCells = int64_t(1) << 28;

// The raster D apart over the terrain's whole extent: its nodes from the
// west side to the east one and from the north side to the south one, both
// sides included when they are a whole number of steps apart (so 3600 m at
// 10 m is 361 nodes).
// False for a step that is not a positive finite number, or a raster of
// more than MostRasterCells cells (counted in 64 bits).
bool RasterSizeOfTerrain(const TTerrain& Terrain, double D, int32_t& XCount, int32_t& YCount);

// The terrain's network sampled into a raster D apart, the terrain itself
// unchanged: each node the height of the network there, or the raster's
// no-data height outside it; the first node the terrain's north-west
// corner. Progress gets the share done, 0 to 1. False, with Raster
// unchanged, when RasterSizeOfTerrain refuses the step.
bool SampleTerrainRaster(TTerrain& Terrain, double D, const std::function<void(double)>& Progress,
                         TTerrainDEM2& Raster);

// The terrain's network becomes its raster (SampleTerrainRaster); then the
// points go (with them the triangles, lines and contours) and the terrain is
// in raster mode. Progress gets the share done, 0 to 1. False, with the
// terrain unchanged, when RasterSizeOfTerrain refuses the step.
bool ConvertTerrainToRaster(TTerrain& Terrain, double D, const std::function<void(double)>& Progress);

// The thinning proposed for a raster of Cells cells: 1, or above five
// million cells the nearest whole number to Cells / 5000000 (halves to even).
int32_t ProposedRasterThinning(int64_t Cells);

// Every K-th cell of every K-th row with data becomes a point of the
// terrain; then the raster is emptied and the terrain is in network mode.
// The points are not triangulated. The count of points added; -1, with the
// terrain unchanged, for K below 1.
int32_t ConvertRasterToPoints(TTerrain& Terrain, int32_t K, const std::function<void(double)>& Progress);

}  // namespace vialtro
