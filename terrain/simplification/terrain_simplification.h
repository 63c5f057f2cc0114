#pragma once
// The terrain-driven point simplifier: thins the points of a loaded terrain
// and marks the ones to eliminate; nothing touches the terrain until the
// caller commits (ExportResults, or its own commit from the marks).
//
// Order of use: construct, Initialize(terrain), then any number of
// (options changed, Metric written, Simplify).
#include "terrain/simplification/simplify_core.h"

#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;
class gdTGrid2D;

namespace terrain_simplification {

using simplify_core::ssCylinder;
using simplify_core::ssSphere;
using simplify_core::TTerrainSimplifyBoundary;
using simplify_core::TTerrainSimplifyPoint;
using simplify_core::TTerrainSimplifyShape;

class TTerrainSimplifyOptions : public simplify_core::TSimplifyOptionFields {
public:
    TTerrainSimplifyOptions() { SetDefaults(); }
    // Sphere of radius 10, cylinder of radius 10 and height 1, line points
    // kept, road distances not used (threshold 50).
    void SetDefaults();
};

class TTerrainSimplify : public simplify_core::TSimplifierBase {
public:
    TTerrainSimplifyOptions Options;

    // Binds the terrain and fills the grid of its points. A point whose X or
    // Y is outside the project's range (IsProjectCoordinate) raises
    // ETerrainException naming it (from 1); an error of the grid passes as
    // its EContainerError. The simplifier is then not bound and the
    // terrain is untouched.
    void Initialize(TTerrain& ATerrain);
    void PopulateGrid();
    // Locks the included points that lie on a terrain line.
    void ApplyLinePreservation();
    void ApplyMetricThreshold();
    // One full run; false, with nothing done, when the boundaries are inconsistent.
    bool Simplify();
    // Deletes the eliminated points (and what depended on them) from the terrain.
    void ExportResults();
};

}  // namespace terrain_simplification
}  // namespace vialtro
