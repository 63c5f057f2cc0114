#pragma once
// The triangulation of a terrain: the enabled points inside its perimeters
// and outside its oases become a constrained Delaunay TIN with every
// breakline, perimeter and oasis segment as an edge; triangles outside the
// area or over the maximum edge length are left out.

#include <array>
#include <cstdint>
#include <string>

namespace vialtro {

class TTerrain;

// The progress of a run, for the panel that the view draws in its corner:
// six stage rows (0 preparation, 1 insertion, 2 emission and forcing,
// 3 area and edge-length rules; rows 4 and 5 stay empty), each a fraction
// 0 to 1, the stage now running, and the panel's title, the translated
// "Υπολογισμός - %s" with the terrain's name.
struct TTriangulationProgress {
    std::array<double, 6> Fraction{};
    int32_t Stage = 0;
    std::string Title;
};

// What the triangulation needs of the view it runs in (may be absent):
// world caching around the run, the progress panel, and the redraw mark at
// its end.
class TTriangulationView {
public:
    virtual ~TTriangulationView() = default;
    virtual void CachingOn() = 0;
    virtual void CachingOff() = 0;
    virtual void ChangeWorld() = 0;
    // Draws the progress panel; called at the start and end of each stage,
    // every 16384 inserted points, every 4096 forced segments and every
    // 16384 examined triangles.
    virtual void DrawProgress(const TTriangulationProgress& Progress) = 0;
};

// True when a new TIN was built; on false the terrain keeps its triangles
// and edges. Mode true asks for the validation window when the pre-check
// fails.
bool TriangulateTerrain(TTerrain& Terrain, TTriangulationView* Grx, bool Mode);

}  // namespace vialtro
