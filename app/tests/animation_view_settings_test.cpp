// What a demonstration node writes into its plan or 3D view: defaults,
// deep copies, only the first terrain, every road alike, the cameras kept
// for the same scene object, and the sky and road model switches left to
// rendered nodes.
#include "app/animation_view_settings.h"

#include "document/project.h"
#include "engine/state_stack.h"
#include "engine/off_screen.h"
#include "graphics/drawing.h"
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "plan/terrain_set_view_settings.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/tuning/tuning_switches.h"

#include "../../view3d/scene/tests/stub_scene_host.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

// Checks the values a node has when nothing is set. Other tests here build on them: they start
// from default settings and change only the fields they are about.
TEST(AnimationViewSettings, DefaultsAreTheDemonstrationLook)
{
    TAnimationNode2dViewSettings s2;
    EXPECT_EQ(s2.RenderingMode, r2Default);
    EXPECT_EQ(s2.Drawing.SketchColor.R, 0);
    EXPECT_EQ(s2.Drawing.SketchColor.G, 0.5);
    EXPECT_EQ(s2.Drawing.SketchColor.B, 1);
    EXPECT_EQ(s2.Print.SketchColor.R, 1);
    EXPECT_EQ(s2.Print.SketchColor.G, 0.5);
    EXPECT_EQ(s2.Print.SketchColor.B, 0);
    EXPECT_TRUE(s2.Intersections.Visible);
    EXPECT_FALSE(s2.Intersections.HelperElements);
    EXPECT_FALSE(ViewLayers(s2).Road.RoadFilled);
    EXPECT_TRUE(ViewLayers(s2).Road.AxisVisible);

    TAnimationNode3dViewSettings s3;
    // 45 degrees, in radians.
    EXPECT_DOUBLE_EQ(s3.CameraFOV, M_PI / 4);
    // The second object, counted from 0. The 3D fixture makes the same one current, so default
    // settings applied there cause no change of object.
    EXPECT_EQ(s3.T3dObjectIndex, 1);
    EXPECT_FALSE(s3.Grid || s3.GridFilled || s3.Shadows || s3.Gui || s3.SelectBox.Visible);
    const TAnimationNode3dObjectViewSettings& o = ViewLayers(s3).T3dObject;
    const TT3dRoadExViewSettings& ex = o.RoadEx;
    // The order here must match that of the array of expected values; a failure reports the index
    // of the pair.
    const bool exs[] = {ex.CSectionMarkings, ex.CSectionCurves, ex.Stripes, ex.Markings, ex.Barriers, ex.Tags, ex.Models};
    const bool want[] = {false, false, true, true, true, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(exs[i], want[i]) << i;
    EXPECT_EQ(o.Road.LightingMode, rlFlat);
    EXPECT_EQ(o.Road.Visibility.ColorScaleIndex, 7);
    EXPECT_EQ(o.Road.SketchFillColor.R, 0.8);
    EXPECT_EQ(o.Road.SketchFillColor.B, 1);
    EXPECT_TRUE(ViewLayers(s3).Gui2.Visible && ViewLayers(s3).Gui3.Legend);
}

// A copy that shared the layers with its source would change the source
// (or free them twice) when the continuing node changes its own.
TEST(AnimationViewSettings, CopiesAreDeepAndChangingACopyLeavesTheSource)
{
    // Each copy is changed after it is made and the source is read again, which would show any
    // layer held in common. The plan settings are copied by CopyFrom into an object that already
    // has layers, the 3D settings by the copy constructor.
    TAnimationNode2dViewSettings a;
    ViewLayers(a).Terrain.Terrain.PointNames = true;
    ViewLayers(a).Terrain.Terrain.SketchFillColor = {0.1, 0.2, 0.3};
    ViewLayers(a).Road.SecNamesVisible = false;
    a.Drawing.Visible = false;
    TAnimationNode2dViewSettings b;
    b.CopyFrom(a);
    EXPECT_TRUE(ViewLayers(b).Terrain.Terrain.PointNames);
    EXPECT_EQ(ViewLayers(b).Terrain.Terrain.SketchFillColor.G, 0.2);
    EXPECT_FALSE(ViewLayers(b).Road.SecNamesVisible);
    EXPECT_FALSE(b.Drawing.Visible);
    ViewLayers(b).Terrain.Terrain.PointNames = false;
    ViewLayers(b).Road.SecNamesVisible = true;
    EXPECT_TRUE(ViewLayers(a).Terrain.Terrain.PointNames);
    EXPECT_FALSE(ViewLayers(a).Road.SecNamesVisible);
    // Equal values alone could come from one shared object, so the layer pointers themselves must
    // differ.
    EXPECT_NE(a.Layers.P.get(), b.Layers.P.get());

    TAnimationNode3dViewSettings c;
    ViewLayers(c).Sky.StateIndex = 5;
    ViewLayers(c).T3dObject.RoadEx.Tags = true;
    ViewLayers(c).T3dObject.Road.Visibility.ColorScaleIndex = 3;
    // The select box lies in the settings themselves, outside the layers, and has to be copied as
    // well.
    c.SelectBox.P2 = {4, 5};
    TAnimationNode3dViewSettings d = c;
    ViewLayers(d).Sky.StateIndex = 2;
    ViewLayers(d).T3dObject.RoadEx.Tags = false;
    EXPECT_EQ(ViewLayers(c).Sky.StateIndex, 5);
    EXPECT_TRUE(ViewLayers(c).T3dObject.RoadEx.Tags);
    // Not changed in the copy, so this shows that the value was carried over and is not the
    // default 7.
    EXPECT_EQ(ViewLayers(d).T3dObject.Road.Visibility.ColorScaleIndex, 3);
    EXPECT_EQ(d.SelectBox.P2.Y, 5);
}

// ---- plan ----

class TContents : public TPlanContents {
public:
    // The contents only point at the roads, the drawing and the terrain set; TPlan owns them.
    std::vector<TRoad*> RoadList;
    TDrawing* DrawingPtr = nullptr;
    TTerrainSet* Set = nullptr;
    std::vector<TRoad*> Roads() const override { return RoadList; }
    TDrawing* Drawing() const override { return DrawingPtr; }
    TTerrainSet* TerrainSet() const override { return Set; }
};

// A plan of two terrains and three roads.
struct TPlan {
    // Declared first, because the drawing, the terrain set and the roads are built with its
    // address.
    TProject Project;
    TDrawing Drawing{&Project};
    TTerrainSet Terrains{&Project};
    TRoad Roads[3]{TRoad(&Project), TRoad(&Project), TRoad(&Project)};
    TGrxOriz* View = nullptr;
    TPlan()
    {
        // The terrains must be there before the default view settings are made, as the view keeps
        // one settings entry for each.
        for (int i = 0; i < 2; ++i)
            Terrains.Terrains.push_back(std::make_unique<TTerrain>(&Terrains));
        auto contents = std::make_unique<TContents>();
        contents->DrawingPtr = &Drawing;
        contents->Set = &Terrains;
        for (TRoad& r : Roads)
            contents->RoadList.push_back(&r);
        auto view = std::make_unique<TGrxOriz>(&Project, std::move(contents));
        // The plain pointer is taken before the view is moved into the project's list, which owns
        // it from then on.
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        View->CreateDefaultViewSettings();
    }
    TTerrainViewSettings& TerrainView(int i) { return View->ViewVars.TerrainSet->Terrain.GetViewSettings(i); }
};

// Nearly every value set here differs from its default, so a setting that is not passed on shows
// up. The second terrain and the three roads then tell how far the node reaches.
TEST(AnimationViewSettings, APlanNodeChangesOnlyTheFirstTerrainAndEveryRoadAlike)
{
    TPlan p;
    ASSERT_EQ(p.View->ViewVars.TerrainSet->Terrain.Count(), 2);
    // One road is made to differ beforehand. The node does not mention the rays, yet they must be
    // off afterwards, because a road's settings are replaced as a whole and not merged.
    p.View->RoadSettings(1)->ShowOpticalRays = true;

    TAnimationNode2dViewSettings s;
    s.RenderingMode = r2Sketch;
    s.Drawing.Visible = false;
    s.Drawing.SketchColor = {0.25, 0.25, 0.25, 1};
    s.Print.Visible = false;
    s.Intersections.Visible = false;
    s.Intersections.HelperElements = true;
    TAnimationNode2dViewLayers& l = ViewLayers(s);
    l.Terrain.Terrain.PointNames = true;
    l.Terrain.Terrain.Contours = false;
    l.Terrain.Terrain.ContourSplineFactor = 0.9;
    l.Terrain.Terrain.SketchColor = {0.1, 0.1, 0.1, 1};
    l.Terrain.Shading.Points.Source = TTerrainSetShadingColorSource::csElevation;
    l.Road.KatastrVisible = false;
    ApplyTo(s, *p.View);

    EXPECT_EQ(p.View->RenderingMode, TGrxRenderingMode::rmSketch);
    EXPECT_FALSE(p.View->ViewVars.DrawingVisible);
    EXPECT_EQ(p.View->ViewVars.DrawingSketchColor.R, 0.25);
    // Print.Visible of the node arrives under this name in the plan view.
    EXPECT_FALSE(p.View->ViewVars.PlaisiaVisible);
    EXPECT_FALSE(p.View->ViewVars.IntersectionsVisible);
    EXPECT_TRUE(p.View->ViewVars.IntersectionsHelperVisible);
    // The shading belongs to the terrain set and not to a single terrain, so it is the one terrain
    // setting here that affects both.
    EXPECT_EQ(p.View->ViewVars.TerrainSet->Terrain.Shading.Points.Source, TTerrainSetShadingColorSource::csElevation);

    EXPECT_TRUE(p.TerrainView(0).PointNames);
    EXPECT_FALSE(p.TerrainView(0).Contours);
    EXPECT_EQ(p.TerrainView(0).ContourSplineFactor, 0.9);
    EXPECT_EQ(p.TerrainView(0).SketchColor.R, 0.1);
    EXPECT_FALSE(p.TerrainView(1).PointNames);
    EXPECT_TRUE(p.TerrainView(1).Contours);
    // The second terrain still has the default factor, not the node's 0.9.
    EXPECT_EQ(p.TerrainView(1).ContourSplineFactor, 0.5);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRoadLayerViewVars& r = *p.View->RoadSettings(i);
        EXPECT_FALSE(r.KatastrVisible);
        // The node left this at its default, and every road gets that default too.
        EXPECT_FALSE(r.RoadFilled);
        EXPECT_FALSE(r.ShowOpticalRays);
    }
}

// ---- 3D ----

using TStubHost = vialtro::testing::TStubSceneHost;

// A view of two terrain objects, the second current, its cameras and the
// tuning switches restored after each test.
class AnimationViewSettings3d : public ::testing::Test {
protected:
    // The order of these members matters: the scene refers to the host and the view to the scene,
    // so each is built after, and destroyed before, what it uses.
    TStubHost Host;
    TVialtro3d Scene{Host};
    std::unique_ptr<TGrx3d> View;
    // The switches are global to the program. The copy is taken when the fixture is built, before
    // a test can change them, and TearDown writes it back.
    T3dTuningSwitches SavedSwitches = T3dSwitches();
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            Host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&Host.Terrains));
            Host.Terrains.Terrains.back()->Id = i + 1;
            Scene.AddTerrain(*Host.Terrains.Terrains.back());
        }
        View = std::make_unique<TGrx3d>(nullptr, Scene);
        // Object 1 rather than 0, so that a change meant for the current object cannot be mistaken
        // for one that went to the first.
        View->SetCurrentT3dObjectIndex(1);
    }
    void TearDown() override { T3dSwitches() = SavedSwitches; }
};

// Switching to the object already shown would reset its cameras (focus
// back on the first) at every frame of a node.
TEST_F(AnimationViewSettings3d, TheSameObjectKeepsItsCamerasAnotherSwitchesThem)
{
    ASSERT_EQ(View->CurrentT3dObjectIndex(), 1);
    ASSERT_TRUE(View->Cameras[1]);
    // Puts the focus on the camera that a reset would leave, so a needless switch of the object
    // becomes visible below.
    View->SetFocusCamera(View->Cameras[1]);
    TAnimationNode3dViewSettings s;
    ApplyTo(s, *View);
    EXPECT_EQ(View->FocusCamera(), View->Cameras[1]);
    // The node's field of view goes to the first camera even while the second has the focus.
    EXPECT_DOUBLE_EQ(View->Cameras[0]->FOV, M_PI / 4);

    s.T3dObjectIndex = 0;
    s.CameraFOV = 1;
    ApplyTo(s, *View);
    EXPECT_EQ(View->CurrentT3dObjectIndex(), 0);
    // Object 0 was not current, so this time the switch does take place and the focus returns to
    // the first camera.
    EXPECT_EQ(View->FocusCamera(), View->Cameras[0]);
    EXPECT_DOUBLE_EQ(View->Cameras[0]->FOV, 1);
}

// The three editor modes differ only in the look they select. The loop applies them to the same
// view one after another, so what must stay untouched has to survive all three.
TEST_F(AnimationViewSettings3d, EditorNodesDrawInSoftwareAndLeaveSkyAndRoadModelSwitches)
{
    View->Sky = std::make_unique<TT3dSky>(View.get());
    // The requested state is remembered, because the node below asks for another one, three
    // higher, that must not arrive.
    const int32_t skyBefore = View->Sky->ReqSettings.StateIndex;
    // Both switches are set against the node's defaults, which are tags off and stripes on. If an
    // editor node wrote its road model settings, both would flip.
    T3dSwitches().TagsVisible = true;
    T3dSwitches().StripesVisible = false;

    const TAnimationNode3dRenderingMode editors[] = {r3EditorDefault, r3EditorDefaultOnPaper, r3EditorHatchedSketch};
    const TGrxRenderingMode looks[] = {TGrxRenderingMode::rmDefault, TGrxRenderingMode::rmDefaultOnPaper,
                                       TGrxRenderingMode::rmHatchedSketch};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TAnimationNode3dViewSettings s;
        s.RenderingMode = editors[i];
        s.Grid = true;
        ViewLayers(s).Sky.StateIndex = skyBefore + 3;
        ViewLayers(s).Gui3.Compass = false;
        ViewLayers(s).T3dObject.Visible = false;
        ViewLayers(s).T3dObject.Road.Surfaces = false;
        ViewLayers(s).T3dObject.Terrain.SketchFillColor = {0.3, 0.3, 0.3};
        ViewLayers(s).T3dObject.Terrain.Triangles = false;
        ApplyTo(s, *View);
        EXPECT_EQ(View->RenderingMode, looks[i]);
        EXPECT_TRUE(View->UseSoftware());
        EXPECT_FALSE(View->OverlayLogo);
        EXPECT_TRUE(View->ViewSettings->Grid);
        EXPECT_FALSE(View->ViewSettings->Gui3.Compass);
        EXPECT_FALSE(View->ViewSettings->T3dObject);
        // Without an index this gives the settings of the current object, here the second.
        const TT3dObjectViewSettings& o = *View->GetT3dObjectViewSettings();
        EXPECT_FALSE(o.Road.Surfaces);
        EXPECT_FALSE(o.Terrain->Triangles);
        EXPECT_EQ(o.Terrain->SketchFillColor.R, 0.3);
        EXPECT_EQ(View->Sky->ReqSettings.StateIndex, skyBefore);
        EXPECT_TRUE(T3dSwitches().TagsVisible);
        EXPECT_FALSE(T3dSwitches().StripesVisible);
    }
    // The other object keeps its display.
    EXPECT_TRUE(View->GetT3dObjectViewSettings(0)->Road.Surfaces);
    EXPECT_TRUE(View->GetT3dObjectViewSettings(0)->Terrain->Triangles);
}

// The counterpart of the editor test: here the sky and the road model switches must arrive.
TEST_F(AnimationViewSettings3d, ARenderedNodeAsksForOpenGLWithTheLogoTheSkyAndTheRoadModelSwitches)
{
    View->Sky = std::make_unique<TT3dSky>(View.get());
    TAnimationNode3dViewSettings s;
    s.RenderingMode = r3Rendering;
    ViewLayers(s).Sky.StateIndex = 4;
    TT3dRoadExViewSettings& ex = ViewLayers(s).T3dObject.RoadEx;
    // All seven are the opposite of the node's defaults, so settings that were replaced by
    // defaults on the way would fail.
    ex.CSectionMarkings = ex.CSectionCurves = ex.Tags = true;
    ex.Stripes = ex.Markings = ex.Barriers = ex.Models = false;
    s.SelectBox.Visible = true;
    s.SelectBox.P1 = {1, 2};
    s.SelectBox.P2 = {3, 4};
    ApplyTo(s, *View);
    // This reads the stored request itself; the test creates no OpenGL context.
    EXPECT_FALSE(View->FUseSoftware);
    EXPECT_TRUE(View->OverlayLogo);
    // The same look as the plain editor mode; the two differ in the renderer, the logo, the sky
    // and the switches.
    EXPECT_EQ(View->RenderingMode, TGrxRenderingMode::rmDefault);
    EXPECT_EQ(View->Sky->ReqSettings.StateIndex, 4);
    const T3dTuningSwitches& t = T3dSwitches();
    EXPECT_TRUE(t.CrossSectionsVisible && t.CrossSectionsCurves && t.TagsVisible);
    EXPECT_FALSE(t.StripesVisible || t.MarkingsVisible || t.BarriersVisible || t.ModelsVisible);
    EXPECT_TRUE(View->SelectBoxVisible);
    EXPECT_EQ(View->SelectBox.X, 1);
    // The box is given in two coordinates and laid on the ground plane of the scene: the first
    // becomes X, the second Z, and the height Y is 0. So (1, 2) becomes (1, 0, 2).
    EXPECT_EQ(View->SelectBox.Y, 0);
    EXPECT_EQ(View->SelectBox.Z, 2);
    EXPECT_EQ(View->SelectBox2.X, 3);
    EXPECT_EQ(View->SelectBox2.Z, 4);
}

// A rendered node that changes the sky must light the current object again:
// the terrain kept the last node's lighting in its streams. An editor node
// leaves the sky and the lighting alone.
TEST_F(AnimationViewSettings3d, ARenderedNodeThatChangesTheSkyRelightsTheCurrentObject)
{
    // Applying a sky needs a real OpenGL context, unlike the tests above. Declared outside the try
    // block, the context lives until the end of the test.
    std::unique_ptr<polyra::vcTOffScreen> context;
    try {
        context = std::make_unique<polyra::vcTOffScreen>(64, 64, 32, 24, 8, 0, false);
    } catch (const std::exception& e) {
        // A machine without off-screen OpenGL skips the test instead of failing it.
        GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
    }
    polyra::vcSetContext(context.get());
    View->Sky = std::make_unique<TT3dSky>(View.get());
    TT3dSky& sky = *View->Sky;
    sky.CreateSkyObject();
    sky.ReqSettings.Clouds.Quality = 0;
    sky.ApplySettings();
    // Applying the first sky may have raised this flag. It is cleared so that only the nodes below
    // can cause a relighting.
    sky.LightingChanged = false;
    // Terrain 1 belongs to the current object, terrain 0 to the one not shown. UpdateStreamsR
    // tells which of them has been marked to be lit again.
    TTerrain& shown = *Host.Terrains.Terrains[1];
    TTerrain& other = *Host.Terrains.Terrains[0];
    shown.UpdateStreamsR = other.UpdateStreamsR = false;

    TAnimationNode3dViewSettings editor;
    editor.RenderingMode = r3EditorDefault;
    ViewLayers(editor).Sky.CopyFrom(sky.Settings);
    // The remainder keeps the index within the list: with 8 states and state 6 current, (6 + 5) %
    // 8 gives 3. It is a different state as long as the count is neither 1 nor 5.
    ViewLayers(editor).Sky.StateIndex = (sky.Settings.StateIndex + 5) % int32_t(sky.Settings.States.size());
    ApplyTo(editor, *View);
    EXPECT_FALSE(shown.UpdateStreamsR);

    TAnimationNode3dViewSettings rendered;
    rendered.RenderingMode = r3Rendering;
    // Exactly the sky that the editor node carried without effect, so the rendering mode alone
    // makes the difference.
    ViewLayers(rendered).Sky.CopyFrom(ViewLayers(editor).Sky);
    ApplyTo(rendered, *View);
    EXPECT_EQ(sky.Settings.StateIndex, ViewLayers(rendered).Sky.StateIndex);
    EXPECT_TRUE(shown.UpdateStreamsR);
    // An object that is not shown is left as it was.
    EXPECT_FALSE(other.UpdateStreamsR);
    // The change has been dealt with within ApplyTo, so the flag is down again and does not light
    // the next frame anew.
    EXPECT_FALSE(sky.LightingChanged);

    // The same sky again changes no lighting: nothing is lit anew.
    shown.UpdateStreamsR = false;
    // The flag was lowered by hand just before, so it could only be true again if this second call
    // had raised it.
    ApplyTo(rendered, *View);
    EXPECT_FALSE(shown.UpdateStreamsR);
    // The view and its sky are destroyed while their context is still current; only then is the
    // context detached, before it is destroyed itself at the end of the test.
    View.reset();
    polyra::vcSetContext(nullptr);
}

}  // namespace
