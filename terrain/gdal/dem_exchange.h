#pragma once
// Terrain rasters in and out through GDAL: any raster GDAL reads becomes the
// project's current terrain, as a terrain raster or as one point per node,
// converted from the file's coordinate system into the project's; and a
// terrain raster is written as a one-band 32-bit float GeoTIFF.
#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TProject;
class TTerrain;
class TTerrainDEM2;

// What the import asks of the window that runs it; any may be empty.
struct TDemImportHost {
    // A line of the window's message list.
    std::function<void(const std::string&)> Message;
    // The share of the rows done, 0 to 1.
    std::function<void(double)> Progress;
    // The terrain became a raster: its points are no longer drawn.
    std::function<void(TTerrain&)> RasterShown;
};

// Rasters of more cells are proposed thinned when read as points.
inline constexpr int64_t DemPointThreshold = 5000000;
// Rasters of more cells are refused: their heights would not fit in memory.
inline constexpr int64_t DemCellLimit = 1000000000;

// The step between nodes read as points: 1 up to the threshold, else the
// cell count over the threshold rounded to the nearest integer (halves to
// the even neighbour).
int64_t DemPointStep(int64_t Cells);

// The raster at FileName into the project's current terrain. As a raster it
// replaces the terrain (asking first when the terrain holds anything); as
// points it adds one point per node that is not the no-data value. True
// when a height band was imported; false when the file does not open (GDAL's
// message shown), holds only colour bands ("Δεν βρέθηκε γεωπληροφορία."),
// is too large, or the user declines.
bool ImportDEM(TProject& Project, const std::string& FileName, bool AsRaster, const TDemImportHost& Host);

// The raster as a GeoTIFF in the project coordinate system. False, with the
// reason in Error and no file left behind, when GDAL is not there, the
// project coordinate system gives no WKT, the raster is empty or the file
// cannot be written.
bool ExportDEM(const std::string& FileName, const TTerrainDEM2& Raster, std::string& Error);

}  // namespace vialtro
