#pragma once
// The triangulation of a terrain: the enabled points inside its perimeters
// and outside its oases become a constrained Delaunay TIN with every
// breakline, perimeter and oasis segment as an edge; triangles outside the
// area, or with a side over the maximum edge length in the Delaunay
// triangulation of the points, are left out.

#include "terrain/validation/terrain_work_view.h"

namespace vialtro {

class TTerrain;

// The progress panel's state of a run: six stage rows (0 preparation,
// 1 insertion, 2 emission and forcing, 3 area and edge-length rules; rows 4
// and 5 stay empty) and the title, the translated "Υπολογισμός - %s" with the
// terrain's name. The view draws it at the start and end of each stage,
// every 16384 inserted points, every 4096 forced segments and every 16384
// examined triangles.
using TTriangulationProgress = TTerrainWorkProgress;
using TTriangulationView = TTerrainWorkView;

// The validation window, shown modally on a terrain whose pre-check failed
// when the run asks for it (Mode true); registered by the window's library.
// True when the user closed it with OK, the terrain repaired as it showed.
using TValidationWindowHook = bool (*)(TTerrain& Terrain, TTerrainWorkView* Grx);
// Installs the hook; returns the one it replaces.
TValidationWindowHook SetValidationWindowHook(TValidationWindowHook Hook);

// True when a new TIN was built; on false the terrain keeps its triangles
// and edges. The run starts with the validation checks without the TIN; when
// they fail, Mode true shows the validation window (if one is registered):
// closed with OK, the repaired terrain is checked again and, sound, is
// triangulated; closed otherwise, or still unsound, the run answers false.
// Triangles the maximum edge length leaves out are counted in the log and
// in a report to the view.
bool TriangulateTerrain(TTerrain& Terrain, TTriangulationView* Grx, bool Mode);

}  // namespace vialtro
