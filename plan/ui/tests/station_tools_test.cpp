// The station tools of the plan window on the sample: a new station placed
// with the mouse (one undo block), a tool cancelled before its click (the
// tool station gone), a drawing line across the road, and the refusal on a
// road that is not calculated.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/interchange_hooks.h"
#include "road/road_services.h"

#include <QAction>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class StationTools : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedHooks = InterchangeHooks();
        InterchangeHooks().FinalizeInterchanges = [this](THoriz&) { ++Finalized; };
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        InterchangeHooks() = SavedHooks;
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    TRealPoint At(TRoad& R, double station, double offset)
    {
        double x = 0, y = 0;
        int k = -1, e = -1;
        R.PointPerpToAxis(station, offset, x, y, k, e, 0);
        return {x, y};
    }
    void Run(TRoad& road, const char* command)
    {
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&road);
        QAction* a = Form->Command(command);
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    int CountLines()
    {
        TDrawing& d = *Form->GetDrawing();
        int n = 0;
        for (int i = 0; i < d.Count(); ++i)
            for (const auto& item : d.Layer(i)->List)
                n += dynamic_cast<const TDrawingLine*>(item.get()) != nullptr;
        return n;
    }

    TInterchangeHooks SavedHooks;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    int Finalized = 0;
};

}  // namespace

TEST_F(StationTools, ANewStationPlacedWithTheMouseIsOneUndoBlock)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    const size_t before = road.DiaPlaceList.size();
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    Run(road, "mi_NewDiaplace");
    EXPECT_EQ(road.DiaPlaceList.size(), before + 1);  // the tool station
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    const double station = 200.37;
    const TRealPoint p = At(road, station, 2);
    Form->InsertItemPoint(p.xi, p.yi);
    // The station stays and the next one waits for its click at once.
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    ASSERT_EQ(road.DiaPlaceList.size(), before + 2);
    EXPECT_NE(road.DiaplaceOnXth(station), nullptr);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(Finalized, 1);
    EXPECT_TRUE(Messages.empty());
    // Cancelling the next one leaves the placed station alone.
    Form->EndInsertItem();
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), before + 1);
    EXPECT_NE(road.DiaplaceOnXth(station), nullptr);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
}

TEST_F(StationTools, StationsPlacedOneAfterAnotherEachMakeTheirOwnUndoBlock)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    Run(road, "mi_NewDiaplace");
    for (const double station : {120.37, 140.37, 160.37}) {
        const TRealPoint p = At(road, station, -1);
        Form->InsertItemPoint(p.xi, p.yi);
        EXPECT_NE(road.DiaplaceOnXth(station), nullptr) << station;
    }
    // A click off the road keeps the fourth waiting.
    Form->InsertItemPoint(1e7, 1e7);
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    Form->EndInsertItem();
    EXPECT_EQ(road.DiaPlaceList.size(), before + 3);
    EXPECT_EQ(undo.BlockCount(), blocks + 3);
    EXPECT_EQ(Finalized, 3);
}

TEST_F(StationTools, TheMandatoryPointToolGivesTheClickedPointToTheRoadAndLeavesNoStation)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    const TRoadServices saved = RoadServices();
    std::vector<TRealPoint> points;
    RoadServices().AddUserMandatory = [&](TRoad& r, double X, double Y) {
        EXPECT_EQ(&r, &road);
        points.push_back({X, Y});
    };
    Run(road, "mi_NewUserMandatory");
    EXPECT_EQ(road.DiaPlaceList.size(), before + 1);
    const TRealPoint p = At(road, 300.25, 4.5);
    Form->InsertItemPoint(p.xi, p.yi);
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), before);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].xi, p.xi, 1e-9);
    EXPECT_NEAR(points[0].yi, p.yi, 1e-9);
    RoadServices() = saved;
}

TEST_F(StationTools, EveryToolCancelledBeforeItsClickRemovesItsStation)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    for (const char* command : {"mi_NewDiaplace", "mi_NewSectionLine", "mi_NewFlowLine", "mi_NewUserMandatory"}) {
        Run(road, command);
        EXPECT_EQ(road.DiaPlaceList.size(), before + 1) << command;
        Form->EndInsertItem();
        EXPECT_EQ(road.DiaPlaceList.size(), before) << command;
        EXPECT_FALSE(Form->Grx()->PreviewMode) << command;
    }
}

TEST_F(StationTools, TheDrawingLineToolDrawsAcrossTheRoadAndLeavesNoStation)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    const int lines = CountLines();
    Run(road, "mi_NewSectionLine");
    const TRealPoint p = At(road, 500.37, -1);
    Form->InsertItemPoint(p.xi, p.yi);
    EXPECT_EQ(road.DiaPlaceList.size(), before);
    EXPECT_EQ(CountLines(), lines + 1);
}

TEST_F(StationTools, AnUncalculatedRoadStartsNoTool)
{
    TRoad& road = Road(0);
    road.Calculated = false;
    const size_t before = road.DiaPlaceList.size();
    Run(road, "mi_NewFlowLine");
    EXPECT_EQ(road.DiaPlaceList.size(), before);
    EXPECT_EQ(Messages, std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."});
    road.Calculated = true;
}
