#pragma once
// Forcing a validated breakline chain into the network while it is drawn,
// the preview of the triangles a forced segment would make, and a breakline
// made from a selection of terrain points.
#include "terrain/triangulation/terrain_cavity.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLineValidation;
class TTerrainViewSettings;
struct TTerrainSetShading;

// A chain segment that could not be made an edge: its two points and the
// result of the cavity (2 a point on the segment, 3 no way across, 4 or 5
// an end on no triangle).
struct TBreaklineSegmentRefusal {
    int32_t P1 = -1, P2 = -1;
    int32_t Result = 0;
};

// What the preview of a cavity needs of the view: its switches and its
// shading. Without it nothing is drawn.
struct TCavityPreviewView {
    const TTerrainViewSettings& Settings;
    const TTerrainSetShading& Shading;
};

// Every pair of consecutive points of the validated chain, from its first
// entry (P1) up to the pair that starts at P2, made an edge of the network
// with the cavity's State (CavityPreview or CavityApply). With the preview
// state and a view that shows triangles, each pair's triangles are drawn.
// The segments that stay out of the network are answered, in chain order.
std::vector<TBreaklineSegmentRefusal> ApplyBreakline(TTerrain& Terrain, const TTerrainLineValidation& Validation,
                                                     TTerrainCavity& Cavity, int32_t P1, int32_t P2, int32_t State,
                                                     const TCavityPreviewView* View);

// The light of a preview triangle: the fixed ambient 0.2, and 0.8 of the
// cosine between its normal (P2 - P1) x (P3 - P1) and the light direction.
double CalculateCavityTriangleLighting(const TTerrainCavity::TPreviewTriangle& T,
                                       const TTerrainSetShading& Shading);
// Shaded pale green with faint edges under lighting of a terrain or fixed
// colour; else a faint white face with a dotted outline.
void RenderCavityTriangle(const TTerrainCavity::TPreviewTriangle& T, const TCavityPreviewView& View);
void RenderCavityTriangles(const TTerrainCavity& Cavity, const TCavityPreviewView& View);

// A new breakline through the points, ordered along their least-squares
// line from its end at the smallest X (by Y when the points lie on one
// vertical). Answers the line's index, -1 (nothing made) for fewer than two
// points or points without a place.
int32_t CreateLineFromSelectedTerrainPoints(TTerrain& Terrain, const std::vector<int32_t>& Points);

}  // namespace vialtro
