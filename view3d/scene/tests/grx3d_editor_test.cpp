// The editing aids of a 3D view: the three in-view panels with their guide
// buttons that show and hide the gadgets, the gadgets picked, focused and
// dragged through the window's input manager, the focus grace ended by the
// window's timer, and a golden frame with every gadget and panel.
#include "view3d/scene/grx3d_editor.h"

#include "drawing_test_support.h"

#include "core/program_globals.h"
#include "core/translate.h"
#include "engine/mesh_generators.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/scene/grx3d.h"
#include "view3d/resources/common_resources.h"
#include "visuals/gui2_controls.h"
#include "visuals/hint_markup.h"
#include "visuals/startup_textures.h"
#include "visuals/view_icons.h"
#include "../../../terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;
using enum TGui2ButtonState;

// The scene's project: one terrain, no roads.
class TOneTerrainHost final : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return Terrains.Terrains.front().get(); }
    std::string RoadSetName(int32_t) override { return "-"; }
    bool IsRoadReadyFor3D(int32_t, std::string& Why) override
    {
        Why = "no roads";
        return false;
    }
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t, const TT3dObject&) override { return {}; }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        return {};
    }
    void RegisterT3dObject(TT3dObject&) override {}
    void UnregisterT3dObject(TT3dObject&) override {}
};

uint32_t Now = 0;
uint32_t FakeTick() { return Now; }

// A view of a 240 m inclined plane, 1024 x 768, its first camera framing it.
class Grx3dEditor : public ::testing::Test {
protected:
    TOneTerrainHost Host;
    std::unique_ptr<TVialtro3d> Scene;
    std::unique_ptr<TGrx3d> View;
    TInputManager Input;
    double Quality = vcMeshCurveQuality();
    TGui2TickSource SavedTick = nullptr;

    void SetUp() override
    {
        BuildGammaTable();
        InitializeStartupTextures(2.2);
        SavedTick = SetGui2TickSource(&FakeTick);
        Now = 0xFFFFFF00u;  // the grace runs across the wrap of the tick
        Host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&Host.Terrains));
        TTerrain& t = *Host.Terrains.Terrains.back();
        t.Id = 1;
        t.CurrentLayer = t.NewLayer();
        terrain_test::PlaneGrid(t, 25);
        Scene = std::make_unique<TVialtro3d>(Host);
        Scene->AddTerrain(t);
        View = std::make_unique<TGrx3d>(nullptr, *Scene);
        View->ViewSettings->TerrainShading->Triangles.Source = TTerrainSetShadingColorSource::csColor;
    }
    void TearDown() override
    {
        View.reset();
        Scene.reset();
        FreeLoadedResources();
        FinalizeViewIcons();
        vcSetMeshCurveQuality(Quality);
        SetGui2TickSource(SavedTick);
        FreeStartupTextures();
        vcSetContext(nullptr);
    }
    // The first frame: the editor is made and registered with the input.
    TGrx3dEditor& Open()
    {
        View->SetCurrentT3dObjectIndex(0);
        View->CreateDemonstrationContext(1024, 768);
        vcSetContext(View->ContextD.get());
        View->GetViewPanelPlacement();
        View->Cameras[0]->SetViewport(0, 0, 1024, 768);
        View->Cameras[0]->ZoomExtents();
        View->RegisterEditorInput(&Input);
        Draw();
        EXPECT_NE(View->Editor, nullptr);
        return *View->Editor;
    }
    void Draw()
    {
        View->Changed = true;
        View->Draw();
    }
    // A left click at a client point through the input manager.
    bool Click(int32_t X, int32_t Y)
    {
        TShiftState left;
        left.Include(ssLeft);
        bool down = false, up = false;
        Input.MouseDown(TMouseButton::mbLeft, left, X, Y, down);
        Input.MouseUp(TMouseButton::mbLeft, {}, X, Y, up);
        return down && up;
    }
    // The client point of the middle of a panel's control, or of one of
    // the buttons of a button panel.
    vcTVector2i At(const TGui2Control& C, const TGui2PanelButton* B = nullptr) const
    {
        const int32_t b = View->OverlayS.Border;
        vcTVector2i p = vcVector2i(C.Owner->Position.X + C.Position.X + b, C.Owner->Position.Y + C.Position.Y + b);
        if (B)
            return vcVector2i(p.X + B->Position.X + B->Size.X / 2, p.Y + B->Position.Y + B->Size.Y / 2);
        return vcVector2i(p.X + C.Size.X / 2, p.Y + C.Size.Y / 2);
    }
    TGui3Object* Focused() const { return View->Editor->Gui3ObjectManager->Gui3Object; }
};

TEST_F(Grx3dEditor, GuideButtonsStartUpWhateverTheSettingsAndEachShowsOrHidesItsGadget)
{
    View->ViewSettings->Gui3.Compass = false;
    View->ViewSettings->Gui3.Legend = false;
    TGrx3dEditor& e = Open();
    EXPECT_FALSE(e.Gui3Compass->Visible);
    EXPECT_FALSE(e.Gui3Legend->Visible);
    EXPECT_TRUE(e.Gui3AxisSystem->Visible);
    TGui2CheckButtonPanel* guides = SpacePanelGuides(*e.SpacePanel);
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->Buttons.size(), 5u);
    for (const auto& b : guides->Buttons)
        EXPECT_EQ(b->State, bsUp);
    for (int32_t k = 0; k < EditorGuideCount; ++k) {
        TGui2PanelButton& button = *guides->Buttons[size_t(k)];
        TGui3Object& gadget = *e.Gadget(TEditorGuide(k));
        const vcTVector2i p = At(*guides, &button);
        ASSERT_TRUE(Click(p.X, p.Y)) << k;
        EXPECT_EQ(button.State, bsDown) << k;
        EXPECT_TRUE(gadget.Visible) << "checked, guide " << k;
        ASSERT_TRUE(Click(p.X, p.Y)) << k;
        EXPECT_EQ(button.State, bsUp) << k;
        EXPECT_FALSE(gadget.Visible) << "unchecked, guide " << k;
    }
    // A hidden gadget is not drawn: a frame without them all differs from
    // one with them.
    Draw();
    const std::vector<uint32_t> none = polyra::testing::SurfacePixels(*View->ContextD->Surface);
    e.Gui3Compass->Visible = true;
    Draw();
    EXPECT_NE(polyra::testing::SurfacePixels(*View->ContextD->Surface), none);
}

TEST_F(Grx3dEditor, EveryOtherControlChangesOnlyItsOwnLook)
{
    TGrx3dEditor& e = Open();
    const double elevation = View->Elevation, size = View->AxisSize, heading = View->Heading;
    std::vector<bool> shown;
    for (int32_t k = 0; k < EditorGuideCount; ++k)
        shown.push_back(e.Gadget(TEditorGuide(k))->Visible);
    // "Σκιές" is a check button, the shading buttons radio buttons, the
    // drawing options a check button panel: each keeps its new state.
    auto* shadows = dynamic_cast<TGui2CheckButton*>(e.SpacePanel->Controls[5].get());
    auto* flat = dynamic_cast<TGui2RadioButton*>(e.TerrainPanel->Controls[2].get());
    auto* options = dynamic_cast<TGui2CheckButtonPanel*>(e.TerrainPanel->Controls[4].get());
    auto* zoomIn = dynamic_cast<TGui2PushButton*>(e.SpacePanel->Controls[3].get());
    ASSERT_TRUE(shadows && flat && options && zoomIn);
    EXPECT_EQ(zoomIn->Hint, "Zoom in");
    vcTVector2i p = At(*shadows);
    ASSERT_TRUE(Click(p.X, p.Y));
    EXPECT_TRUE(shadows->GetChecked());
    p = At(*flat);
    ASSERT_TRUE(Click(p.X, p.Y));
    EXPECT_EQ(flat->State, bsDown);
    p = At(*options, options->Buttons[3].get());
    ASSERT_TRUE(Click(p.X, p.Y));
    EXPECT_EQ(options->Buttons[3]->State, bsDown);
    p = At(*zoomIn);
    ASSERT_TRUE(Click(p.X, p.Y));
    EXPECT_EQ(zoomIn->State, bsUp) << "a push button comes back up";
    EXPECT_EQ(View->Elevation, elevation);
    EXPECT_EQ(View->AxisSize, size);
    EXPECT_EQ(View->Heading, heading);
    for (int32_t k = 0; k < EditorGuideCount; ++k)
        EXPECT_EQ(e.Gadget(TEditorGuide(k))->Visible, shown[size_t(k)]) << k;
}

// The control under a resting pointer gives its hint at its middle, a
// button of a button panel its own; of two controls at one place the one
// made later (the one a click works) speaks. A panel hides the scene's
// hints under it, also where its control has none to give.
TEST_F(Grx3dEditor, TheControlUnderThePointerGivesItsHintAndAPanelHidesTheSceneBelow)
{
    TGrx3dEditor& e = Open();
    const int32_t b = View->OverlayS.Border;
    auto hintAt = [&](vcTVector2i P, THint& H) { return View->GetHint(P.X, P.Y, H); };
    TGui2CheckButtonPanel* guides = SpacePanelGuides(*e.SpacePanel);
    ASSERT_NE(guides, nullptr);
    THint h;
    const vcTVector2i compass = At(*guides, guides->Buttons[egCompass].get());
    ASSERT_TRUE(hintAt(compass, h));
    EXPECT_EQ(h.Text, HintSingleText(TranslateText("Πυξίδα")));
    EXPECT_TRUE(h.Position.Transformed);
    EXPECT_EQ(h.Position.Viewport.X + b, compass.X);
    EXPECT_EQ(h.Position.Viewport.Y + b, compass.Y);
    EXPECT_EQ(h.Camera, nullptr);
    // The field-of-view read-out lies under the zoom read-out.
    TGui2Control* fov = nullptr;
    for (const auto& c : e.ProjectionPanel->Controls)
        if (c->Hint == TranslateText("Εύρος οπτικού πεδίου"))
            fov = c.get();
    ASSERT_NE(fov, nullptr);
    ASSERT_TRUE(hintAt(At(*fov), h));
    EXPECT_EQ(h.Text, HintSingleText(TranslateText("Μεγέθυνση")));
    // The English literals go untranslated.
    auto* zoomIn = e.SpacePanel->Controls[3].get();
    ASSERT_TRUE(hintAt(At(*zoomIn), h));
    EXPECT_EQ(h.Text, HintSingleText("Zoom in"));
    // The engine letter gives no hint, and neither does the scene below it.
    TGui2Control* engine = e.SpacePanel->Controls[8].get();
    EXPECT_TRUE(engine->Hint.empty());
    bool over = false;
    const vcTVector2i ep = At(*engine);
    EXPECT_FALSE(e.PanelHint(ep.X, ep.Y, h, over));
    EXPECT_TRUE(over);
    EXPECT_FALSE(hintAt(ep, h));
    // Off the panels no panel hint; hidden panels give none.
    EXPECT_FALSE(e.PanelHint(1000, 700, h, over));
    EXPECT_FALSE(over);
    View->ViewSettings->Gui2.Visible = false;
    EXPECT_FALSE(e.PanelHint(compass.X, compass.Y, h, over));
    EXPECT_FALSE(over);
}

// A snapshot or a video moves the cameras and may change the object: at
// its end, and when it switches back to the view's state, the gadgets lie
// where the view had them, not where the recorded cameras would put them.
TEST_F(Grx3dEditor, RecordingPutsTheGadgetsBackWhereTheViewHadThem)
{
    TGrx3dEditor& e = Open();
    TGui3ObjectManager& m = *e.Gui3ObjectManager;
    m.Position = vcVector3(17, 40, -23);  // panned there by the user
    const vcTVector3 before = m.Position;
    auto moveCamera = [&] {
        View->Cameras[0]->AsFree.Position = vcVector3Add(View->Cameras[0]->AsFree.Position, vcVector3(300, 50, 200));
        View->SetCurrentT3dObjectIndex(0);
    };
    auto same = [](const vcTVector3& A, const vcTVector3& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; };
    View->RecordingBegin();
    moveCamera();
    const vcTVector3 recorded = m.Position;
    ASSERT_FALSE(same(recorded, before));
    View->RecordingEnd();
    EXPECT_TRUE(same(m.Position, before));
    EXPECT_FALSE(View->Recording);

    View->RecordingBegin();
    moveCamera();
    const vcTVector3 recording = m.Position;
    View->RecordingSwitch();
    EXPECT_FALSE(View->Recording);
    EXPECT_TRUE(same(m.Position, before));
    View->RecordingSwitch();
    EXPECT_TRUE(View->Recording);
    EXPECT_TRUE(same(m.Position, recording));
    View->RecordingEnd();
    EXPECT_TRUE(same(m.Position, before));
}

TEST(EditorPanels, TheShadowsLightFollowsThePointerOnlyWhileAnimatingAndStaysWithin64)
{
    struct Case {
        bool Animating, Known;
        int32_t PointerX;
        double X;
    } cases[] = {
        {true, true, -1000, 64},  // far to the left of the icon
        {true, true, 5000, -64},  // far to the right
        {true, true, 100, 0},     // over its centre (Left 80, Right 120)
        {true, true, 60, 20},
        {false, true, -1000, 5},
        {true, false, -1000, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowsLightX(c.Animating, c.Known, c.PointerX, 80, 120), c.X) << c.PointerX;
}

// A host that only records the guide buttons.
class TGuideLog final : public TEditorPanelsHost {
public:
    std::vector<std::pair<TEditorGuide, bool>> Log;
    void SetGuideVisible(TEditorGuide Guide, bool Visible) override { Log.emplace_back(Guide, Visible); }
    bool PointerX(int32_t&) const override { return false; }
};

// The projection panel's read-outs showed "FOV" and "SCALE" in the Greek
// interface too: their captions go through the table like every other text.
TEST(EditorPanels, TaggedTextsShowWithoutTheirTagAndTheReadOutsSpeakTheInterfacesLanguage)
{
    InitializeViewIcons();
    TGroupEntry breaklines, space, fovCaption, scaleCaption;
    breaklines.Texts = {"ΓΑΚ#Breaklines#", "Breaklines", "", ""};
    space.Texts = {"Χώρος", "Space", "", ""};
    fovCaption.Texts = {"ΠΕΔΙΟ", "FOV", "", ""};
    scaleCaption.Texts = {"ΚΛΙΜΑΚΑ", "SCALE", "", ""};
    SetTranslations({breaklines, space, fovCaption, scaleCaption}, {true, true, false, false});
    struct Case {
        const char* Language;
        const char* Space;
        const char* Fov;
        const char* Scale;
    };
    for (const Case& c : {Case{"EN", "Space", "FOV", "SCALE"}, Case{"EL", "Χώρος", "ΠΕΔΙΟ", "ΚΛΙΜΑΚΑ"}}) {
        SCOPED_TRACE(c.Language);
        SetTranslationLanguages("EL", c.Language);
        TGuideLog host;
        TGui2Panel* projection = CreateProjectionPanel(host);
        TGui2Panel* spacePanel = CreateSpacePanel(host);
        TGui2Panel* terrain = CreateTerrainPanel(host);
        EXPECT_EQ(host.Gui2PanelCount(), 3);
        EXPECT_EQ(spacePanel->TitleBar->Caption, c.Space);
        auto* options = dynamic_cast<TGui2CheckButtonPanel*>(terrain->Controls[4].get());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->Buttons[3]->Hint, c.Language == std::string("EN") ? "Breaklines" : "ΓΑΚ");
        auto* fov = dynamic_cast<TGui2Label*>(projection->Controls[1].get());
        auto* scale = dynamic_cast<TGui2Label*>(projection->Controls[6].get());
        ASSERT_TRUE(fov && scale);
        EXPECT_EQ(fov->Strings.at(0).Text, c.Fov);
        EXPECT_EQ(scale->Strings.at(0).Text, c.Scale);
        // The two sets of the projection panel lie in the same place.
        EXPECT_EQ(fov->Position.X, scale->Position.X);
        EXPECT_EQ(fov->Position.Y, scale->Position.Y);
        // A guide pressed and released reports the gadget it shows.
        TGui2PanelButton& compass = *SpacePanelGuides(*spacePanel)->Buttons[2];
        compass.NextState();
        compass.NextState();
        ASSERT_EQ(host.Log.size(), 1u);
        EXPECT_EQ(host.Log[0], std::make_pair(egCompass, true));
    }
    SetTranslationLanguages("EL", "EL");
    FreeTranslations();
    FinalizeViewIcons();
}

TEST_F(Grx3dEditor, AGadgetUnderThePointerTakesTheFocusAndADragMovesIt)
{
    TGrx3dEditor& e = Open();
    // The first camera's line of sight meets the gadgets' plane at the
    // ruler: the middle of the view picks it.
    vcTVector3 ro{}, rd{};
    ASSERT_TRUE(View->GetRay(512, 384, ro, rd));
    double t = 0;
    TGui3Object* hit = nullptr;
    ASSERT_TRUE(e.PickGadget(ro, rd, t, hit));
    EXPECT_EQ(hit, e.Gui3AxisSystem.get());
    // The view's own picking goes through the gadgets to what lies under
    // them, so that editing and hints reach it.
    const THitTag under = View->DoPicking(512, 384, ro, rd).Tag;
    EXPECT_NE(int(under), int(hcGui3));
    EXPECT_NE(int(under), int(hcNone));
    // Hidden gadgets are not picked.
    e.Gui3AxisSystem->Visible = false;
    EXPECT_FALSE(e.PickGadget(ro, rd, t, hit));
    e.Gui3AxisSystem->Visible = true;
    TShiftState left;
    left.Include(ssLeft);
    bool handled = false;
    Input.MouseMove({}, 512, 384, handled);
    EXPECT_FALSE(handled) << "a resting pointer goes on to the cameras";
    EXPECT_EQ(Focused(), e.Gui3AxisSystem.get());
    const vcTVector2 before = e.Gui3AxisSystem->Position;
    Input.MouseDown(TMouseButton::mbLeft, left, 512, 384, handled);
    ASSERT_TRUE(handled);
    EXPECT_EQ(e.ActionString(), "Gadget");
    ASSERT_EQ(Input.ActiveObjects.size(), 1u);
    EXPECT_EQ(Input.ActiveObjects[0]->Name, "Gadgets");
    handled = false;
    Input.MouseMove(left, 612, 384, handled);
    EXPECT_TRUE(handled);
    handled = false;
    Input.MouseUp(TMouseButton::mbLeft, {}, 612, 384, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(e.ActionString(), "None");
    EXPECT_TRUE(Input.ActiveObjects.empty());
    EXPECT_GT(std::abs(e.Gui3AxisSystem->Position.X - before.X), 10);
    // A press on the bare ground is left to the cameras.
    handled = false;
    Input.MouseDown(TMouseButton::mbLeft, left, 1000, 20, handled);
    EXPECT_TRUE(Input.ActiveObjects.empty());
}

TEST_F(Grx3dEditor, ALostFocusEndsThroughTheWindowTimerASecondLater)
{
    TGrx3dEditor& e = Open();
    bool handled = false;
    Input.MouseMove({}, 512, 384, handled);
    ASSERT_EQ(Focused(), e.Gui3AxisSystem.get());
    Input.MouseMove({}, 1000, 20, handled);
    EXPECT_TRUE(e.Gui3ObjectManager->FocusLost);
    Now += 999;
    EXPECT_FALSE(View->EditorTick());
    EXPECT_EQ(Focused(), e.Gui3AxisSystem.get()) << "the frame stays for the grace";
    Now += 1;
    EXPECT_TRUE(View->EditorTick());
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(e.Gui3AxisSystem->ControlHasFocus);
}

// The panels' lettering does not take the text settings that the drawing
// before it left selected: the frame comes out as before, pixel for pixel.
TEST_F(Grx3dEditor, ThePanelsLetteringIsTheSameWhateverTextSettingsWereLeftSelected)
{
    Open();
    const std::vector<uint32_t> before = polyra::testing::SurfacePixels(*View->ContextD->Surface);
    vcSetTextFontSize(8);
    vcSetTextHeight(30);
    vcSetTextSmoothing(false);
    Draw();
    EXPECT_EQ(polyra::testing::SurfacePixels(*View->ContextD->Surface), before);
}

TEST_F(Grx3dEditor, TheFrameWithEveryGadgetThePanelsAndTheFocusedRuler)
{
    Open();
    bool handled = false;
    Input.MouseMove({}, 512, 384, handled);
    Draw();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*View->ContextD->Surface, "grx3d_editor_frame"));
}

}  // namespace
}  // namespace vialtro
