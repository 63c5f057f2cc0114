// The OpenGL back end of the 3D view: its panels (sky, fog, the dark ground
// plane, the terrain as triangles or as a raster, the road models, the
// sky's flares) and the frame that lays them out under the OpenGL overlay.
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"

#include "core/memory_stream.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "view3d/resources/common_resources.h"
#include "view3d/resources/t3d_texture.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/off_screen.h"
#include "engine/pixel_rows.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/quad_tree.h"
#include "engine/rounding.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/dem/dem_renderer.h"
#include "view3d/tuning/tuning_switches.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_dome.h"
#include "view3d/sky/t3d_sky.h"
#include "visuals/scene_drawing.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Once this is true, callers use Sky and SkyObject without further tests. The dome, the sun and
// the moon can still be null and are tested where they are used.
bool SkyShown(const TGrx3d& G) { return G.Sky && G.Sky->Settings.Visible && G.Sky->SkyObject; }

// Without view settings for the current object the view counts as single, so DrawOpenGL draws just
// the first panel.
TT3dViewMode ModeOf(const TGrx3d& G)
{
    const TT3dObjectViewSettings* s = G.GetT3dObjectViewSettings();
    return s ? s->ViewMode : vmSingle;
}

}  // namespace

// Sets the viewport, clears, then draws the 3D scene and the flat layer over it. RenderScene and
// the methods below it use Camera and the current object's view on the strength of the checks made
// here, so they must not be called around this method.
void TT3dViewPanelOpenGL::Render()
{
    TGrx3d& g = *Grx;
    g.ActiveCamera = Camera;
    g.ActiveCameraExt = CameraExt;
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    // Takes the panel's rectangle and changes it in place for the view mode. The width and height
    // are clamped to 0 for the viewport call, as a small panel may leave nothing of them.
    GetViewportBoundaries(ModeOf(g), x, y, w, h);
    vcSetViewportBounds(x, y, std::max(w, 0), std::max(h, 0));
    if (Camera)
        Camera->SetViewport(x, y, w, h);
    const bool external = T3dSwitches().ExternalView;
    // With a sky, the background takes the dome's fog colour, so pixels that nothing covers match
    // the fogged distance. The external view and a view without a sky clear to black.
    if (external || !SkyShown(g)) {
        vcGL.glClearColor(0, 0, 0, 0);
    } else {
        const vcTColor3 f = g.Sky->SkyObject->Dome ? g.Sky->SkyObject->Dome->FogColor : vcTColor3{0, 0, 0};
        vcGL.glClearColor(GLfloat(f.R), GLfloat(f.G), GLfloat(f.B), 0);
    }
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // This test follows the clear on purpose: a panel without an area, camera or object still
    // loses its previous picture and shows the plain background.
    if (w <= 0 || h <= 0 || !Camera || !g.CurrentT3dObject())
        return;
    RenderScene();
    RenderScreen();
}

// Gives the share of the body that the terrain leaves free, from 0 to 1. It casts 7 by 7 rays, 8
// pixels apart, so the samples reach 24 pixels to each side of the body's centre. If 14 of the 49
// rays hit terrain, the result is 35 / 49, about 0.71. A body with no screen position, or a
// terrain mode other than 0 and 1, gives 0.
double TT3dViewPanelOpenGL::GetCelestialBodyVisibility(const TCelestialBody& Body)
{
    vcTVector2 s{};
    if (!Body.GetScreenPosition(s) || !Camera)
        return 0;
    TGrx3d& g = *Grx;
    TT3dObject* object = g.CurrentT3dObject();
    const int32_t mode = T3dSwitches().TerrainMode;
    if (!object || (mode != 0 && mode != 1))
        return 0;
    const int32_t sx = int32_t(vcRoundHalfEven(s.X)), sy = int32_t(vcRoundHalfEven(s.Y));
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    GetViewportBoundaries(ModeOf(g), x, y, w, h);
    int32_t clear = 0;
    for (int32_t j = -3; j <= 3; ++j)
        for (int32_t k = -3; k <= 3; ++k) {
            vcTVector3 ro{}, rd{};
            Camera->GetRayAlt(sx + 8 * k + x, sy + 8 * j + y, ro, rd);
            // RenderWorld draws the terrain raised by ElevationSum, while picking works in the
            // terrain's own frame. The ray is lowered instead: with a sum of 30, a ray from height
            // 130 is tested from 100.
            ro.Y -= g.ElevationSum();
            bool hit = false;
            if (mode == 0) {
                int32_t id = 0, cls = 0;
                double t = 0;
                vcTVector3 p{};
                hit = object->QuadTree && object->QuadTree->PickTriangle(ro, rd, id, cls, t, p);
            } else if (object->Terrain && object->Terrain->DEM) {
                double t = 0;
                vcTVector3 p{};
                hit = object->Terrain->DEM->PickTriangle(ro, rd, t, p);
            }
            // A ray also counts as clear when there is no quad tree or DEM to test, so a body over
            // an object without terrain is fully visible.
            clear += !hit;
        }
    return clear / 49.0;
}

// Draws from back to front: the sky, the dark plane, then the world. In the external view
// CameraExt looks at the scene, while the sky and the visibility of its bodies still follow
// Camera.
void TT3dViewPanelOpenGL::RenderScene()
{
    TGrx3d& g = *Grx;
    const bool external = T3dSwitches().ExternalView && CameraExt;
    (external ? CameraExt : Camera)->ApplyTransform();
    const bool sky = SkyShown(g);
    if (sky) {
        TSky& s = *g.Sky->SkyObject;
        // Both matrices are taken before FarZ is raised below, so the sky object receives them
        // with the far distance Camera had on entry.
        s.SetTransformP(Camera->GetProjectionTransform());
        s.SetTransformV(Camera->GetViewTransform());
        if (g.Sky->Sun)
            g.Sky->Sun->Visibility = GetCelestialBodyVisibility(*g.Sky->Sun);
        if (g.Sky->Moon)
            g.Sky->Moon->Visibility = GetCelestialBodyVisibility(*g.Sky->Moon);
        // The sky is drawn with a far plane of 100000 so that it is not cut off at the scene's
        // distance. A new FarZ reaches OpenGL only through ApplyTransform, hence the call after
        // each change.
        if (external) {
            CameraExt->ApplyTransform();
        } else {
            Camera->FarZ = 100000;
            Camera->ApplyTransform();
        }
        s.RenderWorld();
        if (!external) {
            // 20000 is the scene's usual far distance. RenderWorld writes the same number after
            // the raster terrain, so the two must change together.
            Camera->FarZ = 20000;
            Camera->ApplyTransform();
        }
    }
    // Keeps the fog set by InitFog within the plane and the world. The pop comes before the
    // frustum lines, which are therefore drawn with the fog state from before.
    vcGL.glPushAttrib(GL_FOG_BIT);
    if (sky)
        g.Sky->InitFog();
    if (!external && T3dSwitches().TerrainMode != 1)
        RenderPlane();
    RenderWorld();
    vcGL.glPopAttrib();
    if (external)
        DrawFrustumGL(Camera->GetFrustumVertices());
}

// Draws a black floor at height 0 that follows the camera in X and Z. It has 16 by 16 squares of
// 3000, reaching 24000 from the eye, so its edge straight ahead lies beyond the far plane at
// 20000. Culling is off so that it also shows from below, and texturing is off so that no bound
// texture tints it.
void TT3dViewPanelOpenGL::RenderPlane()
{
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glColor4d(0, 0, 0, 1);
    const vcTVector3 eye = Camera->GetWorldPosition();
    vcPushMatrix3(1);
    vcTranslate3(eye.X, 0, eye.Z);
    vcGL.glBegin(GL_QUADS);
    for (int32_t i = -8; i <= 7; ++i)
        for (int32_t j = -8; j <= 7; ++j) {
            vcGL.glVertex3d(3000.0 * j, 0, 3000.0 * i);
            vcGL.glVertex3d(3000.0 * (j + 1), 0, 3000.0 * i);
            vcGL.glVertex3d(3000.0 * (j + 1), 0, 3000.0 * (i + 1));
            vcGL.glVertex3d(3000.0 * j, 0, 3000.0 * (i + 1));
        }
    vcGL.glEnd();
    vcPopMatrix3(1);
    vcGL.glPopAttrib();
}

// Draws the terrain and roads raised by ElevationSum, in the way the terrain mode asks for. Modes
// other than 0 and 1 draw neither, but the gadgets still follow.
void TT3dViewPanelOpenGL::RenderWorld()
{
    TGrx3d& g = *Grx;
    TT3dObject* object = g.CurrentT3dObject();
    const TT3dObjectViewSettings* os = g.GetT3dObjectViewSettings();
    // A terrain the project no longer has is not drawn.
    const bool terrainShown = object && object->Terrain && os && os->Terrain && os->Terrain->Visible &&
                              !g.Scene.TerrainGone(*object);
    const double es = g.ElevationSum();
    vcPushMatrix3(1);
    vcTranslate3(0, es, 0);
    switch (T3dSwitches().TerrainMode) {
    case 0:
        if (terrainShown)
            object->Terrain->RenderH(g);
        // The roads do not depend on terrainShown: hiding the terrain, or losing it from the
        // project, leaves them in the picture.
        if (g.RoadPasses && object && object->HasRoads())
            g.RoadPasses->RenderH(g, *object);
        if (Camera->Action.RotationLocked)
            RenderRotationAxis();
        break;
    case 1:
        if (terrainShown && object->Terrain->DEM) {
            TTerrainDEM& dem = *object->Terrain->DEM;
            TTerrainDEMRenderer& r = *g.TerrainDEMRenderer;
            const T3dTuningSwitches& sw = T3dSwitches();
            r.Terrain = &dem;
            // The flag is cleared only once a lightmap has been handed over. If the DEM has none
            // yet, the flag stays set and a later frame passes it on.
            if (dem.LightmapInvalidated && dem.Lightmap) {
                r.SetLightmap(*dem.Lightmap);
                dem.LightmapInvalidated = false;
            }
            // The raster terrain has its own drawing distance: a setting of 30 gives 30 * 1000 +
            // 10000 = 40000. FarZ must be set before the projection is taken below, and it goes
            // back to 20000 after the drawing.
            Camera->FarZ = sw.DemDrawingDistance * 1000.0 + 10000;
            r.Camera.FOV = Camera->FOV;
            r.Camera.NearZ = 2;
            r.Camera.FarZ = Camera->FarZ;
            r.Camera.Viewport = Camera->Viewport;
            r.Camera.TransformP = Camera->GetProjectionTransform();
            // The renderer gets its matrices as values, so the raise by ElevationSum is multiplied
            // into the view matrix here, to match the vcTranslate3 above. A change to one must be
            // made to the other.
            r.Camera.TransformV = vcMatrix4Multiply(Camera->GetViewTransform(), vcMatrix4Translation(0, es, 0));
            const TGLCapabilities& caps = GLCapabilities();
            // A switch alone is not enough: shaders and buffer objects are used only where the
            // graphics driver offers them too.
            r.Options.UseShaders = sw.DemPipeline && caps.GLShaders;
            r.Options.UseBufferObjects = sw.DemRendering && caps.GLVertexBufferObjects;
            r.Options.Lod = sw.DemLod;
            r.Options.LodScreenError = sw.DemLodScreenError;
            r.Options.LodLinkMerging = sw.DemLodLinkMerging;
            r.Options.LodLinkColoring = sw.DemLodLinkColoring;
            r.Options.LodCrackFixing = sw.DemLodCrackFixing;
            r.Options.Wireframe = sw.DemWireframe;
            r.Render();
            Camera->FarZ = 20000;
        }
        break;
    default:
        break;
    }
    // The raise ends here. The gadgets are drawn after it, in the plain world frame, and must take
    // the elevation into account themselves.
    vcPopMatrix3(1);
    if (g.Editor)
        g.Editor->RenderGadgets();
}

// Drawn inside the world pass, which has raised the scene already.
void TT3dViewPanelOpenGL::RenderRotationAxis()
{
    if (!MeshArrow || !MeshArrowLines)
        return;
    // The pivot is in world coordinates and the current matrix already adds ElevationSum, so the
    // sum is taken off first. With a sum of 30, a pivot at 130 becomes 100 and is drawn at 130
    // again.
    vcTVector3 pivot = Camera->Action.RotationPivot;
    pivot.Y -= Grx->ElevationSum();
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
    // The half-transparent arrow is still tested against the scene's depth but writes none, so it
    // hides nothing that is drawn after it.
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glEnable(GL_LINE_SMOOTH);
    vcPushMatrix3(1);
    vcMultMatrix3(RotationMarkTransform(pivot, Camera->GetWorldPosition()));
    vcGL.glColor4d(1, 0.75, 0, 0.5);
    MeshArrow->Render(0);
    vcGL.glColor4d(0, 0, 0, 0.5);
    MeshArrowLines->Render(0);
    vcPopMatrix3(1);
    vcGL.glPopAttrib();
}

// Draws the flat layer over the finished scene: the road visibility markers first, then the sky's
// screen part on top of them.
void TT3dViewPanelOpenGL::RenderScreen()
{
    TGrx3d& g = *Grx;
    const TT3dObject* object = g.CurrentT3dObject();
    const bool roads = object && object->HasRoads();
    const bool sky = SkyShown(g);
    if (!roads && !sky)
        return;
    // Depth testing is switched off because this layer must cover the scene whatever its depth.
    // The saved attributes bring the test, the depth mask, culling and multisampling back for the
    // next panel.
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_MULTISAMPLE_BIT | GL_ENABLE_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDisable(GL_MULTISAMPLE);
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    GetViewportBoundaries(ModeOf(g), x, y, w, h);
    BeginOverlay2D(0, w, h, 0, OverlayOffset);
    if (roads)
        RenderVisibilityMarkers();
    if (sky)
        g.Sky->SkyObject->RenderScreen();
    vcGL.glPopAttrib();
}

// ---------------------------------------------------------------- the frame

namespace {

// The rendering resources (with the common ones before them when no stage
// has loaded those yet), once for the program. A stage that fails says why
// in the log and is tried again by the next view that starts rendering;
// this one draws without the textures and models meanwhile.
void LoadRenderingResources()
{
    try {
        EnsureRenderResources();
    } catch (const std::exception& e) {
        LogLine(std::string("3D view: the rendering resources could not be loaded: ") + e.what());
    }
}

// The OpenGL name of a texture of the common resources, 0 without it.
uint32_t TextureName(const TT3dTexture* Texture)
{
    if (!Texture)
        return 0;
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    // The texture is selected before its name is read, so it stays the manager's current one. A
    // texture the manager has no object for also gives 0.
    textures.SetTexture(Texture->Id);
    const vcTTextureObject* t = textures.GetTexture(Texture->Id);
    return t ? t->OpenGLId : 0;
}

}  // namespace

// Even passes take a base texture and odd passes its detail texture; passes 4 and 6, and 5 and 7,
// share the rock pair. The result is null for other pass numbers and for a texture that was not
// loaded. The pointer is borrowed, so callers must not delete it.
const TT3dTexture* TerrainPassTexture(int32_t Pass)
{
    switch (Pass) {
    case 0:
        return TexGrass1Blurred.get();
    case 1:
        return TexGrass1Detail.get();
    case 2:
        return TexDirt2.get();
    case 3:
        return TexDirt2Detail.get();
    case 4:
    case 6:
        return TexRock1.get();
    case 5:
    case 7:
        return TexRock1Detail.get();
    default:
        return nullptr;
    }
}

// Binding 0 matters when the texture is absent: otherwise the pass would be drawn with whatever
// the pass before it left bound.
void TGrx3d::BindPassTexture(int32_t Pass)
{
    // Without its texture a pass draws its colours alone.
    if (const TT3dTexture* t = TerrainPassTexture(Pass))
        vcGetApplication().TextureManager->SetTexture(t->Id);
    else
        vcGL.glBindTexture(GL_TEXTURE_2D, 0);
}

// The resources come first because the DEM renderer's layers and shader texts are taken from them.
// A repeated call reads the layer names again but keeps an existing sky object and editor.
void TGrx3d::InitializeRendering()
{
    LoadRenderingResources();
    if (TerrainDEMRenderer) {
        TerrainDEMRenderer->TexLayers = {TextureName(TexDirt2.get()), TextureName(TexRock1.get())};
        // The texts are filled in only while both are empty, so a shader text that was set
        // beforehand is not overwritten.
        if (TerrainDEMRenderer->ShaderVertexText.empty() && TerrainDEMRenderer->ShaderFragmentText.empty()) {
            TerrainDEMRenderer->ShaderVertexText = ShaderTerrainVertex;
            TerrainDEMRenderer->ShaderFragmentText = ShaderTerrainFragment;
        }
    }
    ReportResourceProgress(14, TranslateText("Δημιουργία συνθετικού ουρανού"));
    if (Sky && !Sky->SkyObject) {
        Sky->CreateSkyObject();
        Sky->ApplySettings();
    }
    if (!Editor)
        CreateEditor();
    ReportResourceProgress(15, TranslateText("Δημιουργία 3D παρουσίασης"));
    // Set even when the resources failed to load, since that failure is only logged; the view then
    // draws without them.
    InitializedRendering = true;
}

// The overlay gets the second panel's place and size in single mode too, together with the mode.
// They are current only after GetViewPanelPlacement.
TT3dOverlayLayout TGrx3d::OverlayLayoutH() const
{
    TT3dOverlayLayout l;
    l.ViewMode = uint8_t(ModeOf(*this));
    l.Position = PanelsH[1]->Position;
    l.Size = PanelsH[1]->Size;
    return l;
}

// Draws one frame: fixed OpenGL state, panel placement, one or two panels, then the overlay. It
// does nothing without a target or while the OpenGL entry points are not loaded.
void TGrx3d::DrawOpenGL()
{
    vcTContext* c = RenderTarget();
    if (!c || !vcGL.glClear)
        return;
    c->SetGamma(1);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    vcGL.glEnable(GL_BLEND);
    vcGL.glEnable(GL_CULL_FACE);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glEnable(GL_SCISSOR_TEST);
    GetViewPanelPlacement();
    // The matrices are pushed on their own: a pushed viewport keeps none of
    // its settings, and the panels' cameras would stay for the overlay.
    vcPushState(vcsmViewport);
    vcPushState(vcsmMatrix);
    try {
        PanelsH[0]->Render();
        if (ModeOf(*this) != vmSingle)
            PanelsH[1]->Render();
    } catch (...) {
        // Two pops answer the two pushes above, here as on the normal path, so a panel that throws
        // leaves the state stack balanced. Changed then stays as it was, because it is cleared
        // only after a complete frame.
        vcPopState();
        vcPopState();
        throw;
    }
    vcPopState();
    vcPopState();
    OverlayH.Render(OverlayLayoutH());
    Changed = false;
}

// Makes the off-screen target at the window's size, at least 1 by 1. A hardware one is tried
// first; if it is not offered or its creation fails, the plain off-screen context takes its place,
// so ContextR is set either way.
void TGrx3d::CreateRecordingContext()
{
    vcTContext* c = GetContext();
    const int32_t w = c ? c->GetWidth() : 0, h = c ? c->GetHeight() : 0;
    ContextR.reset();
    if (GLCapabilities().GLAvailable && GLCapabilities().GLPBuffers) {
        try {
            const int32_t samples = AntialiasingSamples(HardwareAntialiasing, HardwareAntialiasingQuality);
            ContextR = std::make_unique<vcTOffScreen>(std::max(w, 1), std::max(h, 1), 32, 24, 8, samples, false);
        } catch (const EPolyraException&) {
            ContextR.reset();
        }
    }
    if (!ContextR)
        ContextR = std::make_unique<vcTOffScreen>(std::max(w, 1), std::max(h, 1));
    ContextR->Surface->CreateDepthBuffer();
    // The new context is made current just long enough to set its window, and the pop returns to
    // the one that was current before.
    vcPushState(vcsmContext);
    ContextR->SetContext();
    vcSetWindow(0, ContextR->GetWidth(), ContextR->GetHeight(), 0);
    vcPopState();
}

// Copies what a recording or a change of object may disturb, for PutState to bring back. The state
// owns its camera copies, so later camera moves do not reach them.
std::unique_ptr<TGrx3d::TStoredState> TGrx3d::TakeState() const
{
    auto s = std::make_unique<TStoredState>();
    s->Index = FCurrentT3dObjectIndex;
    s->Software = UseSoftware();
    if (const TT3dObjectViewSettings* os = GetT3dObjectViewSettings()) {
        s->ViewMode = os->ViewMode;
        s->Visibility = os->Road.Visibility;
        for (size_t i = 0; i < 2; ++i)
            if (Cameras[i]) {
                s->Cameras[i] = std::make_unique<TCamera>(nullptr, 0, 0, 0);
                s->Cameras[i]->CopyFrom(*Cameras[i]);
            }
    }
    // 0 or 1 names the camera that has the focus, and -1 means neither; PutState then leaves the
    // focus alone.
    s->FocusIndex =
        FFocusCamera && FFocusCamera == Cameras[0] ? 0 : (FFocusCamera && FFocusCamera == Cameras[1] ? 1 : -1);
    if (Editor) {
        s->HasGadgetPosition = true;
        s->GadgetPosition = Editor->Gui3ObjectManager->Position;
    }
    if (!s->Software && Sky) {
        TMemoryStream m;
        Sky->SaveToStream(m);
        s->Sky.resize(size_t(m.DataSize()));
        // Saving leaves the stream at its end, so it must go back to the start before the bytes
        // are read.
        m.Seek(0, TSeekOrigin::soBeginning);
        if (!s->Sky.empty())
            m.Read(s->Sky.data(), int32_t(s->Sky.size()));
    }
    return s;
}

// The object index goes first, because the view settings and cameras filled in afterwards are
// those of the current object. S.Software tells how the state was taken: such a state carries no
// sky, and its road visibility is left out.
void TGrx3d::PutState(const TStoredState& S)
{
    SetCurrentT3dObjectIndex(S.Index);
    if (TT3dObjectViewSettings* os = GetT3dObjectViewSettings()) {
        os->ViewMode = S.ViewMode;
        if (!S.Software)
            os->Road.Visibility = S.Visibility;
        for (size_t i = 0; i < 2; ++i)
            if (Cameras[i] && S.Cameras[i])
                Cameras[i]->CopyFrom(*S.Cameras[i]);
    }
    CamerasSet();
    if (S.FocusIndex >= 0 && Cameras[size_t(S.FocusIndex)])
        Cameras[size_t(S.FocusIndex)]->SetFocus();
    if (!S.Software && Sky && !S.Sky.empty()) {
        TMemoryStream m;
        m.Write(S.Sky.data(), int32_t(S.Sky.size()));
        m.Seek(0, TSeekOrigin::soBeginning);
        Sky->LoadFromStream(m);
        // Without a sky object there is nothing to apply the settings to yet; InitializeRendering
        // applies them when it creates one.
        if (Sky->SkyObject)
            Sky->ApplySettings();
    }
    // The gadgets go back to where they lay, whatever place the object
    // and cameras that come back would give them.
    if (S.HasGadgetPosition && Editor)
        Editor->Gui3ObjectManager->Position = S.GadgetPosition;
    // The object is lit again under the sky that is back.
    if (!S.Software)
        RelightCurrentObject();
    ChangeWorld();
}

struct TGrx3d::TKeptObjectView {
    std::unique_ptr<TStoredState> State;
    // The terrain and road display and the link, on settings of no view.
    std::unique_ptr<TT3dObjectViewSettings> Settings;
};

// Keeps the current object's view beyond the life of its own settings; the result is null when
// there are none. ViewLocked is copied by hand next to CopyFrom, here and in PutObjectView, so
// both places must stay in step.
std::shared_ptr<TGrx3d::TKeptObjectView> TGrx3d::KeepCurrentObjectView() const
{
    const TT3dObjectViewSettings* os = GetT3dObjectViewSettings();
    if (!os)
        return nullptr;
    auto kept = std::make_shared<TKeptObjectView>();
    kept->State = TakeState();
    kept->Settings = std::make_unique<TT3dObjectViewSettings>(nullptr, nullptr, nullptr);
    kept->Settings->CopyFrom(*os);
    kept->Settings->ViewLocked = os->ViewLocked;
    return kept;
}

// Puts a kept view on the object at Index, which need not be the one it was taken from. Nothing
// happens if that object has no view settings.
void TGrx3d::PutObjectView(const TKeptObjectView& View, int32_t Index)
{
    if (!View.State || !GetT3dObjectViewSettings(Index))
        return;
    TStoredState& s = *View.State;
    const int32_t index = s.Index;
    // PutState selects the object by the stored index, so Index is lent to it for the call. A view
    // kept from object 2 and put on object 5 holds 5 during the call and 2 afterwards, ready to be
    // used again.
    s.Index = Index;
    PutState(s);
    s.Index = index;
    // PutState has made Index current by now, so this call finds that object's settings.
    // ChangeWorld is needed again below because they change after PutState's own call.
    if (TT3dObjectViewSettings* os = GetT3dObjectViewSettings()) {
        os->CopyFrom(*View.Settings);
        os->ViewLocked = View.Settings->ViewLocked;
    }
    ChangeWorld();
}

// Stores the window's state before the recorder touches the view. A second call before
// RecordingEnd would replace it with the recorder's state.
void TGrx3d::RecordingBegin()
{
    FStored = TakeState();
    Recording = true;
}

// Drops the current state and puts back the stored one. Without a stored state only the flag is
// cleared.
void TGrx3d::RecordingEnd()
{
    if (FStored)
        PutState(*FStored);
    FStored.reset();
    Recording = false;
}

// Exchanges the live state with the stored one, so two calls in a row return to the start. The
// live state must be taken before PutState overwrites it. RecordingEnd puts back whatever is
// stored, so a switch has to be undone before it.
void TGrx3d::RecordingSwitch()
{
    std::unique_ptr<TStoredState> now = TakeState();
    if (FStored)
        PutState(*FStored);
    FStored = std::move(now);
    Recording = !Recording;
}

// Draws one frame into the recording context and hands the picture to the caller, who owns it. The
// result is null without that context. The context and the Recording flag are put back on both the
// normal and the throwing path.
std::unique_ptr<vcTSurface> TGrx3d::GetRecordingSurface()
{
    if (!ContextR)
        return nullptr;
    const bool wasRecording = Recording;
    Recording = true;
    std::unique_ptr<vcTSurface> picture;
    vcPushState(vcsmContext);
    try {
        vcSetContext(ContextR.get());
        Changed = true;
        Draw();
        picture = ReadPicture();
        if (picture && ContextR->GraphicsMode == 0) {
            // The software picture with the display gamma, as the window
            // presents it.
            vcTContext& c = *ContextR;
            // Source and destination are the same buffer, so the gamma ramp is applied in place.
            vcCopyPixelRowsMapped(picture->Width, picture->Height, picture->PixelBuffer.Offset,
                                  picture->PixelBuffer.Pitch, picture->PixelBuffer.Offset, picture->PixelBuffer.Pitch,
                                  c.GammaRamp32);
            // The top byte is set after the ramp, making the pixels opaque whatever it gave:
            // 0x00102030 becomes 0xFF102030.
            for (int32_t y = 0; y < picture->Height; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(picture->PixelBuffer.Offset + int64_t(y) * picture->PixelBuffer.Pitch);
                for (int32_t x = 0; x < picture->Width; ++x)
                    row[x] |= 0xFF000000u;
            }
        }
    } catch (...) {
        vcPopState();
        Recording = wasRecording;
        throw;
    }
    vcPopState();
    Recording = wasRecording;
    return picture;
}

std::unique_ptr<vcTSurface> TGrx3d::ReadPicture()
{
    vcTContext* c = RenderTarget();
    if (!c || !c->Surface)
        return nullptr;
    const int32_t w = c->GetWidth(), h = c->GetHeight();
    auto s = std::make_unique<vcTSurface>(w, h, 32, true);
    if (c->GraphicsMode == 1 && vcGL.glReadPixels) {
        std::vector<uint32_t> rows(size_t(w) * size_t(h));
        vcGL.glFinish();
        vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        vcGL.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // OpenGL delivers the bottom row first, so the rows are turned over: with a height of 600,
        // row 0 of the picture comes from row 599. They are copied one by one because the
        // surface's pitch may differ from the width of the packed rows.
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(rows.data() + size_t(h - 1 - y) * size_t(w), w,
                        reinterpret_cast<uint32_t*>(s->PixelBuffer.Offset + int64_t(y) * s->PixelBuffer.Pitch));
    } else {
        s->CopyFrom(*c->Surface);
    }
    return s;
}

}  // namespace vialtro
