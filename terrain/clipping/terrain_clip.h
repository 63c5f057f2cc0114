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
// the order as given. A last vertex repeating the first within 1e-7 is
// dropped (as long as more than one vertex remains).
void CloseClipPolygon(int32_t Orientation);
// The polygon as it stands, for tests: vertex count and vertex i.
int32_t ClipPolygonVertexCount();
polyra::vcTVector3 ClipPolygonVertex(int32_t Index);

// Fills Target (new, empty, with a current layer) with the part of Source
// that the polygon keeps. Source is read only (its triangle edges must be
// linked). Returns the number of anomalies: triangles whose split could not
// be traced (their ground is missing from the target).
int32_t ClipTerrainAgainstPolygon(TTerrain& Source, TTerrain& Target, const TProgressCallback& Progress);

// A new terrain with the same owner as Terrain and one new layer, holding
// Terrain cut by the closed drawing line: Mode 1 removes the part inside the
// line, -1 the part outside it. Clip vertices take the terrain's height (0
// outside the triangles). The caller owns the result; it is not added to the
// terrain set.
std::unique_ptr<TTerrain> ClipAgainstLine(TTerrain& Terrain, const TDrawingLine& Line, int32_t Mode);

}  // namespace vialtro
