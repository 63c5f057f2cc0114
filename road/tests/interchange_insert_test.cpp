// A new interchange placed with the pointer on its main road: the station
// and side it follows, what the end of the placing does with the dialog's
// answer, the validity check and the undo block; the inspector's rows and
// the recalculation of the interchanges that share a road.
#include "core/message_box.h"
#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx2d.h"
#include "properties/object_inspector.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

using TPlanView = test_junction::TBlankPlanView;

// A project with a plan, a plan view and a calculated straight main road
// along y = 0 from 0 to 2000; the interchange engine and dialog replaced by
// recorders.
struct TInsertion {
    TProjectModelRegistry SavedRegistry = ProjectModelRegistry();
    TInterchangeHooks SavedHooks = InterchangeHooks();
    TMessageBoxHandler SavedBox;
    std::unique_ptr<TProject> Project;
    TPlanView* View = nullptr;
    TRoad* Main = nullptr;
    std::vector<std::string> Messages;
    std::vector<double> BuiltFrom;  // the OldXth of each NewDivergeRoad
    int Finalized = 0;
    bool DialogAnswer = true;
    int Dialogs = 0;

    TInsertion()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        auto view = std::make_unique<TPlanView>(Project.get());
        View = view.get();
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
        Main = Plan().NewRoad(true);
        for (const double x : {0.0, 2000.0}) {
            TRoadPI* pi = Main->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Main->Calculate();
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
        TInterchangeHooks& h = InterchangeHooks();
        h.NewDivergeRoad = [this](TInterchange&, double oldXth, bool, bool, bool, bool) -> TRoad* {
            BuiltFrom.push_back(oldXth);
            return nullptr;
        };
        h.FinalizeInterchanges = [this](THoriz&) { ++Finalized; };
        h.EditNewInterchange = [this](TInterchange&) {
            ++Dialogs;
            return DialogAnswer;
        };
    }
    ~TInsertion()
    {
        SetMessageBoxHandler(SavedBox);
        InterchangeHooks() = SavedHooks;
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TInterchange& NewOne(bool DstApoklisi)
    {
        TInterchange& i = *Plan().NewInterchange();
        i.DivergeRec.DstApoklisi = DstApoklisi;
        i.CalcDstDiverge();
        i.MainRoadId = Main->RoadSetID;
        i.SelectItem();
        return i;
    }
    // The point at the station and offset (positive to the right).
    TRealPoint At(double station, double offset) const
    {
        double x = 0, y = 0;
        int k = -1, e = -1;
        Main->PointPerpToAxis(station, offset, x, y, k, e, 0);
        return {x, y};
    }
};

TEST(InterchangeInsertion, PointerGivesTheStationAndSideAndAClickEndsThePointing)
{
    TInsertion t;
    TInterchange& i = t.NewOne(true);
    ASSERT_EQ(i.PreCreate(0), 1);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 0);
    EXPECT_EQ(i.PrePrompt(), TranslateText("Δώστε τη θέση του κόμβου.#Interchange#"));
    // Right of the axis, lane after the station: a diverge.
    TRealPoint p = t.At(420, 6);
    EXPECT_EQ(i.PreInsert(p.xi, p.yi, false), 0);
    EXPECT_NEAR(i.DivergeRec.Xth, 420, 1e-6);
    EXPECT_EQ(i.DivergeRec.SrcSide, 1);
    EXPECT_TRUE(i.DivergeRec.Diverge);
    EXPECT_EQ(t.View->CurrentData.PreX, p.xi);
    // Left of it the same lane is a merge.
    p = t.At(610, -6);
    i.PreInsert(p.xi, p.yi, false);
    EXPECT_EQ(i.DivergeRec.SrcSide, -1);
    EXPECT_FALSE(i.DivergeRec.Diverge);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 0);
    EXPECT_EQ(i.PreInsert(p.xi, p.yi, true), 0);
    EXPECT_EQ(t.View->CurrentData.PrePhase, 1);
    EXPECT_NEAR(i.DivergeRec.Xth, 610, 1e-6);
    // Modes other than 0 and 2 do not follow the pointer.
    TInsertion u;
    TInterchange& j = u.NewOne(true);
    EXPECT_EQ(j.PreCreate(1), 0);
}

TEST(InterchangeInsertion, EndWithoutClickOrOnCancelDiscardsTheNewInterchangeOnlyInMode0)
{
    struct TCase {
        int Mode;
        bool Click;
        bool Ok;
        int Result;
        int Dialogs;
    };
    const TCase cases[] = {
        {0, false, true, -2, 0},  // Esc before the click
        {2, false, true, -1, 0},
        {0, true, false, -2, 1},  // Cancel in the dialog
        {2, true, true, 0, 0},    // not a creation: no dialog, the base's end
    };
    for (const TCase& c : cases) {
        TInsertion t;
        t.DialogAnswer = c.Ok;
        TInterchange& i = t.NewOne(true);
        i.PreCreate(c.Mode);
        const TRealPoint p = t.At(500, 6);
        i.PreInsert(p.xi, p.yi, c.Click);
        EXPECT_EQ(i.PreDone(), c.Result) << c.Mode << c.Click << c.Ok;
        EXPECT_EQ(t.Dialogs, c.Dialogs);
        EXPECT_TRUE(t.BuiltFrom.empty());
        EXPECT_FALSE(t.Project->OrizUndo->StartedBlock());
        EXPECT_FALSE(t.View->PreviewMode);
    }
}

TEST(InterchangeInsertion, AcceptedValidInterchangeBuildsItsRoadInAnOpenUndoBlock)
{
    TInsertion t;
    TInterchange& i = t.NewOne(true);
    i.PreCreate(0);
    const TRealPoint p = t.At(700, 6);
    i.PreInsert(p.xi, p.yi, true);
    EXPECT_EQ(i.PreDone(), -3);
    EXPECT_TRUE(t.Messages.empty());
    ASSERT_EQ(t.BuiltFrom.size(), 1u);
    EXPECT_EQ(t.BuiltFrom[0], Undefined);
    EXPECT_EQ(t.Finalized, 1);
    // The window records the interchange in the block and closes it.
    TUndo& undo = *t.Project->OrizUndo;
    EXPECT_TRUE(undo.StartedBlock());
    ASSERT_EQ(undo.UndoCaptions().size(), 1u);
    EXPECT_EQ(undo.UndoCaptions()[0], "Εισαγωγή Δρόμου με Μερισμό/Συμβολή");
    undo.BlockDone();
}

TEST(InterchangeInsertion, OverlapOrLeavingTheRoadIsRefusedWithItsMessage)
{
    struct TCase {
        double Station;
        bool Overlap;
        const char* Message;
    };
    const TCase cases[] = {
        {700, true, "Επικάλυψη με άλλο κόμβο, ο κόμβος δεν θα εισαχθεί."},
        {20, false, "Ο κόμβος είναι εκτός δρόμου και δεν θα εισαχθεί."},
    };
    for (const TCase& c : cases) {
        TInsertion t;
        if (c.Overlap) {
            // A diverge on the same side whose widenings cover 450..690,
            // where the new lane starts (490).
            TInterchange& other = *t.Plan().NewInterchange();
            other.MainRoadId = t.Main->RoadSetID;
            other.DivergeRec.Xth = 680;
            TDiaplat* lane = t.Main->NewDiaplat(51, 600, 1, 30, 0, 0, 2, nullptr);
            lane->Xth1 = 450;
            lane->Xth2 = 690;
            other.DiaplatsAdd(*lane);
        }
        TInterchange& i = t.NewOne(true);
        i.PreCreate(0);
        const TRealPoint p = t.At(c.Station, 6);
        i.PreInsert(p.xi, p.yi, true);
        EXPECT_EQ(i.PreDone(), -2);
        ASSERT_EQ(t.Messages.size(), 1u);
        EXPECT_EQ(t.Messages[0], c.Message);
        EXPECT_TRUE(t.BuiltFrom.empty());
        EXPECT_FALSE(t.Project->OrizUndo->StartedBlock());
        EXPECT_TRUE(t.Project->OrizUndo->UndoCaptions().empty());
    }
}

TEST(InterchangeInsertion, InspectorRowNamesTheKindAndOpensTheDialog)
{
    TInsertion t;
    TInterchange& i = t.NewOne(true);
    EXPECT_EQ(i.SpecsText(), "Διόρθωση Μερισμού");
    i.DivergeRec.Diverge = false;
    EXPECT_EQ(i.SpecsText(), "Διόρθωση Συμβολής");
    int shown = 0;
    InterchangeHooks().ShowInterchangeSpecs = [&](TInterchange& x) { shown += &x == &i; };
    i.SetSpecs("");
    EXPECT_EQ(shown, 1);
}

TEST(InterchangeInsertion, RecalculationMarksEveryInterchangeSharingARoad)
{
    TInsertion t;
    TRoad* ramp = t.Plan().NewRoad(true);
    TRoad* far = t.Plan().NewRoad(true);
    TInterchange& a = *t.Plan().NewInterchange();
    a.MainRoadId = t.Main->RoadSetID;
    a.DivergeRoadId = ramp->RoadSetID;
    TInterchange& b = *t.Plan().NewInterchange();  // its main road is a's ramp
    b.MainRoadId = ramp->RoadSetID;
    b.DivergeRoadId = far->RoadSetID;
    TInterchange& c = *t.Plan().NewInterchange();  // no road of a's
    c.MainRoadId = far->RoadSetID;
    t.Plan().MarkForRecalcInterchanges(a);
    EXPECT_TRUE(a.DoRecalc);
    EXPECT_TRUE(b.DoRecalc);
    EXPECT_FALSE(c.DoRecalc);
    EXPECT_EQ(t.Finalized, 1);
}

// A picture of the world window on the software rasteriser.
struct TCanvas {
    std::unique_ptr<polyra::vcTOffScreen> Off = std::make_unique<polyra::vcTOffScreen>(240, 180);
    TCanvas(double left, double right, double bottom, double top)
    {
        polyra::vcSetContext(Off.get());
        polyra::vcSetWindow(left, right, bottom, top);
        Off->Surface->Fill(0, 1);
    }
    ~TCanvas() { polyra::vcSetContext(nullptr); }
};

TEST(InterchangeInsertion, GoldenPreviewArrowsAndRing)
{
    TInsertion t;
    TInterchange& i = t.NewOne(true);
    i.PreCreate(0);
    const TRealPoint p = t.At(700, 6);
    i.PreInsert(p.xi, p.yi, false);
    {
        TCanvas c(440, 840, -150, 150);
        i.PreDraw();
        EXPECT_TRUE(polyra::testing::MatchesGolden(*c.Off->Surface, "interchange_preview"));
    }
    // Near the road's start the lane leaves the road: red, one arrow.
    const TRealPoint q = t.At(100, 6);
    i.PreInsert(q.xi, q.yi, false);
    {
        TCanvas c(-100, 300, -150, 150);
        i.PreDraw();
        EXPECT_TRUE(polyra::testing::MatchesGolden(*c.Off->Surface, "interchange_preview_off_road"));
    }
    i.PreDone();
}

// A line of the road with a point every 100 m at a fixed offset.
void SetLine(TRoad& road, int id, double offset)
{
    road.DelParLine(id);
    TParLine& line = *road.NewParLine(id);
    for (int k = 0; k <= 20; ++k) {
        TParPoint* pt = line.NewPoint();
        pt->_SetXth(100.0 * k);
        pt->_SetW(offset);
    }
}

TEST(InterchangeInsertion, GoldenHatchedGoreWithItsHandle)
{
    TInsertion t;
    const auto saved = RoadServices();
    RoadServices().IntersectionsZebrasVisible = [](const TRoad&) { return true; };
    RoadServices().IntersectionsHandlesVisible = [](const TRoad&) { return true; };
    RoadServices().IntersectionsHelperVisible = [](const TRoad&) { return true; };
    // The ramp 20 m right of the main road; the gore between the main
    // road's hard shoulder (4 m right) and the ramp's (4 m left of it).
    TRoad* ramp = t.Plan().NewRoad(true);
    for (const double x : {0.0, 2000.0}) {
        TRoadPI* pi = ramp->NewPI();
        pi->X = x;
        pi->Y = -20;
    }
    ramp->Calculate();
    SetLine(*t.Main, 245, 4);
    SetLine(*t.Main, 51, 3);
    SetLine(*ramp, 245, 4);
    SetLine(*ramp, -245, -4);
    TInterchange& i = *t.Plan().NewInterchange();
    i.MainRoadId = t.Main->RoadSetID;
    i.DivergeRoadId = ramp->RoadSetID;
    i.Calculated = true;
    TDivergeRec& r = i.DivergeRec;
    r.Xth = 100;
    r.SrcSide = 1;
    r.DstSide = 1;
    r.DstApoklisi = true;
    r.Diverge = true;
    r.DstInversed = false;
    r.DstWidenLength = 12;
    r.OdoCrossX = 126;
    r.OdoCrossY = -3;
    r.ZebraSplitX = 126;
    r.ZebraSplitY = -10;
    r.DstCriticalX = 100;
    r.DstCriticalY = -16;
    r.SrcCriticalX = 100;
    r.SrcCriticalY = -4;
    r.ZebraCriticalX = 100;
    r.ZebraCriticalY = -10;
    i.FillKloth(100, -10, 300, -10, 100, 0, 12.5, true);
    i.HandleX = 115;
    i.HandleY = -10;
    {
        TCanvas c(95, 135, -25, 5);
        i.Draw();
        EXPECT_TRUE(polyra::testing::MatchesGolden(*c.Off->Surface, "interchange_hatching"));
    }
    RoadServices() = saved;
}

}  // namespace
