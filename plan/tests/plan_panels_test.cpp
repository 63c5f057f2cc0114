// The section preview and statistics panels of the plan view: when they
// show, their sizes and places, their lines and buttons.
#include "drawing_test_support.h"
#include "engine_test_support.h"
#include "plan_test_support.h"

#include "plan/plan_panels.h"

#include "graphics/drawable_panel_manager.h"
#include "graphics/polygon_pattern_library.h"

#include "core/program_globals.h"
#include "core/program_settings.h"
#include "engine/context.h"
#include "engine/surface.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::plan_test;
using polyra::testing::MatchesGolden;

namespace {

struct TStationScene {
    TPlanFixture f{640, 400};
    std::unique_ptr<TRoad> road;
    TStationScene()
    {
        road = std::make_unique<TRoad>(&f.Project);
        road->RoadSetID = 4;
        road->NewPI();
        road->NewPI()->X = 100;
        road->NewDiaPlace()->Name = "Δ12";
        f.Contents->RoadList = {road.get()};
        f.Contents->SectionSets = {4};
        f.View->SetCurrentItem(road.get());
        f.View->TGrx::CurrentData.SelMode = 1;
        f.View->TGrx::CurrentData.Item = 0;
    }
    ~TStationScene() { f.View->SetCurrentItem(nullptr); }
    std::vector<TDrawablePanel*> Visible()
    {
        std::vector<TDrawablePanel*> panels;
        f.View->GetVisiblePanels(panels);
        return panels;
    }
};

TEST(PlanViewPanels, TheSectionPanelShowsOnlyWhileAStationOfARoadWithASectionSetIsSelected)
{
    TStationScene s;
    ASSERT_EQ(s.Visible(), (std::vector<TDrawablePanel*>{s.f.View->SecPanel.get()}));
    EXPECT_EQ(s.f.View->SecPanel->TitleText, "Δ12");
    EXPECT_EQ(s.f.View->SecPanel->SubtitleText, s.road->Name());
    // A vertex selected instead of a station.
    s.f.View->TGrx::CurrentData.SelMode = 0;
    EXPECT_TRUE(s.Visible().empty());
    s.f.View->TGrx::CurrentData.SelMode = 1;
    // A station index the road does not have, or none.
    s.f.View->TGrx::CurrentData.Item = 3;
    EXPECT_TRUE(s.Visible().empty());
    s.f.View->TGrx::CurrentData.Item = -1;
    EXPECT_TRUE(s.Visible().empty());
    s.f.View->TGrx::CurrentData.Item = 0;
    // No section set for the road set, or the panel switched off.
    s.f.Contents->SectionSets.clear();
    EXPECT_TRUE(s.Visible().empty());
    s.f.Contents->SectionSets = {4};
    s.f.View->ViewVars.SecWindowVisible = false;
    EXPECT_TRUE(s.Visible().empty());
}

TEST(PlanViewPanels, PanelSizesAndPlaces)
{
    TStationScene s;
    TSecPanel& sec = *s.f.View->SecPanel;
    EXPECT_EQ(sec.Align, TDrawablePanelAlign::alTopRight);
    EXPECT_EQ(sec.ButtonCount, 3);
    sec.GetSize();
    EXPECT_EQ(sec.Width, 320);
    EXPECT_EQ(sec.Height, 180);
    sec.DoubleSize = true;
    sec.GetSize();
    EXPECT_EQ(sec.Width, 640);
    EXPECT_EQ(sec.Height, 360);
    sec.DPIScale = 1.5;
    sec.DoubleSize = false;
    sec.GetSize();
    EXPECT_EQ(sec.Width, 480);
    TDebugPanel& debug = *s.f.View->DebugPanel;
    EXPECT_EQ(debug.Align, TDrawablePanelAlign::alTopLeft);
    debug.GetSize();
    EXPECT_EQ(debug.Width, 120);
    EXPECT_EQ(debug.Height, 120);
    // Docked: 64 pixels from the frame.
    sec.DPIScale = 1;
    sec.GetSize();
    debug.GetSize();
    s.f.View->PanelManager->DockPanel(sec.Align, sec);
    s.f.View->PanelManager->DockPanel(debug.Align, debug);
    EXPECT_EQ(sec.Left, 640 - 64 - 320);
    EXPECT_EQ(sec.Top, 64);
    EXPECT_EQ(debug.Left, 64);
    int32_t button = -1;
    const double c = (sec.TitleSize + 2) * sec.DPIScale;
    EXPECT_TRUE(sec.GetPanelButtonFromPoint(sec.Left + sec.Width - sec.TitleBorder - c - sec.TitleBorder - c / 2,
                                            sec.Top + sec.TitleBorder + 1, button));
    EXPECT_EQ(button, 1);
}

// The icons' vertices follow one another in a mesh whose vertex array grows
// ahead of its count: a path that started at the array's size named vertices
// not there, and its lines were dropped.
TEST(PlanViewPanels, CaptionIconsKeepEveryLineOfTheirOutlines)
{
    polyra::testing::TDebugCapture debug;
    TStationScene s;
    const TSecPanel& sec = *s.f.View->SecPanel;
    EXPECT_FALSE(debug.Saw("Line mesh: vertex index out of range"));
    // The section: a closed outline of 16 points and four closed boxes.
    EXPECT_EQ(sec.CSecMesh.VertexCount, 32);
    EXPECT_EQ(sec.CSecMesh.LineCount, 32);
    // The closed lock: a box of four sides, two posts and a half circle of 24 segments.
    EXPECT_EQ(sec.LockOnMesh.LineCount, 4 + 1 + 1 + 24);
    for (const polyra::vcTLineMesh* m : {&sec.CSecMesh, &sec.ZoomMesh, &sec.LockOnMesh, &sec.LockOffMesh})
        for (int32_t i = 0; i < m->LineCount; ++i)
            for (int32_t v : m->Lines[static_cast<size_t>(i)].V)
                EXPECT_TRUE(v >= 0 && v < m->VertexCount);
}

TEST(PlanViewPanels, TheStatisticsPanelNeedsTheInternalFeatures)
{
    TStationScene s;
    s.f.View->ViewVars.SecWindowVisible = false;
    s.f.View->ViewVars.DebugPanelVisible = true;
    InternalFeaturesEnabled = false;
    EXPECT_TRUE(s.Visible().empty());
    InternalFeaturesEnabled = true;
    s.f.View->StatsDrawCount = 1234567;
    s.f.View->ViewScaleX = 2.5;
    const auto panels = s.Visible();
    InternalFeaturesEnabled = false;
    ASSERT_EQ(panels, (std::vector<TDrawablePanel*>{s.f.View->DebugPanel.get()}));
    const TDebugPanel& d = *s.f.View->DebugPanel;
    EXPECT_EQ(d.TitleText, "Stats");
    ASSERT_EQ(d.strings.size(), 4u);
    EXPECT_EQ(d.strings[0].rfind("fps: ", 0), 0u);
    EXPECT_EQ(d.strings[1].rfind("frame: ", 0), 0u);
    EXPECT_EQ(d.strings[2], "1m to pixels: 2.50");
    EXPECT_EQ(d.strings[3], "Drawcount: 1,234,567");
}

TEST(PlanViewPanels, BothPanelsOverAFrame)
{
    BuildGammaTable();
    TStationScene s;
    s.f.View->ViewVars.DebugPanelVisible = true;
    s.f.View->ViewVars.RulersVisible = s.f.View->ViewVars.ScrollBarsVisible = false;
    InternalFeaturesEnabled = true;
    s.f.Look(50, 0, 4);
    s.f.Paint();
    InternalFeaturesEnabled = false;
    EXPECT_TRUE(MatchesGolden(*s.f.Off->Surface, "plan_view_panels"));
}

TEST(PlanViewPanels, TheStatisticsPanelDragsToACornerOverAHatchedPreview)
{
    BuildGammaTable();
    CreateDockSitePattern();
    TStationScene s;
    s.f.View->ViewVars.SecWindowVisible = false;
    s.f.View->ViewVars.DebugPanelVisible = true;
    s.f.View->ViewVars.RulersVisible = s.f.View->ViewVars.ScrollBarsVisible = false;
    InternalFeaturesEnabled = true;
    s.f.Look(50, 0, 4);
    s.f.Paint();
    TDebugPanel& d = *s.f.View->DebugPanel;
    ASSERT_EQ(d.Align, TDrawablePanelAlign::alTopLeft);
    TDrawablePanelManager& m = *s.f.View->PanelManager;
    TDrawablePanel* hit = nullptr;
    ASSERT_TRUE(m.GetPanelFromPoint(70, 70, hit));
    ASSERT_EQ(hit, &d);
    m.StartMove(70, 70, d);
    // Towards the bottom-left corner: its place is 64 from the left and the bottom.
    m.UpdateActivePanel(70 + 10, 70 + 400 - 128 - 120 - 20);
    const bool matches = MatchesGolden(*s.f.Off->Surface, "plan_view_panel_drag");
    m.StopMove(0, 0);
    InternalFeaturesEnabled = false;
    FreeDockSitePattern();
    EXPECT_TRUE(matches);
    EXPECT_EQ(d.Align, TDrawablePanelAlign::alBottomLeft);
    EXPECT_EQ(d.Top, 400 - 64 - 120);
}

}  // namespace
