/*
 * Runs the 3D view of a project: its drawing contexts, two panels for each of the software and
 * OpenGL back ends, cameras, picking, hints and storage. Draw initialises the chosen back end when
 * needed, brings the current object's vertices and picking index up to date and hands over to that
 * back end; in software the panels and overlay are redrawn only while Changed is set. One index
 * selects both the object in Scene and its entry in ViewSettings, so the two lists must keep the
 * same order. Changing that index rebinds the cameras, which ViewSettings owns, and then
 * recalculates the world offset that links project coordinates to view coordinates. Saving and
 * loading must go through their fields in the same order.
 */
#include "view3d/scene/grx3d.h"
#include "graphics/drawing_line.h"

#include "core/error.h"
#include "core/log.h"
#include "core/translate.h"
#include "core/program_settings.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/pipeline_3d.h"
#include "engine/quad_tree.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "plan/terrain_set_view_settings_store.h"
#include "terrain/color_scale_legend.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/dem/dem_renderer.h"
#include "view3d/scene/grx3d_editor.h"
#include "visuals/gui2_panel.h"
#include "view3d/overlay/selection_highlight.h"
#include "view3d/overlay/world_grid.h"
#include "view3d/resources/common_resources.h"
#include "view3d/tuning/tuning_switches.h"
#include "view3d/sky/t3d_sky.h"
#include "visuals/hint_markup.h"
#include "visuals/scene_drawing.h"
#include "visuals/startup_textures.h"
#include "visuals/surface_blits.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vialtro {

using namespace polyra;

// This text is the key of a block in the project file, so changing it would leave the settings
// already stored under it unread.
const char* const T3dTerrainSettingsBlockName = "Terrain 3D view settings (r2011.03.03)";

namespace {

// The view that shows the loading screen of the common 3D resources.
TGrx3d* ProgressView = nullptr;

}  // namespace

// The view's name, a space and the shared name, so views of different names keep separate blocks.
std::string Grx3dTerrainBlockName(const std::string& ViewBlockName)
{
    return ViewBlockName + " " + T3dTerrainSettingsBlockName;
}

// ---------------------------------------------------------------- capabilities

TGLCapabilities& GLCapabilities()
{
    // One record for the whole program: the context created last decides what it says.
    static TGLCapabilities c;
    return c;
}

void ClearOpenGLCapabilities() { GLCapabilities() = TGLCapabilities(); }

// Reads flags that belong to the current OpenGL context, so callers make their context current
// first. GLShaders needs vertex shaders, fragment shaders and the shading language together.
// GLAvailable is not touched; the creating method sets it at the end.
void QueryOpenGLCapabilities()
{
    TGLCapabilities& c = GLCapabilities();
    c.GLVersion13 = vcGLVersion.Version1_3;
    c.GLVertexBufferObjects = vcGLExtensions.ARB_vertex_buffer_object;
    // The support test is an optional function; where it is not set, pixel buffers count as
    // absent.
    c.GLPBuffers = vcPbufferSupport ? vcPbufferSupport() : false;
    c.GLVertexShaders = vcGLExtensions.ARB_vertex_shader;
    c.GLFragmentShaders = vcGLExtensions.ARB_fragment_shader;
    c.GLShadingLanguage = vcGLExtensions.ARB_shading_language_100;
    c.GLShaders = c.GLVertexShaders && c.GLFragmentShaders && c.GLShadingLanguage;
}

// Quality 0 gives 2 samples, 1 gives 4, and 2 and 3 both give 8. Any other quality gives 0, the
// same as antialiasing switched off.
int32_t AntialiasingSamples(bool Antialiasing, int32_t Quality)
{
    if (!Antialiasing)
        return 0;
    switch (Quality) {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
    case 3:
        return 8;
    default:
        return 0;
    }
}

// A text that begins with a brace is taken as mark-up already and passes unchanged, so wrapping
// twice does no harm to such a text.
std::string WrapHintText(const std::string& Text)
{
    if (!Text.empty() && Text[0] == '{')
        return Text;
    return HintSingleText(Text);
}

// ---------------------------------------------------------------- panels

void TT3dViewPanel::GetViewportBoundaries(TT3dViewMode Mode, int32_t& X, int32_t& Y, int32_t& Width,
                                          int32_t& Height) const
{
    // The viewport is the panel less its border, but on the side where two split panels meet only
    // 1 pixel is left. With a border of 4, panels 400 wide and a vertical split at x = 400, the
    // first viewport covers 4 to 398 and the second 401 to 795.
    const int32_t b = Border;
    const bool first = Index == 0;
    switch (Mode) {
    case vmSingle:
        X = Position.X + b, Y = Position.Y + b, Width = Size.X - 2 * b, Height = Size.Y - 2 * b;
        break;
    case vmSplitVertical:
        X = first ? Position.X + b : Position.X + 1;
        Y = Position.Y + b, Width = Size.X - b - 1, Height = Size.Y - 2 * b;
        break;
    case vmSplitHorizontal:
        X = Position.X + b;
        Y = first ? Position.Y + b : Position.Y + 1;
        Width = Size.X - 2 * b, Height = Size.Y - b - 1;
        break;
    // The first panel fills the window behind the inset; the inset itself has a frame of 1 pixel
    // whatever the border is.
    case vmInset:
        if (first)
            X = Position.X + b, Y = Position.Y + b, Width = Size.X - 2 * b, Height = Size.Y - 2 * b;
        else
            X = Position.X + 1, Y = Position.Y + 1, Width = Size.X - 2, Height = Size.Y - 2;
        break;
    // An unknown mode leaves the results as they came in, so callers preload them with the panel's
    // own rectangle.
    default:
        break;
    }
}

namespace {

// The hatch colours of the two surface classes, packed $00RRGGBB.
std::array<uint32_t, 2> HatchFillColors{};

// Each channel is clamped to 0..1 before scaling, so it cannot spill into its neighbour. A value
// of 0.5 gives 127.5, which rounds half to even to 128.
uint32_t PackHatchColor(const vcTColor3& C)
{
    auto ch = [](double v) {
        const double r = vcRoundHalfEven(std::clamp(v, 0.0, 1.0) * 255);
        return uint32_t(r);
    };
    return (ch(C.R) << 16) | (ch(C.G) << 8) | ch(C.B);
}

// Without a current object there are no settings, and the view counts as a single panel.
TT3dViewMode CurrentViewMode(const TGrx3d& Grx)
{
    const TT3dObjectViewSettings* s = Grx.GetT3dObjectViewSettings();
    return s ? s->ViewMode : vmSingle;
}

}  // namespace

// Recolours the image of the faces in place. A pixel with alpha 255 carries a surface class in
// bits 8 to 15 and a shade in bits 0 to 7; it becomes the class's colour darkened by the shade,
// with the alpha of the hatch tile at that place. Pixels with any other alpha stay as they are.
// Class 0 takes TerrainColor and class 1 RoadColor.
void ApplyHatchFill(vcTSurface& Target, const vcTSurface& Hatch, const vcTColor3& TerrainColor,
                    const vcTColor3& RoadColor)
{
    HatchFillColors[0] = PackHatchColor(TerrainColor);
    HatchFillColors[1] = PackHatchColor(RoadColor);
    if (Hatch.Width <= 0 || Hatch.Height <= 0)
        return;
    // The tile is repeated by masking, which needs sides that are powers of two: with a width of
    // 256, column 300 reads column 300 & 255 = 44.
    const int32_t mx = Hatch.Width - 1, my = Hatch.Height - 1;
    for (int32_t y = 0; y < Target.Height; ++y) {
        // Rows are found through the pitch, which may differ from width times 4; the 64-bit
        // product cannot overflow on a large surface.
        auto* row = reinterpret_cast<uint32_t*>(Target.PixelBuffer.Offset + int64_t(y) * Target.PixelBuffer.Pitch);
        const auto* hrow =
            reinterpret_cast<const uint32_t*>(Hatch.PixelBuffer.Offset + int64_t(y & my) * Hatch.PixelBuffer.Pitch);
        for (int32_t x = 0; x < Target.Width; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) != 255)
                continue;
            // Only the two classes the renderers write have a colour; any
            // other class keeps the pixel.
            const uint32_t cls = (p >> 8) & 0xFF;
            if (cls > 1)
                continue;
            const uint32_t c = HatchFillColors[cls];
            // The shade scales each channel with a shift instead of a division: a channel of 200
            // with shade 128 gives 25600 >> 8 = 100. Shade 255 gives 199, just short of the full
            // colour.
            const uint32_t s = p & 0xFF;
            const uint32_t r = (((c >> 16) & 0xFF) * s) >> 8;
            const uint32_t g = (((c >> 8) & 0xFF) * s) >> 8;
            const uint32_t b = ((c & 0xFF) * s) >> 8;
            row[x] = (hrow[x & mx] & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
}

// Draws one panel in the view's rendering mode. The active cameras are set first because
// CameraPosition, CameraViewTransform and DrawPointMarker3d answer for whichever panel is being
// rendered.
void TT3dViewPanelSoftware::Render()
{
    TGrx3d& g = *Grx;
    g.ActiveCamera = Camera;
    g.ActiveCameraExt = CameraExt;
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    GetViewportBoundaries(CurrentViewMode(g), x, y, w, h);
    // A panel smaller than its borders would have a negative size, which is raised to 0 here;
    // RenderScene then draws nothing.
    vcSetViewportBounds(x, y, std::max(w, 0), std::max(h, 0));
    if (Camera)
        Camera->SetViewport(x, y, w, h);
    switch (g.RenderingMode) {
    case TGrxRenderingMode::rmDefault:
        vcSetClearColor(0);
        vcClearBuffers(3);
        RenderScene();
        break;
    case TGrxRenderingMode::rmDefaultOnPaper:
        vcClearBuffers(2);
        RenderPaper();
        RenderScene();
        break;
    case TGrxRenderingMode::rmSketch:
        throw EGrxError("Not implemented");
    // Drawn in two passes. Pass 0 draws only the filled faces, and their image is copied and
    // hatched. Pass 1 lays down the paper, puts the hatched image over it and draws only edges and
    // cross sections on top. The passes differ through the view's own display settings, so those
    // are remembered beforehand.
    case TGrxRenderingMode::rmHatchedSketch: {
        vcTContext* c = g.RenderTarget();
        TT3dObjectViewSettings* os = g.GetT3dObjectViewSettings();
        if (!c || !c->Surface || !os || !os->Terrain) {
            vcSetClearColor(0);
            vcClearBuffers(3);
            break;
        }
        TTerrainViewSettings& t = *os->Terrain;
        TT3dRoadViewSettings& r = os->Road;
        TTerrainSetShading& sh = *g.ViewSettings->TerrainShading;
        const auto source = sh.Triangles.Source;
        const bool edges = t.TriangleEdges, faces = t.TriangleFaces, sections = r.CrossSections, surfaces = r.Surfaces;
        // Runs on success and on an exception alike: these are the user's settings, and a
        // half-finished sketch would otherwise leave edges or faces switched off and be saved that
        // way.
        auto restore = [&] {
            sh.Triangles.Source = source;
            t.TriangleEdges = edges, t.TriangleFaces = faces, r.CrossSections = sections, r.Surfaces = surfaces;
        };
        try {
            vcTSurface faceImage(c->Surface->Width, c->Surface->Height, 32, true);
            g.RenderingPass = 0;
            vcSetClearColor(0);
            vcClearBuffers(3);
            sh.Triangles.Source = TTerrainSetShadingColorSource::csColor;
            t.TriangleEdges = false, t.TriangleFaces = true, r.CrossSections = false, r.Surfaces = true;
            RenderScene();
            // The copy has to be taken before pass 1, whose paper is painted on the same surface.
            faceImage.CopyFrom(*c->Surface);
            if (HatchTextures[1])
                ApplyHatchFill(faceImage, *HatchTextures[1], t.SketchFillColor, r.SketchFillColor);
            g.RenderingPass = 1;
            t.TriangleEdges = true, t.TriangleFaces = false, r.CrossSections = true, r.Surfaces = false;
            RenderPaper();
            faceImage.ApplyTo(*c->Surface, 0, 0);
            RenderScene();
        } catch (...) {
            restore();
            throw;
        }
        restore();
        break;
    }
    }
}

void TT3dViewPanelSoftware::RenderPaper()
{
    const vcTSurface* paper = PaperTexture.get();
    if (!paper)
        return;
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    GetViewportBoundaries(CurrentViewMode(*Grx), x, y, w, h);
    TileSurface(x, y, w, h, *paper, -8, 0);
}

// Does nothing for an empty viewport, a missing camera or no current object. RenderWorld uses
// Camera unchecked and relies on this test.
void TT3dViewPanelSoftware::RenderScene()
{
    int32_t x = Position.X, y = Position.Y, w = Size.X, h = Size.Y;
    GetViewportBoundaries(CurrentViewMode(*Grx), x, y, w, h);
    if (w <= 0 || h <= 0 || !Camera || !Grx->CurrentT3dObject())
        return;
    // In the external view the scene is seen through the second camera, and the frustum of the
    // normal one is drawn into it so that both can be compared.
    const bool external = T3dSwitches().ExternalView && CameraExt;
    (external ? CameraExt : Camera)->ApplyTransform();
    RenderWorld();
    if (external)
        DrawFrustumSoftware(Camera->GetFrustumVertices());
}

// Draws the world from back to front in meaning: grid, shadows, selection outline, the object, the
// plan drawing, then the editor's gadgets and marks. The requirement flags are set before the
// drawing begins, since they describe the whole frame.
void TT3dViewPanelSoftware::RenderWorld()
{
    TGrx3d& g = *Grx;
    TT3dViewSettings& vs = *g.ViewSettings;
    TT3dObject* object = g.CurrentT3dObject();
    TT3dObjectViewSettings* os = g.GetT3dObjectViewSettings();
    if (!object || !os)
        return;
    // Stands in for an object without terrain settings, so that the code below needs no null
    // checks; being invisible, it draws no terrain.
    static const TTerrainViewSettings NoTerrain = [] {
        TTerrainViewSettings s;
        s.Visible = false;
        return s;
    }();
    const TTerrainViewSettings& t = os->Terrain ? *os->Terrain : NoTerrain;
    const TTerrainSetShading& sh = *vs.TerrainShading;
    // A terrain the project no longer has is not drawn.
    const bool terrainShown = t.Visible && object->Terrain && !g.Scene.TerrainGone(*object);
    g.FWorldDepthBufferReq = t.Visible && t.Triangles && t.TriangleFaces;
    // Wanted whenever something lies directly on the faces: points, edges, elevation boundaries or
    // contours. Pass 0 of the hatched sketch is named separately because it has the edges switched
    // off although pass 1 draws them over its faces.
    g.FPolygonOffsetReq =
        t.Points || (t.Triangles && t.TriangleEdges) ||
        (sh.Triangles.Source == TTerrainSetShadingColorSource::csElevation && sh.ColorMapping.Elevation.Boundaries) ||
        t.Contours || (g.RenderingMode == TGrxRenderingMode::rmHatchedSketch && g.RenderingPass == 0);
    const TT3dGui3ViewSettings& g3 = vs.Gui3;
    g.ShadowsReq =
        vs.Shadows && (vs.Grid || (vs.Gui && g3.Visible &&
                                   (g3.AxisSystem || g3.AxisSystemS || g3.Compass || g3.Lighting || g3.Legend)));
    if (vs.Grid)
        DrawWorldGrid(vs.GridFilled, *Camera, g.WorldOffset, T3dSwitches().InfiniteGrid);
    const double es = g.ElevationSum();
    if (vs.T3dObject && g.ShadowsReq) {
        const vcTVector3& d = sh.Triangles.Lighting.Direction;
        // The shadow is the object itself pressed flat to y = 0 by the scale and moved along the
        // light by the height at which the object stands. With a height of 128 and a direction X
        // of 0.5 it moves 64 along X. Each push here needs its pop, or the object below would be
        // flattened as well.
        vcPushMatrix3(1);
        vcTranslate3(es * d.X, 0, es * d.Z);
        vcScale3(1, 0, 1);
        if (terrainShown)
            object->Terrain->RenderShadowS(g);
        if (g.RoadPasses && object->HasRoads())
            g.RoadPasses->RenderShadowS(g, *object);
        vcPopMatrix3(1);
    }
    if (g.SelectBoxVisible)
        DrawSelectionBoxOutline(g.SelectBox, g.SelectBox2);
    // The object is drawn raised by the elevation sum, the same height that HalToT3d adds and
    // DoPicking passes on, so what is drawn and what is hit agree.
    if (vs.T3dObject) {
        vcPushMatrix3(1);
        vcTranslate3(0, es, 0);
        if (terrainShown)
            object->Terrain->RenderS(g);
        if (g.RoadPasses && object->HasRoads())
            g.RoadPasses->RenderS(g, *object);
        vcPopMatrix3(1);
    }
    // The plan drawing's lines, in the frame of the current object.
    if (vs.Drawing && g.DrawingItems) {
        std::vector<TGrxItem*> items;
        g.DrawingItems(items);
        vcPushMatrix3(1);
        vcTranslate3(0, es, 0);
        const auto frame = [object](double X, double Y, double Z) { return object->TransformVector(X, Y, Z); };
        // Only drawing lines have a 3D form here; other plan items are passed over.
        for (TGrxItem* item : items)
            if (const auto* line = dynamic_cast<const TDrawingLine*>(item))
                line->Draw3D(frame);
        vcPopMatrix3(1);
    }
    if (g.Editor)
        g.Editor->RenderGadgets();
    if (Camera->Action.RotationLocked)
        RenderRotationAxis();
    if (g.SelectBoxVisible) {
        DrawSelectionHighlight(es);
        DrawSelectionColumn(g.SelectBox, g.SelectBox2, g.FWorldDepthBufferReq);
    }
}

// Places the mark upright at the pivot and turns it about the vertical to face the eye. For an eye
// along +Z from the pivot, b is (0,0,1), x is (1,0,0) and z comes out as (0,0,1), towards the eye.
// Taking the cross products with up keeps the mark vertical when the camera looks down at it.
vcTMatrix4 RotationMarkTransform(const vcTVector3& Pivot, const vcTVector3& Eye)
{
    const vcTVector3 up = vcVector3(0, 1, 0);
    const vcTVector3 b = vcVector3Normalize(vcVector3Subtract(Eye, Pivot));
    const vcTVector3 x = vcVector3Normalize(vcVector3Cross(up, b));
    const vcTVector3 z = vcVector3Normalize(vcVector3Cross(x, up));
    vcTMatrix4 r = vcMatrix4Identity();
    for (int32_t k = 0; k < 3; ++k) {
        r[size_t(k)][0] = x.Coords[k];
        r[size_t(k)][1] = up.Coords[k];
        r[size_t(k)][2] = z.Coords[k];
    }
    // Read from the right: the mark is scaled to half width and double height, then turned, then
    // moved to the pivot.
    return vcMatrix4Multiply(vcMatrix4Multiply(vcMatrix4TranslationV(Pivot), r), vcMatrix4Scaling(0.5, 2, 1));
}

// The depth buffer is neither read nor written, so the mark shows through the terrain and hides
// nothing drawn later. The pushed state restores that and the culling afterwards. Without the
// arrow meshes nothing is drawn.
void TT3dViewPanelSoftware::RenderRotationAxis()
{
    if (!MeshArrow || !MeshArrowLines)
        return;
    vcPushState(vcsmAll);
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    vcSetPolygonCullMode(0);
    vcPushMatrix3(1);
    vcMultMatrix3(RotationMarkTransform(Camera->Action.RotationPivot, Camera->GetWorldPosition()));
    vcSetColor4f(1, 0.75f, 0, 0.8f);
    RenderTriangleMeshSoftware(*MeshArrow);
    vcSetColor4f(0, 0, 0, 0.8f);
    RenderLineMeshSoftware(*MeshArrowLines);
    vcPopMatrix3(1);
    vcPopState();
}

// ---------------------------------------------------------------- the view

namespace {
// Declared ahead because the constructor needs it, while the class it creates is defined further
// down with the hints.
std::unique_ptr<THintsView> NewGrx3dHintsView(TGrx3d& View);
}

TGrx3d::TGrx3d(TCloneable* AOwner, TVialtro3d& AScene, int32_t RoadCount)
    : TGrx(AOwner), Scene(AScene), Sky(std::make_unique<TT3dSky>(this)), OverlayS(this), OverlayH(this),
      TerrainDEMRenderer(std::make_unique<TTerrainDEMRenderer>())
{
    // The settings are created from the scene's objects in scene order, the order that lets one
    // index serve both lists.
    std::vector<TT3dViewSettings::TSceneObject> objects;
    for (const auto& o : Scene.T3dObjects)
        objects.push_back({o.get(), o->Terrain});
    ViewSettings = std::make_unique<TT3dViewSettings>(this, objects, RoadCount, [this] { ChangeWorld(); });
    // The terrain colouring's legends are panels of this view, over the
    // project's terrain data; without a terrain set they show no range.
    TTerrainSetShading& shading = *ViewSettings->TerrainShading;
    shading.SetRenderer(static_cast<TGrx*>(this));
    try {
        shading.SetTerrainSet(&Scene.Host.TerrainSet());
    } catch (const EVialtroError&) {
        shading.SetTerrainSet(nullptr);
    }
    PanelsS[0] = std::make_unique<TT3dViewPanelSoftware>(this, 0);
    PanelsS[1] = std::make_unique<TT3dViewPanelSoftware>(this, 1);
    PanelsH[0] = std::make_unique<TT3dViewPanelOpenGL>(this, 0);
    PanelsH[1] = std::make_unique<TT3dViewPanelOpenGL>(this, 1);
    HintSetup = MakeGrx3dHintSetup();
    // Hints receives a bare pointer to this object, which the view owns, so the two have to be
    // replaced together.
    FHintsView = NewGrx3dHintsView(*this);
    Hints = std::make_unique<THints>(FHintsView.get());
    Hints->Grx = this;
    Hints->SetPalette(HintSetup.Colors, HintSetup.Themes);
    // The editor is created only at initialisation, so the hook looks for it at each drawing
    // instead of capturing it.
    OverlayS.Hooks.EditorPanels = [this] {
        if (Editor)
            Editor->RenderPanels();
    };
    // A hint with bad mark-up draws nothing; the view goes on.
    OverlayS.Hooks.Hints = [this] {
        try {
            Hints->Render(true);
        } catch (const EHmlError&) {
        }
    };
    OverlayH.Hooks.Hints = [this] {
        try {
            Hints->Render(false);
        } catch (const EHmlError&) {
        }
    };
}

TGrx3d::~TGrx3d()
{
    // The editor goes first, while the cameras and settings of the view still exist.
    Editor.reset();
    // The progress callback outlives the view and reaches it through this pointer, so it must not
    // be left pointing here.
    if (ProgressView == this)
        ProgressView = nullptr;
    // The bound cameras belong to ViewSettings, which is destroyed after this body; they leave the
    // input manager while they are still alive.
    for (TCamera* c : {Cameras[0], Cameras[1], CamerasExt[0], CamerasExt[1]})
        if (c)
            c->Unregister();
}

int32_t TGrx3d::ViewType() const { return ViewType3d; }

void TGrx3d::GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels)
{
    std::vector<TColorScaleLegend*> legends;
    ViewSettings->GetVisiblePanels(GetT3dObjectViewSettings(), legends);
    VisiblePanels.insert(VisiblePanels.end(), legends.begin(), legends.end());
}

void TGrx3d::NarrowPanelArea(double& Left, double& Top, double& Right, double& Bottom) const
{
    if (!Editor || !Editor->PanelsShown())
        return;
    // Taken once, before any panel narrows the area, so that an earlier panel does not change the
    // side on which a later one is judged. In an area from 0 to 1000 a panel from 10 to 210 has
    // its centre at 110 and moves Left to 210; one from 780 to 980 moves Right to 780.
    const double middle = (Left + Right) / 2;
    for (const TGui2Panel* p : {Editor->ProjectionPanel, Editor->SpacePanel, Editor->TerrainPanel}) {
        if (!p || !p->GetVisible())
            continue;
        // A panel on the left half keeps the docks to its right, one on the
        // right half to its left.
        const double left = p->Position.X, right = double(p->Position.X) + p->Size.X;
        if ((left + right) / 2 < middle)
            Left = std::max(Left, right);
        else
            Right = std::min(Right, left);
    }
}

// Null when nothing is current (index -1) and also when the scene has become shorter than the
// index.
TT3dObject* TGrx3d::CurrentT3dObject() const
{
    if (FCurrentT3dObjectIndex < 0 || FCurrentT3dObjectIndex >= Scene.Count())
        return nullptr;
    return Scene.GetT3dObject(FCurrentT3dObjectIndex);
}

void TGrx3d::RelightCurrentObject()
{
    if (TT3dObject* o = CurrentT3dObject(); o && o->Terrain)
        o->Terrain->UpdateStreamsR = true;
}

TT3dObjectViewSettings* TGrx3d::GetT3dObjectViewSettings() const
{
    return GetT3dObjectViewSettings(FCurrentT3dObjectIndex);
}

// An index outside the list, -1 included, gives null; callers use that as the sign that there are
// no settings.
TT3dObjectViewSettings* TGrx3d::GetT3dObjectViewSettings(int32_t Index) const
{
    if (Index < 0 || Index >= int32_t(ViewSettings->T3dObjectViewSettings.size()))
        return nullptr;
    return ViewSettings->T3dObjectViewSettings[size_t(Index)].get();
}

TT3dObjectViewSettings* TGrx3d::GetT3dObjectViewSettings(const TT3dObject* Object) const
{
    return ViewSettings->GetT3dObjectViewSettings(Object);
}

// Copies the current object's camera pointers into the view and into the panels of both back ends;
// without a current object they all become null. These are bare pointers to cameras owned by the
// settings, so this has to run again whenever the current settings or the order of their cameras
// change.
void TGrx3d::BindCameras()
{
    TT3dObjectViewSettings* s = GetT3dObjectViewSettings();
    for (size_t i = 0; i < 2; ++i) {
        Cameras[i] = s ? s->Cameras[i].get() : nullptr;
        CamerasExt[i] = s ? s->CamerasExt[i].get() : nullptr;
        for (TT3dViewPanel* p :
             {static_cast<TT3dViewPanel*>(PanelsS[i].get()), static_cast<TT3dViewPanel*>(PanelsH[i].get())}) {
            p->Camera = Cameras[i];
            p->CameraExt = CamerasExt[i];
        }
    }
}

// Makes another object current, or none. The order matters: the old cameras leave the input
// manager, the index changes, the new cameras are bound and take the focus, and only then are the
// limits calculated, because these are written into the bound cameras.
void TGrx3d::SetCurrentT3dObjectIndex(int32_t Value)
{
    if (Cameras[0] && Cameras[0]->InputManager)
        for (TCamera* c : {Cameras[0], Cameras[1], CamerasExt[0], CamerasExt[1]})
            if (c)
                c->Unregister();
    // The index has to exist both in the settings and in the scene. With three objects, 3 or -5
    // ends as -1, which means no object.
    FCurrentT3dObjectIndex = GetT3dObjectViewSettings(Value) && Value < Scene.Count() ? Value : -1;
    BindCameras();
    if (Cameras[0])
        Cameras[0]->SetFocus();
    else
        FFocusCamera = nullptr;
    if (Editor && Cameras[0])
        Editor->Gui3ObjectManager->Position = Cameras[0]->GetGui3Position();
    ReCalcLimits();
}

// Takes an object's id, not its place in the list. An unknown id throws before anything has
// changed.
void TGrx3d::SetCurrentT3dObjectId(int32_t Id)
{
    const int32_t index = Scene.GetT3dObjectIndex(Id);
    if (index < 0)
        throw EGrxError("TGrx3d.SetCurrentT3dObjectId: T3dObjectId not found");
    SetCurrentT3dObjectIndex(index);
}

// Shows the object the scene marked as updated last and then clears the mark, so it is used once.
// A mark beyond the end of the scene is only cleared.
void TGrx3d::MadeForWorkspace()
{
    if (Scene.LastUpdated < 0)
        return;
    if (Scene.LastUpdated < Scene.Count())
        SetCurrentT3dObjectIndex(Scene.LastUpdated);
    Scene.LastUpdated = -1;
}

void TGrx3d::InsertT3dObject(TT3dObject& Object)
{
    // The settings follow the scene's order: an object given back to its
    // place (an undone deletion) takes its place among them, and the
    // current object stays current.
    const int32_t index = Scene.GetT3dObjectIndex(&Object);
    ViewSettings->InsertT3dObject(&Object, Object.Terrain, index);
    // Keeps the same object current: with 2 current, an insertion at 1 makes it 3, and one at 2
    // does so too. The cameras need no rebinding, as the settings are held by pointer and do not
    // move when the list grows.
    if (index >= 0 && FCurrentT3dObjectIndex >= index)
        ++FCurrentT3dObjectIndex;
    // The move empties the member, so a kept view serves only the first insertion after the
    // removal.
    const std::shared_ptr<TKeptObjectView> replaced = std::move(FReplacedView);
    // An object with the same terrain and the same roads as the one just removed is taken as its
    // rebuilt successor and is given the kept view.
    if (replaced && index >= 0 && Object.TerrainId == FReplacedTerrainId && Object.CSectionListSet &&
        Object.CSectionListSet->ConsistsOfRoads(FReplacedRoads)) {
        PutObjectView(*replaced, index);
        FFollowedRebuild = true;
    } else if (FCurrentT3dObjectIndex < 0) {
        // A view that shows nothing takes the first object that comes.
        SetCurrentT3dObjectIndex(index);
    } else if (index >= 0 && Object.Id == Scene.NewRoadObjectId()) {
        // A road built on the terrain the view shows alone (a new
        // project's first road, built from the roads manager) is what the
        // view goes on to show, as it shows the road of a project opened
        // with it; a view on another object stays there.
        if (FCurrentT3dObjectIndex == Scene.GetT3dObjectIndexByContents(Object.TerrainId)) {
            SetCurrentT3dObjectIndex(index);
            FFollowedRebuild = true;
        }
    }
}

void TGrx3d::RemoveT3dObject(TT3dObject& Object)
{
    const int32_t removed = ViewSettings->GetT3dObjectViewSettingsIndex(&Object);
    FReplacedView.reset();
    // Only a current object with roads is remembered. Its view, terrain id and road set ids are
    // what InsertT3dObject compares to recognise a rebuild. The view is kept before the cameras
    // are unbound.
    if (removed >= 0 && removed == FCurrentT3dObjectIndex && Object.CSectionListSet) {
        FReplacedView = KeepCurrentObjectView();
        FReplacedTerrainId = Object.TerrainId;
        FReplacedRoads.clear();
        for (int32_t i = 0; i < int32_t(Object.CSectionListSet->CSectionLists.size()); ++i)
            FReplacedRoads.push_back(Object.CSectionListSet->GetCSectionList(i).RoadSetId());
    }
    // The settings (and with them the cameras) go after the cameras have
    // left the input manager and the view points at no camera of theirs.
    const bool wasCurrent = removed >= 0 && removed == FCurrentT3dObjectIndex;
    if (wasCurrent)
        SetCurrentT3dObjectIndex(-1);
    ViewSettings->RemoveT3dObject(&Object);
    // Another object going (a render task's copy, one deleted in the
    // object manager) leaves the view on the object it shows.
    if (!wasCurrent && FCurrentT3dObjectIndex >= 0) {
        if (removed >= 0 && removed < FCurrentT3dObjectIndex)
            SetCurrentT3dObjectIndex(FCurrentT3dObjectIndex - 1);
        return;
    }
    // Object 0 of what remains; the list itself drops the object after us.
    int32_t first = -1;
    for (int32_t i = 0; i < Scene.Count(); ++i)
        if (Scene.GetT3dObject(i) != &Object) {
            first = i;
            break;
        }
    const int32_t next = first < 0 ? -1 : (first > removed && removed >= 0 ? first - 1 : first);
    SetCurrentT3dObjectIndex(next);
}

void TGrx3d::CamerasSet() { BindCameras(); }

// The two panels overlap only in inset mode, so only there does the first camera get a priority
// different from the second's.
void TGrx3d::CamerasSetPriorities()
{
    const TT3dViewMode mode = CurrentViewMode(*this);
    if (Cameras[0] && Cameras[0]->InputObject)
        Cameras[0]->InputObject->SetPriority(mode == vmInset ? 4200 : 4100);
    if (Cameras[1] && Cameras[1]->InputObject)
        Cameras[1]->InputObject->SetPriority(4100);
}

// Exchanges the cameras in the object's settings, not just in the view, so the swap stays with the
// object; the view and panels are then bound anew.
void TGrx3d::CamerasSwap()
{
    TT3dObjectViewSettings* s = GetT3dObjectViewSettings();
    if (!s)
        return;
    std::swap(s->Cameras[0], s->Cameras[1]);
    std::swap(s->CamerasExt[0], s->CamerasExt[1]);
    CamerasSet();
    CamerasSetPriorities();
    // The focus stays with the panel, not the camera. If A in the first panel had it, B is first
    // after the swap, differs from the focus camera and receives the focus. If B in the second
    // panel had it, B is now first and the focus passes to A, now second.
    if (Cameras[0] && FFocusCamera == Cameras[0]) {
        if (Cameras[1])
            Cameras[1]->SetFocus();
    } else if (Cameras[0]) {
        Cameras[0]->SetFocus();
    }
}

// ---------------------------------------------------------------- contexts

polyra::vcTContext* TGrx3d::GetContext()
{
    // The recording context comes first, but only during a recording; then the window, then the
    // demonstration. The result is null when none exists, so drawing code has to check it.
    if (Recording && ContextR)
        return ContextR.get();
    if (ContextW)
        return ContextW.get();
    return ContextD.get();
}

namespace {

void PrepareContext(vcTContext& C)
{
    C.Surface->CreateDepthBuffer();
    // The pushed state gives the caller its own context back once C has been set up.
    vcPushState(vcsmContext);
    C.SetContext();
    vcSetWindow(0, C.GetWidth(), C.GetHeight(), 0);
    vcSetResizeMode({vcrsRight, vcrsBottom});
    vcPopState();
}

}  // namespace

// Creates the window's context, with OpenGL where possible and in software otherwise, and records
// why software was chosen. A driver below OpenGL 1.3 keeps the control made for OpenGL, but
// UseSoftwareOnly is set.
void TGrx3d::CreateContext(vcTControlHost* Control)
{
    const int32_t samples = AntialiasingSamples(HardwareAntialiasing, HardwareAntialiasingQuality);
    if (SoftwareRenderingOnly) {
        ContextW = std::make_unique<vcTControl>(Control);
        ClearOpenGLCapabilities();
        UseSoftwareOnly = true;
        UseSoftwareOnlyReason = soMandatedByUser;
    } else {
        try {
            ContextW = std::make_unique<vcTControl>(Control, 32, 24, 8, samples, false);
            vcPushState(vcsmContext);
            ContextW->SetContext();
            // Has to follow SetContext, since the capabilities are those of the current context.
            QueryOpenGLCapabilities();
            vcPopState();
            UseSoftwareOnly = !GLCapabilities().GLVersion13;
            UseSoftwareOnlyReason = UseSoftwareOnly ? soDriverDoesNotSupportOpenGL13 : soNone;
        } catch (const EPolyraException&) {
            ClearOpenGLCapabilities();
            UseSoftwareOnly = true;
            // The count of OpenGL users tells the two failures apart: OpenGL present but not
            // usable for this window, or no OpenGL at all.
            UseSoftwareOnlyReason =
                vcGetApplication().RefCountOpenGL != 0 ? soCannotInitializeOpenGL : soDriverDoesNotSupportOpenGL;
            ContextW = std::make_unique<vcTControl>(Control);
        }
    }
    PrepareContext(*ContextW);
    // Set last, because ClearOpenGLCapabilities resets the whole record, this flag included.
    GLCapabilities().GLAvailable = !UseSoftwareOnly;
}

// Replaces the window's context by a software one; the old control is released before the new one
// is made on the same host.
void TGrx3d::CreateSoftwareContext(vcTControlHost* Control)
{
    ContextW.reset();
    ContextW = std::make_unique<vcTControl>(Control);
    PrepareContext(*ContextW);
}

bool TGrx3d::WindowContextHasOpenGL() const { return ContextW && ContextW->OpenGL() != nullptr; }

void TGrx3d::CreateDemonstrationContext(int32_t Width, int32_t Height)
{
    const int32_t samples = AntialiasingSamples(HardwareAntialiasing, HardwareAntialiasingQuality);
    ContextD.reset();
    if (SoftwareRenderingOnly) {
        ClearOpenGLCapabilities();
        UseSoftwareOnly = true;
        UseSoftwareOnlyReason = soMandatedByUser;
    } else {
        try {
            ContextD = std::make_unique<vcTOffScreen>(Width, Height, 32, 24, 8, samples, false);
            vcPushState(vcsmContext);
            ContextD->SetContext();
            QueryOpenGLCapabilities();
            vcPopState();
            UseSoftwareOnly = !GLCapabilities().GLVersion13;
            UseSoftwareOnlyReason = UseSoftwareOnly ? soDriverDoesNotSupportOpenGL13 : soNone;
        } catch (const EPolyraException&) {
            ContextD.reset();
            ClearOpenGLCapabilities();
            UseSoftwareOnly = true;
            UseSoftwareOnlyReason =
                vcGetApplication().RefCountOpenGL != 0 ? soCannotInitializeOpenGL : soDriverDoesNotSupportOpenGL;
        }
    }
    // Reached without a context when software was demanded or OpenGL failed; both cases share this
    // plain off-screen context.
    if (!ContextD)
        ContextD = std::make_unique<vcTOffScreen>(Width, Height);
    PrepareContext(*ContextD);
    GLCapabilities().GLAvailable = !UseSoftwareOnly;
}

// ---------------------------------------------------------------- drawing

namespace {

// Whether the context can draw with OpenGL (a window or off-screen context
// made with it).
bool HasOpenGL(vcTContext* C)
{
    // The off-screen and window contexts are asked for their OpenGL part; any other kind goes by
    // its graphics mode, and a null context has none.
    if (auto* off = dynamic_cast<vcTOffScreen*>(C))
        return off->EGL() != nullptr;
    if (auto* control = dynamic_cast<vcTControl*>(C))
        return control->OpenGL() != nullptr;
    return C && C->GraphicsMode == 1;
}

}  // namespace

void TGrx3d::Initialize()
{
    // The progress callback is global, so it captures no view but looks up ProgressView at each
    // call; after that view is destroyed it does nothing. Recordings and demonstrations show no
    // loading screen.
    if (!Recording && !TGrx::Demonstration) {
        ProgressView = this;
        OnResourceProgress = [](int32_t TaskIndex, const std::string& TaskDescription) {
            if (ProgressView)
                ProgressView->DrawLoadingState(TaskIndex, TaskDescription);
        };
    }
    Elevation = 128;
    if (UseSoftware() || !HasOpenGL(RenderTarget()))
        InitializeEditor();
    else
        InitializeRendering();
}

void TGrx3d::InitializeEditor()
{
    // The editor's resources once for the program, after the common ones
    // unless rendering has loaded those. A common stage that fails says why
    // in the log and runs again for the next view; this one draws its marks
    // and panels all the same.
    if (!EditorResourcesReady) {
        try {
            if (!RenderResourcesReady)
                InitCommonResources();
            InitEditorResources();
        } catch (const std::exception& e) {
            LogLine(std::string("3D view: the editor resources could not be loaded: ") + e.what());
        }
    }
    // A failed resource stage above is only logged, so the arrow meshes are made here if they are
    // still missing.
    if (!MeshArrow)
        InitCommonMeshes();
    // The rendering back end may have made the editor already: its gadgets
    // stay where the user put them (a picture recorded in software draws
    // its first frame in this back end).
    if (!Editor) {
        CreateEditor();
        AxisSize = 1000;
        Heading = 0;
    }
    WorldCaching = TWorldCaching::wcOff;
    ReportResourceProgress(9, TranslateText("Δημιουργία 3D παρουσίασης"));
    // From here on Draw does not initialise this back end again. The limits follow at the end,
    // because they also hand the world offset to the editor made above.
    InitializedEditor = true;
    ReCalcLimits();
}

namespace {

// The terrain's 3D vertices and the picking index follow the terrain.
void ValidateStreams(TGrx3d& View, TT3dObject& Object)
{
    // The vertices come before the picking index, which is built on them. An unchanged terrain
    // with an index costs nothing here, so both Draw and DoPicking call this. With no index yet,
    // the vertices are made only if the terrain has triangles and no vertices so far.
    if (Object.Terrain && Object.Terrain->UpdateStreamsC) {
        Object.Terrain->CreateStreamsC(View);
        Object.UpdateQuadTree();
    } else if (!Object.QuadTree) {
        if (Object.Terrain && Object.Terrain->T3dVertices.empty() && Object.Terrain->TriangleCount() > 0)
            Object.Terrain->CreateStreamsC(View);
        Object.UpdateQuadTree();
    }
}

}  // namespace

void TGrx3d::Draw()
{
    vcTContext* c = RenderTarget();
    // Decided anew at each drawing. Each back end has its own initialised flag, so a view switched
    // from one to the other initialises the second on its first use.
    const bool software = UseSoftware() || !HasOpenGL(c);
    if (software ? !InitializedEditor : !InitializedRendering)
        Initialize();
    if (TT3dObject* o = CurrentT3dObject()) {
        // A terrain changed since the world was placed (a new project's
        // first survey, imported while the view showed its terrain empty)
        // may have moved the object's corner, the world's origin: the
        // limits follow before its vertices are made again, and the world
        // is drawn anew in its new place.
        if (o->Terrain && o->Terrain->UpdateStreamsC) {
            // Read before ReCalcLimits, which recalculates the bounding box and would hide that it
            // was empty.
            const bool empty = vcVector3Same(o->BoundingBox.P1, o->BoundingBox.P2, 0);
            const vcTVector3 placed = WorldOffset;
            ReCalcLimits();
            if (!vcVector3Same(placed, WorldOffset, 0)) {
                Changed = true;
                // A world placed while there was nothing in it is framed
                // once there is.
                if (empty && !vcVector3Same(o->BoundingBox.P1, o->BoundingBox.P2, 0)) {
                    // The panels get their places now, because the regular placement happens only
                    // in the drawing that follows the zoom.
                    GetViewPanelPlacement();
                    ZoomExtents();
                }
            }
        }
        ValidateStreams(*this, *o);
    }
    if (c)
        c->GraphicsMode = software ? 0 : 1;
    if (software)
        DrawSoftware();
    else
        DrawOpenGL();
}

void TGrx3d::GetViewPanelPlacement()
{
    vcTContext* c = RenderTarget();
    const int32_t w = c ? c->GetWidth() : 0, h = c ? c->GetHeight() : 0;
    // Rounds up to a multiple of 128: a quarter of 1000 is 250 and becomes 256, while 256 stays
    // 256 and 0 stays 0.
    auto up128 = [](int32_t v) { return (v + 127) / 128 * 128; };
    const int32_t iw = up128(w / 4), ih = up128(h / 4);
    const int32_t borderH = Recording || FullScreen || TGrx::Demonstration ? 0 : 4;
    OverlayS.Border = 4;
    OverlayH.Border = borderH;
    for (int32_t backEnd = 0; backEnd < 2; ++backEnd) {
        TT3dViewPanel& a = backEnd == 0 ? static_cast<TT3dViewPanel&>(*PanelsS[0]) : *PanelsH[0];
        TT3dViewPanel& b = backEnd == 0 ? static_cast<TT3dViewPanel&>(*PanelsS[1]) : *PanelsH[1];
        a.Border = b.Border = backEnd == 0 ? 4 : borderH;
        switch (CurrentViewMode(*this)) {
        case vmSingle:
            a.Position = {{{0, 0}}}, a.Size = {{{w, h}}};
            break;
        case vmSplitVertical:
            a.Position = {{{0, 0}}}, a.Size = {{{w / 2, h}}};
            // The second panel takes what the first leaves, so an odd width loses no pixel: 801
            // splits into 400 and 401.
            b.Position = {{{w / 2, 0}}}, b.Size = {{{w - w / 2, h}}};
            break;
        case vmSplitHorizontal:
            a.Position = {{{0, 0}}}, a.Size = {{{w, h / 2}}};
            b.Position = {{{0, h / 2}}}, b.Size = {{{w, h - h / 2}}};
            break;
        case vmInset:
            a.Position = {{{0, 0}}}, a.Size = {{{w, h}}};
            // Values 0 and 2 give a strip at the right or left, 1 and 3 one across the window at
            // small or large y, with a margin of 32 all round. For a window of 1000 by 800, value
            // 0 puts the inset at x = 1000 - 256 - 32 = 712 with a size of 256 by 736. Any other
            // value keeps the rectangle from before.
            switch (T3dSwitches().InsetPosition) {
            case 0:
                b.Position = {{{w - iw - 32, 32}}}, b.Size = {{{iw, h - 64}}};
                break;
            case 1:
                b.Position = {{{32, 32}}}, b.Size = {{{w - 64, ih}}};
                break;
            case 2:
                b.Position = {{{32, 32}}}, b.Size = {{{iw, h - 64}}};
                break;
            case 3:
                b.Position = {{{32, h - ih - 32}}}, b.Size = {{{w - 64, ih}}};
                break;
            default:
                break;
            }
            break;
        }
    }
}

TT3dOverlayLayout TGrx3d::OverlayLayout() const
{
    TT3dOverlayLayout l;
    l.ViewMode = uint8_t(CurrentViewMode(*this));
    l.Position = PanelsS[1]->Position;
    l.Size = PanelsS[1]->Size;
    return l;
}

void TGrx3d::DrawSoftware()
{
    vcTContext* c = RenderTarget();
    if (!c || !c->Surface)
        return;
    // The surface takes the inverse of the display's gamma; a zero, negative or non-finite setting
    // falls back to 2.2.
    c->SetGamma(DisplayGamma > 0 && std::isfinite(DisplayGamma) ? 1 / DisplayGamma : 1 / 2.2);
    if (Changed) {
        GetViewPanelPlacement();
        const bool caching = WorldCaching == TWorldCaching::wcOn;
        // World caching is switched off while the panels and overlay are drawn and on again
        // afterwards, on the error path too.
        if (caching)
            c->Surface->SetCaching(false);
        // The matrices are pushed on their own: a pushed viewport keeps none
        // of its settings, and the panels' cameras would stay for the overlay.
        vcPushState(vcsmViewport);
        vcPushState(vcsmMatrix);
        try {
            if (CurrentViewMode(*this) == vmSingle) {
                PanelsS[0]->Render();
            } else {
                PanelsS[0]->Render();
                PanelsS[1]->Render();
            }
        } catch (...) {
            // Two pops for the two pushes above; leaving one out would carry a panel's matrices
            // into later drawing.
            vcPopState();
            vcPopState();
            if (caching)
                c->Surface->SetCaching(true);
            throw;
        }
        vcPopState();
        vcPopState();
        OverlayS.Render(OverlayLayout());
        if (caching)
            c->Surface->SetCaching(true);
        // Cleared only after everything was drawn, so an exception leaves it set and the next
        // drawing tries again.
        Changed = false;
    }
    // The preview has its own flag, so it can be redrawn without drawing the world again.
    if (OnCachedDraw && PreChanged) {
        vcClear();
        OnCachedDraw(*this);
        PreChanged = false;
    }
}

// Paints the loading screen and shows it at once through Update, because it is called in the
// middle of initialisation, before any normal drawing is finished.
void TGrx3d::DrawLoadingState(int32_t TaskIndex, const std::string& TaskDescription)
{
    vcTContext* c = RenderTarget();
    if (!c || !c->Surface)
        return;
    // Set here because the panel placement, which normally sets them, may not have run yet.
    OverlayS.Border = OverlayH.Border = 4;
    const bool software = UseSoftware() || !HasOpenGL(c);
    c->GraphicsMode = software ? 0 : 1;
    if (!software) {
        c->SetGamma(1);
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vcGL.glEnable(GL_BLEND);
        vcGL.glClearColor(0, 0, 0, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OverlayH.RenderLoadingState(TaskIndex, TaskDescription, OverlayLayoutH());
        c->Update(1);
        return;
    }
    c->SetGamma(DisplayGamma > 0 && std::isfinite(DisplayGamma) ? 1 / DisplayGamma : 1 / 2.2);
    vcSetClearColor(0);
    vcClear();
    OverlayS.RenderLoadingState(TaskIndex, TaskDescription, OverlayLayout());
    c->Update(0);
}

void TGrx3d::BuildSelectionHighlight()
{
    // Cleared before the tests, so a hidden terrain or a missing object leaves no old highlight
    // behind.
    ClearSelectionHighlight();
    const TT3dObject* object = CurrentT3dObject();
    const TT3dObjectViewSettings* os = GetT3dObjectViewSettings();
    if (!ViewSettings->T3dObject || !object || !object->Terrain || !os || !os->Terrain || !os->Terrain->Visible)
        return;
    // The qualification reaches the free function; inside the class the bare name would be this
    // method itself.
    vialtro::BuildSelectionHighlight(*object->Terrain, SelectBox, SelectBox2);
}

// ---------------------------------------------------------------- coordinates

vcTVector3 TGrx3d::HalToT3d(const vcTVector3& P) const
{
    // Project coordinates have Z up, the view has Y up, and the origin moves to the object's
    // corner. With the corner at (1000, 2000, 350.4) and Elevation 128, WorldOffset is (1000,
    // 350.4, 2000) and the elevation sum 128.4, so the point (1010, 2005, 352) becomes (10, 130,
    // 5). T3dToHal undoes exactly these steps, and a change to one needs the same change in the
    // other.
    return vcVector3(P.X - WorldOffset.X, P.Z - WorldOffset.Y + FElevationSum, P.Y - WorldOffset.Z);
}

vcTVector3 TGrx3d::T3dToHal(const vcTVector3& P) const
{
    return vcVector3(P.X + WorldOffset.X, P.Z + WorldOffset.Z, P.Y + WorldOffset.Y - FElevationSum);
}

// Derives the world's origin and heights from the current object's bounding box and hands them to
// the editor and cameras. Without an object the old values stay.
void TGrx3d::ReCalcLimits()
{
    TT3dObject* object = CurrentT3dObject();
    if (!object)
        return;
    object->CalculateBoundingBox();
    FillGrxList(1);
    for (TGrxItem* item : GrxList)
        TGrx::ReCalcLimits(*item);
    vcTVector3 p1 = object->BoundingBox.P1;
    // A corner that is not finite would spoil every later coordinate, so such a component counts
    // as 0.
    for (double* v : {&p1.X, &p1.Y, &p1.Z})
        if (!std::isfinite(*v))
            *v = 0;
    WorldOffset = vcVector3(p1.X, p1.Z, p1.Y);
    // The fraction of the lowest height is added so that whole heights in the project fall on
    // whole heights in the view. For 350.4 and Elevation 128 the sum is 128.4 and AxisElevation is
    // 350 - 128 = 222; a view height of 130 then reads as 352.
    FElevationSum = Elevation + (p1.Z - std::trunc(p1.Z));
    AxisElevation = std::trunc(p1.Z) - Elevation;
    const vcTVector3 offset = vcVector3(WorldOffset.X, 0, WorldOffset.Z);
    if (Editor)
        Editor->Gui3ObjectManager->Offset = offset;
    for (TCamera* c : Cameras)
        if (c) {
            c->AsFree.Offset = offset;
            c->AsFree.MinHeight = FElevationSum;
            c->AsRoaming.Offset = offset;
        }
    for (TCamera* c : CamerasExt)
        if (c) {
            c->AsFree.Offset = offset;
            c->AsFree.MinHeight = FElevationSum;
        }
}

// In the external view both external cameras are framed; otherwise only the camera with the focus,
// so the other panel keeps its view.
void TGrx3d::ZoomExtents()
{
    if (!CurrentT3dObject())
        return;
    if (T3dSwitches().ExternalView) {
        for (TCamera* c : CamerasExt)
            if (c)
                c->ZoomExtents();
    } else if (FFocusCamera) {
        FFocusCamera->ZoomExtents();
    }
}

// Value is a step added to the elevation, not a new elevation. A step of 10 takes Elevation from
// 128 to 138 and, for a lowest height of 350.4, AxisElevation from 222 to 212. Steps that are not
// finite are ignored.
void TGrx3d::ChangeElevation(double Value)
{
    if (!std::isfinite(Value))
        return;
    Elevation += Value;
    FElevationSum = 0;
    const TT3dObject* object = CurrentT3dObject();
    const double z = object && std::isfinite(object->BoundingBox.P1.Z) ? object->BoundingBox.P1.Z : 0;
    AxisElevation = std::trunc(z) - Elevation;
}

// Also a step, not a size; the result is held between 1000 and 2000.
void TGrx3d::OnGui3ChangeAxisSize(double Value)
{
    if (std::isfinite(Value))
        AxisSize += Value;
    AxisSize = std::clamp(AxisSize, 1000.0, 2000.0);
}

// ---------------------------------------------------------------- picking

bool TGrx3d::GetCamera(int32_t X, int32_t Y, TCamera*& Camera)
{
    auto inside = [&](const TT3dViewPanel& p) {
        return p.Position.X <= X && X < p.Position.X + p.Size.X && p.Position.Y <= Y && Y < p.Position.Y + p.Size.Y;
    };
    const TT3dViewPanel* panel = nullptr;
    // A single panel is taken without testing the point, so a position outside it still gets a
    // camera.
    if (CurrentViewMode(*this) == vmSingle) {
        panel = PanelsS[0].get();
    } else if (inside(*PanelsS[1])) {
        // The second panel is tested first because an inset lies inside the first one, which would
        // otherwise catch each point over it.
        panel = PanelsS[1].get();
    } else if (inside(*PanelsS[0])) {
        panel = PanelsS[0].get();
    }
    if (!panel)
        return false;
    Camera = T3dSwitches().ExternalView ? panel->CameraExt : panel->Camera;
    return Camera != nullptr;
}

bool TGrx3d::GetRay(int32_t X, int32_t Y, vcTVector3& Ro, vcTVector3& Rd)
{
    TCamera* camera = nullptr;
    if (!GetCamera(X, Y, camera))
        return false;
    return camera->GetRay(X, Y, Ro, Rd);
}

// Finds the nearest thing under a ray: first the ground grid, then the current object if it is
// closer. The result is also kept in CurrentHits, which GetHint reads later instead of picking
// again.
TGrx3dHit TGrx3d::DoPicking(int32_t X, int32_t Y, const vcTVector3& Ro, const vcTVector3& Rd)
{
    TGrx3dHit hit;
    hit.Tag = hcNone;
    hit.T = std::numeric_limits<double>::max();
    if (Rd.Y != 0 && std::isfinite(Rd.Y)) {
        // The grid is the plane y = 0. From a height of 10 with a direction Y of -0.5 the ray
        // meets it at t = 20. A plane behind the eye gives a negative t and is no hit.
        const double t = -Ro.Y / Rd.Y;
        if (t > 0 && t < hit.T && std::isfinite(t)) {
            hit.Tag = hcGrid;
            hit.T = t;
        }
    }
    TT3dObject* object = CurrentT3dObject();
    if (object && ViewSettings->T3dObject) {
        // The terrain may have changed since the last drawing, and picking against an old index
        // would miss the new surface.
        ValidateStreams(*this, *object);
        TCamera* camera = nullptr;
        const bool atPointer = GetCamera(X, Y, camera);
        double t = 0;
        THitWorld world;
        if (object->DoPicking(Ro, Rd, FElevationSum, T3dSwitches().TerrainMode, t, world,
                              atPointer ? camera : nullptr) &&
            t < hit.T) {
            hit.Tag = hcWorld;
            hit.AsWorld = world;
            hit.T = t;
        }
    }
    if (hit.Tag != hcNone)
        hit.P = vcVector3Add(Ro, vcVector3Scale(Rd, hit.T));
    TT3dDebug& d = T3dDebug();
    // Indexed by the hit's tag, so these names must stay in the order of the tag's values.
    static const char* const Tags[] = {"None", "Gui2", "Gui3", "Grid", "World"};
    d.HitTag = Tags[hit.Tag];
    d.HitT = hit.T;
    d.HitPoint = hit.P;
    if (object && object->QuadTree) {
        d.RayBox = object->QuadTree->RayBoxCount;
        d.RayTriangle = object->QuadTree->RayTriangleCount;
    }
    ++d.DebugInteger1;
    CurrentHits = hit;
    return hit;
}

bool TGrx3d::DoPicking(int32_t X, int32_t Y, const vcTVector3& Ro, const vcTVector3& Rd, THitRecord& Hit)
{
    const TGrx3dHit h = DoPicking(X, Y, Ro, Rd);
    Hit.Tag = h.Tag;
    Hit.P = h.P;
    return h.Tag != hcNone;
}

bool TGrx3d::GetHint(int X, int Y, std::string& Hint)
{
    THint h;
    if (!GetHint(int32_t(X), int32_t(Y), h))
        return false;
    Hint = h.Text;
    return true;
}

bool TGrx3d::GetHint(int32_t X, int32_t Y, THint& Hint)
{
    if (InputActive && InputActive())
        return false;
    // The editor's panels lie over the scene: their controls' hints first.
    bool overPanel = false;
    if (Editor && Editor->PanelHint(X, Y, Hint, overPanel))
        return true;
    vcTVector3 ro{}, rd{};
    // A point over a panel that has no hint of its own gets none from the scene hidden behind it
    // either.
    if (overPanel || !GetRay(X, Y, ro, rd))
        return false;
    // Uses the last picking, so the hint fits the pointer only if DoPicking ran for this position.
    // Only roads give hints.
    if (CurrentHits.Tag != hcWorld || CurrentHits.AsWorld.ItemClass != T3dClassRoad || !RoadHint)
        return false;
    if (!RoadHint(CurrentHits, ro, rd, Hint))
        return false;
    // A hint placed in the world needs the camera that projects it, so the one under the pointer
    // is remembered with it.
    if (!Hint.Position.Transformed) {
        TCamera* camera = nullptr;
        GetCamera(X, Y, camera);
        Hint.Camera = camera;
    }
    // A section's name may hold the mark-up's own characters: it goes in
    // escaped unless it is mark-up already.
    if (Hint.Text.empty() || Hint.Text[0] != '{')
        Hint.Text = HintSingleText(Hint.Text);
    return true;
}

namespace {

// The view as its hints see it: the hint under a client point, the pointer,
// the overlay's inner area and the camera that projects a hint's point.
class TGrx3dHintsView : public THintsView {
public:
    explicit TGrx3dHintsView(TGrx3d& AView) : View(AView) {}
    TGrx3d& View;
    bool GetHint(int32_t X, int32_t Y, THint& Hint) override { return View.GetHint(X, Y, Hint); }
    bool PointerPosition(int32_t& X, int32_t& Y) override { return View.CursorPosition(X, Y); }
    void HintChanged() override
    {
        View.ChangeWorld();
        View.ChangePreview();
    }
    void ViewSize(int32_t& W, int32_t& H) const override
    {
        W = std::max(0, View.OverlayS.Width - 2 * View.OverlayS.Border);
        H = std::max(0, View.OverlayS.Height - 2 * View.OverlayS.Border);
    }
    bool HintAnchor(const THint& Hint, double& X, double& Y) override
    {
        if (Hint.Position.Transformed) {
            X = Hint.Position.Viewport.X;
            Y = Hint.Position.Viewport.Y;
            return true;
        }
        // The camera may have left the view since the hint was taken.
        auto* camera = static_cast<TCamera*>(const_cast<void*>(Hint.Camera));
        // The stored pointer is only compared until it matches a camera the view still has; its
        // owner may be gone, so it must not be followed before that.
        if (!camera || (camera != View.Cameras[0] && camera != View.Cameras[1]))
            return false;
        vcTVector2 s{};
        if (!camera->WorldToOverlay(Hint.Position.World, s))
            return false;
        X = s.X;
        Y = s.Y;
        return true;
    }
};

std::unique_ptr<THintsView> NewGrx3dHintsView(TGrx3d& View) { return std::make_unique<TGrx3dHintsView>(View); }

}  // namespace

// ---------------------------------------------------------------- items

void TGrx3d::FillGrxList(int Options)
{
    GrxList.clear();
    // Bit 2 of Options includes the plan items even while the 3D object is hidden. The drawing
    // itself has to be switched on in either case.
    if (((Options & 2) || ViewSettings->T3dObject) && ViewSettings->Drawing && DrawingItems)
        DrawingItems(GrxList);
    // During a preview an item without width is left out of the list.
    if (PreviewMode && PreItem) {
        if (std::fabs(PreItem->maxX() - PreItem->minX()) <= 1e-9)
            std::erase(GrxList, PreItem);
    }
}

void TGrx3d::SelectItemsInBox(double aX1, double aY1, double aX2, double aY2)
{
    FillGrxList(2);
    // A box drawn from right to left is passed on as a crossing selection, one from left to right
    // is not.
    const bool crossing = aX1 > aX2;
    for (TGrxItem* item : GrxList)
        if (item->IsItemInBox(aX1, aY1, aX2, aY2, crossing)) {
            item->SetSelected(true);
            // An item that was selected before is not entered a second time.
            if (std::find(SelectedItems.begin(), SelectedItems.end(), item) == SelectedItems.end())
                SelectedItems.push_back(item);
            SetCurrentItem(nullptr);
        }
}

bool TGrx3d::ItemsBox(double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    FillGrxList(1);
    bool any = false;
    for (TGrxItem* item : GrxList) {
        TGrx::ReCalcLimits(*item);
        // Limits with the minimum above the maximum mean that the item has no extent; it would
        // distort the box. If no item counts, the result is false and the four values stay as they
        // came.
        if (item->minX() > item->maxX() || item->minY() > item->maxY())
            continue;
        if (!any) {
            MinX = item->minX(), MinY = item->minY(), MaxX = item->maxX(), MaxY = item->maxY();
            any = true;
        } else {
            MinX = std::min(MinX, item->minX()), MinY = std::min(MinY, item->minY());
            MaxX = std::max(MaxX, item->maxX()), MaxY = std::max(MaxY, item->maxY());
        }
    }
    return any;
}

bool TGrx3d::CursorPosition(int32_t& X, int32_t& Y) const { return PointerPosition && PointerPosition(X, Y); }

vcTVector2 TGrx3d::OverlayBorder() const { return vcTVector2{{{double(OverlayS.Border), double(OverlayS.Border)}}}; }

// ---------------------------------------------------------------- terrain
// views

TTerrainViewSettings& TGrx3d::TerrainViewSettings(const TTerrain& Terrain)
{
    // Only the terrain of the current object has settings here; asking for another terrain throws
    // instead of returning settings that are not its own.
    TT3dObjectViewSettings* s = GetT3dObjectViewSettings();
    TT3dObject* object = CurrentT3dObject();
    if (!s || !s->Terrain || !object || object->Terrain != &Terrain)
        throw std::out_of_range("Terrain view settings not found");
    return *s->Terrain;
}

TTerrainSetShading& TGrx3d::TerrainShading() { return *ViewSettings->TerrainShading; }

vcTVector3 TGrx3d::TransformVector(double X, double Y, double Z) const
{
    if (const TT3dObject* o = CurrentT3dObject())
        return o->TransformVector(X, Y, Z);
    return vcVector3(X, Z, Y);
}

void TGrx3d::DrawPointMarker3d(const vcTVector3& P, int32_t Kind)
{
    if (!ActiveCamera)
        return;
    T3dDebug().Z = vialtro::DrawPointMarker3d(Kind, P, ActiveCamera->GetViewTransform(), ActiveCamera->NearZ);
}

TTerrainSkyLight TGrx3d::SkyLight() const
{
    TTerrainSkyLight l;
    const TT3dSky& s = *Sky;
    s.GetLightDirection(l.Direction);
    vcTColor3 c{1, 1, 1};
    s.GetLightColor(c);
    l.Color = {c.R, c.G, c.B, 1};
    l.Ambient = s.GetLightAmbient();
    l.Diffuse1 = s.GetLightDiffuse1();
    l.Diffuse2 = s.GetLightDiffuse2();
    l.Shadow = s.GetShadows();
    return l;
}

// Answers for the panel being rendered, whose camera Render makes active; before the first
// rendering the origin is returned.
vcTVector3 TGrx3d::CameraPosition() const
{
    return ActiveCamera ? ActiveCamera->GetWorldPosition() : vcVector3(0, 0, 0);
}

vcTMatrix4 TGrx3d::CameraViewTransform() const
{
    return ActiveCamera ? ActiveCamera->GetViewTransform() : vcMatrix4Identity();
}

// The scene object keeps no render quadtree, so no leaf is visible to the
// grass, which binds nothing.
void TGrx3d::BindGrassTexture(int32_t) { }

void TGrx3d::ForEachVisibleLeaf(const std::function<void(const void*, const std::vector<TVegetationTriangle>&)>&) { }

// ---------------------------------------------------------------- file

void TGrx3d::SaveToStream(TStream& St) const
{
    // The fields are written in the order in which LoadFromStream reads them. The current object
    // is stored by its id, because its place in the list may be different when the file is opened.
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(Elevation);
    const TT3dObject* object = CurrentT3dObject();
    w.Int32(object ? object->Id : -1);
    w.Bool(WorkspaceVisible);
    StreamEndRecord(St);
    ViewSettings->SaveToStream(St);
    StreamBeginRecord(St);
    w.Bool(FUseSoftware);
    StreamEndRecord(St);
    Sky->SaveToStream(St);
    if (!VideoStatesBytes.empty())
        St.Write(VideoStatesBytes.data(), int32_t(VideoStatesBytes.size()));
}

void TGrx3d::LoadFromStream(TStream& St)
{
    int32_t id = -1;
    const int32_t length = StreamReadRecord(St);
    // A negative length means that there is no record, and the present values stay. Each field is
    // accepted only if the record was long enough to hold it, so a short record fills what it can.
    if (length >= 0) {
        TFieldReader r(St, length);
        const double e = r.Double();
        if (r.Complete() && std::isfinite(e) && std::fabs(e) <= 1e7)
            Elevation = e;
        else if (r.Complete())
            LogLine("3D view: the stored elevation is not a usable number; kept as "
                    "it was");
        const int32_t i = r.Int32();
        if (r.Complete())
            id = i;
        const uint8_t v = r.Byte();
        if (r.Complete())
            WorkspaceVisible = v != 0;
        StreamEndRecord(St);
    }
    ViewSettings->LoadFromStream(St);
    // Looked up after the settings are loaded, so that the cameras bound are those of the loaded
    // settings. An id that is not found falls back to the first object, or to none in an empty
    // scene.
    const int32_t index = Scene.GetT3dObjectIndex(id);
    SetCurrentT3dObjectIndex(index >= 0 ? index : (Scene.Count() > 0 ? 0 : -1));
    const int32_t soft = StreamReadRecord(St);
    if (soft >= 0) {
        TFieldReader r(St, soft);
        const uint8_t b = r.Byte();
        if (r.Complete())
            FUseSoftware = b != 0;
        StreamEndRecord(St);
    }
    Sky->LoadFromStream(St);
    // What follows belongs to the video states: kept as it stands, bounded.
    VideoStatesBytes.clear();
    uint8_t buffer[4096];
    // 64 shifted by 20 bits is 67108864 bytes, or 64 MB.
    constexpr size_t MaxTail = size_t(64) << 20;
    for (;;) {
        const int32_t n = St.Read(buffer, int32_t(sizeof buffer));
        if (n <= 0)
            break;
        // Tested before the bytes are added, so the buffer does not pass the limit. All of it is
        // dropped, as a cut-off tail would be written back by the next save.
        if (VideoStatesBytes.size() + size_t(n) > MaxTail) {
            LogLine("3D view: the video states are too large; dropped");
            VideoStatesBytes.clear();
            break;
        }
        VideoStatesBytes.insert(VideoStatesBytes.end(), buffer, buffer + n);
    }
    Changed = true;
}

void TGrx3d::SaveTerrainSettings(TStream& St) const
{
    // Neither a count nor ids are written: the shading comes first, then the settings of each
    // object that has a terrain, in list order. LoadTerrainSettings walks the same list, so the
    // objects have to match those present at the save.
    WriteTerrainShading(St, *ViewSettings->TerrainShading);
    for (const auto& s : ViewSettings->T3dObjectViewSettings)
        if (s->Terrain)
            WriteTerrainViewSettings(St, *s->Terrain);
}

void TGrx3d::LoadTerrainSettings(TStream& St)
{
    ReadTerrainShading(St, *ViewSettings->TerrainShading);
    for (const auto& s : ViewSettings->T3dObjectViewSettings)
        if (s->Terrain)
            ReadTerrainViewSettings(St, *s->Terrain);
    // The loaded settings may change how the terrains look, so each is marked for its streams to
    // be made again.
    for (const auto& o : Scene.T3dObjects)
        if (o->Terrain)
            o->Terrain->UpdateStreamsE = true;
}

bool TGrx3d::Load(TKesFile& AFile, const std::string& AName)
{
    {
        // The inner block closes this stream before the terrain blocks are opened. Without a
        // stored block the view keeps its present state.
        TRecordStream st(AFile, AName);
        if (st.HasBlock())
            LoadFromStream(st);
    }
    // The view's own terrain settings first; files written before they
    // were kept per view have only the block all views share. That one is
    // opened either way: each save of a 3D view writes it again, and kept
    // unread it would be written back, stale, by a save without the view.
    TRecordStream own(AFile, Grx3dTerrainBlockName(AName));
    TRecordStream shared(AFile, T3dTerrainSettingsBlockName);
    if (own.HasBlock())
        LoadTerrainSettings(own);
    else if (shared.HasBlock())
        LoadTerrainSettings(shared);
    return true;
}

void TGrx3d::Save(TKesFile& AFile, const std::string& AName)
{
    {
        TRecordStream st = TRecordStream::CreateNew(AFile, AName);
        SaveToStream(st);
        st.Close();
    }
    // The same settings are written twice, under the view's own name and under the shared one, so
    // the shared block holds those of the view saved last.
    for (const std::string& name : {Grx3dTerrainBlockName(AName), std::string(T3dTerrainSettingsBlockName)}) {
        TRecordStream st = TRecordStream::CreateNew(AFile, name);
        SaveTerrainSettings(st);
        st.Close();
    }
}

}  // namespace vialtro
