// The section panel of the plan view over the sample: a selected station
// shows its cross section in the panel, upright, through the program's
// registration.
#include "sample_window_fixture.h"

#include "app/program_body.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "engine/qt/polyra_control.h"
#include "document/road_set.h"
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/project/sec_project_model.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace vialtro;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

struct StationPreviewPanel : vialtro::testing::SampleWindow {
    TPlanContentsHooks SavedHooks = PlanContentsHooks();
    ~StationPreviewPanel() override { PlanContentsHooks() = SavedHooks; }
};

TEST_F(StationPreviewPanel, ASelectedStationShowsItsSectionInThePlanViewsPanel)
{
    // The sample's sections and diagrams come with it.
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterStationPreview();
    OpenSample();
    ASSERT_TRUE(PlanContentsHooks().DrawStationPreview);
    ASSERT_NE(Plan->Project, nullptr);
    TProject& project = *Plan->Project;
    auto* plan = dynamic_cast<THoriz*>(project.Horiz.get());
    ASSERT_NE(plan, nullptr);
    TRoad* road = nullptr;
    for (const auto& set : project.Manager->RoadSets)
        if (set->SecExists && !road)
            road = plan->RoadByRoadSetID(set->Id);
    ASSERT_NE(road, nullptr);
    auto* view = dynamic_cast<TGrxOriz*>(Plan->Grx());
    ASSERT_NE(view, nullptr);
    view->ViewVars.SecWindowVisible = true;
    view->ClearSelected();
    view->SetCurrentItem(road);
    view->CurrentData.SelMode = 1;
    view->CurrentData.Item = 3;
    // The panel is offered for the selected station.
    std::vector<TDrawablePanel*> panels;
    view->GetVisiblePanels(panels);
    EXPECT_EQ(panels.size(), 1u);
    Plan->resize(900, 600);
    Pump();
    Plan->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Plan->PolyraControl, "plan_station_section_panel"));
}

}  // namespace
