// The tools that run through a temporary station of a road: their prompts,
// the pointer that moves the station or keeps the tool waiting, what the
// end of each tool leaves, the drawing line across the road and the flow
// lines down the surface.
#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx2d.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using TPlanView = test_junction::TBlankPlanView;

// A project with a plan, a plan view, a plan drawing and a calculated
// straight road along y = 0 from 0 to 1000 with its pavement edges; the
// surface falls at 2 % towards the right edge everywhere.
struct TTools {
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    TInterchangeHooks SavedHooks = InterchangeHooks();
    TRoadServices SavedServices = RoadServices();
    std::unique_ptr<TProject> Project;
    TPlanView* View = nullptr;
    TRoad* Road = nullptr;
    int Finalized = 0;

    TTools()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        auto view = std::make_unique<TPlanView>(Project.get());
        View = view.get();
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
        Project->PlanDrawing = std::make_unique<TDrawing>(Project.get());
        Road = Plan().NewRoad(true);
        for (const double x : {0.0, 1000.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road->Options.DiaZoneWidthLeft = 12;
        Road->Options.DiaZoneWidthRight = 8;
        Road->Calculate();
        for (int id : {51, -51})
            if (!Road->ParLineByID(id))
                Road->UpdateParLine(id, nullptr, true);
        InterchangeHooks().FinalizeInterchanges = [this](THoriz&) { ++Finalized; };
        // Falls to the right of the axis (a right normal, -90° against it).
        RoadServices().FallAtXth = [](const TRoad&, double, double, double& angle) {
            angle = -std::numbers::pi / 2;
            return 2.0;
        };
    }
    ~TTools()
    {
        InterchangeHooks() = SavedHooks;
        RoadServices() = SavedServices;
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TDrawing& Drawing() { return static_cast<TDrawing&>(*Project->PlanDrawing); }
    // The tool station as the plan window starts it.
    TDiaPlace& Start(int mode)
    {
        TDiaPlace& d = *Road->NewDiaPlace();
        d.SetKilopos(0.5, false);
        View->ClearSelected();
        d.SelectItem();
        View->SetCurrentItem(&d);
        EXPECT_EQ(d.PreCreate(mode), mode >= 0 && mode <= 4 ? 1 : 0);
        return d;
    }
    std::vector<TDrawingLine*> Lines()
    {
        std::vector<TDrawingLine*> lines;
        for (int i = 0; i < Drawing().Count(); ++i)
            for (const auto& item : Drawing().Layer(i)->List)
                if (auto* l = dynamic_cast<TDrawingLine*>(item.get()))
                    lines.push_back(l);
        return lines;
    }
};

}  // namespace

TEST(StationTools, EachModePromptsAndWaitsAndACancelBeforeAClickDeletesTheStation)
{
    TTools t;
    const char* prompts[] = {"Δώστε θέση διατομής", "Δώστε θέση", "Δώστε θέση", "Δώστε θέση", "Δώστε θέση"};
    for (int mode = 0; mode <= 5; ++mode) {
        TDiaPlace& d = t.Start(mode);
        if (mode <= 4) {
            EXPECT_EQ(d.PrePrompt(), prompts[mode]) << mode;
        }
        EXPECT_EQ(t.View->CurrentData.PrePhase, 0);
        // Cancelled before a point: -2 (delete the station) for the tools.
        EXPECT_EQ(d.PreDone(), mode <= 4 ? -2 : -1) << mode;
        // What the work window does with -2.
        t.View->ClearSelected();
        t.View->SetCurrentItem(nullptr);
        t.Road->DeleteDiaplace(t.Road->IndexOfDiaPlace(&d));
    }
    EXPECT_EQ(t.Finalized, 0);
    EXPECT_TRUE(t.Lines().empty());
}

TEST(StationTools, AClickOffTheAxisKeepsWaitingAndAClickOnItPlacesTheNewStation)
{
    TTools t;
    TDiaPlace& d = t.Start(0);
    EXPECT_EQ(d.PreInsert(1500, 40, true), 1);  // beyond the road's end
    EXPECT_EQ(d.PreInsert(-20, 3, true), 1);    // before its start
    // On a chainage another station holds, which the station cannot take.
    const double held = t.Road->iDiaPlace(t.Road->IndexOfDiaPlace(&d) + 1)->KiloPos;
    EXPECT_EQ(d.PreInsert(held, Undefined, true), 1);
    EXPECT_DOUBLE_EQ(d.KiloPos, 0.5);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 0);
    EXPECT_EQ(d.PreInsert(251.5, -3, false), 0);  // a move: the station follows
    EXPECT_NEAR(d.KiloPos, 251.5, 1e-6);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 0);
    EXPECT_EQ(d.PreInsert(302.7, Undefined, true), 0);  // a chainage
    EXPECT_NEAR(d.KiloPos, 302.7, 1e-6);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 1);
    EXPECT_EQ(d.PreDone(), -3);  // the new station stays
    EXPECT_EQ(t.Finalized, 1);
}

TEST(StationTools, TheDrawingLineCrossesTheRoadOverTheZoneWidths)
{
    TTools t;
    TDiaPlace& d = t.Start(1);
    ASSERT_EQ(d.PreInsert(403.3, 0, true), 0);
    EXPECT_EQ(d.PreDone(), -2);
    const std::vector<TDrawingLine*> lines = t.Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->Count(), 3);
    const auto y = [&](int i) { return lines[0]->GetPointY(i); };
    EXPECT_NEAR(lines[0]->GetPointX(1), 403.3, 1e-6);
    EXPECT_NEAR(y(0), 12, 1e-6);  // left of an eastward axis is +y
    EXPECT_NEAR(y(1), 0, 1e-6);
    EXPECT_NEAR(y(2), -8, 1e-6);
}

TEST(StationTools, AFlowLineFromTheAxisLeavesNoLineAndOneBesideItRunsToTheEdge)
{
    TTools t;
    TDiaPlace& d = t.Start(2);
    ASSERT_EQ(d.PreInsert(500, -0.1, true), 0);
    EXPECT_EQ(d.PreDone(), -2);
    EXPECT_TRUE(t.Lines().empty());

    const double edge = t.Road->ParLineByID(51)->GetWidthAtXth(500);
    ASSERT_NE(edge, Undefined);
    TDrawingLine* down = d.CreateFlowLineFrom(500, -1, false);
    ASSERT_NE(down, nullptr);
    ASSERT_GT(down->Count(), 2);
    // Every step goes away from the axis and stays on the pavement; the
    // heights carry the slope.
    double farthest = 0;
    for (int i = 1; i < down->Count(); ++i) {
        EXPECT_LT(down->GetPointY(i), down->GetPointY(i - 1));
        farthest = std::max(farthest, -down->GetPointY(i));
        EXPECT_EQ(down->GetPointZ(i), 2.0);
    }
    EXPECT_LT(farthest, std::abs(edge) + 0.11);
    EXPECT_GT(farthest, std::abs(edge) - 0.11);
    // Uphill it meets the axis and stops there.
    TDrawingLine* up = d.CreateFlowLineFrom(500, -1, true);
    ASSERT_NE(up, nullptr);
    EXPECT_LT(-up->GetPointY(up->Count() - 1), 1.0);
    EXPECT_GT(-up->GetPointY(up->Count() - 1), 0.0);
}

TEST(StationTools, TheHintNamesRoadAndStationAndShowsADashWithoutAProfile)
{
    TTools t;
    t.Road->GetRoadSet()->Name = "R1";
    TDiaPlace& d = *t.Road->AddDiaPlace(123.4567);
    d.Name = "Δ5";
    d.OdoEpiklLeft = -2.5;
    RoadServices().ProfileGradeAtXth = nullptr;
    const std::string hint = d.GetHintText();
    EXPECT_EQ(hint.rfind("{Bc0LSt3|(T7W32L|R1)[L|<T2|Διατομή Δ5>]"
                         "[L|<G1T3LW64|Ιδιότητα><G2T4W64|Τιμή><G3T13W384|Σχέδιο>]",
                         0),
              0u)
        << hint;
    EXPECT_NE(hint.find("[<G1T5L|Χιλιομετρική Θέση><G2T6|        123.457><G3T14~1>]"), std::string::npos) << hint;
    EXPECT_NE(hint.find("<G1T5L|Γωνία><G2T6|"), std::string::npos);
    EXPECT_NE(hint.find("          0.000><G3T14:1>]"), std::string::npos) << hint;
    EXPECT_NE(hint.find("<G2T6|         -2.500><G3T14~1>]"), std::string::npos) << hint;
    EXPECT_NE(hint.find("[<G1T5L|Κατά μήκος κλίση><G2T6|-><G3T14~1>]}"), std::string::npos) << hint;
    RoadServices().ProfileGradeAtXth = [](const TRoad&, double) { return 1.236; };
    EXPECT_NE(d.GetHintText().find("<G2T6|1.24%><G3T14~1>]}"), std::string::npos);
}
