#pragma once
// Contouring: the contour lines of one terrain, triangulated or raster, at
// every multiple of its contour step or at a given list of elevations (the
// limits of an elevation colour scale). The result replaces the terrain's
// contour list: one TTerrainContour per connected polyline, straight.
//
// A run is Prepare, then Compute, then Build, on one terrain and one
// contouring object. Prepare takes what it needs (the heights of a network's
// points and which belong to triangles, or the sampling step of a raster); Compute
// finds every level's segments, each joining two ends: a vertex on the level
// (kind 0: a point index, or a raster node index y XCount + x) or an edge
// crossed by the level (kind 1: an edge index, or for a raster the node index
// of a sampled cell's corner (x, y) times 3 plus j, j 0 the bottom edge from
// (x, y) to (x + s, y), 1 the diagonal from (x + s, y) to (x, y + s), 2 the
// left edge from (x, y + s) to (x, y)). Build removes the duplicates (an edge
// lying on a level is reported by both of its triangles) and chains every
// level's segments into lines, each chain starting at the first free segment
// and growing forward, then backward, through the lowest-placed free
// segment sharing its end.
//
// Network contours take every position; raster contours are thinned: runs of
// positions within 0.1 of the line through a run's first two are dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainContour;
class TTerrainTriangle;
class TTerrainDEM2;

class TTerrainContouring {
public:
    // Told the caption and the fraction done by the raster passes (crossings
    // "Υπολογισμός ισοϋψών.", assembly "Αποθήκευση ισοϋψών.", both translated).
    std::function<void(const std::string& Caption, double Fraction)> Progress;

    // The largest raster that can be contoured: its edge identifiers must
    // fit in 31 bits.
    static constexpr double MaxDemCells = 2147483647.0 / 3.0;
    static bool DemTooLarge(const TTerrainDEM2& DEM);
    // max(1, floor(cells / 4,000,000)): the step of the automatic sampling.
    static int32_t AutomaticDemStep(const TTerrainDEM2& DEM);

    // Makes the terrain current and copies its heights (with whether each
    // point belongs to a triangle); its points, triangles and edges are read
    // in place, so the terrain must not change until Build.
    void PrepareTinContouring(TTerrain& Terrain);
    // Makes the raster terrain current with the sampling step (the given one,
    // at least 1, or the automatic one) and logs it.
    void PrepareDemContouring(TTerrain& Terrain, bool Automatic, int32_t Step);

    // Levels at the multiples of the terrain's contour step within the
    // heights of the points in use (a raster: within its MinimumZ and
    // MaximumZ, at most 100,000 levels), then every triangle's segments.
    void ComputeTinContourCrossings();
    void ComputeDemContourCrossings();
    // Levels at the given limits, in order (infinite ones give nothing).
    void ComputeTinBandCrossings(const std::vector<double>& Limits);
    void ComputeDemBandCrossings(const std::vector<double>& Limits);

    // Clears the terrain's contour list and adds the chained contours:
    // elevation the level, major when a multiple of the major step (every
    // one when that is 0), orange when major, brown otherwise.
    void BuildContours();
    // As BuildContours with the elevation of each level's limit, none major.
    void BuildBandContours(const std::vector<double>& Limits);
    // The same into a list of the caller's: the terrain and its contours
    // stay as they are (the contours name the terrain as their owner).
    void BuildBandContours(const std::vector<double>& Limits, std::vector<std::unique_ptr<TTerrainContour>>& Out);

    TTerrain* Terrain() const { return FTerrain; }
    int32_t SamplingStep() const { return FStep; }
    int64_t LevelCount() const { return FLevelCount; }
    double Level(int64_t I) const;
    // A segment's ends: the kind in the top bit (1 an edge), the identifier below.
    struct TSegment {
        uint32_t A, B;
        int32_t Level;
    };
    // The segments Compute found, in the order found (level by level, each
    // level in triangle order, duplicates still there); Build consumes them.
    const std::vector<TSegment>& Segments() const { return FSegments; }
    int64_t SegmentCount() const { return static_cast<int64_t>(FSegments.size()); }

    // One corner or edge of a triangle as the segment rule sees it.
    struct TCorner {
        double Z;
        uint32_t End;
    };
    struct TSide {
        double Z0, Z1;
        uint32_t End;
    };

private:

    void LevelsFromStep(double ZMin, double ZMax, bool Bounded);
    void LevelsFromLimits(const std::vector<double>& Limits);
    bool ValidPoints(const TTerrainTriangle& T) const;
    bool AnyLevelWithin(double Lo, double Hi, bool Sorted) const;
    void TinCrossings();
    void AddTriangleSegments(const TCorner (&C)[3], const TSide (&S)[3], double Lo, double Hi, bool Sorted);
    void DemCrossings(bool ShowProgress);
    void Build(bool Band, const std::vector<double>* Limits, std::vector<std::unique_ptr<TTerrainContour>>* Out);
    bool EndPosition(uint32_t End, double Z, double& X, double& Y) const;

    TTerrain* FTerrain = nullptr;
    bool FRaster = false;
    int32_t FStep = 1;
    std::vector<double> FZ;
    std::vector<uint8_t> FInUse;
    double FFirst = 0, FStepZ = 0;
    int64_t FLevelCount = 0;
    std::vector<double> FLimits;
    std::vector<TSegment> FSegments;
};

}  // namespace vialtro
