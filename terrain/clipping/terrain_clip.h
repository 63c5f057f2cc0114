#pragma once
// The terrain clipper: cuts a triangulated terrain exactly along a closed
// plan polygon and writes the kept part (points, triangles, breaklines,
// perimeters and oases) into a second, empty terrain. Triangles that the
// polygon crosses are split along it and triangulated again; new points are
// made where the polygon crosses triangle edges and terrain lines.
//
// A run is prepared with ClearClipPolygon, AddClipPolygonVertex (every vertex
// in order) and CloseClipPolygon, then executed with
// ClipTerrainAgainstPolygon, which consumes the polygon. The working state is
// module-level: one clip at a time, on the main thread; the point-in-polygon
// buffer of the geometry helpers belongs to the clip from CloseClipPolygon to
// the end of the run.
#include "engine/vector_types.h"
#include "terrain/clipping/road_outline.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vialtro {

class TTerrain;
class TDrawingLine;

// Progress of a long terrain operation: step Index of Count.
using TProgressCallback = std::function<void(int32_t Index, int32_t Count)>;

// The stage numbers that a plain run reports, in order, as Progress(step, 21).
inline constexpr int32_t ClipStageCount = 21;

void ClearClipPolygon();
void AddClipPolygonVertex(const polyra::vcTVector3& Pos, int32_t UniqueId);
// Orientation 1 keeps the terrain outside the polygon (the polygon is made
// counter-clockwise), -1 keeps the inside (clockwise); any other value leaves
// the order as given. A vertex repeating the one before it within 1e-7 is
// dropped, and so is a last vertex repeating the first (as long as more than
// one vertex remains).
void CloseClipPolygon(int32_t Orientation);
// The polygon as it stands, for tests: vertex count and vertex i.
int32_t ClipPolygonVertexCount();
polyra::vcTVector3 ClipPolygonVertex(int32_t Index);

// Fills Target (new, empty, with a current layer) with the part of Source
// that the polygon keeps. Source is read only (its triangle edges must be
// linked). Returns the number of anomalies: triangles whose split could not
// be traced (their ground is missing from the target).
int32_t ClipTerrainAgainstPolygon(TTerrain& Source, TTerrain& Target, const TProgressCallback& Progress);

// The same cut along a road's outline, with the road stitched to the kept
// terrain: the polygon must be the road's outline (every section's right
// edge in order, then every section's left edge back, with the road's ids
// of those points, closed with orientation 1). Besides the plain run it
// finds where the ground meets the road's sides at the road's height, and
// hands the road the ground line across its first and last sections, the
// places where that line crosses the section's profile (the kept ground is
// split there too, so both share those points) and the cut points along
// its sides. With IncludeTerrain the kept ground's points, triangles and
// lines are copied into the road as well. New vertices take the road's
// ids. Returns the number of problems met: the plain run's anomalies, and
// one more when the polygon is not such an outline (it then cuts as a
// plain polygon and the road gets nothing).
int32_t ClipTerrainAgainstRoad(TTerrain& Source, TTerrain& Target, TTerrainClipRoadOutline& Road, bool IncludeTerrain,
                               const TProgressCallback& Progress);

// A new terrain "Νέο <name>" with the same owner as Terrain and one new
// layer, holding Terrain with the ground under the road cut away and the
// road stitched to it (and, with IncludeTerrain, the kept ground copied into
// the road). Problems are told in an error box; the terrain made is
// returned in any case, owned by the caller.
std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain& Terrain, TTerrainClipRoadOutline& Road, bool IncludeTerrain,
                                          const TProgressCallback& Progress);

// A new terrain with the same owner as Terrain and one new layer, holding
// Terrain cut by the closed drawing line: Mode 1 removes the part inside the
// line, -1 the part outside it. Clip vertices take the terrain's height (0
// outside the triangles). The caller owns the result; it is not added to the
// terrain set. Anomalies takes the run's count of triangles whose ground
// could not be placed.
std::unique_ptr<TTerrain> ClipAgainstLine(TTerrain& Terrain, const TDrawingLine& Line, int32_t Mode,
                                          int32_t& Anomalies);

}  // namespace vialtro
