#pragma once
// What the two point simplifiers share: the point states, the options'
// fields, the inclusion and exclusion boundaries and their nesting, and the
// thinning pass over a uniform grid of the points.
//
// Visiting the points in index order, every point that takes part and is not
// yet eliminated eliminates its neighbours inside a bounding solid around it
// (a sphere, or a vertical cylinder). Points that do not take part (locked)
// neither eliminate nor are eliminated.
#include "engine/vector_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class gdTGrid2D;
class TTerrain;

namespace simplify_core {

struct TTerrainSimplifyPoint {
    bool Included = false;  // takes part; false: locked
    bool Marked = false;    // eliminated
    double Metric = 0;      // distance to the nearest road axis, written by the caller
    double X = 0, Y = 0, Z = 0;  // the file-driven simplifier's coordinates
};

enum TTerrainSimplifyShape : uint8_t { ssSphere = 0, ssCylinder = 1 };

struct TSimplifyOptionFields {
    TTerrainSimplifyShape Shape = ssSphere;
    double SphereRadius = 10.0;
    double CylinderRadius = 10.0;
    double CylinderHeight = 1.0;
    bool PreserveLinePoints = true;
    bool UseMetric = false;
    double MetricThreshold = 50.0;
};

class TTerrainSimplifyBoundary {
public:
    explicit TTerrainSimplifyBoundary(bool AInclusion) : Inclusion(AInclusion) {}
    bool Inclusion;
    int32_t Level = 0;
    std::vector<polyra::vcTVector2> Vertices;  // grows by 16
    int32_t VertexCount = 0;
    void AddVertex(double X, double Y);
    void AddVertex(const polyra::vcTVector2& V) { AddVertex(V.X, V.Y); }
};

using TBoundaryList = std::vector<std::unique_ptr<TTerrainSimplifyBoundary>>;

// Nesting levels (a boundary's level is the number of others holding one of
// its vertices) and the consistency check: at every level all boundaries are
// inclusions or all exclusions. False when inconsistent (IncludedByDefault
// unchanged); else IncludedByDefault is true without boundaries or when the
// outermost are exclusions.
bool SortBoundaries(TBoundaryList& Boundaries, bool& IncludedByDefault);

// Every point starts at the default; each boundary inverts the points of
// class 1 that the grid finds inside it.
void ApplyBoundaries(gdTGrid2D& Grid, const TBoundaryList& Boundaries, bool IncludedByDefault,
                     std::vector<TTerrainSimplifyPoint>& Points, int32_t Count);

// A point near a road axis (Metric at or below the threshold) is locked.
void ApplyMetricThreshold(std::vector<TTerrainSimplifyPoint>& Points, int32_t Count, double Threshold);

// The thinning pass over points 0 .. Count - 1 (grid items of class 1 with
// the point index as id), their positions from Position. Clears Marked first.
void Thin(gdTGrid2D& Grid, const TSimplifyOptionFields& Options, std::vector<TTerrainSimplifyPoint>& Points,
          int32_t Count, const std::function<polyra::vcTVector3(int32_t)>& Position);

int32_t CountIncluded(const std::vector<TTerrainSimplifyPoint>& Points, int32_t Count);
int32_t CountMarked(const std::vector<TTerrainSimplifyPoint>& Points, int32_t Count);

// The state and the operations that both simplifiers share: the grid of the
// points (items of class 1, id = point index, density 1), the point records,
// the counts of the last run and the boundaries.
class TSimplifierBase {
public:
    TSimplifierBase();
    ~TSimplifierBase();

    std::unique_ptr<gdTGrid2D> Grid;
    TTerrain* Terrain = nullptr;
    bool IncludedByDefault = true;
    std::vector<TTerrainSimplifyPoint> Points;
    int32_t PointsTotal = 0, PointsIncluded = 0, PointsMarked = 0;
    TBoundaryList Boundaries;

    TTerrainSimplifyBoundary& NewBoundary(bool Inclusion);
    TTerrainSimplifyBoundary& GetBoundary(int32_t Index) { return *Boundaries.at(static_cast<size_t>(Index)); }
    bool SortBoundaries() { return simplify_core::SortBoundaries(Boundaries, IncludedByDefault); }
    void ApplyBoundaries();
    bool SkipPoint(int32_t Index) const
    {
        const TTerrainSimplifyPoint& p = Points[static_cast<size_t>(Index)];
        return !p.Included || p.Marked;
    }
    int32_t CountIncluded() const { return simplify_core::CountIncluded(Points, PointsTotal); }
    int32_t CountMarked() const { return simplify_core::CountMarked(Points, PointsTotal); }
    // Calibrates the grid and inserts its items when it has any; then its statistics.
    void FillGrid();
};

}  // namespace simplify_core
}  // namespace vialtro
