#pragma once
// Re-triangulating the part of a terrain's TIN inside a perimeter: the
// points it encloses (and its own points) are triangulated in a temporary
// terrain with the breakline segments between them, and the result takes
// the place of the triangles enclosed.

namespace vialtro {

class TTerrain;
class TTerrainLine;
class TTerrainWorkView;
using TTriangulationView = TTerrainWorkView;

// False when the temporary triangulation fails (fewer than three enclosed
// points, say); the terrain is then unchanged. DontLink leaves the edges,
// normals and extents to the caller, who links once after many perimeters
// (the new triangles have no edges until then).
bool TriangulateBoundary(TTerrain& Terrain, const TTerrainLine& Perimeter, TTriangulationView* Grx, bool DontLink);

}  // namespace vialtro
