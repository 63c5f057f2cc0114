/*
 * Draws the road models of a scene object through a short-lived adapter that answers the road
 * code's questions from the 3D view. Each pass builds the adapter on the stack and walks the
 * object's models, whose stale streams are remade just before the pass gets them. The adapter only
 * holds references, so the view and the object must outlive it. Eye and frustum are handed over in
 * the view's unlifted frame, lowered by the elevation sum. Remaking the graphs is a separate walk
 * that leaves the streams alone.
 */
#include "view3d/scene/project/grx3d_road_passes.h"

#include "engine/vectors.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/camera/camera.h"
#include "view3d/resources/common_resources.h"
#include "view3d/scene/project/project_road_model.h"

namespace vialtro {

using namespace polyra;

namespace {

// Each project road model of the object, its rendering data made first.
template <class F>
void ForEachRoadModel(TGrx3dRoadModelView& V, F Pass)
{
    if (!V.Object.CSectionListSet)
        return;
    const TT3dRoadSet& set = *V.Object.CSectionListSet;
    for (int32_t i = 0; i < set.Count(); ++i) {
        // The set can hold other kinds of road model; those are passed over.
        auto* road = dynamic_cast<TProjectRoadModel*>(&set.GetCSectionList(i));
        if (!road)
            continue;
        TCSectionList& model = road->Model();
        // The two kinds of stream have separate flags, so only the stale one is rebuilt. Both
        // checks come before Pass, which draws from the streams.
        if (model.UpdateStreamsE)
            model.CreateStreamsE(V);
        if (model.UpdateStreamsR)
            model.CreateStreamsR(V);
        Pass(model);
    }
}

// The active camera wins; the focus camera serves when none is active. The result can still be
// null, which the callers check.
TCamera* DrawingCamera(const TGrx3d& View) { return View.ActiveCamera ? View.ActiveCamera : View.FocusCamera(); }

}  // namespace

const TT3dRoadViewSettings& TGrx3dRoadModelView::RoadViewSettings() const
{
    // Static because the method returns a reference, which must stay valid after the return.
    static const TT3dRoadViewSettings defaults;
    const TT3dObjectViewSettings* s = View.GetT3dObjectViewSettings(&Object);
    return s ? s->Road : defaults;
}

TRoadModelSkyLight TGrx3dRoadModelView::SkyLight() const
{
    const TTerrainSkyLight l = View.SkyLight();
    TRoadModelSkyLight r;
    r.Color = {l.Color.R, l.Color.G, l.Color.B};
    r.Direction = l.Direction;
    r.Ambient = l.Ambient;
    r.Diffuse1 = l.Diffuse1;
    r.Diffuse2 = l.Diffuse2;
    return r;
}

TRoadModelCamera TGrx3dRoadModelView::Camera() const
{
    // Without a camera, or in a mode other than the two below, the result keeps its default
    // values. In the two road modes only the fields of that mode are filled.
    TRoadModelCamera out;
    const TCamera* c = DrawingCamera(View);
    if (!c)
        return out;
    if (c->Mode == cmRoadSurvey) {
        out.Mode = TRoadModelCamera::cmRoadSurvey;
        out.SurveyPosition = c->AsRoadSurvey.Position;
        out.SurveyHeading = c->AsRoadSurvey.Angles.X;
        out.SurveyFrameFactor = c->AsRoadSurvey.FrameFactor;
    } else if (c->Mode == cmRoadSurface) {
        out.Mode = TRoadModelCamera::cmRoadSurface;
        out.SurfaceX = c->AsRoadSurface.Position.X;
        out.SurfaceZ = c->AsRoadSurface.Position.Z;
    }
    return out;
}

const vcTTriangleMesh* TGrx3dRoadModelView::UnitBox() const { return MeshUnitBox.get(); }

const vcTTriangleMesh* TGrx3dRoadModelView::UnitSphere() const { return MeshUnitSphere.get(); }

vcTVector3 TGrx3dRoadModelView::EyePosition() const
{
    TCamera* c = DrawingCamera(View);
    if (!c)
        return vcVector3(0, 0, 0);
    // With an elevation sum of 100, a camera at height 130 gives an eye at 30.
    vcTVector3 p = c->GetWorldPosition();
    p.Y -= View.ElevationSum();
    return p;
}

// The road's triangles are kept in the view's frame, which the frame draws
// lifted by the elevation sum: the camera's frustum is taken down into it,
// as the eye is, so that it culls what is drawn.
std::array<vcTPlane, 6> TGrx3dRoadModelView::FrustumPlanes() const
{
    TCamera* c = DrawingCamera(View);
    if (!c)
        return {};
    // The corners are lowered before the planes are made from them, so all six planes agree with
    // the shifted position.
    vcTFrustumVertices corners = c->GetFrustumVertices();
    for (vcTVector3& v : corners)
        v.Y -= View.ElevationSum();
    return vcFrustumPlanes(corners);
}

int32_t TGrx3dRoadModelView::TextureId(const std::string& Name, double& Scale) const
{
    // Set before any return, so the caller has a usable scale even when the answer is -1.
    Scale = 1;
    if (View.UseSoftware())
        return -1;
    // Road line names are settled here and never reach the resource lookup. An id of 7 is returned
    // as it is, an id of 0 becomes -1, and the scale stays 1 either way.
    for (size_t i = 0; i < 3; ++i)
        if (Name == RoadLineTextureNames[i])
            return RoadLineTextures[i].Line.Id > 0 ? RoadLineTextures[i].Line.Id : -1;
    const TT3dTexture* t = ResourceTexture(Name);
    if (!t || t->Id <= 0)
        return -1;
    Scale = t->Scale;
    return t->Id;
}

vcTVector3 TGrx3dRoadModelView::TerrainLightDirection() const
{
    return View.TerrainShading().Triangles.Lighting.Direction;
}

double TGrx3dRoadModelView::TerrainLightAmbient() const { return View.TerrainShading().Triangles.Lighting.Ambient; }

void TGrx3dRoadPasses::RenderS(TGrx3d& View, TT3dObject& Object)
{
    TGrx3dRoadModelView v(View, Object);
    ForEachRoadModel(v, [&v](TCSectionList& M) { M.RenderS(v); });
}

// The shadow pass itself takes no view, but the walk needs the adapter to make missing streams.
void TGrx3dRoadPasses::RenderShadowS(TGrx3d& View, TT3dObject& Object)
{
    TGrx3dRoadModelView v(View, Object);
    ForEachRoadModel(v, [](TCSectionList& M) { M.RenderShadowS(); });
}

void TGrx3dRoadPasses::RenderH(TGrx3d& View, TT3dObject& Object)
{
    TGrx3dRoadModelView v(View, Object);
    // What of the barriers, tags and lamps lies in this frame's view; a lamp
    // is drawn only once it is marked so.
    const std::array<vcTPlane, 6> frustum = v.FrustumPlanes();
    // The frustum is worked out once and shared by all models of the object. Visibility must be
    // marked before RenderH, which draws by those marks.
    ForEachRoadModel(v, [&v, &frustum](TCSectionList& M) {
        M.GetVisibility(frustum);
        M.RenderH(v);
    });
}

// True means that the object has roads, even if none of them is a project road model and nothing
// was remade. It works on the current object only, where the passes take theirs as an argument.
bool RegenerateRoadModelGraphs(TGrx3d& View)
{
    TT3dObject* object = View.CurrentT3dObject();
    if (!object || !object->HasRoads())
        return false;
    TGrx3dRoadModelView view(View, *object);
    for (auto& model : object->CSectionListSet->CSectionLists)
        if (auto* road = dynamic_cast<TProjectRoadModel*>(model.get()))
            road->Model().GenerateGraphs(view);
    return true;
}

TGrx3dRoadPasses& ProjectRoadPasses()
{
    // One instance, made at the first call and shared by all views; the class has no fields, so no
    // state passes between them.
    static TGrx3dRoadPasses passes;
    return passes;
}

}  // namespace vialtro
