// The plan window's intersection and widening commands over the sample
// project: a new intersection placed with a click where two roads cross,
// its islands copied into the drawing from the right-click menu in one undo
// step, and a widening placed from the widenings menu.
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Drives the plan window's form through its menu actions, popup commands and simulated clicks,
// then checks the road model, drawing and undo list behind it. SetUp lays a second road through
// the midpoint of the first road's first leg, so the tests know the exact point, Crossing, where
// two roads meet. Message boxes are answered OK and their texts collected instead of being shown.
// MouseFunc tells how far a command has got: 401 while an insertion waits for its click, 0 once it
// has ended.
class OrizIntersectionCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrOk);
        });
        // A straight road square across the middle of the sample's first
        // road's first leg.
        TRoad& first = *Horiz().RoadList.front();
        const double ax = first.iPI(0)->X, ay = first.iPI(0)->Y, bx = first.iPI(1)->X, by = first.iPI(1)->Y;
        const double len = std::hypot(bx - ax, by - ay);
        Crossing = {(ax + bx) / 2, (ay + by) / 2};
        // The unit normal of the leg: its direction turned by 90 degrees. A leg from (0, 0) to
        // (100, 0) gives (0, 1), so the new road runs from 150 below the leg's midpoint to 150
        // above it.
        const double nx = -(by - ay) / len, ny = (bx - ax) / len;
        Cross = Horiz().NewRoad(true);
        for (double s : {-150.0, 150.0}) {
            TRoadPI* pi = Cross->NewPI();
            pi->X = Crossing.xi + s * nx;
            pi->Y = Crossing.yi + s * ny;
        }
        Cross->Calculate();
        Form->Grx()->ReCalcLimits(true);
        Form->show();
        Pump();
        TGrx& g = *Form->Grx();
        g.SetExtents(Crossing.xi - 80, Crossing.xi + 80, Crossing.yi - 60, Crossing.yi + 60);
        // Tolerances are held in plan units, so pixels are divided by the scale: at 5 pixels per
        // metre, 6 pixels are 1.2 m. This has to follow SetExtents, which changes the scale.
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so the previous one goes back before the
        // fixture is destroyed.
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
    }
    QAction* Action(const char* name) { return Form->findChild<QAction*>(name); }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    TRoad* Cross = nullptr;
    TRealPoint Crossing;
};

TEST_F(OrizIntersectionCommands, TheJunctionsMenuPlacesACalculatedIntersectionWhereTheClickFindsTwoRoads)
{
    QAction* entry = Action("mi_NewIntersection");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(Action("mi_NewConnectedRoad"), nullptr);
    // Counts are compared with this one, so intersections the sample may already hold do not
    // matter.
    const size_t before = Horiz().InterSectionList.size();
    entry->trigger();
    Pump();
    EXPECT_EQ(Form->MouseFunc(), 401);
    // The intersection exists as the current item before any click has placed it.
    ASSERT_NE(dynamic_cast<TIntersection*>(Form->Grx()->CurrentItem()), nullptr);
    // A click beside the roads asks again and keeps the insertion going.
    ClickAt({Crossing.xi + 60, Crossing.yi + 45});
    // The click was 75 m from the crossing (60 across, 45 up), yet inside the 80 by 60 half-view.
    EXPECT_EQ(Form->MouseFunc(), 401);
    ClickAt(Crossing);
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(Horiz().InterSectionList.size(), before + 1);
    TIntersection& x = *Horiz().InterSectionList.back();
    EXPECT_TRUE(x.Calculated) << (x.MessageList.empty() ? std::string() : x.MessageList.back().Text);
    EXPECT_NEAR(x.InterX, Crossing.xi, 0.5);
    // A second placing at the same crossing is refused and, the insertion
    // ended with Esc, leaves nothing behind.
    Action("mi_NewIntersection")->trigger();
    Pump();
    ClickAt(Crossing);
    // Still 401: the refusal does not end the insertion, so Esc has to.
    EXPECT_EQ(Form->MouseFunc(), 401);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Horiz().InterSectionList.size(), before + 1);
}

TEST_F(OrizIntersectionCommands, ConvertToDrawingCopiesTheIslandsIntoTheDebugLayerInOneUndoStep)
{
    Action("mi_NewIntersection")->trigger();
    Pump();
    ClickAt(Crossing);
    ASSERT_FALSE(Horiz().InterSectionList.empty());
    TIntersection& x = *Horiz().InterSectionList.back();
    ASSERT_TRUE(x.Calculated);
    // One arc outline of its own, so that something is copied whatever the
    // corners made.
    TIsland& island = x.NewIsland(1);
    island.ParId = 101;
    island.AddArc(TRealPoint{Crossing.xi, Crossing.yi}, 3, 0, 90, true);
    TGrx& g = *Form->Grx();
    // The popup menu is built for the current selection, so the intersection is selected first.
    g.ClearSelected();
    x.SelectItem();
    g.SetCurrentItem(&x);
    Form->BuildOrizPopupMenu(Crossing.xi, Crossing.yi);
    // Only entries inside submenus are searched, by their command number and not their caption.
    bool offered = false;
    for (QAction* a : Form->Generalpopup->actions())
        if (QMenu* sub = a->menu())
            for (QAction* b : sub->actions())
                offered |= b->property("vialtroTag").toInt() == 10002;
    EXPECT_TRUE(offered) << "Εργαλεία / Μετατροπή σε σχέδιο";
    // Taken after the island is added by hand, so the difference measures the command alone.
    const int blocks = Project->OrizUndo->BlockCount();
    Form->PopupClicked(nullptr, 10002, Crossing.xi, Crossing.yi);
    auto* drawing = dynamic_cast<TDrawing*>(Project->PlanDrawing.get());
    ASSERT_NE(drawing, nullptr);
    TDrawingLayer* layer = drawing->LayerByName("Debug");
    ASSERT_NE(layer, nullptr);
    // A lower bound, since the corners may have made islands of their own.
    EXPECT_GE(layer->Count(), 1);
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
}

TEST_F(OrizIntersectionCommands, TheWideningsMenuPlacesAPavementWideningWithItsSlavesByAClick)
{
    TRoad& road = *Horiz().RoadList.front();
    TGrx& g = *Form->Grx();
    // Crossing lies on both roads, so the first road is made current before the command starts;
    // the widening is then looked for in that road's list.
    g.ClearSelected();
    road.SelectItem();
    g.SetCurrentItem(&road);
    QAction* entry = Action("mi_NewDiaplat");
    ASSERT_NE(entry, nullptr);
    for (const char* name : {"mi_NewErisma", "mi_NewLEA", "mi_NewLeftAxisDiaplat", "mi_NewRightAxisDiaplat"})
        EXPECT_NE(Action(name), nullptr) << name;
    const size_t before = road.DiaplatList.size();
    entry->trigger();
    Pump();
    ASSERT_EQ(Form->MouseFunc(), 401);
    ClickAt(Crossing);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(road.DiaplatList.size(), before + 3) << "the widening with its shoulder and hard-shoulder slaves";
}

}  // namespace
