#pragma once
// The triangulation of a terrain: the enabled points inside its perimeters
// and outside its oases become a constrained Delaunay TIN with every
// breakline, perimeter and oasis segment as an edge; triangles outside the
// area or over the maximum edge length are left out.

namespace vialtro {

class TTerrain;

// What the triangulation needs of the view it runs in (may be absent):
// world caching around the run, and the redraw mark at its end.
class TTriangulationView {
public:
    virtual ~TTriangulationView() = default;
    virtual void CachingOn() = 0;
    virtual void CachingOff() = 0;
    virtual void ChangeWorld() = 0;
};

// True when a new TIN was built; on false the terrain keeps its triangles
// and edges. Mode true asks for the validation window when the pre-check
// fails.
bool TriangulateTerrain(TTerrain& Terrain, TTriangulationView* Grx, bool Mode);

}  // namespace vialtro
