// The 3D view object: its current object (and the empty view after the
// last one goes), back end and context choice, panel placement and panel
// rectangles, the hatch fill, picking, hints, the view block and the
// terrain settings kept per view, and golden software frames of a terrain
// in the four layouts.
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"
#include "graphics/grx_item.h"

#include "stub_scene_host.h"

#include "drawing_test_support.h"
#include "gl_test_context.h"

#include "core/folders.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/control.h"
#include "engine/control_host.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem.h"
#include "view3d/dem/dem_renderer.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/tuning/tuning_switches.h"
#include "view3d/overlay/selection_highlight.h"
#include "view3d/resources/common_resources.h"
#include "visuals/hint_markup.h"
#include "visuals/hints.h"
#include "visuals/view_icons.h"
#include "engine/curves.h"
#include "engine/current_state.h"
#include "engine/transforms_2d.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "visuals/startup_textures.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/t3d_sky.h"
#include "../../../terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace vialtro {
namespace {

using namespace polyra;
using polyra::testing::MatchesGolden;

using TStubHost = vialtro::testing::TStubSceneHost;

// A window without OpenGL.
class TPlainHost : public vcTControlHost {
public:
    bool Windowed() const override { return true; }
    vcTControlHost* ParentHost() const override { return nullptr; }
    int32_t Left() const override { return 0; }
    int32_t Top() const override { return 0; }
    int32_t Width() const override { return 320; }
    int32_t Height() const override { return 240; }
    int32_t ClientWidth() const override { return 320; }
    int32_t ClientHeight() const override { return 240; }
    void Invalidate() override {}
    bool BeginPaint() override { return true; }
    bool RectVisible(int32_t, int32_t, int32_t, int32_t) const override { return true; }
    void PaintRows(const uint8_t*, int64_t, int32_t, int32_t, int32_t, int32_t) override {}
    bool EndPaint() override { return true; }
};

// Records the road passes the view asks for.
class TRecordingRoadPasses : public TT3dRoadPasses {
public:
    std::vector<std::string> Log;
    void RenderS(TGrx3d&, TT3dObject& O) override { Log.push_back("S " + O.Name); }
    void RenderShadowS(TGrx3d&, TT3dObject& O) override { Log.push_back("Shadow " + O.Name); }
    void RenderH(TGrx3d&, TT3dObject& O) override { Log.push_back("H " + O.Name); }
};

// A hill of 24 x 24 points 10 m apart, plan corner (1000, 2000), 50 m up.
TTerrain& AddHill(TTerrainSet& Set, int32_t Id, const std::string& Name)
{
    Set.Terrains.push_back(std::make_unique<TTerrain>(&Set));
    TTerrain& t = *Set.Terrains.back();
    t.Id = Id;
    t.Name = Name;
    t.CurrentLayer = t.NewLayer();
    terrain_test::GridNetwork(
        t, 24, 10,
        [](double x, double y) {
            const double dx = x - 120, dy = y - 110;
            return 50 + 30 * std::exp(-(dx * dx + dy * dy) / 4000.0);
        },
        [](int, int) { return false; });
    for (TTerrainPoint& p : t.PointList) {
        p.FX += 1000;
        p.FY += 2000;
    }
    t.CalculateExtents();
    return t;
}

class Grx3dView : public ::testing::Test {
protected:
    TStubHost Host;
    TVialtro3d Scene{Host};
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("grx3d_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    T3dTuningSwitches SavedSwitches = T3dSwitches();
    TResourceProgressEvent SavedProgress = OnResourceProgress;

    std::filesystem::path SavedCommon = CommonResourcesFolder;

    // No resource packs unless a test gives them: the frames do not depend
    // on what the build has made.
    void SetUp() override
    {
        BuildGammaTable();
        CommonResourcesFolder = std::filesystem::path(::testing::TempDir()) / "grx3d_no_resources";
    }
    void TearDown() override
    {
        FreeLoadedResources();
        CommonResourcesFolder = SavedCommon;
        T3dSwitches() = SavedSwitches;
        OnResourceProgress = SavedProgress;
        vcSetContext(nullptr);
        std::filesystem::remove(File);
    }
    // A folder of this process with the build's two static packs, made the
    // common resources folder (the generated packs are built there).
    std::filesystem::path UsePacksFolder(const std::string& Prefix)
    {
        const std::filesystem::path folder =
            std::filesystem::path(::testing::TempDir()) / (Prefix + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(VIALTRO_COMMON_DATA_PACK, folder / CommonDataPackName);
        std::filesystem::copy_file(VIALTRO_STATIC_TEXTURE_PACK, folder / StaticTexturePackName);
        CommonResourcesFolder = folder;
        return folder;
    }
    TT3dObject& AddHillObject(const std::string& Name)
    {
        TTerrain& t = AddHill(Host.Terrains, int32_t(Host.Terrains.Terrains.size()) + 1, Name);
        return Scene.AddTerrain(t);
    }
    std::unique_ptr<TGrx3d> NewView()
    {
        auto v = std::make_unique<TGrx3d>(nullptr, Scene);
        v->ViewSettings->TerrainShading->Triangles.Source = TTerrainSetShadingColorSource::csColor;
        return v;
    }
    void SaveViews(std::initializer_list<std::pair<TGrx3d*, std::string>> Views)
    {
        auto container = TKesFile::Rewrite(File);
        for (const auto& [v, name] : Views)
            v->Save(*container, name);
        container->Close();
    }
    void LoadView(TGrx3d& V, const std::string& Name)
    {
        auto container = TKesFile::CreateRead(File);
        EXPECT_TRUE(V.Load(*container, Name));
    }
};

TEST_F(Grx3dView, NewViewIsSoftwareWithoutCurrentObjectAndDrawsEmpty)
{
    AddHillObject("hill");
    auto view = NewView();
    EXPECT_TRUE(view->UseSoftware());
    EXPECT_EQ(view->CurrentT3dObjectIndex(), -1);
    EXPECT_EQ(view->HintSetup.Colors.size(), 22u);
    EXPECT_EQ(view->CurrentT3dObject(), nullptr);
    view->CreateDemonstrationContext(64, 48);
    vcSetContext(view->ContextD.get());
    view->Changed = true;
    EXPECT_NO_THROW(view->Draw());
    EXPECT_FALSE(view->Changed);
    // Nothing but the cleared panel and the frame: the middle is untouched.
    EXPECT_EQ(view->ContextD->Surface->GetPixel(32, 24), 0u);
}

TEST_F(Grx3dView, TheFirstFrameShowsResourceStepsOnItsLoadingScreen)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(400, 160);
    vcSetContext(view->ContextD.get());
    OnResourceProgress = nullptr;
    view->Changed = true;
    view->Draw();
    ASSERT_TRUE(OnResourceProgress);
    view->ContextD->Surface->Fill(0, 1);
    ReportResourceProgress(3, "Textures");
    // The bar of the loading screen.
    EXPECT_EQ(view->ContextD->Surface->GetPixel(40, 160 - 72) >> 24, 255u);
    // A gone view draws nothing more.
    view.reset();
    EXPECT_NO_THROW(ReportResourceProgress(4, "More"));
}

// The editor loads the common and the editor resources once for the
// program. Without the packs the common stage fails: the view still makes
// its panels and gadgets, and the next view tries the stages again.
TEST_F(Grx3dView, TheEditorLoadsTheCommonAndEditorResourcesOnceAndStartsWithoutThePacks)
{
    // As at the program's start (an earlier test of this process may have
    // loaded them).
    FreeLoadedResources();
    AddHillObject("hill");
    std::vector<int32_t> steps;
    auto start = [&] {
        auto view = NewView();
        view->SetCurrentT3dObjectIndex(0);
        OnResourceProgress = [&](int32_t Step, const std::string&) { steps.push_back(Step); };
        steps.clear();
        view->InitializeEditor();
        EXPECT_TRUE(view->Editor && view->Editor->SpacePanel);
        return view;
    };
    start();
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 9}));  // the common data pack is missing
    EXPECT_FALSE(EditorResourcesReady);
    EXPECT_TRUE(ViewIconsInitialized());

    const std::filesystem::path folder = UsePacksFolder("grx3d_editor_resources_");
    start();
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 2, 3, 4, 8, 9}));
    EXPECT_TRUE(EditorResourcesReady);
    EXPECT_FALSE(RenderResourcesReady);
    EXPECT_FALSE(ShaderTerrainVertex.empty());
    start();
    EXPECT_EQ(steps, (std::vector<int32_t>{9}));
    std::filesystem::remove_all(folder);
}

TEST_F(Grx3dView, RemovingTheLastObjectLeavesAnEmptyViewInsteadOfRaising)
{
    TT3dObject& a = AddHillObject("a");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    ASSERT_EQ(view->CurrentT3dObject(), &a);
    ASSERT_NE(view->FocusCamera(), nullptr);
    view->RemoveT3dObject(a);
    Scene.RemoveT3dObject(&a);
    EXPECT_EQ(view->CurrentT3dObjectIndex(), -1);
    EXPECT_EQ(view->FocusCamera(), nullptr);
    EXPECT_EQ(view->Cameras[0], nullptr);
    view->CreateDemonstrationContext(32, 32);
    vcSetContext(view->ContextD.get());
    view->Changed = true;
    EXPECT_NO_THROW(view->Draw());
    EXPECT_NO_THROW(view->ZoomExtents());
    // An id no object has still raises.
    try {
        view->SetCurrentT3dObjectId(42);
        FAIL() << "no exception";
    } catch (const EGrxError& e) {
        EXPECT_STREQ(e.what(), "TGrx3d.SetCurrentT3dObjectId: T3dObjectId not found");
    }
}

TEST_F(Grx3dView, RemovingAnEarlierObjectKeepsObjectZeroCurrent)
{
    TT3dObject& a = AddHillObject("a");
    TT3dObject& b = AddHillObject("b");
    auto view = NewView();
    view->SetCurrentT3dObjectId(b.Id);
    EXPECT_EQ(view->CurrentT3dObjectIndex(), 1);
    view->RemoveT3dObject(a);
    Scene.RemoveT3dObject(&a);
    EXPECT_EQ(view->CurrentT3dObject(), &b);
    EXPECT_EQ(view->Cameras[0], view->GetT3dObjectViewSettings()->Cameras[0].get());
}

TEST_F(Grx3dView, AntialiasingQualityGivesSampleCounts)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 4}, {2, 8}, {3, 8}, {4, 0}, {-1, 0}};
    for (const auto& [quality, samples] : cases)
        EXPECT_EQ(AntialiasingSamples(true, quality), samples) << quality;
    EXPECT_EQ(AntialiasingSamples(false, 1), 0);
}

TEST_F(Grx3dView, SoftwareOnlyByUserClearsCapabilitiesAndFailedOpenGLFallsBack)
{
    const bool saved = SoftwareRenderingOnly;
    GLCapabilities().GLVersion13 = GLCapabilities().GLShaders = GLCapabilities().GLPBuffers = true;
    TPlainHost host;
    {
        SoftwareRenderingOnly = true;
        auto view = NewView();
        view->CreateContext(&host);
        EXPECT_TRUE(view->UseSoftwareOnly);
        EXPECT_EQ(view->UseSoftwareOnlyReason, soMandatedByUser);
        const TGLCapabilities& c = GLCapabilities();
        for (bool f : {c.GLVersion13, c.GLVertexBufferObjects, c.GLPBuffers, c.GLVertexShaders, c.GLFragmentShaders,
                       c.GLShadingLanguage, c.GLShaders, c.GLAvailable})
            EXPECT_FALSE(f);
        ASSERT_NE(view->ContextW, nullptr);
        EXPECT_EQ(view->ContextW->GraphicsMode, 0);
        EXPECT_NE(view->ContextW->Surface->DepthBuffer.Offset, nullptr);
    }
    {
        // A window that cannot give an OpenGL context: software, with the
        // reason of a driver without OpenGL.
        SoftwareRenderingOnly = false;
        auto view = NewView();
        view->CreateContext(&host);
        EXPECT_TRUE(view->UseSoftwareOnly);
        EXPECT_TRUE(view->UseSoftware());
        EXPECT_TRUE(view->UseSoftwareOnlyReason == soDriverDoesNotSupportOpenGL ||
                    view->UseSoftwareOnlyReason == soCannotInitializeOpenGL);
        EXPECT_FALSE(GLCapabilities().GLAvailable);
    }
    SoftwareRenderingOnly = saved;
}

TEST_F(Grx3dView, PanelPlacementByViewModeAndInsetSizeRoundedUpTo128)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(1000, 700);
    vcSetContext(view->ContextD.get());
    TT3dObjectViewSettings& s = *view->GetT3dObjectViewSettings();
    struct Case {
        TT3dViewMode Mode;
        int32_t Inset;
        std::array<int32_t, 8> Cells;
    };
    const Case cases[] = {
        {vmSplitVertical, 0, {0, 0, 500, 700, 500, 0, 500, 700}},
        {vmSplitHorizontal, 0, {0, 0, 1000, 350, 0, 350, 1000, 350}},
        // 1000 / 4 = 250 and 700 / 4 = 175 both round up to 256.
        {vmInset, 0, {0, 0, 1000, 700, 712, 32, 256, 636}},
        {vmInset, 1, {0, 0, 1000, 700, 32, 32, 936, 256}},
        {vmInset, 2, {0, 0, 1000, 700, 32, 32, 256, 636}},
        {vmInset, 3, {0, 0, 1000, 700, 32, 412, 936, 256}},
    };
    for (const Case& c : cases) {
        s.ViewMode = c.Mode;
        T3dSwitches().InsetPosition = c.Inset;
        view->GetViewPanelPlacement();
        const TT3dViewPanel& a = *view->PanelsS[0];
        const TT3dViewPanel& b = *view->PanelsS[1];
        EXPECT_EQ((std::array<int32_t, 8>{a.Position.X, a.Position.Y, a.Size.X, a.Size.Y, b.Position.X, b.Position.Y,
                                          b.Size.X, b.Size.Y}),
                  c.Cells)
            << int(c.Mode) << " " << c.Inset;
        EXPECT_EQ(a.Border, 4);
    }
    // An unknown inset position leaves the second panel where it was.
    T3dSwitches().InsetPosition = 7;
    view->GetViewPanelPlacement();
    EXPECT_EQ(view->PanelsS[1]->Position.Y, 412);
}

TEST_F(Grx3dView, ViewportBoundariesKeepOnePixelWherePanelsMeet)
{
    TT3dViewPanelSoftware a(nullptr, 0), b(nullptr, 1);
    a.Border = b.Border = 4;
    a.Position = {{{0, 0}}}, a.Size = {{{400, 300}}};
    b.Position = {{{400, 0}}}, b.Size = {{{400, 300}}};
    std::array<int32_t, 4> r{};
    a.GetViewportBoundaries(vmSplitVertical, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, (std::array<int32_t, 4>{4, 4, 395, 292}));
    b.GetViewportBoundaries(vmSplitVertical, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, (std::array<int32_t, 4>{401, 4, 395, 292}));
    b.Position = {{{0, 300}}};
    b.GetViewportBoundaries(vmSplitHorizontal, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, (std::array<int32_t, 4>{4, 301, 392, 295}));
    b.Position = {{{712, 32}}}, b.Size = {{{256, 704}}};
    b.GetViewportBoundaries(vmInset, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, (std::array<int32_t, 4>{713, 33, 254, 702}));
    r = {1, 2, 3, 4};
    b.GetViewportBoundaries(TT3dViewMode(9), r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, (std::array<int32_t, 4>{1, 2, 3, 4}));
}

void Put(vcTSurface& S, int32_t X, int32_t Y, uint32_t C) { *reinterpret_cast<uint32_t*>(S.GetPixelOffset(X, Y)) = C; }
uint32_t Get(const vcTSurface& S, int32_t X, int32_t Y) { return *reinterpret_cast<uint32_t*>(S.GetPixelOffset(X, Y)); }

TEST_F(Grx3dView, HatchFillShadesOpaquePixelsByClassAndLeavesOthers)
{
    vcTSurface target(4, 2, 32, true);
    vcTSurface hatch(2, 2, 32, true);
    Put(hatch, 0, 0, 0x11FFFFFFu);
    Put(hatch, 1, 0, 0x22FFFFFFu);
    Put(hatch, 0, 1, 0x33FFFFFFu);
    Put(hatch, 1, 1, 0x44FFFFFFu);
    Put(target, 0, 0, 0xFF000180u);  // road, shade 128
    Put(target, 1, 0, 0xFE000180u);  // not opaque
    Put(target, 2, 0, 0xFF0000FFu);  // terrain, shade 255
    Put(target, 3, 1, 0xFF000000u);  // terrain, shade 0
    Put(target, 1, 1, 0xFF000580u);  // a class no renderer writes
    ApplyHatchFill(target, hatch, {1, 0.5, 0}, {0.8, 0.8, 1.0});
    EXPECT_EQ(Get(target, 0, 0), 0x1166667Fu);
    EXPECT_EQ(Get(target, 1, 0), 0xFE000180u);
    // (255, 128, 0) x 255 >> 8; the hatch repeats every two pixels.
    EXPECT_EQ(Get(target, 2, 0), 0x11FE7F00u);
    EXPECT_EQ(Get(target, 3, 1), 0x44000000u);
    EXPECT_EQ(Get(target, 1, 1), 0xFF000580u);
    EXPECT_EQ(Get(target, 0, 1), 0u);
}

TEST_F(Grx3dView, SketchModeRaisesNotImplemented)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(64, 48);
    vcSetContext(view->ContextD.get());
    view->RenderingMode = TGrxRenderingMode::rmSketch;
    view->Changed = true;
    try {
        view->Draw();
        FAIL() << "no exception";
    } catch (const EGrxError& e) {
        EXPECT_STREQ(e.what(), "Not implemented");
    }
}

TEST_F(Grx3dView, AxisSizeStaysWithinItsRangeAndCoordinatesRoundTrip)
{
    AddHillObject("hill");
    auto view = NewView();
    view->OnGui3ChangeAxisSize(-1e9);
    EXPECT_EQ(view->AxisSize, 1000);
    view->OnGui3ChangeAxisSize(1e9);
    EXPECT_EQ(view->AxisSize, 2000);
    view->OnGui3ChangeAxisSize(std::nan(""));
    EXPECT_EQ(view->AxisSize, 2000);
    view->SetCurrentT3dObjectIndex(0);
    const TT3dObject& o = *view->CurrentT3dObject();
    // The box starts at (1000, 2000, P1.Z); the fraction of P1.Z rides on
    // the elevation.
    EXPECT_EQ(view->WorldOffset.X, 1000);
    EXPECT_EQ(view->WorldOffset.Z, 2000);
    EXPECT_EQ(view->WorldOffset.Y, o.BoundingBox.P1.Z);
    const double frac = o.BoundingBox.P1.Z - std::trunc(o.BoundingBox.P1.Z);
    EXPECT_DOUBLE_EQ(view->ElevationSum(), 128 + frac);
    EXPECT_DOUBLE_EQ(view->AxisElevation, std::trunc(o.BoundingBox.P1.Z) - 128);
    const vcTVector3 p = vcVector3(1012.5, 2033.25, 61.75);
    const vcTVector3 s = view->HalToT3d(p);
    EXPECT_DOUBLE_EQ(s.X, 12.5);
    EXPECT_DOUBLE_EQ(s.Z, 33.25);
    EXPECT_DOUBLE_EQ(s.Y, 61.75 - o.BoundingBox.P1.Z + view->ElevationSum());
    const vcTVector3 back = view->T3dToHal(s);
    EXPECT_DOUBLE_EQ(back.X, p.X);
    EXPECT_DOUBLE_EQ(back.Y, p.Y);
    EXPECT_NEAR(back.Z, p.Z, 1e-12);
    // The cameras follow the frame.
    EXPECT_EQ(view->Cameras[0]->AsFree.Offset.X, 1000);
    EXPECT_EQ(view->Cameras[0]->AsFree.MinHeight, view->ElevationSum());
}

TEST_F(Grx3dView, PickingAnswersGridOrWorldAndTheNearerWins)
{
    TT3dObject& o = AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    const double top = view->HalToT3d(vcVector3(1120, 2110, 80)).Y;
    // Straight down onto the hill's top: the terrain lies above the grid.
    TGrx3dHit h = view->DoPicking(-1, -1, vcVector3(120, 1000, 110), vcVector3(0, -1, 0));
    EXPECT_EQ(h.Tag, hcWorld);
    EXPECT_EQ(h.AsWorld.ItemClass, T3dClassTerrain);
    EXPECT_NEAR(h.P.Y, top, 0.5);
    EXPECT_EQ(T3dDebug().HitTag, "World");
    // Down beside the terrain: only the ground grid.
    h = view->DoPicking(-1, -1, vcVector3(-500, 1000, -500), vcVector3(0, -1, 0));
    EXPECT_EQ(h.Tag, hcGrid);
    EXPECT_NEAR(h.T, 1000, 1e-9);
    EXPECT_NEAR(h.P.Y, 0, 1e-9);
    // Parallel to the ground and above the hill: nothing, P not set.
    h = view->DoPicking(-1, -1, vcVector3(-500, 5000, 50), vcVector3(1, 0, 0));
    EXPECT_EQ(h.Tag, hcNone);
    EXPECT_EQ(h.P.X, 0);
    EXPECT_EQ(h.P.Y, 0);
    // Looking up from below the grid at the hill: the grid is nearer.
    h = view->DoPicking(-1, -1, vcVector3(120, -10, 110), vcVector3(0, 1, 0));
    EXPECT_EQ(h.Tag, hcGrid);
    EXPECT_NEAR(h.T, 10, 1e-9);
    // Looking away from the ground: the grid behind the origin counts not.
    h = view->DoPicking(-1, -1, vcVector3(-500, 10, -500), vcVector3(0, 1, 0));
    EXPECT_EQ(h.Tag, hcNone);
    // The scene object hidden: the grid.
    view->ViewSettings->T3dObject = false;
    h = view->DoPicking(-1, -1, vcVector3(120, 1000, 110), vcVector3(0, -1, 0));
    EXPECT_EQ(h.Tag, hcGrid);
    THitRecord r;
    EXPECT_TRUE(view->DoPicking(-1, -1, vcVector3(120, 1000, 110), vcVector3(0, -1, 0), r));
    EXPECT_EQ(r.Tag, hcGrid);
    (void)o;
}

TEST_F(Grx3dView, HintTextsAreWrappedAndSectionNamesEscaped)
{
    EXPECT_EQ(WrapHintText("A"), "{Bc0St3T1|[<|A>]}");
    EXPECT_EQ(WrapHintText("{B|x}"), "{B|x}");
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(200, 100);
    vcSetContext(view->ContextD.get());
    view->GetViewPanelPlacement();
    view->PanelsS[0]->Camera->SetViewport(4, 4, 192, 92);
    view->CurrentHits.Tag = hcWorld;
    view->CurrentHits.AsWorld.ItemClass = T3dClassRoad;
    std::string name = "Κλάδος >A) 2";
    view->RoadHint = [&](const TGrx3dHit&, const vcTVector3&, const vcTVector3&, THint& Hint) {
        Hint.Text = name;
        Hint.Position.World = vcVector3(10, 20, 30);
        return true;
    };
    std::string hint;
    ASSERT_TRUE(view->GetHint(50, 50, hint));
    EXPECT_EQ(hint, "{Bc0St3T1|[<|Κλάδος />A/) 2>]}");
    EXPECT_EQ(hint, HintSingleText(name));
    // A hint at a world point is projected by the camera under the pointer.
    THint h;
    ASSERT_TRUE(view->GetHint(50, 50, h));
    EXPECT_EQ(h.Camera, view->PanelsS[0]->Camera);
    name = "{Bc0|[<|own>]}";
    ASSERT_TRUE(view->GetHint(50, 50, hint));
    EXPECT_EQ(hint, name);
    // No hint while an input action runs, nor outside every panel.
    view->InputActive = [] { return true; };
    EXPECT_FALSE(view->GetHint(50, 50, hint));
    view->InputActive = nullptr;
    view->GetT3dObjectViewSettings()->ViewMode = vmSplitVertical;
    view->GetViewPanelPlacement();
    EXPECT_FALSE(view->GetHint(500, 50, hint));
    view->GetT3dObjectViewSettings()->ViewMode = vmSingle;
    view->GetViewPanelPlacement();
    // A terrain hit makes no hint.
    view->CurrentHits.AsWorld.ItemClass = T3dClassTerrain;
    EXPECT_FALSE(view->GetHint(50, 50, hint));
}

TEST_F(Grx3dView, ViewBlockRoundTripsAndKeepsTheVideoStatesBytes)
{
    AddHillObject("a");
    TT3dObject& b = AddHillObject("b");
    auto view = NewView();
    view->SetCurrentT3dObjectId(b.Id);
    view->Elevation = 64.5;
    view->WorkspaceVisible = true;
    view->FUseSoftware = false;
    view->ViewSettings->Grid = false;
    view->GetT3dObjectViewSettings()->ViewMode = vmInset;
    view->VideoStatesBytes = {1, 2, 3, 250};
    SaveViews({{view.get(), "Grx3"}});
    auto loaded = NewView();
    LoadView(*loaded, "Grx3");
    EXPECT_EQ(loaded->Elevation, 64.5);
    EXPECT_TRUE(loaded->WorkspaceVisible);
    EXPECT_FALSE(loaded->FUseSoftware);
    EXPECT_FALSE(loaded->ViewSettings->Grid);
    EXPECT_EQ(loaded->CurrentT3dObject(), &b);
    EXPECT_EQ(loaded->GetT3dObjectViewSettings()->ViewMode, vmInset);
    EXPECT_EQ(loaded->VideoStatesBytes, (std::vector<uint8_t>{1, 2, 3, 250}));
    // The object stored as current is gone: the first one.
    Scene.RemoveT3dObject(&b);
    auto third = NewView();
    LoadView(*third, "Grx3");
    EXPECT_EQ(third->CurrentT3dObjectIndex(), 0);
    // No block: the defaults.
    auto fourth = NewView();
    LoadView(*fourth, "Grx9");
    EXPECT_EQ(fourth->Elevation, 128);
    EXPECT_TRUE(fourth->FUseSoftware);
}

TEST_F(Grx3dView, EachViewKeepsItsOwnTerrainSettings)
{
    AddHillObject("hill");
    auto a = NewView(), b = NewView();
    a->GetT3dObjectViewSettings(0)->Terrain->TriangleEdges = false;
    b->GetT3dObjectViewSettings(0)->Terrain->TriangleEdges = true;
    b->GetT3dObjectViewSettings(0)->Terrain->Contours = false;
    SaveViews({{a.get(), "Grx0"}, {b.get(), "Grx1"}});
    auto a2 = NewView(), b2 = NewView();
    LoadView(*a2, "Grx0");
    LoadView(*b2, "Grx1");
    EXPECT_FALSE(a2->GetT3dObjectViewSettings(0)->Terrain->TriangleEdges);
    EXPECT_TRUE(a2->GetT3dObjectViewSettings(0)->Terrain->Contours);
    EXPECT_TRUE(b2->GetT3dObjectViewSettings(0)->Terrain->TriangleEdges);
    EXPECT_FALSE(b2->GetT3dObjectViewSettings(0)->Terrain->Contours);
    // A file with only the shared block (as older files are): every view
    // takes it.
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream st = TRecordStream::CreateNew(*container, T3dTerrainSettingsBlockName);
        b->SaveTerrainSettings(st);
        st.Close();
        container->Close();
    }
    auto c = NewView();
    LoadView(*c, "Grx0");
    EXPECT_FALSE(c->GetT3dObjectViewSettings(0)->Terrain->Contours);
}

TEST_F(Grx3dView, DrawAsksTheRoadPassesOnlyForObjectsWithRoads)
{
    AddHillObject("hill");
    auto view = NewView();
    TRecordingRoadPasses passes;
    view->RoadPasses = &passes;
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(64, 48);
    vcSetContext(view->ContextD.get());
    view->ZoomExtents();
    view->Changed = true;
    view->Draw();
    EXPECT_TRUE(passes.Log.empty());
    EXPECT_TRUE(view->ShadowsReq);
    EXPECT_TRUE(view->WorldDepthBufferReq());
}

TEST_F(Grx3dView, OverlayDrawsNothingWhenTheBorderFillsTheWindow)
{
    auto view = NewView();
    view->CreateDemonstrationContext(8, 40);
    vcSetContext(view->ContextD.get());
    view->ContextD->Surface->Fill(0x12345678u, 1);
    view->OverlayS.Border = 4;
    view->OverlayS.Render(view->OverlayLayout());
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(view->ContextD->Surface->GetPixel(x, y), 0x12345678u) << x << " " << y;
    EXPECT_EQ(view->OverlayS.Width, 8);
}

TEST_F(Grx3dView, OverlayShowsFramesPerSecondOnlyInRealTimeAndNotWhileRecording)
{
    auto view = NewView();
    view->CreateDemonstrationContext(400, 200);
    vcSetContext(view->ContextD.get());
    vcTSurface& s = *view->ContextD->Surface;
    // The read-out's corner: (W - 2B - 224, H - 2B - 40) in the inner area.
    auto drawnInCorner = [&] {
        s.Fill(0, 1);
        view->OverlayS.Border = 4;
        view->OverlayS.Render(view->OverlayLayout());
        int32_t n = 0;
        for (int32_t y = 200 - 40 - 4; y < 200 - 4; ++y)
            for (int32_t x = 400 - 224 - 4; x < 400 - 8; ++x)
                n += s.GetPixel(x, y) != 0;
        return n;
    };
    EXPECT_EQ(drawnInCorner(), 0);
    view->ContextD->RealTime = true;
    view->ContextD->FramesPerSecond = 59.5;
    EXPECT_GT(drawnInCorner(), 50);
    T3dSwitches().FramesPerSecond = false;
    EXPECT_EQ(drawnInCorner(), 0);
    T3dSwitches().FramesPerSecond = true;
    view->Recording = true;
    EXPECT_EQ(drawnInCorner(), 0);
}

TEST_F(Grx3dView, RecordingPutsTheObjectCamerasAndFocusBack)
{
    AddHillObject("a");
    TT3dObject& b = AddHillObject("b");
    auto view = NewView();
    view->SetCurrentT3dObjectId(b.Id);
    view->GetT3dObjectViewSettings()->ViewMode = vmSplitVertical;
    view->Cameras[1]->SetFocus();
    view->Cameras[0]->AsFree.Initialized = true;
    view->Cameras[0]->AsFree.Position = vcVector3(1, 2, 3);
    view->RecordingBegin();
    EXPECT_TRUE(view->Recording);
    // A video moves the camera, the layout and the object.
    view->Cameras[0]->AsFree.Position = vcVector3(9, 9, 9);
    view->GetT3dObjectViewSettings()->ViewMode = vmSingle;
    view->SetCurrentT3dObjectIndex(0);
    view->RecordingEnd();
    EXPECT_FALSE(view->Recording);
    EXPECT_EQ(view->CurrentT3dObject(), &b);
    EXPECT_EQ(view->GetT3dObjectViewSettings()->ViewMode, vmSplitVertical);
    EXPECT_EQ(view->Cameras[0]->AsFree.Position.X, 1);
    EXPECT_EQ(view->Cameras[0]->AsFree.Position.Z, 3);
    EXPECT_EQ(view->FocusCamera(), view->Cameras[1]);
    // An end without a beginning only leaves recording.
    view->RecordingEnd();
    EXPECT_EQ(view->CurrentT3dObject(), &b);
    // A switch exchanges the view with the kept one, twice gives it back.
    view->RecordingBegin();
    view->SetCurrentT3dObjectIndex(0);
    view->Cameras[0]->AsFree.Position = vcVector3(7, 7, 7);
    view->RecordingSwitch();
    EXPECT_FALSE(view->Recording);
    EXPECT_EQ(view->CurrentT3dObject(), &b);
    EXPECT_EQ(view->Cameras[0]->AsFree.Position.X, 1);
    view->RecordingSwitch();
    EXPECT_TRUE(view->Recording);
    EXPECT_EQ(view->CurrentT3dObjectIndex(), 0);
    EXPECT_EQ(view->Cameras[0]->AsFree.Position.X, 7);
    view->RecordingEnd();
    EXPECT_EQ(view->CurrentT3dObject(), &b);
}

TEST_F(Grx3dView, RecordingSurfaceCarriesTheDisplayGamma)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(80, 60);
    vcSetContext(view->ContextD.get());
    view->ZoomExtents();
    ASSERT_EQ(view->GetRecordingSurface(), nullptr);
    const bool saved = SoftwareRenderingOnly;
    SoftwareRenderingOnly = true;
    view->ContextW.reset();
    view->CreateRecordingContext();
    SoftwareRenderingOnly = saved;
    ASSERT_NE(view->ContextR, nullptr);
    std::unique_ptr<vcTSurface> s = view->GetRecordingSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 80);
    EXPECT_FALSE(view->Recording);
    // The frame is black while recording; every other pixel comes out
    // through the display gamma 1 / 2.2, opaque.
    EXPECT_EQ(s->GetPixel(2, 30), 0xFF000000u);
    int32_t checked = 0;
    for (int32_t y = 4; y < 56; ++y)
        for (int32_t x = 4; x < 76; ++x) {
            const uint32_t drawn = view->ContextR->Surface->GetPixel(x, y);
            const int32_t g = int32_t((drawn >> 8) & 0xFF);
            if (g == 0 || g == 255)
                continue;
            const int32_t expected = int32_t(std::lround(255 * std::pow(g / 255.0, 1 / 2.2)));
            const uint32_t p = s->GetPixel(x, y);
            EXPECT_EQ(p >> 24, 255u);
            EXPECT_NEAR(int32_t((p >> 8) & 0xFF), expected, 1) << x << " " << y;
            ++checked;
        }
    EXPECT_GT(checked, 20);
}

TEST_F(Grx3dView, EditingFeedbackDrawsOverTheCachedWorldOnly)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(64, 48);
    vcSetContext(view->ContextD.get());
    view->ZoomExtents();
    int32_t feedback = 0;
    view->OnCachedDraw = [&](TGrx3d&) { ++feedback; };
    // The editing action switches caching on once the editor is up.
    view->Draw();
    view->CachingOn();
    view->Changed = true;
    view->Draw();
    EXPECT_EQ(view->WorldCaching, TWorldCaching::wcOn);
    EXPECT_EQ(feedback, 0);
    const uint32_t world = view->ContextD->Surface->GetPixel(2, 20);
    // A preview change: the cached world comes back and the feedback is
    // drawn over it, the world is not drawn again.
    view->ContextD->Surface->Fill(0x11223344u, 1, 0, 0, 64, 48);
    view->PreChanged = true;
    view->Draw();
    EXPECT_EQ(feedback, 1);
    EXPECT_FALSE(view->PreChanged);
    EXPECT_EQ(view->ContextD->Surface->GetPixel(2, 20), world);
    view->Draw();
    EXPECT_EQ(feedback, 1);
    view->CachingOff();
}

TEST_F(Grx3dView, SelectionBoxIsHighlightedOnTheShownTerrainOnly)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(160, 120);
    vcSetContext(view->ContextD.get());
    view->ZoomExtents();
    view->Changed = true;
    view->Draw();
    std::vector<uint32_t> plain;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            plain.push_back(view->ContextD->Surface->GetPixel(x, y));
    view->SelectBox = vcVector3(60, 0, 50);
    view->SelectBox2 = vcVector3(150, 0, 160);
    view->SelectBoxVisible = true;
    view->BuildSelectionHighlight();
    EXPECT_FALSE(SelectionHighlight().Triangles.empty());
    EXPECT_FALSE(SelectionHighlight().Segments.empty());
    view->Changed = true;
    view->Draw();
    int32_t changed = 0;
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            changed += view->ContextD->Surface->GetPixel(x, y) != plain[size_t(y) * 160 + size_t(x)];
    EXPECT_GT(changed, 50);
    // The terrain hidden: no highlight.
    view->GetT3dObjectViewSettings()->Terrain->Visible = false;
    view->BuildSelectionHighlight();
    EXPECT_TRUE(SelectionHighlight().Triangles.empty());
    ClearSelectionHighlight();
}

// ---- golden frames ----

class Grx3dFrames : public Grx3dView {
protected:
    void SetUp() override
    {
        Grx3dView::SetUp();
        InitializeStartupTextures(2.2);
    }
    void TearDown() override
    {
        FreeStartupTextures();
        Grx3dView::TearDown();
    }
    // A frame (1024 x 768 unless told) of the hill in the mode, both
    // cameras framing it, the second one from the other side.
    std::unique_ptr<TGrx3d> Frame(TT3dViewMode Mode, TGrxRenderingMode Look = TGrxRenderingMode::rmDefault,
                                  int32_t Width = 1024, int32_t Height = 768)
    {
        if (Scene.Count() == 0)
            AddHillObject("hill");
        auto view = NewView();
        view->SetCurrentT3dObjectIndex(0);
        view->GetT3dObjectViewSettings()->ViewMode = Mode;
        view->RenderingMode = Look;
        T3dSwitches().InsetPosition = 0;
        view->CreateDemonstrationContext(Width, Height);
        vcSetContext(view->ContextD.get());
        view->GetViewPanelPlacement();
        for (TCamera* c : view->Cameras) {
            c->SetViewport(0, 0, 512, 384);
            c->ZoomExtents();
        }
        view->Cameras[1]->AsFree.Rotate(0.2, 2.5, view->Cameras[1]->AsFree.Position);
        view->Changed = true;
        view->Draw();
        return view;
    }
};

TEST_F(Grx3dFrames, SoftwareFramesOfTheFourLayouts)
{
    const std::pair<TT3dViewMode, const char*> layouts[] = {{vmSingle, "grx3d_software_single"},
                                                            {vmSplitVertical, "grx3d_software_split_vertical"},
                                                            {vmSplitHorizontal, "grx3d_software_split_horizontal"},
                                                            {vmInset, "grx3d_software_inset"}};
    for (const auto& [mode, name] : layouts) {
        auto view = Frame(mode);
        EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, name)) << name;
    }
}

TEST_F(Grx3dFrames, SoftwareFramesOnPaperAndHatched)
{
    auto paper = Frame(vmSingle, TGrxRenderingMode::rmDefaultOnPaper, 512, 384);
    EXPECT_TRUE(MatchesGolden(*paper->ContextD->Surface, "grx3d_software_paper"));
    auto hatched = Frame(vmSingle, TGrxRenderingMode::rmHatchedSketch, 512, 384);
    EXPECT_EQ(hatched->RenderingPass, 1);
    // The sketch's passes leave the settings as they were.
    EXPECT_EQ(hatched->ViewSettings->TerrainShading->Triangles.Source, TTerrainSetShadingColorSource::csColor);
    EXPECT_TRUE(hatched->GetT3dObjectViewSettings()->Terrain->TriangleEdges);
    EXPECT_TRUE(hatched->GetT3dObjectViewSettings()->Road.Surfaces);
    EXPECT_TRUE(MatchesGolden(*hatched->ContextD->Surface, "grx3d_software_hatched"));
}

// The 2D matrices of the window's viewport as a frame found them: the
// panels' and the overlay's must not stay for whatever draws next.
struct TMatrixSettings {
    int32_t MatrixMode;
    vcTMatrix3x3 World, Local;
    bool Transformation;
    static TMatrixSettings Current()
    {
        return {vcCurrentState.MatrixMode, vcCurrentState.Matrix[1], vcCurrentState.Matrix[2],
                vcCurrentState.Transformation};
    }
    bool operator==(const TMatrixSettings&) const = default;
};

TEST_F(Grx3dFrames, ASoftwareFrameLeavesTheViewportsMatricesAsTheyWere)
{
    for (TT3dViewMode mode : {vmSingle, vmSplitVertical}) {
        auto view = Frame(mode);
        vcTViewport* viewport = vcGetViewport();
        ASSERT_NE(viewport, nullptr);
        // What the overlay draws in its window may move the matrices as it
        // likes: the overlay keeps them for the frame.
        bool hooked = false;
        view->OverlayS.Hooks.Hints = [&hooked] {
            hooked = true;
            vcSetTransformation(true);
            vcSetMatrixMode(2);
            vcLoadIdentity();
            vcTranslate(40, 30);
        };
        vcSetTransformation(false);
        vcSetMatrixMode(2);
        vcLoadIdentity();
        vcTranslate(7, -3);
        vcSetMatrixMode(1);
        vcLoadIdentity();
        vcScale(2, 2);
        const TMatrixSettings before = TMatrixSettings::Current();
        const int32_t depth = vcGlobalStateStackDepth();
        view->Changed = true;
        view->Draw();
        EXPECT_EQ(vcGlobalStateStackDepth(), depth) << mode;
        EXPECT_EQ(vcGetViewport(), viewport) << mode;
        EXPECT_TRUE(hooked) << mode;
        EXPECT_TRUE(TMatrixSettings::Current() == before) << mode;
        // The viewport's own record, taken when it is left, holds them too.
        vcSetViewport(nullptr);
        vcSetViewport(viewport);
        EXPECT_TRUE(TMatrixSettings::Current() == before) << mode;
    }
}

TEST_F(Grx3dFrames, LoadingScreenWithoutTextShowsTheDots)
{
    auto view = NewView();
    view->CreateDemonstrationContext(400, 160);
    vcSetContext(view->ContextD.get());
    view->DrawLoadingState(3, "");
    EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, "grx3d_loading_empty"));
    // The bar: opaque orange for 128 pixels, then fading.
    const uint32_t start = view->ContextD->Surface->GetPixel(32, 160 - 72);
    EXPECT_EQ(start >> 24, 255u);
    EXPECT_LT(view->ContextD->Surface->GetPixel(300, 160 - 72) >> 24, 255u);
}

// A locked rotation pivot shows as an orange upright arrow whose tip is on
// the pivot, turned towards the eye; none once the lock is released.
TEST_F(Grx3dView, ALockedRotationPivotShowsItsMarkInTheSoftwareFrame)
{
    const vcTVector3 pivot = vcVector3(3, 0, -2), eye = vcVector3(13, 4, -2);
    const vcTMatrix4 m = RotationMarkTransform(pivot, eye);
    // The arrow's tip (the mesh's origin) at the pivot, its face (local z)
    // horizontal towards the eye, upright, stretched twice in height.
    const vcTVector3 tip = vcMatrix4TransformPoint(m, vcVector3(0, 0, 0));
    EXPECT_NEAR(vcVector3Length(vcVector3Subtract(tip, pivot)), 0, 1e-12);
    const vcTVector3 face = vcVector3Subtract(vcMatrix4TransformPoint(m, vcVector3(0, 0, 1)), tip);
    EXPECT_NEAR(face.X, 1, 1e-12);
    EXPECT_NEAR(face.Y, 0, 1e-12);
    const vcTVector3 up = vcVector3Subtract(vcMatrix4TransformPoint(m, vcVector3(0, 1, 0)), tip);
    EXPECT_NEAR(up.Y, 2, 1e-12);

    AddHillObject("hill");
    auto view = NewView();
    // The gadgets and panels would lie over the mark in so small a view.
    view->ViewSettings->Gui = false;
    view->SetCurrentT3dObjectIndex(0);
    view->CreateDemonstrationContext(256, 192);
    vcSetContext(view->ContextD.get());
    view->GetViewPanelPlacement();
    TCamera& camera = *view->Cameras[0];
    camera.SetViewport(0, 0, 256, 192);
    camera.ZoomExtents();
    view->Changed = true;
    view->Draw();
    ASSERT_NE(MeshArrow, nullptr);
    const std::vector<uint32_t> unlocked = polyra::testing::SurfacePixels(*view->ContextD->Surface);
    // The pivot under the middle of the view.
    vcTVector3 ro, rd;
    ASSERT_TRUE(view->GetRay(128, 96, ro, rd));
    const TGrx3dHit hit = view->DoPicking(128, 96, ro, rd);
    ASSERT_NE(hit.Tag, hcNone);
    // The eye 40 units before the pivot, 15 above it (positions are kept
    // with the camera's offset).
    const vcTVector3 offset = vcVector3Subtract(camera.AsFree.Position, camera.GetWorldPosition());
    camera.AsFree.Position = vcVector3Add(vcVector3Add(hit.P, offset), vcVector3(0, 15, -40));
    camera.AsFree.Normal = vcVector3Normalize(vcVector3(0, -15, 40));
    view->Changed = true;
    view->Draw();
    const std::vector<uint32_t> near = polyra::testing::SurfacePixels(*view->ContextD->Surface);
    camera.Action.RotationLocked = true;
    camera.Action.RotationPivot = hit.P;
    view->Changed = true;
    view->Draw();
    const std::vector<uint32_t> locked = polyra::testing::SurfacePixels(*view->ContextD->Surface);
    int32_t orange = 0;
    for (size_t i = 0; i < locked.size(); ++i) {
        const uint32_t c = locked[i];
        const int32_t r = int32_t(c >> 16 & 255), gr = int32_t(c >> 8 & 255), b = int32_t(c & 255);
        orange += locked[i] != near[i] && r > 150 && gr > 90 && b < 90;
    }
    EXPECT_GT(orange, 20);
    camera.Action.RotationLocked = false;
    view->Changed = true;
    view->Draw();
    EXPECT_EQ(polyra::testing::SurfacePixels(*view->ContextD->Surface), near);
    EXPECT_NE(near, unlocked);
}

// OpenGL frames through the off-screen context of the view (Mesa's
// llvmpipe) with the view's sky, compared with a small tolerance.
// A drawing item at a fixed distance from every ray; the ray it was asked
// about is kept.
class TRayItem : public TGrxItem {
public:
    explicit TRayItem(double ADistance, int32_t AId = 0) : Distance(ADistance), Id(AId) {}
    double Distance;
    int32_t Id;
    vcTVector3 AskedRo{};
    bool GetSelected() const override { return false; }
    void SetSelected(bool) override {}
    double GetmaxX() const override { return 1; }
    double GetmaxY() const override { return 1; }
    double GetminX() const override { return 0; }
    double GetminY() const override { return 0; }
    bool GetLimitsInvalidated() const override { return false; }
    void SetLimitsInvalidated(bool) override {}
    std::string ObjectIdentifier() const override { return "Ray"; }
    double DistFromItem3(const vcTVector3& Ro, const vcTVector3&, TFloatData& Data) override
    {
        AskedRo = Ro;
        Data.Item = Id;
        return Distance;
    }
};

// An item that gives no distance from a ray (the base's answer).
class TNoDistanceItem : public TRayItem {
public:
    TNoDistanceItem() : TRayItem(0) {}
    double DistFromItem3(const vcTVector3& Ro, const vcTVector3& Rd, TFloatData& Data) override
    {
        return TGrxItem::DistFromItem3(Ro, Rd, Data);
    }
};

// The searches along a pick ray take the items within 6, the later of two
// equally near; an item without a distance of its own is never near (its
// -98765 is no distance), nor one that answers NaN; with the drawing hidden
// nothing is found. The ray reaches the items lowered by the elevation.
TEST_F(Grx3dView, TheRaySearchesFindOnlyItemsWithinSixAndNeverOneWithoutADistance)
{
    AddHillObject("hill");
    auto view = NewView();
    view->SetCurrentT3dObjectIndex(0);
    view->ReCalcLimits();
    TNoDistanceItem plain;
    TRayItem far(7, 1), first(3, 2), second(3, 3), edge(6, 4), broken(std::nan(""), 5);
    std::vector<TGrxItem*> items;
    view->DrawingItems = [&items](std::vector<TGrxItem*>& List) { List.insert(List.end(), items.begin(), items.end()); };
    const vcTVector3 ro = vcVector3(10, 50, 10), rd = vcVector3(0, -1, 0);
    TFloatData data;

    items = {&plain, &broken};
    EXPECT_EQ(view->FindItemNear3(ro, rd, data), nullptr) << "no distance is not near";
    EXPECT_TRUE(view->FindItemNearList3(ro, rd).empty());

    items = {&plain, &far, &first, &second, &edge, &broken};
    EXPECT_EQ(view->FindItemNear3(ro, rd, data), &second);
    EXPECT_EQ(data.Item, 3);
    EXPECT_DOUBLE_EQ(first.AskedRo.Y, 50 - view->ElevationSum());
    EXPECT_EQ(view->FindItemNearList3(ro, rd), (std::vector<TGrxItem*>{&first, &second, &edge}));

    view->ViewSettings->Drawing = false;
    EXPECT_EQ(view->FindItemNear3(ro, rd, data), nullptr);
    EXPECT_TRUE(view->FindItemNearList3(ro, rd).empty());
}

class Grx3dOpenGLFrames : public Grx3dView {
protected:
    std::unique_ptr<TGrx3d> Frame(TT3dViewMode Mode)
    {
        if (Scene.Count() == 0)
            AddHillObject("hill");
        auto view = NewView();
        view->FUseSoftware = false;
        view->SetCurrentT3dObjectIndex(0);
        view->GetT3dObjectViewSettings()->ViewMode = Mode;
        T3dSwitches().InsetPosition = 0;
        view->CreateDemonstrationContext(1024, 768);
        vcSetContext(view->ContextD.get());
        view->GetViewPanelPlacement();
        for (TCamera* c : view->Cameras) {
            c->SetViewport(0, 0, 512, 384);
            c->ZoomExtents();
        }
        view->Cameras[1]->AsFree.Rotate(0.2, 2.5, view->Cameras[1]->AsFree.Position);
        view->Changed = true;
        view->Draw();
        return view;
    }
};

TEST_F(Grx3dOpenGLFrames, OpenGLFramesOfTheFourLayouts)
{
    const std::pair<TT3dViewMode, const char*> layouts[] = {{vmSingle, "grx3d_opengl_single"},
                                                            {vmSplitVertical, "grx3d_opengl_split_vertical"},
                                                            {vmSplitHorizontal, "grx3d_opengl_split_horizontal"},
                                                            {vmInset, "grx3d_opengl_inset"}};
    for (const auto& [mode, name] : layouts) {
        auto view = Frame(mode);
        if (view->UseSoftwareOnly)
            GTEST_SKIP() << "no OpenGL off-screen context on this machine";
        EXPECT_EQ(view->ContextD->GraphicsMode, 1);
        EXPECT_TRUE(view->InitializedRendering);
        EXPECT_FALSE(view->InitializedEditor);
        EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
        auto picture = view->ReadPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*picture, name, 8, 0.01)) << name;
    }
}

// Rendering loads the resource packs once for the program: the terrain's
// passes get the grass, dirt and rock textures, the DEM renderer its two
// ground layers and the terrain shaders; a second view loads nothing again.
TEST_F(Grx3dOpenGLFrames, RenderingLoadsTheResourcePacksAndTexturesTheTerrainPasses)
{
    const std::filesystem::path folder = UsePacksFolder("grx3d_resources_");
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    EXPECT_TRUE(RenderResourcesReady);
    for (int32_t p = 0; p < 8; ++p)
        EXPECT_NE(TerrainPassTexture(p), nullptr) << p;
    EXPECT_EQ(TerrainPassTexture(4), TerrainPassTexture(6));
    EXPECT_EQ(TerrainPassTexture(8), nullptr);
    EXPECT_NE(view->TerrainDEMRenderer->TexLayers[0], 0u);
    EXPECT_NE(view->TerrainDEMRenderer->TexLayers[1], 0u);
    EXPECT_FALSE(view->TerrainDEMRenderer->ShaderVertexText.empty());
    EXPECT_EQ(view->TerrainDEMRenderer->ShaderFragmentText, ShaderTerrainFragment);
    auto picture = view->ReadPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*picture, "grx3d_opengl_textured", 8, 0.01));
    std::vector<int32_t> steps;
    auto second = NewView();
    second->FUseSoftware = false;
    second->SetCurrentT3dObjectIndex(0);
    second->CreateDemonstrationContext(64, 48);
    vcSetContext(second->ContextD.get());
    second->Initialize();
    OnResourceProgress = [&](int32_t Step, const std::string&) { steps.push_back(Step); };
    second->InitializedRendering = false;
    second->InitializeRendering();
    EXPECT_EQ(steps, (std::vector<int32_t>{14, 15}));
    second.reset();
    view.reset();
    std::filesystem::remove_all(folder);
}

// The OpenGL loading screen gives back the text settings it changed: the
// viewport does not keep its 8-point text for what draws in it next.
TEST_F(Grx3dOpenGLFrames, TheLoadingScreenLeavesTheViewportsTextSettingsAsTheyWere)
{
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    vcSetTextFontSize(20);
    view->DrawLoadingState(3, "Textures");
    EXPECT_EQ(vcGetTextFontSize(), 20);
    vcSetViewport(vcGetViewport());  // left and made current again
    EXPECT_EQ(vcGetTextFontSize(), 20);
}

// The OpenGL back end shows the locked pivot's mark too, on the raised scene.
TEST_F(Grx3dOpenGLFrames, ALockedRotationPivotShowsItsMarkInTheOpenGLFrame)
{
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    TCamera& camera = *view->Cameras[0];
    vcTVector3 ro, rd;
    ASSERT_TRUE(view->GetRay(256, 192, ro, rd));
    const TGrx3dHit hit = view->DoPicking(256, 192, ro, rd);
    ASSERT_NE(hit.Tag, hcNone);
    const vcTVector3 offset = vcVector3Subtract(camera.AsFree.Position, camera.GetWorldPosition());
    camera.AsFree.Position = vcVector3Add(vcVector3Add(hit.P, offset), vcVector3(0, 15, -40));
    camera.AsFree.Normal = vcVector3Normalize(vcVector3(0, -15, 40));
    const auto frame = [&] {
        view->Changed = true;
        view->Draw();
        return polyra::testing::SurfacePixels(*view->ReadPicture());
    };
    const std::vector<uint32_t> plain = frame();
    camera.Action.RotationLocked = true;
    camera.Action.RotationPivot = hit.P;
    const std::vector<uint32_t> marked = frame();
    int32_t orange = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
        const uint32_t c = marked[i];
        const int32_t r = int32_t(c >> 16 & 255), g = int32_t(c >> 8 & 255), b = int32_t(c & 255);
        orange += marked[i] != plain[i] && r > g + 20 && g > b + 20;
    }
    EXPECT_GT(orange, 20);
    camera.Action.RotationLocked = false;
    EXPECT_EQ(frame(), plain);
}

// A shown hint draws in the OpenGL frame too: box, text, lines and
// border over the scene, and a cell read with "~" drawn by its item into a
// surface of its own that shows through the hints' shared texture. Bad
// mark-up draws no box there either.
TEST_F(Grx3dOpenGLFrames, AShownHintDrawsInTheOpenGLFrameWithItsCustomCellThroughTheSharedTexture)
{
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    const auto frame = [&] {
        view->Changed = true;
        view->Draw();
        return view->ReadPicture();
    };
    const std::vector<uint32_t> plain = polyra::testing::SurfacePixels(*frame());
    THints& hints = *view->Hints;
    int32_t calls = 0;
    bool software = true, texture = false, surface = false;
    hints.Hint.Position.Transformed = true;
    hints.Hint.Position.Viewport = vcVector2i(200, 150);
    hints.Hint.Text = "{At1St3|[<|Station 0+120.00>][H60|<W200~7>]}";
    hints.Hint.OnCustomDraw = [&](void*, THintLayoutCell* Cell, bool Software) {
        ++calls;
        software = Software;
        texture = Cell->Texture;
        surface = Cell->Surface != nullptr && Cell->Viewport != nullptr;
        // The item's picture: a red band in the cell's upper half.
        vcSetColor4f(1, 0, 0, 1);
        vcRectangleFilled(Cell->Rect.X1, Cell->Rect.Y1, Cell->Rect.X2 + 1, (Cell->Rect.Y1 + Cell->Rect.Y2) / 2);
    };
    hints.SetState(hsShown);
    auto shown = frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(software);
    EXPECT_TRUE(texture);
    EXPECT_TRUE(surface);
    EXPECT_NE(hints.Texture.TexId, 0u);
    EXPECT_EQ(hints.Texture.Mode, tmOpenGL);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*shown, "grx3d_opengl_hint", 8, 0.01));

    hints.Hint.Text = "{[]}";
    EXPECT_EQ(polyra::testing::SurfacePixels(*frame()), plain);
}

// A road model with one sight-distance marker and nothing else.
class TSightRoad : public TT3dRoadModel {
public:
    TT3dSightMarker Marker;
    int32_t RoadSetId() const override { return 1; }
    int32_t RoadHorBuild() const override { return 0; }
    int32_t RoadSecBuild() const override { return 0; }
    void Update1() override {}
    void Update2() override {}
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
    void InvalidateStreams() override {}
    void TransformHalCoordinates(const TT3dObject&) override {}
    bool GetBoundingBox(vcTAxisAlignedBox3&) const override { return false; }
    int32_t TriangleCount() const override { return 0; }
    std::array<int32_t, 3> Triangle(int32_t) const override { return {0, 0, 0}; }
    vcTVector3 T3dVertex(int32_t) const override { return {}; }
    vcTVector2 CSectionVertex(int32_t) const override { return {}; }
    int32_t FrameCount() const override { return 0; }
    TT3dRoadFrame GetFrame(double) const override { return {}; }
    bool MarkerValid(int32_t) const override { return false; }
    vcTMatrix4 MarkerTransform(int32_t) const override { return vcMatrix4Identity(); }
    bool GetPositionOfPoint(const vcTVector3&, const vcTVector3&, double&) const override { return false; }
    bool SightMarker(int32_t Side, TT3dSightMarker& M) const override
    {
        if (Side != 0)
            return false;
        M = Marker;
        return true;
    }
};

// A placed marker from which the road is seen to an obstacle gets two
// callouts in the OpenGL frame: the distance at the obstacle and the
// station at the marker; a marker that sees no obstacle gets none.
TEST_F(Grx3dOpenGLFrames, AMarkerThatSeesItsObstacleIsLabelledWithTheDistanceAndItsStation)
{
    TT3dObject& object = AddHillObject("hill");
    if (!object.CSectionListSet)
        object.CSectionListSet = std::make_unique<TT3dRoadSet>();
    auto road = std::make_unique<TSightRoad>();
    TSightRoad& sight = *road;
    object.CSectionListSet->CSectionLists.push_back(std::move(road));
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    vcTVector3 ro, rd;
    ASSERT_TRUE(view->GetRay(256, 192, ro, rd));
    const TGrx3dHit hit = view->DoPicking(256, 192, ro, rd);
    ASSERT_NE(hit.Tag, hcNone);
    const vcTVector3 at = vcVector3(hit.P.X, hit.P.Y - view->ElevationSum(), hit.P.Z);
    sight.Marker.Transform = vcMatrix4TranslationV(at);
    sight.Marker.ObstacleTransform = vcMatrix4TranslationV(vcVector3Add(at, vcVector3(300, 0, 0)));
    sight.Marker.Position = 1234.56;
    sight.Marker.ObstacleDistance = 87.25;
    const auto frame = [&] {
        view->Changed = true;
        view->Draw();
        return view->ReadPicture();
    };
    const std::vector<uint32_t> plain = polyra::testing::SurfacePixels(*frame());
    sight.Marker.ObstacleVisible = true;
    auto labelled = frame();
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*labelled, "grx3d_opengl_sight_labels", 8, 0.01));
    EXPECT_NE(polyra::testing::SurfacePixels(*labelled), plain);
    sight.Marker.ObstacleVisible = false;
    EXPECT_EQ(polyra::testing::SurfacePixels(*frame()), plain);
}

TEST_F(Grx3dOpenGLFrames, OpenGLBordersVanishInDemonstrationAndTheSunCountsClearRays)
{
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    EXPECT_EQ(view->PanelsH[0]->Border, 4);
    view->TGrx::Demonstration = true;
    view->GetViewPanelPlacement();
    EXPECT_EQ(view->PanelsH[0]->Border, 0);
    EXPECT_EQ(view->OverlayH.Border, 0);
    EXPECT_EQ(view->PanelsS[0]->Border, 4);
    // The sun's share of clear rays, counted over 49.
    ASSERT_NE(view->Sky->Sun, nullptr);
    const double v = view->PanelsH[0]->GetCelestialBodyVisibility(*view->Sky->Sun);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
    EXPECT_NEAR(v * 49, std::round(v * 49), 1e-9);
}

TEST_F(Grx3dOpenGLFrames, RasterTerrainModeDrawsThroughTheDEMRenderer)
{
    TT3dObject& o = AddHillObject("hill");
    o.Terrain->DEM = std::make_unique<TTerrainDEM>();
    TTerrainDEM& dem = *o.Terrain->DEM;
    ASSERT_TRUE(dem.SetSize(65));
    dem.VerticalScale = 100;
    for (int32_t r = 0; r < 65; ++r)
        for (int32_t c = 0; c < 65; ++c) {
            dem.Vertex(c, r).Height = 0.3 + 0.2 * std::sin(c * 0.2) * std::cos(r * 0.15);
            dem.Vertex(c, r).Textures[0] = 1;
        }
    dem.CalculateNormals();
    dem.GeneratePatches();
    dem.GenerateArrays();
    T3dSwitches().TerrainMode = 1;
    auto view = Frame(vmSingle);
    if (view->UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    EXPECT_EQ(view->TerrainDEMRenderer->Terrain, &dem);
    EXPECT_GT(view->TerrainDEMRenderer->Info.PatchCount, 0);
    // The raster's far distance is the camera's while it draws, and 20 km after.
    EXPECT_EQ(view->Cameras[0]->FarZ, 20000);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    // Another terrain mode draws no terrain.
    T3dSwitches().TerrainMode = 2;
    view->TerrainDEMRenderer->Info = {};
    view->Changed = true;
    view->Draw();
    EXPECT_EQ(view->TerrainDEMRenderer->Info.PatchCount, 0);
}

}  // namespace
}  // namespace vialtro
