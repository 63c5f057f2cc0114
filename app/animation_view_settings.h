#pragma once
// The layers a demonstration node shows, written in the views' own types,
// and how a node's settings are written into a plan view or a 3D view just
// before the node renders. The rendering mode, drawing, intersection and
// print switches, camera angle and select box are the node's own (see
// visuals/animation_track.h); this adds the terrain shading and display,
// the road display, the 3D gadgets, the sky and the road model parts.
#include "graphics/layer_view_vars.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/scene/view_settings.h"
#include "view3d/sky/sky_settings.h"
#include "visuals/animation_track.h"

#include <memory>

namespace vialtro {

class TGrx3d;
class TGrxOriz;

// The terrain of a plan node: the shading of the terrain set and the
// display of the first terrain.
class TAnimationNode2dTerrainViewSettings {
public:
    TTerrainSetShading Shading;
    TTerrainViewSettings Terrain;

    TAnimationNode2dTerrainViewSettings() { SetDefaults(); }
    void SetDefaults();
    void CopyFrom(const TAnimationNode2dTerrainViewSettings& Other);
    // The view's terrain-set shading from Shading; of the view's first
    // terrain the display switches and colours from Terrain. Other
    // terrains keep theirs.
    void ApplyTo(TGrxOriz& Grx) const;
};

class TAnimationNode2dViewLayers : public TAnimationNodeViewLayers {
public:
    TAnimationNode2dTerrainViewSettings Terrain;
    // The same for every road of the plan; unfilled by default.
    TRoadLayerViewVars Road{nullptr};

    TAnimationNode2dViewLayers() { SetDefaults(); }
    void SetDefaults();
    void CopyFrom(const TAnimationNode2dViewLayers& Other);
    std::unique_ptr<TAnimationNodeViewLayers> Clone() const override;
};

// What a 3D node shows of the current scene object.
class TAnimationNode3dObjectViewSettings {
public:
    bool Visible = true;
    TTerrainViewSettings Terrain;
    TT3dRoadViewSettings Road;
    TT3dRoadExViewSettings RoadEx;

    TAnimationNode3dObjectViewSettings() { SetDefaults(); }
    void SetDefaults();
    void CopyFrom(const TAnimationNode3dObjectViewSettings& Other);
};

class TAnimationNode3dViewLayers : public TAnimationNodeViewLayers {
public:
    TT3dGui2ViewSettings Gui2;
    TT3dGui3ViewSettings Gui3;
    TT3dSkySettings Sky;
    TTerrainSetShading TerrainShading;
    TAnimationNode3dObjectViewSettings T3dObject;

    TAnimationNode3dViewLayers() { SetDefaults(); }
    void SetDefaults();
    void CopyFrom(const TAnimationNode3dViewLayers& Other);
    std::unique_ptr<TAnimationNodeViewLayers> Clone() const override;
};

// The layers of the settings, made with their defaults when the node has
// none yet.
TAnimationNode2dViewLayers& ViewLayers(TAnimationNode2dViewSettings& Settings);
TAnimationNode3dViewLayers& ViewLayers(TAnimationNode3dViewSettings& Settings);

// Rendering mode, drawing and print switches and colours, the terrain,
// every road of the plan (the same road settings) and the intersections.
void ApplyTo(const TAnimationNode2dViewSettings& Settings, TGrxOriz& Grx);
// The scene object (switched only when another one is asked for, so the
// cameras keep their state), back end and logo, rendering mode, the first
// camera's angle, the view switches and gadgets, the terrain shading, the
// current object's terrain and road display and the select box. Only a
// rendered node writes the sky and the road model switches: after editor
// nodes they stay as the last rendered node left them.
void ApplyTo(const TAnimationNode3dViewSettings& Settings, TGrx3d& Grx);

}  // namespace vialtro
