#pragma once
// Elevation fitting: one terrain (the target) takes the heights of another
// (the source) at the same plan positions; plan positions, names,
// triangles and lines stay. A network target takes, at every point, the
// height of a source point within 0.001 of it (the lowest-numbered such
// point), else the height of the last source triangle in the source's
// order that holds it (barycentric tolerance 1e-9; a degenerate triangle
// holds nothing), else keeps its own. A network target over a raster
// source takes the raster's height where it answers one. A raster target
// over a network source takes, node by node, the network's height where
// the node lies on it. Two rasters are not fitted.
//
// The triangles are found through a grid of buckets over the source, so
// the work is about linear in the two terrains' sizes; the answer is the
// one a test of every triangle in order gives.
#include <cstdint>
#include <functional>

namespace vialtro {

class TTerrain;

// The fraction done, every 256 points.
using TFitProgress = std::function<void(double)>;

// The number of target points (or raster nodes) that took a height; -1 for
// two rasters.
int64_t InterpolateHeights(TTerrain& Target, TTerrain& Source, const TFitProgress& Progress = {});

}  // namespace vialtro
