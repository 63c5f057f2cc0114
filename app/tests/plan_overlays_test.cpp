// The overlays of the plan window in their place, through the started
// program on the sample: the terrain legend and the station preview inside
// the plan view, off its rulers and scroll bars and apart from each other,
// whatever the window's size and the docks open beside it; the labels of a
// calculated volume and of its centres of gravity written apart.
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawable_panel.h"
#include "graphics/drawable_panel_manager.h"
#include "plan/grx_oriz.h"
#include "plan/terrain_volume_drawing.h"
#include "plan/terrain_volume_renderer.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "terrain/ui/terrain_volume_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path OverlaysSourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QRect Shown(const TDrawablePanel& p)
{
    const TPanelDevRect r = p.GetDevRect();
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

struct PlanOverlays : ::testing::Test {
    TStartedProgram Program{false};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    void OpenSample()
    {
        Form = MainFormList.front();
        const fs::path file = Program.Root / "Sample.qzw";
        fs::copy_file(OverlaysSourceRoot / "samples" / "Sample.qzw", file, fs::copy_options::overwrite_existing);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Pump();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    TGrxOriz& View() { return dynamic_cast<TGrxOriz&>(*Plan->Grx()); }
    void Paint()
    {
        Pump();
        Plan->PolyraControl->repaint();
        Pump();
    }
    // The plan view less its rulers and scroll bars, in pixels.
    QRect Room()
    {
        double l = 0, t = 0, r = View().ContextWidth(), b = View().ContextHeight();
        View().WorldOverlay->NarrowByEdgeElements(l, t, r, b);
        return QRect(QPoint(int(l), int(t)), QPoint(int(r) - 1, int(b) - 1));
    }
    // A station of the first road with sections selected, so that the
    // view shows its preview.
    void SelectStation()
    {
        TProject& project = *Form->Project;
        auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
        TRoad* road = nullptr;
        for (const auto& set : project.Manager->RoadSets)
            if (set->SecExists && !road)
                road = plan.RoadByRoadSetID(set->Id);
        ASSERT_NE(road, nullptr);
        TGrxOriz& v = View();
        v.ViewVars.SecWindowVisible = true;
        v.ClearSelected();
        v.SetCurrentItem(road);
        v.CurrentData.SelMode = 1;
        v.CurrentData.Item = 3;
    }
};

// The terrain legend ran past the bottom of the plan view, over its scroll
// bar, once the messages dock took the lower part of the window; the
// station preview docked over the legend in a plan narrower than both side
// by side. Each overlay now lies inside the view, off its rulers and scroll
// bars, over no other.
TEST_F(PlanOverlays, TheLegendAndTheStationPreviewStayInsideThePlanViewAndApart)
{
    OpenSample();
    struct TCase {
        const char* Name;
        QSize Window;
        bool Messages, Station;
    };
    // The messages dock, once opened, stays open for the cases after it.
    const std::vector<TCase> cases = {
        {"the sample as it opens", {1366, 768}, false, false},
        {"a station selected", {1366, 768}, false, true},
        {"a station selected in a larger window", {1600, 1000}, false, true},
        {"a station selected in a narrow window", {1000, 700}, false, true},
        {"the messages open", {1366, 768}, true, false},
        {"the messages open and a station selected", {1366, 768}, true, true},
        {"the messages open in a larger window", {1600, 1000}, true, true},
    };
    for (const TCase& k : cases) {
        Form->resize(k.Window);
        if (k.Messages)
            Form->Action("mi_Messages")->trigger();
        if (k.Station)
            SelectStation();
        else
            View().ClearSelected();
        Paint();
        TDrawablePanelManager& m = *View().PanelManager;
        ASSERT_GE(m.VisiblePanels.size(), k.Station ? 2u : 1u) << k.Name;
        // Each one shown.
        EXPECT_EQ(m.PlacedPanels, m.VisiblePanels) << k.Name;
        const QRect room = Room();
        ASSERT_FALSE(room.isEmpty()) << k.Name;
        for (size_t i = 0; i < m.VisiblePanels.size(); ++i) {
            const QRect a = Shown(*m.VisiblePanels[i]);
            EXPECT_TRUE(room.contains(a)) << k.Name << ": panel \"" << m.VisiblePanels[i]->TitleText << "\" at "
                                          << a.left() << "," << a.top() << " " << a.width() << "x" << a.height()
                                          << " outside " << room.left() << "," << room.top() << " " << room.width()
                                          << "x" << room.height();
            for (size_t j = i + 1; j < m.VisiblePanels.size(); ++j) {
                const QRect b = Shown(*m.VisiblePanels[j]);
                EXPECT_FALSE(a.intersects(b))
                    << k.Name << ": \"" << m.VisiblePanels[i]->TitleText << "\" at " << a.left() << "," << a.top()
                    << " " << a.width() << "x" << a.height() << " over \"" << m.VisiblePanels[j]->TitleText
                    << "\" at " << b.left() << "," << b.top() << " " << b.width() << "x" << b.height() << " in "
                    << room.width() << "x" << room.height();
            }
        }
    }
}

// A volume calculated through the plan's command: the labels of its chunks
// and of the centres of gravity (shown by default) lay over one another
// where only the chunks' labels were thinned. Every label is written apart
// from the others or left out, a chunk's before any centre's.
TEST_F(PlanOverlays, TheVolumesChunkAndCentreOfGravityLabelsAreWrittenApart)
{
    OpenSample();
    Form->resize(1366, 768);
    QAction* command = Plan->findChild<QAction*>("mi_CalculateVolumeDifference");
    ASSERT_NE(command, nullptr);
    command->trigger();
    Pump();
    TTerrainVolumeForm* form = TTerrainVolumeForm::Shared();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    // Against the level 140 m, the sample's ground gives cuts and fills.
    form->rbPlane->setChecked(true);
    form->PageControl1->setCurrentIndex(2);
    form->ebZValue->setText("140");
    QTest::mouseClick(form->bnOk, Qt::LeftButton);
    Pump();
    Paint();
    const TTerrainVolume& volume = *dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).Volume;
    ASSERT_FALSE(volume.Cuttings.Chunks.empty());
    ASSERT_FALSE(volume.Fillings.Chunks.empty());
    const TTerrainVolumeRenderer2d& r = *View().TerrainVolumeRenderer;
    ASSERT_NE(r.VolumeSettings, nullptr);
    EXPECT_TRUE(r.VolumeSettings->Centroids);
    // Every chunk that counts has its label and its centre's, and a class of
    // several chunks its own centre's.
    size_t labels = 0;
    for (const TTerrainVolumeClass* c : {&volume.Cuttings, &volume.Fillings}) {
        for (const TTerrainVolumeChunk& chunk : c->Chunks)
            labels += TerrainVolumeChunkCounts(chunk) ? 2 : 0;
        labels += c->Chunks.size() > 1 ? 1 : 0;
    }
    EXPECT_EQ(r.LabelBounds.size() + r.HiddenLabels.size() + r.HiddenCentroidLabels.size(), labels);
    for (size_t i = 0; i < r.LabelBounds.size(); ++i)
        for (size_t j = i + 1; j < r.LabelBounds.size(); ++j) {
            const polyra::vcTRectangle &a = r.LabelBounds[i], &b = r.LabelBounds[j];
            EXPECT_TRUE(a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top)
                << "labels " << i << " and " << j << " overlap";
        }
}

}  // namespace
}  // namespace vialtro::testing
