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
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    ASSERT_EQ(road.DiaPlaceList.size(), before + 1);
    EXPECT_NE(road.DiaplaceOnXth(station), nullptr);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(Finalized, 1);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(StationTools, EveryToolCancelledBeforeItsClickRemovesItsStation)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    for (const char* command : {"mi_NewDiaplace", "mi_NewSectionLine", "mi_NewFlowLine"}) {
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
