// The station tools of the plan window on the sample: a new station placed
// with the mouse (one undo block), a tool cancelled before its click (the
// tool station gone), a drawing line across the road, and the refusal on a
// road that is not calculated.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"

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
#include <QWidget>

#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Runs the station tools on the sample's first road by triggering their commands, or by starting
// the vehicle tool directly, and then feeding plan points as clicks. A started tool adds a
// temporary station to the road's DiaPlaceList and turns PreviewMode on; a click or EndInsertItem
// settles what becomes of it, so the tests compare list sizes, undo blocks and drawing items
// before and after. The fixture replaces the message box handler and the interchange hooks, both
// global, to record texts and count finalizing calls, and TearDown restores them before the base
// fixture closes.
class StationTools : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // Saved after the base SetUp, so that anything it installs is part of what TearDown puts
        // back.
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
    // Turns a station and an offset from the axis into the plan coordinates that a click or a
    // pointer move needs.
    TRealPoint At(TRoad& R, double station, double offset)
    {
        double x = 0, y = 0;
        int k = -1, e = -1;
        R.PointPerpToAxis(station, offset, x, y, k, e, 0);
        return {x, y};
    }
    // Makes the road the current item with nothing else selected, then triggers the command. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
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
        // Goes through all layers, so a test need not know which one receives the line; items of
        // other types add 0.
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
    // The placed station plus the one waiting for its click. Only the placed one counts as an undo
    // block, hence one block more for two stations more.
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
    // One Run serves the three clicks, because the tool arms itself again after each placed
    // station.
    for (const double station : {120.37, 140.37, 160.37}) {
        const TRealPoint p = At(road, station, -1);
        Form->InsertItemPoint(p.xi, p.yi);
        EXPECT_NE(road.DiaplaceOnXth(station), nullptr) << station;
    }
    // A click off the road keeps the fourth waiting.
    Form->InsertItemPoint(1e7, 1e7);
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    Form->EndInsertItem();
    // Three stations stay: the click off the road placed none, and the waiting one went with
    // EndInsertItem.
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
    // Stands in for the road's own handling and keeps the point. It refers to locals of this test,
    // so the saved services have to return before the test ends.
    RoadServices().AddUserMandatory = [&](TRoad& r, double X, double Y) {
        EXPECT_EQ(&r, &road);
        points.push_back({X, Y});
    };
    Run(road, "mi_NewUserMandatory");
    EXPECT_EQ(road.DiaPlaceList.size(), before + 1);
    const TRealPoint p = At(road, 300.25, 4.5);
    Form->InsertItemPoint(p.xi, p.yi);
    // One click ends this tool, unlike the new station tool, which stays armed.
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), before);
    ASSERT_EQ(points.size(), 1u);
    // The road receives the clicked point itself, 4.5 off the axis, and not its foot on the axis.
    EXPECT_NEAR(points[0].xi, p.xi, 1e-9);
    EXPECT_NEAR(points[0].yi, p.yi, 1e-9);
    RoadServices() = saved;
}

TEST_F(StationTools, EveryToolCancelledBeforeItsClickRemovesItsStation)
{
    TRoad& road = Road(0);
    const size_t before = road.DiaPlaceList.size();
    // The same road serves all four tools in turn, so a station left behind by one would also
    // upset the counts of the next.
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
    // Only the flag is cleared; the geometry stays, so the refusal checked below rests on the flag
    // alone.
    road.Calculated = false;
    const size_t before = road.DiaPlaceList.size();
    Run(road, "mi_NewFlowLine");
    EXPECT_EQ(road.DiaPlaceList.size(), before);
    EXPECT_EQ(Messages, std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."});
    road.Calculated = true;
}

// The messages of the plan window as the vehicle tool writes them.
class TAnglePane final : public TRoadMessagePane {
public:
    void ClearOrizMessages() override {}
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int kind) override { Lines.push_back({text, kind}); }
    std::vector<std::pair<std::string, int>> Lines;
};

TEST_F(StationTools, TheVehicleToolShowsTheVehicleAnglesThenInsertsTheVehicleAndLeavesNoStation)
{
    TRoad& road = Road(0);
    const TRoadServices saved = RoadServices();
    // Registered before the next line, which calls the NewSweptPath service.
    RegisterSweptPathCalc();
    road.SweptPath = RoadServices().NewSweptPath(road);
    TAnglePane pane;
    RoadServices().MessagePane = [&pane](const TRoad&) -> TRoadMessagePane* { return &pane; };
    CarLibrary.Clear();
    CreateBuiltInCars();
    SweptPathCar = "WB-19_InterstateSemitrailer";
    SweptPathStep = 0.5;
    // A destructor restores the services even when an ASSERT returns early. Declared after the
    // pane, it runs before the pane is destroyed, so the MessagePane service does not outlive what
    // it refers to.
    struct TRestore {
        TRoadServices Services;
        ~TRestore()
        {
            RoadServices() = Services;
            CarLibrary.Clear();
            SweptPathCar = "PassengerCar";
        }
    } restore{saved};

    const size_t stations = road.DiaPlaceList.size();
    TDrawing& drawing = *Form->GetDrawing();
    const auto items = [&drawing] {
        size_t n = 0;
        for (int i = 0; i < drawing.Count(); ++i)
            n += drawing.Layer(i)->List.size();
        return n;
    };
    const size_t before = items();
    Form->Grx()->ClearSelected();
    Form->StartDiaplaceTool(3, "Τοποθέτηση οχήματος", &road);
    ASSERT_TRUE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), stations + 1);
    // Still 0 before any pointer move; it reads 1 once the preview has placed the vehicle.
    EXPECT_EQ(Form->Grx()->CurrentData.PreOfsX, 0);
    // The pointer on the right path halfway along the road; the preview
    // drives the vehicle there and hands its angles to the view.
    const TRealPoint p = At(road, road.EndXth() / 2, 2);
    Form->show();
    Form->ActionFloat(p.xi, p.yi);
    // The angles are worked out while painting, so the preview must be drawn once before they can
    // be read or shown.
    Form->PolyraControl->repaint();
    Pump();
    const TCurrentData& data = Form->Grx()->CurrentData;
    EXPECT_EQ(data.PreOfsX, 1);
    ASSERT_NE(data.PreScaleX, Undefined);
    // This vehicle fills one articulation angle only, so the message ends after AA1.
    EXPECT_EQ(data.PreScaleY, Undefined);
    pane.Lines.clear();
    // The second move at the same point writes the message, now that the repaint has left angles
    // in CurrentData.
    Form->ActionFloat(p.xi, p.yi);
    ASSERT_FALSE(pane.Lines.empty());
    const auto& [text, kind] = pane.Lines.back();
    EXPECT_EQ(kind, 3);
    char expected[96];
    // Built from the same data as the message, so the test fixes the format and not the angles:
    // 12.5 and 8.25 would give "a=12.50°  AA1=8.25°".
    std::snprintf(expected, sizeof expected, "a=%.2f°  AA1=%.2f°", data.PreOfsY, data.PreScaleX);
    EXPECT_EQ(text, expected);
    // The click inserts the vehicle into the plan drawing and ends the tool
    // without its station.
    Form->InsertItemPoint(p.xi, p.yi);
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), stations);
    // A lower bound, so the exact number of items that make up the vehicle is left open.
    EXPECT_GT(items(), before + 40);
    TUndo* undo = drawing.GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), "Εισαγωγή οχήματος");
    // Cancelled before its click, the tool inserts nothing and takes its
    // station away.
    const size_t inserted = items();
    Form->StartDiaplaceTool(3, "Τοποθέτηση οχήματος", &road);
    EXPECT_EQ(road.DiaPlaceList.size(), stations + 1);
    Form->EndInsertItem();
    EXPECT_EQ(road.DiaPlaceList.size(), stations);
    EXPECT_EQ(items(), inserted);
}
