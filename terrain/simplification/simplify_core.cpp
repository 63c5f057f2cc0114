/*
 * Decides which terrain points a simplifier may remove and marks those to go. SortBoundaries
 * derives the default state from the nesting of the boundaries, ApplyBoundaries turns that into
 * Included for each point, ApplyMetricThreshold can lock more points, and Thin marks points among
 * those still included. The order matters, because ApplyBoundaries overwrites Included and Thin
 * reads it. Point records and grid items are tied together by the point index, which serves as the
 * item's id.
 */
#include "terrain/simplification/simplify_core.h"

#include "geometry/plane_geometry.h"
#include "geometry/uniform_grid.h"

#include <algorithm>
#include <cmath>

namespace vialtro::simplify_core {

void TTerrainSimplifyBoundary::AddVertex(double X, double Y)
{
    // Vertices.size() is room taken in steps of 16, not the number of vertices; code that walks
    // the boundary must stop at VertexCount.
    if (VertexCount >= static_cast<int32_t>(Vertices.size())) Vertices.resize(Vertices.size() + 16);
    polyra::vcTVector2& v = Vertices[static_cast<size_t>(VertexCount++)];
    v.X = X;
    v.Y = Y;
}

bool SortBoundaries(TBoundaryList& Boundaries, bool& IncludedByDefault)
{
    int32_t top = -1;
    std::vector<double> xs, ys;
    for (auto& b : Boundaries) {
        b->Level = 0;
        for (auto& c : Boundaries) {
            if (c == b) continue;
            xs.clear();
            ys.clear();
            for (int32_t i = 0; i < c->VertexCount; ++i) {
                xs.push_back(c->Vertices[static_cast<size_t>(i)].X);
                ys.push_back(c->Vertices[static_cast<size_t>(i)].Y);
            }
            // One vertex inside is enough, and the break counts c once. Three boundaries nested in
            // each other get the levels 0, 1 and 2.
            for (int32_t i = 0; i < b->VertexCount; ++i)
                if (PointInPolygonXY(b->Vertices[static_cast<size_t>(i)].X, b->Vertices[static_cast<size_t>(i)].Y, xs,
                                     ys)) {
                    ++b->Level;
                    break;
                }
        }
        top = std::max(top, b->Level);
    }
    for (int32_t level = 0; level <= top; ++level) {
        int32_t all = 0, exclusions = 0;
        for (const auto& b : Boundaries)
            if (b->Level == level) {
                ++all;
                if (!b->Inclusion) ++exclusions;
            }
        if (exclusions != 0 && exclusions != all) return false;
    }
    // The check above leaves level 0 with a single kind, so one inclusion there settles the
    // default.
    bool outerExclusions = true;
    for (const auto& b : Boundaries)
        if (b->Level == 0 && b->Inclusion) outerExclusions = false;
    IncludedByDefault = Boundaries.empty() || outerExclusions;
    return true;
}

void ApplyBoundaries(gdTGrid2D& Grid, const TBoundaryList& Boundaries, bool IncludedByDefault,
                     std::vector<TTerrainSimplifyPoint>& Points, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i) Points[static_cast<size_t>(i)].Included = IncludedByDefault;
    if (Grid.Items == 0) return;
    // Each boundary around a point flips it, so parity decides. With an inclusion around an
    // exclusion the default is false: between the two a point becomes true, and inside both it
    // returns to false.
    for (const auto& b : Boundaries) {
        if (b->VertexCount < 3) continue;
        Grid.Search.Options.ItemClass = 1;
        Grid.SearchAreaBegin(gdAreaPolygon);
        for (int32_t i = 0; i < b->VertexCount; ++i)
            Grid.Vertex(b->Vertices[static_cast<size_t>(i)].X, b->Vertices[static_cast<size_t>(i)].Y);
        Grid.SearchAreaEnd();
        Grid.GetItems();
        for (int32_t k = 0; k < Grid.SearchResultCount; ++k) {
            const int32_t id = Grid.SearchResult[static_cast<size_t>(k)].ItemId;
            if (id >= 0 && id < Count) Points[static_cast<size_t>(id)].Included = !Points[static_cast<size_t>(id)].Included;
        }
    }
}

void ApplyMetricThreshold(std::vector<TTerrainSimplifyPoint>& Points, int32_t Count, double Threshold)
{
    for (int32_t i = 0; i < Count; ++i) {
        TTerrainSimplifyPoint& p = Points[static_cast<size_t>(i)];
        // This can lock a point but never unlocks one.
        if (p.Included) p.Included = p.Metric > Threshold;
    }
}

void Thin(gdTGrid2D& Grid, const TSimplifyOptionFields& Options, std::vector<TTerrainSimplifyPoint>& Points,
          int32_t Count, const std::function<polyra::vcTVector3(int32_t)>& Position)
{
    for (int32_t i = 0; i < Count; ++i) Points[static_cast<size_t>(i)].Marked = false;
    if (Grid.Items == 0) return;
    auto skip = [&](int32_t j) {
        const TTerrainSimplifyPoint& p = Points[static_cast<size_t>(j)];
        return !p.Included || p.Marked;
    };
    const bool sphere = Options.Shape == ssSphere;
    const double r = sphere ? Options.SphereRadius : Options.CylinderRadius;
    Grid.Search.Options.ItemClass = 1;
    for (int32_t i = 0; i < Count; ++i) {
        // A marked point eliminates nothing, so the result depends on index order. On a level line
        // at 0, 6 and 12 with a sphere radius of 10, the first marks the second, and the third
        // survives because the second is passed over.
        if (skip(i)) continue;
        const polyra::vcTVector3 c = Position(i);
        Grid.SearchCircleIndex(i, 1, r);
        Grid.GetItems();
        for (int32_t k = 0; k < Grid.SearchResultCount; ++k) {
            const int32_t j = Grid.SearchResult[static_cast<size_t>(k)].ItemId;
            if (j < 0 || j >= Count || j == i || skip(j)) continue;
            const polyra::vcTVector3 p = Position(j);
            // skip(j) let through just unmarked points, so this assignment cannot clear an earlier
            // mark.
            bool& marked = Points[static_cast<size_t>(j)].Marked;
            if (sphere) {
                const double dx = p.X - c.X, dy = p.Y - c.Y, dz = p.Z - c.Z;
                marked = std::sqrt(dx * dx + dy * dy + dz * dz) <= Options.SphereRadius;
            } else {
                // The radius was applied by the grid search in plan, so the height difference is
                // left to test.
                marked = std::abs(p.Z - c.Z) <= Options.CylinderHeight;
            }
        }
    }
}

TSimplifierBase::TSimplifierBase() : Grid(std::make_unique<gdTGrid2D>(1.0)) {}

// Defined here because the header merely forward-declares gdTGrid2D, and deleting it through
// unique_ptr needs the complete type.
TSimplifierBase::~TSimplifierBase() = default;

TTerrainSimplifyBoundary& TSimplifierBase::NewBoundary(bool Inclusion)
{
    Boundaries.push_back(std::make_unique<TTerrainSimplifyBoundary>(Inclusion));
    return *Boundaries.back();
}

void TSimplifierBase::ApplyBoundaries()
{
    // PointsTotal must not exceed Points.size(), and SortBoundaries must have set
    // IncludedByDefault.
    simplify_core::ApplyBoundaries(*Grid, Boundaries, IncludedByDefault, Points, PointsTotal);
}

void TSimplifierBase::FillGrid()
{
    if (Grid->Items > 0) {
        Grid->Calibrate();
        Grid->Search.Options.ItemClass = 1;
        Grid->InsertAll();
    }
    Grid->CalculateStats();
}

int32_t CountIncluded(const std::vector<TTerrainSimplifyPoint>& Points, int32_t Count)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Count; ++i) n += Points[static_cast<size_t>(i)].Included ? 1 : 0;
    return n;
}

int32_t CountMarked(const std::vector<TTerrainSimplifyPoint>& Points, int32_t Count)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Count; ++i) n += Points[static_cast<size_t>(i)].Marked ? 1 : 0;
    return n;
}

}  // namespace vialtro::simplify_core
