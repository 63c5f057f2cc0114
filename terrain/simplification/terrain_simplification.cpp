#include "terrain/simplification/terrain_simplification.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/uniform_grid.h"
#include "terrain/terrain.h"
#include "terrain/terrain_exception.h"
#include "terrain/terrain_point.h"

namespace vialtro::terrain_simplification {

void TTerrainSimplifyOptions::SetDefaults() { static_cast<TSimplifyOptionFields&>(*this) = TSimplifyOptionFields{}; }

void TTerrainSimplify::Initialize(TTerrain& ATerrain)
{
    // The grid addresses plan positions within the project's range only: a
    // terrain with a point beyond it is refused before anything is built.
    for (int32_t i = 0; i < ATerrain.PointCount(); ++i) {
        const TTerrainPoint& p = ATerrain.PointList[static_cast<size_t>(i)];
        if (!IsProjectCoordinate(p.FX) || !IsProjectCoordinate(p.FY))
            throw ETerrainException(TranslateTextFmt(
                "Το σημείο %d του εδάφους έχει συντεταγμένες εκτός των ορίων του έργου (±1e9 m).", {i + 1}));
    }
    Grid = std::make_unique<gdTGrid2D>(1.0);
    Terrain = &ATerrain;
    try {
        PopulateGrid();
    } catch (...) {
        Grid = std::make_unique<gdTGrid2D>(1.0);
        Terrain = nullptr;
        throw;
    }
    PointsTotal = ATerrain.PointCount();
    Points.assign(static_cast<size_t>(PointsTotal), TTerrainSimplifyPoint{});
}

void TTerrainSimplify::PopulateGrid()
{
    for (int32_t i = 0; i < Terrain->PointCount(); ++i)
        Grid->CreateItem(i, 1, Terrain->PointList[static_cast<size_t>(i)].FX, Terrain->PointList[static_cast<size_t>(i)].FY);
    FillGrid();
}

void TTerrainSimplify::ApplyLinePreservation()
{
    for (int32_t i = 0; i < PointsTotal; ++i) {
        TTerrainSimplifyPoint& p = Points[static_cast<size_t>(i)];
        if (p.Included) p.Included = Terrain->PointList[static_cast<size_t>(i)].GetPOBLine(*Terrain) == -1;
    }
}

void TTerrainSimplify::ApplyMetricThreshold()
{
    simplify_core::ApplyMetricThreshold(Points, PointsTotal, Options.MetricThreshold);
}

bool TTerrainSimplify::Simplify()
{
    if (Options.PreserveLinePoints) Terrain->LinkPointsToLines();
    if (!SortBoundaries()) return false;
    ApplyBoundaries();
    if (Options.PreserveLinePoints) ApplyLinePreservation();
    if (Options.UseMetric) ApplyMetricThreshold();
    const TTerrain& t = *Terrain;
    simplify_core::Thin(*Grid, Options, Points, PointsTotal, [&t](int32_t i) {
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(i)];
        polyra::vcTVector3 v;
        v.X = p.FX;
        v.Y = p.FY;
        v.Z = p.FZ;
        return v;
    });
    PointsIncluded = CountIncluded();
    PointsMarked = CountMarked();
    return true;
}

void TTerrainSimplify::ExportResults()
{
    for (int32_t i = 0; i < PointsTotal && i < Terrain->PointCount(); ++i)
        if (Points[static_cast<size_t>(i)].Marked) Terrain->PointList[static_cast<size_t>(i)].Flags.SetDeleted(true);
    Terrain->PerformDelete();
}

}  // namespace vialtro::terrain_simplification
