/*
 * Sets the defaults of the layers an animation node shows, copies them, and writes them into a
 * plan or a 3D view. ViewLayers creates a node's layers when it has none, while the two view-level
 * ApplyTo functions only read the node and fall back to shared defaults. Applying overwrites the
 * view's settings without saving the old ones. In 3D the scene object is selected first, then
 * view, object and selection settings follow, and a rendered node goes on to the sky and road
 * model switches.
 */
#include "app/animation_view_settings.h"

#include "plan/grx_oriz.h"
#include "plan/terrain_set_view_settings.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/grx3d_road_passes.h"
#include "view3d/scene/project/recording_view_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/tuning/tuning_switches.h"

#include "engine/vectors.h"

namespace vialtro {

namespace {

// The display switches and colours a node sets on a terrain it shows.
void CopyTerrainDisplay(const TTerrainViewSettings& From, TTerrainViewSettings& To)
{
    // Written out field by field so that the view's terrain keeps the rest: Selectable, Color and
    // the sketch fill and line colours are not touched here.
    To.Visible = From.Visible;
    To.Points = From.Points;
    To.PointElevations = From.PointElevations;
    To.PointNames = From.PointNames;
    To.Lines = From.Lines;
    To.Breaklines = From.Breaklines;
    To.Boundaries = From.Boundaries;
    To.Triangles = From.Triangles;
    To.TriangleEdges = From.TriangleEdges;
    To.TriangleFaces = From.TriangleFaces;
    To.Contours = From.Contours;
    To.ContourElevations = From.ContourElevations;
    To.ContourSplines = From.ContourSplines;
    To.ContourSplineFactor = From.ContourSplineFactor;
    To.PointColor = From.PointColor;
    To.PointTextColor = From.PointTextColor;
    To.BoundaryColor = From.BoundaryColor;
    To.SketchColor = From.SketchColor;
}

// Every field of a terrain display that belongs to no terrain: the
// terrain's own copy leaves the colours of the terrain entry alone.
void CopyWholeTerrainDisplay(const TTerrainViewSettings& From, TTerrainViewSettings& To)
{
    // CopyFrom leaves the terrain's own colours alone, so the fields below follow by hand; without
    // them a cloned node would lose those values.
    To.CopyFrom(From);
    To.Selectable = From.Selectable;
    To.Color = From.Color;
    To.SketchFillColor = From.SketchFillColor;
    To.SketchLineColor = From.SketchLineColor;
}

TGrxRenderingMode PlanMode(TAnimationNode2dRenderingMode Mode)
{
    switch (Mode) {
    case r2DefaultOnPaper: return TGrxRenderingMode::rmDefaultOnPaper;
    case r2Sketch: return TGrxRenderingMode::rmSketch;
    default: return TGrxRenderingMode::rmDefault;
    }
}

TGrxRenderingMode SceneMode(TAnimationNode3dRenderingMode Mode)
{
    // r3Rendering has no mode of its own here and falls to rmDefault; the 3D ApplyTo tells it
    // apart through FUseSoftware and OverlayLogo.
    switch (Mode) {
    case r3EditorDefaultOnPaper: return TGrxRenderingMode::rmDefaultOnPaper;
    case r3EditorHatchedSketch: return TGrxRenderingMode::rmHatchedSketch;
    default: return TGrxRenderingMode::rmDefault;
    }
}

template <class TLayers, class TSettings>
TLayers& LayersOf(TSettings& Settings)
{
    // The cast below is unchecked. It relies on the two ViewLayers overloads pairing plan settings
    // with plan layers and 3D settings with 3D layers.
    if (!Settings.Layers.P)
        Settings.Layers.P = std::make_unique<TLayers>();
    return static_cast<TLayers&>(*Settings.Layers.P);
}

// The layers of settings that may have none: the defaults then.
template <class TLayers, class TSettings>
const TLayers& LayersOrDefaults(const TSettings& Settings)
{
    // One constant set of defaults per layer type, built on first use. It lets a const node
    // without layers be applied without giving it any.
    static const TLayers Defaults;
    return Settings.Layers.P ? static_cast<const TLayers&>(*Settings.Layers.P) : Defaults;
}

}  // namespace

// ---------------------------------------------------------------- plan

void TAnimationNode2dTerrainViewSettings::SetDefaults()
{
    Shading.SetDefaults();
    Terrain.SetDefaults();
}

void TAnimationNode2dTerrainViewSettings::CopyFrom(const TAnimationNode2dTerrainViewSettings& Other)
{
    Shading.CopyFrom(Other.Shading);
    CopyWholeTerrainDisplay(Other.Terrain, Terrain);
}

void TAnimationNode2dTerrainViewSettings::ApplyTo(TGrxOriz& Grx) const
{
    // A plan without a terrain set is left as it is. With a set but no terrains the shading is
    // still copied, and only the display step is skipped.
    TTerrainSetViewSettings* set = Grx.ViewVars.TerrainSet.get();
    if (!set)
        return;
    set->Terrain.Shading.CopyFrom(Shading);
    if (set->Terrain.Count() > 0)
        CopyTerrainDisplay(Terrain, set->Terrain.GetViewSettings(0));
}

void TAnimationNode2dViewLayers::SetDefaults()
{
    Terrain.SetDefaults();
    Road.SetDefaults();
    // Has to follow Road.SetDefaults, so that the unfilled road is what remains.
    Road.RoadFilled = false;
}

void TAnimationNode2dViewLayers::CopyFrom(const TAnimationNode2dViewLayers& Other)
{
    Terrain.CopyFrom(Other.Terrain);
    Road.CopyFrom(Other.Road);
    Road.Selectable = Other.Road.Selectable;
}

std::unique_ptr<TAnimationNodeViewLayers> TAnimationNode2dViewLayers::Clone() const
{
    // The caller owns the result through the base type. The copying is left to CopyFrom, so a
    // field added to the class must be added there or the clone keeps its default.
    auto copy = std::make_unique<TAnimationNode2dViewLayers>();
    copy->CopyFrom(*this);
    return copy;
}

TAnimationNode2dViewLayers& ViewLayers(TAnimationNode2dViewSettings& Settings)
{
    return LayersOf<TAnimationNode2dViewLayers>(Settings);
}

void ApplyTo(const TAnimationNode2dViewSettings& Settings, TGrxOriz& Grx)
{
    const auto& layers = LayersOrDefaults<TAnimationNode2dViewLayers>(Settings);
    Grx.RenderingMode = PlanMode(Settings.RenderingMode);
    Grx.ViewVars.DrawingVisible = Settings.Drawing.Visible;
    Grx.ViewVars.DrawingSketchColor = Settings.Drawing.SketchColor;
    Grx.ViewVars.PlaisiaVisible = Settings.Print.Visible;
    Grx.ViewVars.PrintSketchColor = Settings.Print.SketchColor;
    layers.Terrain.ApplyTo(Grx);
    // RoadSettings marks the end by returning null, so the roads are walked from index 0 without
    // asking for their number; a plan without roads ends at once.
    for (int32_t i = 0;; ++i) {
        TRoadLayerViewVars* road = Grx.RoadSettings(i);
        if (!road)
            break;
        road->CopyFrom(layers.Road);
    }
    Grx.ViewVars.IntersectionsVisible = Settings.Intersections.Visible;
    Grx.ViewVars.IntersectionsHelperVisible = Settings.Intersections.HelperElements;
}

// ---------------------------------------------------------------- 3D

void TAnimationNode3dObjectViewSettings::SetDefaults()
{
    Visible = true;
    Terrain.SetDefaults();
    // Resets the road settings as a whole first, so a field not named below returns to its type's
    // own default even when SetDefaults is called on used settings.
    Road = TT3dRoadViewSettings{};
    Road.CrossSections = Road.Surfaces = Road.Lighting = true;
    Road.LightingMode = rlFlat;
    Road.Visibility.Graph = Road.Visibility.OnCamera = false;
    Road.Visibility.ColorScale = true;
    Road.Visibility.ColorScaleIndex = 7;
    Road.Visibility.ColorScaleContinuous = true;
    Road.SketchFillColor = {0.8, 0.8, 1};
    Road.SketchLineColor = {0.4, 0.4, 0.5, 1};
    RoadEx.SetDefaults();
}

void TAnimationNode3dObjectViewSettings::CopyFrom(const TAnimationNode3dObjectViewSettings& Other)
{
    Visible = Other.Visible;
    CopyWholeTerrainDisplay(Other.Terrain, Terrain);
    Road = Other.Road;
    RoadEx = Other.RoadEx;
}

void TAnimationNode3dViewLayers::SetDefaults()
{
    Gui2 = TT3dGui2ViewSettings{};
    Gui3 = TT3dGui3ViewSettings{};
    Sky.SetDefaults();
    TerrainShading.SetDefaults();
    T3dObject.SetDefaults();
}

void TAnimationNode3dViewLayers::CopyFrom(const TAnimationNode3dViewLayers& Other)
{
    Gui2 = Other.Gui2;
    Gui3 = Other.Gui3;
    Sky.CopyFrom(Other.Sky);
    TerrainShading.CopyFrom(Other.TerrainShading);
    T3dObject.CopyFrom(Other.T3dObject);
}

std::unique_ptr<TAnimationNodeViewLayers> TAnimationNode3dViewLayers::Clone() const
{
    auto copy = std::make_unique<TAnimationNode3dViewLayers>();
    copy->CopyFrom(*this);
    return copy;
}

TAnimationNode3dViewLayers& ViewLayers(TAnimationNode3dViewSettings& Settings)
{
    return LayersOf<TAnimationNode3dViewLayers>(Settings);
}

void ApplyTo(const TAnimationNode3dViewSettings& Settings, TGrx3d& Grx)
{
    const auto& layers = LayersOrDefaults<TAnimationNode3dViewLayers>(Settings);
    const bool rendering = Settings.RenderingMode == r3Rendering;
    // Comes before the rest because GetT3dObjectViewSettings below works on the current object;
    // switching later would write the display into the previous one.
    if (Grx.CurrentT3dObjectIndex() != Settings.T3dObjectIndex)
        Grx.SetCurrentT3dObjectIndex(Settings.T3dObjectIndex);
    Grx.FUseSoftware = !rendering;
    Grx.OverlayLogo = rendering;
    Grx.RenderingMode = SceneMode(Settings.RenderingMode);
    if (Grx.Cameras[0])
        Grx.Cameras[0]->FOV = Settings.CameraFOV;

    TT3dViewSettings& view = *Grx.ViewSettings;
    view.Grid = Settings.Grid;
    view.GridFilled = Settings.GridFilled;
    view.Shadows = Settings.Shadows;
    view.Gui = Settings.Gui;
    view.Gui2 = layers.Gui2;
    view.Gui3 = layers.Gui3;
    if (view.TerrainShading)
        view.TerrainShading->CopyFrom(layers.TerrainShading);
    view.T3dObject = layers.T3dObject.Visible;

    if (TT3dObjectViewSettings* object = Grx.GetT3dObjectViewSettings()) {
        if (object->Terrain) {
            // Unlike the plan, the 3D view also takes the two sketch colours. Selectable and Color
            // of the scene's terrain stay as they were.
            CopyTerrainDisplay(layers.T3dObject.Terrain, *object->Terrain);
            object->Terrain->SketchFillColor = layers.T3dObject.Terrain.SketchFillColor;
            object->Terrain->SketchLineColor = layers.T3dObject.Terrain.SketchLineColor;
        }
        object->Road = layers.T3dObject.Road;
    }

    Grx.SelectBoxVisible = Settings.SelectBox.Visible;
    // Plan coordinates become ground coordinates: plan Y goes to the scene's Z and the height is
    // 0, so P1 (10, 20) gives (10, 0, 20).
    Grx.SelectBox = polyra::vcVector3(Settings.SelectBox.P1.X, 0, Settings.SelectBox.P1.Y);
    Grx.SelectBox2 = polyra::vcVector3(Settings.SelectBox.P2.X, 0, Settings.SelectBox.P2.Y);
    // Built when both corners hold their new values, and left out while the box is hidden.
    if (Grx.SelectBoxVisible)
        Grx.BuildSelectionHighlight();

    if (!rendering)
        return;
    if (Grx.Sky) {
        TT3dSky& sky = *Grx.Sky;
        sky.ReqSettings.CopyFrom(layers.Sky);
        // A sky not made yet applies the request when the first rendered
        // frame makes it, and the object is lit under it then.
        if (sky.SkyObject)
            ApplySky(Grx);
    }
    // The road models' graphs follow the view's new sky.
    RegenerateRoadModelGraphs(Grx);
    // T3dSwitches takes no view, so these values are not tied to Grx. CrossSectionsVisible is fed
    // from CSectionMarkings, not from the CrossSections flag of Road.
    const TT3dRoadExViewSettings& ex = layers.T3dObject.RoadEx;
    T3dTuningSwitches& s = T3dSwitches();
    s.CrossSectionsVisible = ex.CSectionMarkings;
    s.CrossSectionsCurves = ex.CSectionCurves;
    s.StripesVisible = ex.Stripes;
    s.MarkingsVisible = ex.Markings;
    s.BarriersVisible = ex.Barriers;
    s.TagsVisible = ex.Tags;
    s.ModelsVisible = ex.Models;
}

}  // namespace vialtro
