// The vertex tables of the sample's first road in the plan window, put
// beside their vertices by the print menu: drawn while the print pages are
// shown (as the golden), and gone when the pages are hidden.
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "ui/tests/widget_golden.h"

#include <QAction>

#include <algorithm>

using namespace vialtro;

namespace {

class OrizVertexTables : public vialtro::testing::TOrizSampleTest {};

TEST_F(OrizVertexTables, TheTablesOfACalculatedRoadShowBesideItsVerticesWithThePrintPages)
{
    TRoad& road = *Horiz().RoadList.at(0);
    ASSERT_TRUE(road.Calculated);
    ASSERT_GT(road.PICount(), 2);
    road.PrintOptions.LineOptions[15].Print = road.PrintOptions.LetterOptions[3].Print = true;
    auto* view = dynamic_cast<TGrxOriz*>(Form->Grx());
    ASSERT_NE(view, nullptr);
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    Form->show();
    vialtro::testing::Pump();
    // The tables put beside their vertices ("Σε κάθε κορυφή").
    QAction* reset = Form->Command("mi_ResetPinakakia");
    ASSERT_NE(reset, nullptr);
    reset->trigger();
    // The second vertex and its table in the middle of the view.
    const TRoadPI& pi = *road.iPI(1);
    const double cx = (pi.X + pi.Pinakaki.X) / 2, cy = (pi.Y + pi.Pinakaki.Y) / 2;
    const double r = std::max({std::abs(pi.X - pi.Pinakaki.X), std::abs(pi.Y - pi.Pinakaki.Y),
                               road.PinakakiWidth(1), road.PinakakiHeight(1)}) +
                     20;
    g.SetExtents(cx - r, cx + r, cy - r, cy + r);
    view->ViewVars.PlaisiaVisible = true;
    g.ChangeWorld();
    vialtro::testing::Pump();
    const QImage shown = Form->PolyraControl->grab().toImage();

    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(shown, "plan_vertex_tables"));
    view->ViewVars.PlaisiaVisible = false;
    g.ChangeWorld();
    vialtro::testing::Pump();
    const QImage hidden = Form->PolyraControl->grab().toImage();
    EXPECT_NE(shown, hidden) << "the tables go with the print pages";
    view->ViewVars.PlaisiaVisible = true;
}

}  // namespace
