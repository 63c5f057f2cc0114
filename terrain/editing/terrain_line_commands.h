#pragma once
// The commands of the plan view's context menu on terrain lines and
// points: splitting a line into its segments or at a vertex, removing or
// deleting a vertex, turning lines into drawing lines, and giving free
// points the network's height. Lines are named by their index in the
// terrain's list; every command keeps the others' indexes valid until it
// has read them.
#include <array>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;
class TDrawingLayer;
class TDrawingLine;

// Every line becomes one line per segment, of its kind; a closed line's
// pieces are breaklines (a perimeter or an oasis cannot hold two points)
// and its closing segment gets none. The lines go.
void SplitTerrainLines(TTerrain& Terrain, const std::vector<int32_t>& Lines);
// Two lines of the line's kind, vertices 0 .. V and V .. last, in place of
// the line; nothing unless V is an inner vertex of a breakline.
void SplitTerrainLineAtPoint(TTerrain& Terrain, int32_t Line, int32_t V);
// Vertex V leaves the line (the point stays); V moves back by one when the
// last vertex went. A line left with too few points goes: answers true.
bool RemoveTerrainLineVertex(TTerrain& Terrain, int32_t Line, int32_t& V);
// The point at vertex V is deleted with the triangles that use it; lines
// left with too few points go.
void DeleteTerrainLinePoint(TTerrain& Terrain, int32_t Line, int32_t V);
// A drawing line in the layer for every terrain line, with its line type,
// factor and inversion and its points' X, Y and Z, closed (the first point
// again at the end) for a perimeter or an oasis. The terrain lines go.
std::vector<TDrawingLine*> TerrainLinesToDrawingLines(TTerrain& Terrain, const std::vector<int32_t>& Lines,
                                                      TDrawingLayer& Layer);
// What DrawingLinesToTerrain did: the lines it made terrain lines (or whose
// points it resolved), the lines skipped for their arcs, and the first
// vertex that matched no terrain point (line null when every one did).
struct TDrawingLinesToTerrain {
    std::vector<TDrawingLine*> Converted;
    std::vector<TDrawingLine*> WithArcs;
    TDrawingLine* Unresolved = nullptr;
    int32_t UnresolvedVertex = -1;
};
// Each drawing line without arcs: every vertex matched to the first terrain
// point (in index order) within 0.001 in X and in Y, or given a new point
// when AddMissingPoints; with CreateLine and every vertex matched, a
// terrain line of the kind through them (the line's own line type, else its
// layer's; its factor and inversion). The drawing lines are left to the
// caller. With AddMissingPoints the network's links are made again.
TDrawingLinesToTerrain DrawingLinesToTerrain(TTerrain& Terrain, const std::vector<TDrawingLine*>& Lines,
                                             int32_t LineKind, bool AddMissingPoints, bool CreateLine);
// A terrain point for every (X, Y, Z); a raster terrain takes none.
void DrawingPointsToTerrainPoints(TTerrain& Terrain, const std::vector<std::array<double, 3>>& Points);

// Every point of the list on no triangle takes the network's height where
// the network has one. Answers how many changed.
int32_t FitFreePointsToTerrain(TTerrain& Terrain, const std::vector<int32_t>& Points);

}  // namespace vialtro
