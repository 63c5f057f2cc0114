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
#include "terrain/terrain_gl_data.h"
#include "terrain/terrain_vegetation.h"

#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <functional>
#include <vector>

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

// The sky's light as the terrain's OpenGL lighting reads it.
struct TTerrainSkyLight {
    polyra::vcTVector3 Direction{};
    polyra::vcTColor4 Color{1, 1, 1, 1};
    double Ambient = 0.3, Diffuse1 = 0.7, Diffuse2 = 0, Shadow = 0.5;
    // The 3D options' switch that lays a height mesh's light map out as
    // tiles.
    bool LightmapTiles = false;
};

// What the 3D renderers read of a 3D view beside its settings (which it
// gives through ITerrainView, for its current 3D object): the object's
// local frame, the request flags the view panel set before rendering, and
// its 3D point markers.
class ITerrain3dView {
public:
    virtual ~ITerrain3dView() = default;
    // A plan point (X, Y, Z) in the 3D object's frame, the second axis up:
    // (X - box minimum X, Z - box minimum Z, Y - box minimum Y).
    virtual polyra::vcTVector3 TransformVector(double X, double Y, double Z) const = 0;
    // Something is drawn over the faces (they get a depth offset).
    virtual bool PolygonOffsetReq() const = 0;
    // The faces are drawn with depth (contours test against them).
    virtual bool WorldDepthBufferReq() const = 0;
    virtual void DrawPointMarker3d(const polyra::vcTVector3& P, int32_t Kind) = 0;
    virtual TTerrainSkyLight SkyLight() const = 0;
    // The texture switches of the view's debug state.
    virtual const TTerrainTextureSwitches& TextureSwitches() const = 0;

    // ---- OpenGL ----
    // The camera's position in the object frame.
    virtual polyra::vcTVector3 CameraPosition() const = 0;
    // The camera's view transform (row vectors, object frame to eye).
    virtual polyra::vcTMatrix4 CameraViewTransform() const = 0;
    // Whether triangle T lies in a visible node of the render quadtree.
    virtual bool TriangleVisible(int32_t T) const = 0;
    // True when TriangleVisible answers true for every triangle (the
    // textured passes may then draw from buffer objects).
    virtual bool EveryTriangleVisible() const { return false; }
    // Binds the texture of a pass (0..7) or of a grass kind (0..3) on the
    // current OpenGL context.
    virtual void BindPassTexture(int32_t Pass) = 0;
    virtual void BindGrassTexture(int32_t Kind) = 0;
    // Calls Leaf for every visible leaf of the render quadtree, with its
    // identity and its triangle records.
    virtual void ForEachVisibleLeaf(
        const std::function<void(const void* Node, const std::vector<TVegetationTriangle>& Triangles)>& Leaf) = 0;
};

extern TGrx* TerrainDrawGrx;

}  // namespace vialtro
