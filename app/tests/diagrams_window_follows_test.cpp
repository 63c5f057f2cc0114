// The Diagrams window (View > Other Windows > Diagrams Window) open on the
// sample's main road while the road is edited, as an engineer edits it:
// PI P6 clicked, its "Maximum superelevation of the curve" typed in the
// Properties from 7 to 5. The step was made, but the open window kept its
// frame of the old superelevation pixel for pixel (closed and reopened it
// showed 5 %). The window now draws what the road holds after every edit,
// Undo and Redo, and its diagram is the road's own at each.
#include "road_rooms.h"
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "diagrams/ui/diagrams_view_form.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "ui/painted_texts.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "updates/road_update_hub.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct DiagramsWindowFollows : SampleWindow {
    DiagramsWindowFollows() { RegisterRoadRooms(); }
    ~DiagramsWindowFollows() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
    }
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;
    TDiagramsViewForm* View() const { return Form->DiagramsViewForm; }
    // What the open window shows now.
    QImage Frame() const
    {
        View()->PolyraControl->repaint();
        PumpEvents();
        return View()->PolyraControl->grab().toImage();
    }
    // The largest superelevation (%) over the curve of vertex K, of the
    // diagrams the window drew its last frame from, and of the road set's
    // own.
    double Largest(const std::vector<TRealPoint>& Points, int K) const
    {
        const TRoadPI& pi = *Road->iPI(K);
        double m = 0;
        for (const TRealPoint& p : Points)
            if (p.xi >= pi.CurveStart() - 1e-6 && p.xi <= pi.CurveEnd() + 1e-6)
                m = std::max(m, std::fabs(p.yi));
        return m;
    }
    double Drawn(int K) const { return std::max(Largest(View()->DiagramL, K), Largest(View()->DiagramR, K)); }
    double Held(int K) const
    {
        const IRoadSetDiagramsRead* d = DiagramsReadOf(*Set);
        return d ? std::max(Largest(d->DiagramPoints(DiagramCodeSuperelevationL), K),
                            Largest(d->DiagramPoints(DiagramCodeSuperelevationR), K))
                 : -1;
    }
};

TEST_F(DiagramsWindowFollows, TheOpenDiagramsWindowDrawsEveryEditUndoAndRedoOfItsRoad)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    Form->resize(1366, 728);
    for (const auto& s : Form->Project->Manager->RoadSets)
        if (s->Name == "Main alignment")
            Set = s.get();
    ASSERT_NE(Set, nullptr);
    Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(Set->Id));
    ASSERT_NE(Road, nullptr);
    int k = -1;
    for (int i = 0; i < Road->PICount(); ++i)
        if (Road->GetKorName(i) == "P6")
            k = i;
    ASSERT_GT(k, 0);
    ASSERT_DOUBLE_EQ(std::fabs(Road->iPI(k)->MaxEpCurve), 7);

    // The window opened on the main road from the plan.
    Plan->Grx()->ClearSelected();
    Road->SelectItem();
    Plan->Grx()->SetCurrentItem(Road);
    Form->Action("mi_DiagramsWindow")->trigger();
    PumpEvents();
    ASSERT_TRUE(View()->isVisible());
    ASSERT_EQ(View()->RoadSetId, Set->Id);
    const QImage before = Frame();
    EXPECT_NEAR(Drawn(k), 7, 1e-6);
    EXPECT_NEAR(Held(k), 7, 1e-6);

    // P6 chosen in the plan, its value typed in the Properties and Enter.
    Plan->Grx()->ClearSelected();
    TRoadPI* pi = Road->iPI(k);
    pi->SelectItem();
    Plan->Grx()->SetCurrentItem(pi);
    Plan->SelectionChanged();
    TInspector2Form& inspector = *Form->HorInspectorForm;
    inspector.show();
    inspector.Refill();
    PumpEvents();
    TInspectorGridView& grid = inspector.Grid();
    grid.repaint();
    const QString caption = QString::fromStdString(TranslateText("Μέγιστη επίκλιση καμπύλης"));
    QRect room;
    for (const TPaintedText& t : grid.PaintedTexts())
        if (t.Text == caption)
            room = t.Room;
    ASSERT_FALSE(room.isNull()) << "the property is listed";
    const QPoint value(grid.width() - 30, room.center().y());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.viewport()->mapFrom(&grid, value));
    PumpEvents();
    auto* line = qobject_cast<QLineEdit*>(grid.Editor());
    ASSERT_NE(line, nullptr);
    line->setText("5");
    QTest::keyClick(line, Qt::Key_Return);
    PumpEvents();
    ASSERT_DOUBLE_EQ(std::fabs(Road->iPI(k)->MaxEpCurve), 5) << "the step is made";
    ASSERT_NEAR(Held(k), 5, 1e-6) << "the road set's diagrams follow";

    const QImage edited = Frame();
    EXPECT_NE(edited, before) << "the open window draws the edit";
    EXPECT_NEAR(Drawn(k), 5, 1e-6);

    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_NEAR(Held(k), 7, 1e-6);
    EXPECT_EQ(Frame(), before) << "Undo draws the old superelevation again";
    EXPECT_NEAR(Drawn(k), 7, 1e-6);

    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    EXPECT_NEAR(Held(k), 5, 1e-6);
    EXPECT_EQ(Frame(), edited) << "Redo draws the edit again";
    EXPECT_NEAR(Drawn(k), 5, 1e-6);
}

}  // namespace
}  // namespace vialtro::testing
