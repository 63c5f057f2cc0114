#pragma once
// Synthetic terrains for trying out triangulation, volumes, contouring and
// the 3D view on known shapes: point sets built from formulas, pairs of such
// surfaces in two terrains and small rasters. Every generator writes into the
// current terrain of the set (the two-terrain ones also into a new one).
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>

namespace vialtro {

class TTerrain;
class TTerrainSet;

// What one run of a generator works on.
struct TTestTerrainRun {
    explicit TTestTerrainRun(TTerrainSet& Set) : TerrainSet(Set) {}
    TTerrainSet& TerrainSet;
    // Whether the point sets are triangulated after they are made.
    bool CalculateTriangles = true;
    // Triangulates the current terrain (and redraws); none leaves the
    // points untriangulated.
    std::function<void(TTerrain&)> Triangulate;
    // The heights file of the "Fuji" raster, asked for when the generator
    // runs; an empty name stops the generator without change.
    std::function<std::string()> AskHeightsFile;
    // The random source of the random points and of the jitter.
    std::mt19937 Random{20061214u};
    // The terrain that was current before a two-terrain generator.
    TTerrain* CurrentTerrain = nullptr;
};

struct TTestTerrainGenerator {
    const char* Group;  // the tree's group text (translated)
    const char* Name;   // the item's text (translated)
    void (*Run)(TTestTerrainRun&);
};

// The generators in the order of the dialog's tree, grouped.
std::span<const TTestTerrainGenerator> TestTerrainGenerators();
// The generator of that name, or none.
const TTestTerrainGenerator* FindTestTerrainGenerator(const std::string& Name);

// ---- building blocks (into the set's current terrain) ----
void AddTestPoint(TTestTerrainRun& Run, double X, double Y, double Z);
// Four points at height Z: the corners from lower left, anticlockwise.
void AddTestRectangle(TTestTerrainRun& Run, double CX, double CY, double Z, double Width, double Height);
// A grid of (2 (N div 2) + 1)^2 points at spacing, rotated by the angle in
// degrees about its centre; each coordinate jittered by up to Jitter - 1 each way.
void AddTestGrid(TTestTerrainRun& Run, double CX, double CY, double Z, int32_t N, int32_t Jitter, double Spacing,
                 double AngleDegrees);
// The same horizontal grid at height Z turned about the X axis by the angle.
void AddTestTiltedGrid(TTestTerrainRun& Run, double CX, double CY, double Z, int32_t N, int32_t Jitter,
                       double Spacing, double AngleDegrees);
// 18 rings of 72 points every 5 degrees and the pole; a negative radius
// gives a bowl.
void AddTestHemisphere(TTestTerrainRun& Run, double CX, double CY, double CZ, double R);
// Turns the current terrain into a raster of Columns x Rows nodes filled by
// the height function of (column, row).
void MakeTestRaster(TTestTerrainRun& Run, double X, double Y, double DX, double DY, int32_t Columns, int32_t Rows,
                    const std::function<float(int32_t, int32_t)>& Height);
// Fills the current terrain's 512 x 512 raster from a text file of one height
// a line (node column + row x 512 on line column + row x 512, commas removed,
// '.' decimal separator). EVialtroError for a missing file, a line that is
// not a number or too few lines; the heights read before stay.
void ReadTestRasterHeights(TTestTerrainRun& Run, const std::string& FileName);

}  // namespace vialtro
