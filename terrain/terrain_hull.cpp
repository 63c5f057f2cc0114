/*
 * Finds the convex hull of a terrain's points in plan by gift wrapping and turns it into a terrain
 * line. The calls go in order: CollectHullPoints copies the candidates, CalculateConvexHull
 * reorders that copy while listing point numbers in FHull, and CreateHullBoundaryLine builds the
 * line and drops the working data. The terrain is held by plain pointer in between, so it must
 * outlive the sequence and keep its point numbering.
 */
#include "terrain/terrain_hull.h"

#include "geometry/space_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_exception.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace vialtro {

bool TTerrainHull::CollectHullPoints(TTerrain& Terrain, bool OnlySelected)
{
    FTerrain = &Terrain;
    FEntries.clear();
    FHull.clear();
    for (int32_t i = 0; i < Terrain.PointCount(); ++i) {
        const TTerrainPoint& p = Terrain.GetPoint(i);
        if (p.GetEnabled() && (!OnlySelected || p.GetSelected()))
            FEntries.push_back({i, p.FX, p.FY});
    }
    // Fewer than three points enclose nothing; the terrain is let go, so CreateHullBoundaryLine
    // then throws.
    if (FEntries.size() < 3) {
        FEntries = {};
        FTerrain = nullptr;
        return false;
    }
    return true;
}

void TTerrainHull::CalculateConvexHull()
{
    FHull.clear();
    const size_t n = FEntries.size();
    if (n < 3)
        return;
    constexpr double Same = 1e-9;
    const auto equal = [](double a, double b) { return std::fabs(a - b) <= Same; };
    // The start: the lowest y, then the lowest x, the first in list order.
    size_t chosen = 0;
    for (size_t i = 1; i < n; ++i)
        if (FEntries[i].Y < FEntries[chosen].Y ||
            (FEntries[i].Y == FEntries[chosen].Y && FEntries[i].X < FEntries[chosen].X))
            chosen = i;
    FEntries.resize(n + 1);
    // The copy of the start closes the walk: choosing index n means the hull has come round.
    FEntries[n] = FEntries[chosen];
    double previous = 0;
    // Each round takes one entry for good, so the walk ends within n rounds.
    for (size_t k = 0; k < n; ++k) {
        // Entries 0 to k are the hull so far, so the search below looks only at later ones.
        std::swap(FEntries[k], FEntries[chosen]);
        FHull.push_back(FEntries[k].Point);
        double bestAngle = 360, bestDistance = DBL_MAX;
        chosen = n + 1;
        for (size_t i = k + 1; i <= n; ++i) {
            const double dx = FEntries[i].X - FEntries[k].X, dy = FEntries[i].Y - FEntries[k].Y;
            const double q = dx * dx + dy * dy;
            // Skips points coinciding with the current one, which have no direction; in the first
            // round this also passes over the start's own copy.
            if (q <= 1e-12)
                continue;
            const double v = PseudoAngle(FEntries[k].X, FEntries[k].Y, FEntries[i].X, FEntries[i].Y);
            bool take = false;
            // Angles may not fall below the previous one. On equal angles the nearer point wins,
            // so points along a straight hull edge are listed one after another.
            if (equal(v, previous))
                take = equal(bestAngle, previous) ? q < bestDistance : true;
            else if (v > previous)
                take = equal(v, bestAngle) ? q < bestDistance : v < bestAngle;
            if (take) {
                chosen = i;
                bestAngle = v;
                bestDistance = q;
            }
        }
        previous = bestAngle;
        // Back at the start (its copy is the spare entry), or nothing left
        // to turn to (every other point coincides with this one).
        if (chosen >= n)
            break;
    }
}

TTerrainLine& TTerrainHull::CreateHullBoundaryLine()
{
    if (!FTerrain)
        throw ETerrainException("TTerrainHull.CreateHullBoundaryLine: no hull");
    TTerrain& t = *FTerrain;
    TTerrainLine& line = t.NewLine(2);
    for (int32_t p : FHull)
        line.NewPoint(t, p);
    // The working data is released here, so a second call throws until points are collected again.
    FEntries = {};
    FHull = {};
    FTerrain = nullptr;
    return line;
}

}  // namespace vialtro
