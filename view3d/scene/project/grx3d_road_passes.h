#pragma once
// The road models of a 3D view's scene objects drawn in that view: each
// project road model of the object makes the rendering data it lacks and
// runs its software or OpenGL passes, reading the view through a
// TRoadModelView over the 3D view.
#include "view3d/road/road_render_view.h"
#include "view3d/scene/grx3d.h"

namespace vialtro {

// What the road passes read of a 3D view while it draws Object.
class TGrx3dRoadModelView final : public TRoadModelView {
public:
    TGrx3dRoadModelView(TGrx3d& AView, TT3dObject& AObject) : View(AView), Object(AObject) {}
    // The object's road settings in the view (defaults for an object the
    // view has no settings of).
    const TT3dRoadViewSettings& RoadViewSettings() const override;
    TGrxRenderingMode RenderingMode() const override { return View.RenderingMode; }
    TRoadModelSkyLight SkyLight() const override;
    polyra::vcTVector3 EyePosition() const override;
    std::array<polyra::vcTPlane, 6> FrustumPlanes() const override;
    // The view keeps no render quadtree of the road: every triangle counts.
    bool RoadTriangleVisible(int32_t) const override { return true; }
    // The texture manager's id and the scale of a 3D resource texture, the
    // road line textures included (scale 1); -1 in the software back end,
    // which binds no resource textures, and for a texture the resources
    // have not loaded.
    int32_t TextureId(const std::string& Name, double& Scale) const override;
    polyra::vcTVector3 TerrainLightDirection() const override;
    double TerrainLightAmbient() const override;
    const TColorScale* VisibilityColorScale() const override { return nullptr; }
    // The drawing camera's mode and place along the road.
    TRoadModelCamera Camera() const override;
    // The 3D resources' unit meshes (null before the resources are made).
    const polyra::vcTTriangleMesh* UnitBox() const override;
    const polyra::vcTTriangleMesh* UnitSphere() const override;

    TGrx3d& View;
    TT3dObject& Object;
};

class TGrx3dRoadPasses final : public TT3dRoadPasses {
public:
    void RenderS(TGrx3d& View, TT3dObject& Object) override;
    void RenderShadowS(TGrx3d& View, TT3dObject& Object) override;
    void RenderH(TGrx3d& View, TT3dObject& Object) override;
};

// The passes every project 3D view draws its road models with.
TGrx3dRoadPasses& ProjectRoadPasses();

// The render graphs of every road model of the view's current object made
// again for the view (after its sky or its visibility settings changed);
// false when the object has no road models.
bool RegenerateRoadModelGraphs(TGrx3d& View);

}  // namespace vialtro
