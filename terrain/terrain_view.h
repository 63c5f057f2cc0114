#pragma once
// ITerrainView: what a view that shows terrains gives them. The plan view
// keeps one TTerrainViewSettings per terrain and one shading for all of
// them; the 3D view answers with the settings of its current 3D object.
// A view implements it beside TGrx; a terrain asks any TGrx for it and
// refuses a view that does not (TTerrain::GetViewSettings).
//
// TerrainDrawGrx: the view a terrain is drawing or rendering into, set by
// TTerrain::Draw (and the 3D renderers) before anything else; the drawing
// of the terrain's elements and contours reads it. Main thread only.

namespace vialtro {

class TGrx;
class TTerrain;
class TTerrainViewSettings;
struct TTerrainSetShading;

class ITerrainView {
public:
    virtual ~ITerrainView() = default;
    // The settings of the terrain in this view; std::out_of_range
    // "Terrain view settings not found" when the view keeps none.
    virtual TTerrainViewSettings& TerrainViewSettings(const TTerrain& Terrain) = 0;
    virtual TTerrainSetShading& TerrainShading() = 0;
    // Whether the pointer snaps to terrain points and to triangle edges.
    virtual bool SnapGroundPoint() const { return true; }
    virtual bool SnapGroundTriangleLine() const { return true; }
};

extern TGrx* TerrainDrawGrx;

}  // namespace vialtro
